/*
 * Lists the sprites and sound clips that a scene names, turns sprite names into paths, and checks
 * SVG sprite files without drawing them. sceneAssets() carries a growing "where" text down through
 * nested values, so each use can be traced to its field. checkSpriteFile() reads the file under a
 * size limit and hands the text to a small tag scanner, which keeps a stack of open elements and
 * stops at the first fault.
 */
#include "scene/SceneAssets.h"

#include <algorithm>
#include <sstream>

#include "engine/FileText.h"
#include "scene/SceneBlueprint.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

std::string objectPath(const std::vector<BlueprintObject>& objects, int32_t index) {
    std::string path;
    for (int32_t i = index; i >= 0; i = objects[static_cast<std::size_t>(i)].parent)
        path = "/" + objects[static_cast<std::size_t>(i)].name + path;
    return path;
}

// Extends `where` on the way down: entry 2 of an array field "frames", with a record member
// "icon", ends in "frames[2].icon". Unset values and empty names add nothing.
void collectSprites(const BlueprintValue& value, const std::string& where,
                    std::vector<AssetUse>& out) {
    if (!value.type) return;
    switch (value.type->kind) {
        case FieldKind::SpriteName:
            if (!value.text.empty()) out.push_back({value.text, where});
            break;
        case FieldKind::Array:
            for (std::size_t i = 0; i < value.entries.size(); ++i)
                collectSprites(value.entries[i], where + "[" + std::to_string(i) + "]", out);
            break;
        case FieldKind::Record:
            for (const BlueprintMember& m : value.members)
                collectSprites(m.value, where + "." + m.field->name, out);
            break;
        default:
            break;
    }
}

// Plain ASCII ranges, so the answer does not change with the locale. '.' and '\' are left out,
// which is what keeps ".." and backslashes out of sprite names in spriteFile().
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Elements the rasteriser does not draw, or draws wrong, and what to do instead.
struct Unsupported {
    // Compared with the whole element name, case included.
    std::string_view tag;
    std::string_view advice;
};
constexpr Unsupported kUnsupported[] = {
    {"text", "is not drawn: letters in a sprite must be paths"},
    {"tspan", "is not drawn: letters in a sprite must be paths"},
    {"image", "is not drawn: a sprite is drawn from shapes only"},
    {"use", "is not drawn: repeat the shape itself"},
    {"clipPath", "is not applied: draw the clipped shape itself"},
    {"mask", "is not applied"},
    {"filter", "is not applied"},
    {"pattern", "is not drawn"},
};

// What is wrong with the tags of an SVG text: elements opened and closed out of order, an
// unsupported element, a gradient without userSpaceOnUse, no viewBox. Empty when sound.
std::string checkSvgText(const std::string& text) {
    // Names of the elements still open, outermost first; a closing tag must match the last.
    std::vector<std::string> open;
    int svgElements = 0;
    std::size_t i = 0;
    auto line = [&](std::size_t at) {
        return "line " +
               std::to_string(
                   1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
               ": ";
    };
    while ((i = text.find('<', i)) != std::string::npos) {
        const std::size_t at = i;
        // Tags inside a comment are skipped. `i` is left on the "-->", which holds no '<', so the
        // next search goes on behind it.
        if (text.compare(i, 4, "<!--") == 0) {
            i = text.find("-->", i);
            if (i == std::string::npos) return line(at) + "a comment is not closed";
            continue;
        }
        if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            i = text.find('>', i);
            if (i == std::string::npos) return line(at) + "a declaration is not closed";
            continue;
        }
        const std::size_t end = text.find('>', i);
        if (end == std::string::npos) return line(at) + "a tag is not closed";
        // Both neighbours exist: `end` lies after `i`, so i + 1 is at most `end` and end - 1 is at
        // least `i`.
        const bool closing = text[i + 1] == '/';
        const bool selfClosing = text[end - 1] == '/';
        // For "</g>" at 10, `end` is 13, the name starts at 12 and stops at 13, giving "g". For
        // "<g/>" it starts at 11 and the '/' stops it.
        std::size_t n = i + (closing ? 2 : 1);
        std::size_t nameEnd = n;
        while (nameEnd < end && (isWordChar(text[nameEnd]) || text[nameEnd] == ':')) ++nameEnd;
        const std::string name = text.substr(n, nameEnd - n);
        const std::string tag = text.substr(i, end + 1 - i);
        // Moved past the tag before the checks, so that the `continue` for closing tags does not
        // find the same tag again.
        i = end + 1;
        if (name.empty()) return line(at) + "a tag without a name";
        if (closing) {
            // "<g><path></g>" is reported as "</g> closes <path>", since the path is the innermost
            // open element.
            if (open.empty() || open.back() != name)
                return line(at) + "</" + name + "> closes " +
                       (open.empty() ? std::string("nothing") : "<" + open.back() + ">");
            open.pop_back();
            continue;
        }
        for (const Unsupported& u : kUnsupported)
            if (name == u.tag) return line(at) + "<" + name + "> " + std::string(u.advice);
        if ((name == "linearGradient" || name == "radialGradient") &&
            tag.find("gradientUnits=\"userSpaceOnUse\"") == std::string::npos)
            return line(at) + "<" + name +
                   "> needs gradientUnits=\"userSpaceOnUse\": otherwise it is drawn as one colour";
        if (name == "svg") {
            // Nested <svg> elements stop here. Two side by side get past this point and are caught
            // by the count at the end.
            if (!open.empty()) return line(at) + "<svg> inside another element";
            ++svgElements;
            const std::size_t vb = tag.find("viewBox=\"");
            if (vb == std::string::npos) return line(at) + "<svg> has no viewBox";
            // 9 is the length of viewBox=" with its quote, so the stream holds just the
            // attribute's value. "0 0 64 32" passes; "0,0,64,32" fails at the first comma, as the
            // numbers must be separated by white space.
            std::istringstream box(tag.substr(vb + 9, tag.find('"', vb + 9) - vb - 9));
            double x, y, w, h;
            if (!(box >> x >> y >> w >> h) || !(w > 0) || !(h > 0))
                return line(at) + "the viewBox is not four numbers with a positive size";
        } else if (open.empty()) {
            return line(at) + "<" + name + "> outside the <svg> element";
        }
        // A self-closing element has no closing tag to wait for, so it is not pushed.
        if (!selfClosing) open.push_back(name);
    }
    // Names the innermost element left open.
    if (!open.empty()) return "<" + open.back() + "> is not closed";
    if (svgElements != 1) return "there must be exactly one <svg> element";
    return "";
}

}  // namespace

SceneAssets sceneAssets(const SceneBlueprint& scene, const std::string& label) {
    SceneAssets assets;
    const auto& objects = scene.objects();
    for (std::size_t o = 0; o < objects.size(); ++o) {
        const std::string path = label + ": " + objectPath(objects, static_cast<int32_t>(o));
        for (const BlueprintComponent& c : objects[o].components) {
            for (const BlueprintMember& m : c.fields) {
                const std::string where = path + ": " + c.info->name + "." + m.field->name;
                collectSprites(m.value, where, assets.sprites);
                // Clips are plain text fields, so they are recognised by class and field name,
                // whereas sprites have a kind of their own. Repeated names are kept, each with its
                // own place.
                if (c.info->name == "AudioSource" && m.field->name == "clip" &&
                    !m.value.text.empty())
                    assets.clips.push_back({m.value.text, where});
            }
        }
    }
    return assets;
}

fs::path spriteFile(const fs::path& dataDir, std::string_view name) {
    // True while the current word has no character yet. "ui/badge" clears it at 'u', sets it at
    // '/' and clears it at 'b', so it passes. "ui//badge" meets the second '/' with it set and is
    // refused; an empty name or a trailing '/' leaves it set at the end.
    bool wordStart = true;
    for (char c : name) {
        if (c == '/') {
            if (wordStart) return {};  // an empty word: a leading, doubled or trailing '/'
            wordStart = true;
        } else if (isWordChar(c)) {
            wordStart = false;
        } else {
            return {};
        }
    }
    if (wordStart) return {};
    return dataDir / "sprites" / (std::string(name) + ".svg");
}

std::string checkSpriteFile(const fs::path& file) {
    const std::string label = file.filename().string();
    std::string text, why;
    // The size limit is applied while reading, so the scanner never sees a text above 256 KiB.
    switch (readFileText(file, 256 * 1024, text, &why)) {
        case FileRead::Read:
            break;
        case FileRead::TooLarge:
            return label + ": larger than 256 KiB: draw it with fewer shapes";
        case FileRead::Unreadable:
            return label + ": can't be read" + (why.empty() ? "" : ": " + why);
    }
    const std::string fault = checkSvgText(text);
    return fault.empty() ? fault : label + ": " + fault;
}

}  // namespace bl
