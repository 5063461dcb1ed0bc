/*
 * Maps the plain names in a scene to files and reports the first name whose file is missing or
 * broken. checkSceneAssets() walks objects, components and fields in scene order; checkValue()
 * descends through arrays and records to the text and sprite values, and checkName() or the clip
 * and animation branches test the file. Throughout, an empty string means no fault, and an empty
 * path means the name was refused before the disk was touched.
 */
#include "scene/AssetFiles.h"

#include <fstream>
#include <system_error>

#include "engine/PlainName.h"
#include "look/AnimationClip.h"
#include "look/ModelFile.h"
#include "scene/SceneAssets.h"
#include "scene/SceneBlueprint.h"

namespace bl::AssetFiles {

namespace fs = std::filesystem;

namespace {

const fs::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// The path of objects[index] from its root, as the loader's messages write it.
std::string pathOf(const SceneBlueprint& scene, int32_t index) {
    // Built from the leaf up by prepending: Title under Canvas gives "/Title", then
    // "/Canvas/Title". A root's parent is negative, which ends the walk.
    std::string out;
    while (index >= 0) {
        const BlueprintObject& o = scene.objects()[static_cast<std::size_t>(index)];
        out = "/" + o.name + out;
        index = o.parent;
    }
    return out;
}

// The error_code overload returns false rather than throwing on a bad path. Opening the file also
// catches one that exists but may not be read.
bool readable(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec) && std::ifstream(file).good();
}

// What is wrong with a name of `what` ("model", "font", "sprite") as its field holds it.
std::string checkName(const std::string& what, const std::string& name, const fs::path& dataDir) {
    // A model is parsed in full, so a damaged file is reported too; fonts and sprites are merely
    // opened.
    if (what == "model") {
        fs::path file = ModelFile::pathOf(dataDir, name);
        if (file.empty()) return "model \"" + name + "\" is not a plain name";
        ModelFile model;
        std::string error;
        if (!ModelFile::read(file, model, error)) return "model " + error;
        return "";
    }
    fs::path file = what == "font" ? font(dataDir, name) : sprite(dataDir, name);
    if (file.empty()) return what + " \"" + name + "\" is not a plain name";
    if (!readable(file)) return what + " " + file.string() + " is missing";
    return "";
}

std::string checkValue(const FieldInfo& field, const BlueprintValue& value,
                       const fs::path& dataDir) {
    if (!value.type) return "";
    switch (value.type->kind) {
        case FieldKind::Text: {
            // An unset name asks for no file, so it is no fault.
            if (value.text.empty()) return "";
            if (field.name == "model" || field.name == "font")
                return checkName(field.name, value.text, dataDir);
            // A prop row's list of models, entry by entry.
            if (field.name == "models") return checkName("model", value.text, dataDir);
            // A folder of scenes without sounds (a test's fixture) is checked for its scenes only.
            std::error_code ec;
            // A cutscene's gesture: a clip people are posed with.
            if (field.name == "animation" && fs::is_directory(dataDir / "animations", ec)) {
                // Like a model, a clip is parsed and not just found, so its reader's message is
                // passed on.
                const fs::path file = AnimationClip::pathOf(dataDir, value.text);
                if (file.empty()) return "animation \"" + value.text + "\" is not a plain name";
                AnimationClip clip;
                std::string error;
                if (!AnimationClip::read(file, clip, error)) return "animation " + error;
                return "";
            }
            if (field.name == "clip" && fs::is_directory(dataDir / "sounds", ec)) {
                const fs::path file = sound(dataDir, value.text);
                if (file.empty()) return "clip \"" + value.text + "\" is not a plain name";
                if (!readable(file)) return "clip " + file.string() + " is missing";
            }
            return "";
        }
        case FieldKind::SpriteName: {
            // A folder of scenes without art (a test's fixture) is checked for its scenes only.
            std::error_code ec;
            if (value.text.empty() || !fs::is_directory(dataDir / "sprites", ec)) return "";
            return checkName("sprite", value.text, dataDir);
        }
        // Entries are checked under the array's own field, so each text in "models" is still
        // recognised by that field name.
        case FieldKind::Array:
            for (const BlueprintValue& entry : value.entries) {
                std::string error = checkValue(field, entry, dataDir);
                if (!error.empty()) return error;
            }
            return "";
        // Here the member's own field takes over, so a "clip" nested in a record is checked like
        // one directly on a component.
        case FieldKind::Record:
            for (const BlueprintMember& member : value.members) {
                std::string error = checkValue(*member.field, member.value, dataDir);
                if (!error.empty()) return error;
            }
            return "";
        default:
            return "";
    }
}

}  // namespace

// A font in the data folder wins over a system one of the same name. The system path is returned
// without a look at the disk, so the caller must test it, as checkName() does through readable().
fs::path font(const fs::path& dataDir, const std::string& name) {
    if (!isPlainName(name)) return {};
    fs::path own = dataDir / "fonts" / (name + ".ttf");
    std::error_code ec;
    if (fs::is_regular_file(own, ec)) return own;
    return kSystemFonts / (name + ".ttf");
}

fs::path sound(const fs::path& dataDir, const std::string& clip) {
    // A clip may sit in a folder of sounds ("sfx/coin_pickup").
    if (!isPlainPath(clip)) return {};
    return dataDir / "sounds" / (clip + ".json");
}

fs::path sprite(const fs::path& dataDir, const std::string& name) {
    return spriteFile(dataDir, name);
}

std::string checkSceneAssets(const SceneBlueprint& scene, const std::string& label,
                             const fs::path& dataDir) {
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (std::size_t c = 0; c < objects[i].components.size(); ++c) {
            const BlueprintComponent& component = objects[i].components[c];
            // Every text is drawn in the canvas's font.
            std::string error = component.info->name == "Text"
                                    ? checkName("font", kDefaultFont, dataDir)
                                    : std::string();
            // Once an error is set, the remaining fields are passed over, so the first fault is
            // the one reported.
            for (const BlueprintMember& member : component.fields) {
                if (error.empty()) error = checkValue(*member.field, member.value, dataDir);
            }
            // For a label "scenes/A.json", a fault in the second component of Title under Canvas
            // starts "scenes/A.json: /Canvas/Title: components[1] Text: ". The component index
            // counts from 0.
            if (!error.empty())
                return label + ": " + pathOf(scene, static_cast<int32_t>(i)) + ": components[" +
                       std::to_string(c) + "] " + component.info->name + ": " + error;
        }
    }
    return "";
}

}  // namespace bl::AssetFiles
