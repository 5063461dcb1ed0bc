/*
 * Loads scenes from JSON files, checks a whole folder of them, and generates and times a load
 * workload. JsonSceneSource::prepare() goes from name to file to cached blueprint and returns a
 * scene that builds itself when instantiated. checkSceneFiles() reads files without the cache and
 * then compares the scenes asked for with those present. Both paths meet in readFile() and
 * readSceneText(), which report failure as a null or false result with a message in `error`.
 */
#include "scene/SceneFile.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FileText.h"
#include "engine/PlainName.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneReader.h"
#include "ui/RectTransform.h"
#include "ui/Widgets.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

// Holds a share of the blueprint, so a scene that is prepared but not yet built stays valid when
// the cache replaces its entry. Building only reads the blueprint, so several prepared scenes can
// use the same one.
class PreparedJsonScene : public PreparedScene {
public:
    PreparedJsonScene(std::shared_ptr<const SceneBlueprint> blueprint,
                      std::function<void(Component&)> afterFields)
        : blueprint_(std::move(blueprint)), afterFields_(std::move(afterFields)) {}
    void instantiate(World& world) override { blueprint_->build(world, afterFields_); }

private:
    std::shared_ptr<const SceneBlueprint> blueprint_;
    std::function<void(Component&)> afterFields_;
};

std::string quotedName(const std::string& name) {
    // JSON quoting escapes quotes and control characters in a message. The replace handler
    // matters: by default dump() throws on a name that is not valid UTF-8.
    return nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool readFile(const fs::path& file, const std::string& label, std::string& text,
              std::string& error) {
    std::string why;
    switch (readFileText(file, SceneReader::kMaxFileBytes, text, &why)) {
        case FileRead::Read:
            return true;
        case FileRead::TooLarge:
            // Shifting by 20 divides by 1048576, turning bytes into MiB.
            error = label + ": the file is larger than " +
                    std::to_string(SceneReader::kMaxFileBytes >> 20) + " MiB";
            return false;
        case FileRead::Unreadable:
            error = label + ": can't be read" + (why.empty() ? "" : ": " + why);
            return false;
    }
    return false;
}

}  // namespace

// Checked scenes by file, each kept while the file's size and modification time stay the same.
class SceneFileCache {
public:
    // Size and time are taken before the text is read. If the file changes in between, the new
    // content is stored under the old stamp, the next call sees a mismatch, and the file is read
    // again. The other order could keep old content under a new stamp.
    std::shared_ptr<const SceneBlueprint> read(const fs::path& file, const std::string& label,
                                               const Registry& registry, std::string& error) {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        // Skipped after a failed size query, because a successful second call would clear `ec` and
        // hide the failure.
        const auto modified = ec ? fs::file_time_type() : fs::last_write_time(file, ec);
        if (!ec) {
            auto it = entries_.find(file.string());
            if (it != entries_.end() && it->second.size == size && it->second.modified == modified)
                return it->second.blueprint;
        }
        std::string text;
        if (!readFile(file, label, text, error)) return nullptr;
        std::shared_ptr<const SceneBlueprint> blueprint =
            readSceneText(text, label, registry, error);
        // Only a good blueprint with a full stamp is kept, so a broken or unstamped file is read
        // again on each call and its error is reported each time.
        if (blueprint && !ec) entries_[file.string()] = {size, modified, blueprint};
        return blueprint;
    }

private:
    struct Entry {
        std::uintmax_t size = 0;
        fs::file_time_type modified;
        std::shared_ptr<const SceneBlueprint> blueprint;
    };
    std::unordered_map<std::string, Entry> entries_;
};

namespace {

// Reads past the cache, since the folder check visits each file once.
std::shared_ptr<const SceneBlueprint> readSceneFile(const fs::path& file, const std::string& label,
                                                    const Registry& registry, std::string& error) {
    std::string text;
    if (!readFile(file, label, text, error)) return nullptr;
    return readSceneText(text, label, registry, error);
}

}  // namespace

std::shared_ptr<const SceneBlueprint> readSceneText(std::string_view text, const std::string& label,
                                                    const Registry& registry, std::string& error) {
    SceneReader reader(registry, label);
    return reader.read(text, error);
}

fs::path sceneFolder(const fs::path& dataDir) {
    std::error_code ec;
    fs::path nested = dataDir / "scenes";
    // The data folder may thus be given as the folder that holds scenes/ or as the scene folder
    // itself.
    return fs::is_directory(nested, ec) ? nested : dataDir;
}

// ---- JsonSceneSource ----

JsonSceneSource::JsonSceneSource(fs::path dataDir)
    : JsonSceneSource(std::move(dataDir), Registry::instance()) {}

// The scene folder is settled here once; a scenes/ folder created later is not noticed by this
// source.
JsonSceneSource::JsonSceneSource(fs::path dataDir, const Registry& registry)
    : scenesDir_(sceneFolder(dataDir)),
      registry_(registry),
      cache_(std::make_unique<SceneFileCache>()) {}

// Defined here because deleting the cache through its unique_ptr needs the complete SceneFileCache
// type.
JsonSceneSource::~JsonSceneSource() = default;

std::unique_ptr<PreparedScene> JsonSceneSource::prepare(const std::string& name,
                                                        std::string& error) {
    // Tested before the name becomes part of a path, so separators cannot lead out of the folder.
    if (!isPlainName(name)) {
        error = "Scene " + quotedName(name) + " can't be loaded: a scene name is a plain file name";
        return nullptr;
    }
    const std::string fileName = name + ".json";
    const std::string label = "scenes/" + fileName;
    // Matched against the folder's listing, so that the name is exact on every file system.
    bool found = false;
    std::error_code ec;
    // increment(ec) reports trouble through `ec` where ++ would throw. If the folder can't be
    // listed, the loop ends and the scene is reported as not existing.
    for (fs::directory_iterator it(scenesDir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == fileName) found = true;
    if (!found) {
        error = "Scene " + quotedName(name) + " does not exist: no " + label;
        return nullptr;
    }
    std::shared_ptr<const SceneBlueprint> blueprint =
        cache_->read(scenesDir_ / fileName, label, registry_, error);
    if (!blueprint) return nullptr;
    // The callback is copied into the prepared scene, so setting another one later affects later
    // prepares alone.
    return std::make_unique<PreparedJsonScene>(std::move(blueprint), afterFields);
}

// ---- checking every file ----

namespace {

// A scene the game or its data asks for, and who asks, for the message when it has no file.
struct AskedScene {
    std::string name;
    std::string askedBy;
};

// The scenes a checked file asks for: those of the operations its buttons are bound to.
void scenesAskedBy(const SceneBlueprint& scene, const std::string& label, const Registry& registry,
                   std::vector<AskedScene>& asked) {
    const auto& objects = scene.objects();
    // Filled in step with the objects. Parents come first in a blueprint, so "/Canvas" is ready
    // when its child Play needs "/Canvas/Play".
    std::vector<std::string> paths(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int32_t parent = objects[i].parent;
        paths[i] =
            (parent < 0 ? "" : paths[static_cast<std::size_t>(parent)]) + "/" + objects[i].name;
        const auto& components = objects[i].components;
        for (std::size_t c = 0; c < components.size(); ++c) {
            // Compares the C++ type and not the class name, so it matches Button itself and no
            // class derived from it.
            if (components[c].info->type != std::type_index(typeid(Button))) continue;
            // Both are collected first, as the fields may stand in any order. A field the file
            // does not set leaves its string empty.
            std::string targetClass, operation;
            for (const auto& [field, value] : components[c].fields) {
                if (field->name == "targetClass") targetClass = value.text;
                if (field->name == "operation") operation = value.text;
            }
            const ClassInfo* info = registry.findClass(targetClass);
            const OpInfo* op = info ? info->op(operation) : nullptr;
            // A class or operation the registry does not know asks for no scene here.
            if (!op) continue;
            for (const std::string& name : op->scenes) {
                // The message ends like "/Canvas/Play: components[1] Button asks for it through "
                // and the class and operation.
                asked.push_back({name, label + ": " + paths[i] + ": components[" +
                                           std::to_string(c) + "] Button asks for it through " +
                                           info->name + "." + op->name});
            }
        }
    }
}

}  // namespace

// A fault in a file ends the check at once, while missing scenes are gathered and reported
// together. The result is empty when nothing is wrong.
std::string checkSceneFiles(const fs::path& dataDir, const std::vector<std::string>& gameScenes,
                            const SceneCheck& more) {
    const fs::path dir = sceneFolder(dataDir);
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return dir.string() +
               ": no scenes folder (--data names the folder of the scene files or one that "
               "holds scenes/)";
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // `ec` also carries an error from the middle of the listing; going on with a partial list
    // would report existing scenes as missing.
    if (ec) return dir.string() + ": can't be listed: " + ec.message();
    // Directory order is unspecified, so sorting makes the first reported fault the same from run
    // to run.
    std::sort(files.begin(), files.end());

    std::vector<AskedScene> asked;
    // Entered before the requests from buttons, so a missing scene wanted by both is reported as
    // loaded by the game.
    for (const std::string& name : gameScenes) asked.push_back({name, "the game loads it"});
    std::vector<std::string> present;
    for (const fs::path& file : files) {
        const std::string label = "scenes/" + file.filename().string();
        if (!isPlainName(file.stem().string()))
            return label + ": can't be loaded by its name; a scene name is a plain file name";
        std::string error;
        auto blueprint = readSceneFile(file, label, Registry::instance(), error);
        if (!blueprint) return error;
        if (more) {
            // The extra check gets the blueprint after it has been read without error, and its
            // message is returned unchanged.
            error = more(*blueprint, label);
            if (!error.empty()) return error;
        }
        scenesAskedBy(*blueprint, label, Registry::instance(), asked);
        present.push_back(file.stem().string());
    }

    // Names match exactly, as the scene source matches them against the folder's listing.
    std::string missing;
    std::vector<std::string> reported;
    for (const AskedScene& scene : asked) {
        // Each missing scene is reported once, with its first asker. If Menu, Race and Race are
        // asked for and only Menu is present, the result is a single line for Race. Lines are
        // joined by '\n' with none at the end.
        if (std::find(present.begin(), present.end(), scene.name) != present.end() ||
            std::find(reported.begin(), reported.end(), scene.name) != reported.end())
            continue;
        reported.push_back(scene.name);
        missing += (missing.empty() ? "" : "\n") + ("scenes/" + scene.name + ".json") +
                   ": no such file for the scene " + quotedName(scene.name) + "; " + scene.askedBy;
    }
    return missing;
}

// ---- the load workload ----

void registerWidgetsOnce(Registry& registry) {
    // Each class is looked up by itself, so a registry that already has some of them gets the
    // rest, and a second call adds nothing.
    if (!registry.findClass("RectTransform")) RectTransform::registerClass(registry);
    if (!registry.findClass("Image")) Image::registerClass(registry);
    if (!registry.findClass("Text")) Text::registerClass(registry);
    if (!registry.findClass("Button")) Button::registerClass(registry);
    if (!registry.findClass("AudioSource")) AudioSource::registerClass(registry);
}

// The content depends on the index alone, so the same count gives the same text. 25 objects make
// groups at 0, 10 and 20 with 22 items under them. A count of 0 or less gives an empty list.
std::string generateScene(int objects) {
    using Json = nlohmann::json;
    Json roots = Json::array();
    for (int i = 0; i < objects; ++i) {
        const int group = i / 10;
        Json o;
        // Index 0 is a group, so roots.back() below always has a group to take the items.
        if (i % 10 == 0) {
            o["name"] = "Group" + std::to_string(group);
            o["components"] = Json::array({{{"class", "AudioSource"}, {"clip", "click"}},
                                           {{"class", "Text"}, {"text", "Group"}}});
            o["children"] = Json::array();
            roots.push_back(std::move(o));
            continue;
        }
        // Item 15 shows the mix: it belongs to Group1, sits at (15, 0, -7.5) and turns 15 * 15 =
        // 225 degrees. It has no tag and stays active, shows icon_7, has no Text, and has a Button
        // that plays /Group1.
        o["name"] = "Item" + std::to_string(i);
        o["position"] = {i, 0, -0.5 * i};
        // The remainder keeps the angle below a full turn: multiples of 3 under 24 end at 21,
        // which gives 315.
        if (i % 3 == 0) o["euler"] = {0, 15 * (i % 24), 0};
        if (i % 4 == 0) o["tag"] = "Item";
        if (i % 7 == 0) o["active"] = false;
        Json components = Json::array();
        components.push_back(
            {{"class", "Image"}, {"sprite", "icon_" + std::to_string(i % 8)}, {"fillAmount", 0.5}});
        if (i % 2 == 0)
            components.push_back({{"class", "Text"}, {"text", "Item " + std::to_string(i)}});
        // Multiples of 10 have already become groups, so this picks the items ending in 5, one for
        // each full group.
        if (i % 5 == 0)
            components.push_back({{"class", "Button"},
                                  {"target", "/Group" + std::to_string(group)},
                                  {"targetClass", "AudioSource"},
                                  {"operation", "Play"}});
        o["components"] = std::move(components);
        roots.back()["children"].push_back(std::move(o));
    }
    return Json{{"objects", std::move(roots)}}.dump(2) + "\n";
}

// Returns the average time of a load in microseconds, -1 as soon as one load fails, and 0 when
// `cycles` is not positive. The cache lives as long as the source, so the first load reads and
// parses the file and later ones reuse the blueprint while the file is unchanged.
double sceneCycleMicros(const fs::path& sceneFile, int cycles) {
    // A source that serves the one file under any name.
    class OneFile : public SceneSource {
    public:
        explicit OneFile(fs::path file) : file_(std::move(file)) {}
        std::unique_ptr<PreparedScene> prepare(const std::string&, std::string& error) override {
            auto blueprint =
                cache_.read(file_, file_.filename().string(), Registry::instance(), error);
            if (!blueprint) return nullptr;
            // A null callback becomes an empty std::function, which build() skips.
            return std::make_unique<PreparedJsonScene>(std::move(blueprint), nullptr);
        }

    private:
        fs::path file_;
        SceneFileCache cache_;
    };

    // Declared outside the block so that it outlives the world, which is given its address.
    OneFile source(sceneFile);
    const auto begin = std::chrono::steady_clock::now();
    {
        // The block ends before the clock is read, so making and destroying the world count
        // towards the time.
        World world;
        world.setSceneSource(&source);
        for (int i = 0; i < cycles; ++i)
            if (!world.loadSceneNow("Workload")) return -1;
    }  // the last load's objects go with the world
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - begin;
    // 100 cycles in 3000 microseconds give 30. The test also avoids dividing by zero.
    return cycles > 0 ? spent.count() / cycles : 0;
}

}  // namespace bl
