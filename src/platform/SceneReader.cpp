/*
 * Turns the JSON text of a scene into a SceneBlueprint: a raw scan for deep nesting and repeated
 * keys, then a parse, then two walks over the parsed tree. The first walk creates the objects with
 * their paths and component classes; the second fills in the values, so a link may name an object
 * further down the file. Both walks visit objects in the same order, and the second finds its
 * object by a running index. place_ follows the current spot for messages, and fail() throws the
 * first fault, which read() turns into the error text.
 */
#include "platform/SceneReader.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <typeindex>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/Widgets.h"

namespace bl {

namespace {

// The first fault of a read; caught in read(), never leaves the reader.
struct SceneFault {
    std::string message;
};

// The JSON writer escapes quotes and control characters, which keeps the message on one line. It
// throws on malformed UTF-8, so this is for text that has been through the parser.
std::string quote(std::string_view s) {
    return nlohmann::json(std::string(s)).dump();
}

// What the file has where something else was expected, short enough for one line.
std::string describe(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            std::string s = j.dump();
            // The length is that of the dumped form, quotes and escapes included: 40 bytes pass
            // whole, while 41 are cut to 36 plus three dots and a closing quote, 40 again.
            return s.size() > 40 ? "text " + s.substr(0, 36) + "...\"" : "text " + s;
        }
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "the number " + j.dump();
    }
}

// Text not yet checked by the parser, safe for a one-line message.
std::string printable(std::string_view raw) {
    // Not done with quote(), because the JSON writer would throw on malformed UTF-8 and these
    // bytes are still unchecked.
    std::string s(raw.substr(0, 40));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return raw.size() > 40 ? s + "..." : s;
}

std::string indexed(std::string_view base, std::size_t i) {
    return std::string(base) + "[" + std::to_string(i) + "]";
}

// Line and column (1-based, in bytes) of the byte at `offset` (0-based).
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    // An offset past the end counts as the end, so a fault at the end of the input still gets a
    // position.
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, offset - lineStart + 1};
}

std::string position(std::string_view text, std::size_t offset) {
    auto [line, column] = lineAndColumn(text, offset);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Keys that fillObject() has no branch for, such as "name" and "children", must be listed too, or
// it would reject them as unknown.
const std::unordered_set<std::string_view> kObjectKeys = {
    "name", "tag", "active", "position", "euler", "components", "children"};

}  // namespace

// The registry is held by reference and must outlive the reader. It must also outlive the use of
// the scenes read, since a blueprint points at the registry's class, field and type descriptions.
SceneReader::SceneReader(const Registry& registry, std::string fileLabel)
    : registry_(registry), file_(std::move(fileLabel)) {}

// Puts the file and the non-empty parts of place_ before the problem, as in "file: /Canvas/Next:
// components[1] Button: problem". Callers therefore keep place_ up to date, and clear what no
// longer applies, before they call it. It does not return, so code after a failed check can rely
// on what was checked.
void SceneReader::fail(const std::string& what) const {
    std::string m = file_;
    if (!place_.object.empty()) m += ": " + place_.object;
    if (!place_.component.empty()) m += ": " + place_.component;
    if (!place_.field.empty()) m += ": " + place_.field;
    throw SceneFault{m + ": " + what};
}

// Clears what an earlier read left behind, so one reader can read several texts in turn. `error`
// is written only on failure; after a success it still holds what the caller had in it.
std::unique_ptr<SceneBlueprint> SceneReader::read(std::string_view text, std::string& error) {
    scene_ = std::make_unique<SceneBlueprint>();
    paths_.clear();
    byPath_.clear();
    next_ = 0;
    place_ = {};
    try {
        if (text.size() > kMaxFileBytes)
            fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        // Runs after the size check and before the parser, so text that is too large is not
        // scanned and text nested too deep is not parsed.
        checkStructure(text);
        Json root;
        try {
            root = Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& e) {
            // The library's text carries its own position; ours counts lines the same way
            // for every fault and works from the byte the parser stopped at.
            std::string detail = e.what();
            std::size_t at = detail.find(": ", detail.find("parse error"));
            detail = at == std::string::npos ? detail : detail.substr(at + 2);
            // The parser counts bytes from 1 and position() from 0. A count of 0 stays 0, as
            // subtracting from it would wrap around to a huge offset.
            fail(position(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + detail);
        }
        if (!root.is_object()) fail("expected an object with \"objects\", got " + describe(root));
        for (const auto& [key, value] : root.items())
            if (key != "objects") fail("unknown key " + quote(key));
        // The key may be absent: an empty JSON object is a valid scene without objects.
        auto objects = root.find("objects");
        if (objects != root.end()) {
            if (!objects->is_array())
                fail("\"objects\": expected an array, got " + describe(*objects));
            // This must finish before fill() starts, which relies on its objects and paths and on
            // the array and object shapes it has checked.
            outline(*objects, -1, "", 1);
            fill(*objects);
        }
    } catch (const SceneFault& f) {
        error = f.message;
        return nullptr;
    } catch (const std::exception& e) {
        // Only a fault of the reader itself gets here; still an error, not a crash.
        error = file_ + ": " + e.what();
        return nullptr;
    }
    // Ownership passes to the caller and scene_ is left empty; the next read makes a new one.
    return std::move(scene_);
}

// Walks the raw bytes with a stack of open brackets and jumps over strings, so a bracket inside
// text does not count. It is no syntax check: mismatched brackets and unclosed strings are left to
// the parser.
void SceneReader::checkStructure(std::string_view text) const {
    // Before the parser: it keeps its own stack, but a file nested this deep is broken, costs
    // the parser memory for every level, and what reads the parsed file recurses. And the
    // parser keeps the last of two equal keys without a word, which hides a designer's slip.
    struct Level {
        // False for an array, where a string is never a key. The key views below point into the
        // scanned text, so they hold only while that text does.
        bool object = false;
        std::vector<std::string_view> few;  // a plain search while an object has few keys
        std::unordered_set<std::string_view> many;
        bool add(std::string_view key) {
            // Once `many` has entries it alone is used. The switch comes with the 17th key: `few`
            // grows to 17 and is copied over, so the plain search goes through at most 16 keys.
            if (!many.empty()) return many.insert(key).second;
            for (std::string_view k : few)
                if (k == key) return false;
            few.push_back(key);
            if (few.size() > 16) many.insert(few.begin(), few.end());
            return true;
        }
    };
    std::vector<Level> levels;  // reused, so that each level's set keeps its storage
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '"': {
                const std::size_t open = i;
                // To the closing quote: one not preceded by an odd run of backslashes.
                for (;;) {
                    i = text.find('"', i + 1);
                    if (i == std::string_view::npos) return;  // the parser reports it
                    // One backslash, as in \", escapes the quote and the search goes on; two, as
                    // in \\", are an escaped backslash and the string ends. The count stops at the
                    // opening quote at the latest.
                    std::size_t slashes = 0;
                    while (text[i - 1 - slashes] == '\\') ++slashes;
                    if (slashes % 2 == 0) break;
                }
                if (depth == 0 || !levels[depth - 1].object) break;
                // A string in an object is a key only if a colon follows, with nothing but JSON's
                // four whitespace characters between. Otherwise it is a value and may repeat.
                const std::size_t next = text.find_first_not_of(" \t\r\n", i + 1);
                if (next == std::string_view::npos || text[next] != ':') break;
                const std::string_view key = text.substr(open + 1, i - open - 1);
                if (!levels[depth - 1].add(key))
                    fail(position(text, open) + ": the key \"" + printable(key) +
                         "\" is given twice in one object");
                break;
            }
            case '[':
            case '{':
                // Arrays and objects both count, and the outermost bracket is level 1: 200 open
                // brackets pass, the 201st fails.
                if (++depth > static_cast<std::size_t>(kMaxJsonDepth))
                    fail(position(text, i) + ": nested deeper than " +
                         std::to_string(kMaxJsonDepth) + " levels");
                // `levels` never shrinks; `depth` tells how many are in use. A reused level still
                // holds the keys of the bracket that had it before, so they must be cleared or two
                // sibling objects with the same key would be reported.
                if (levels.size() < depth) levels.emplace_back();
                levels[depth - 1].object = text[i] == '{';
                levels[depth - 1].few.clear();
                if (!levels[depth - 1].many.empty()) levels[depth - 1].many.clear();
                break;
            case ']':
            case '}':
                // A stray closing bracket must not wrap the unsigned depth; the parser reports it.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
}

// ---- first pass: the tree of objects, their paths and their component classes ----

void SceneReader::outline(const Json& list, int32_t parent, const std::string& parentPath,
                          int depth) {
    // A parent of -1 marks the top list. Before an entry's name is known, a fault is placed by
    // index: "objects[2]" at the top, "/Canvas: children[2]" below an object.
    const std::string listName = parent < 0 ? "objects" : "children";
    // Depth starts at 1, so objects may stand 64 deep. The test comes before the list is looked
    // at, so even an empty "children" array on an object at level 64 fails.
    if (depth > kMaxObjectDepth)
        fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    std::unordered_map<std::string, std::size_t> siblings;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        // Goes back to the parent's path, because the previous sibling and its children have left
        // their own path in place_.
        place_ = {parentPath.empty() ? std::string() : parentPath, {}, {}};
        const std::string where = indexed(listName, i);
        if (!entry.is_object()) fail(where + ": expected an object, got " + describe(entry));
        auto name = entry.find("name");
        if (name == entry.end()) fail(where + ": \"name\" is missing");
        if (!name->is_string() || name->get_ref<const std::string&>().empty())
            fail(where + ": \"name\": expected a name, got " + describe(*name));
        const std::string& n = name->get_ref<const std::string&>();
        // A top object named "A/B" would have the same path as a child B of A.
        if (n.find('/') != std::string::npos)
            fail(where + ": \"name\": " + quote(n) + " has a '/', which paths use between names");
        // The map keeps the index of the first holder of a name for the message. Since siblings
        // differ and names have no '/', paths are unique, and the later emplace into byPath_ does
        // not meet an existing one.
        auto [it, fresh] = siblings.emplace(n, i);
        if (!fresh)
            fail(indexed(listName, it->second) + " and " + where + " are both named " + quote(n) +
                 "; names of siblings must differ so that a path names one object");

        // Taken before the append, so it is the new object's own index. Later steps and the
        // children use this index and not the reference, as the recursion appends to the same
        // list.
        const auto index = static_cast<int32_t>(scene_->objects().size());
        BlueprintObject& object = scene_->objects().emplace_back();
        object.name = n;
        object.parent = parent;
        std::string path = parentPath + "/" + n;
        place_.object = path;

        auto components = entry.find("components");
        if (components != entry.end()) {
            if (!components->is_array())
                fail("\"components\": expected an array, got " + describe(*components));
            for (std::size_t k = 0; k < components->size(); ++k) {
                const Json& c = (*components)[k];
                place_.component = indexed("components", k);
                if (!c.is_object()) fail("expected an object, got " + describe(c));
                auto cls = c.find("class");
                if (cls == c.end()) fail("\"class\" is missing");
                if (!cls->is_string())
                    fail("\"class\": expected a class name, got " + describe(*cls));
                const ClassInfo* info = registry_.findClass(cls->get_ref<const std::string&>());
                if (!info) fail("unknown class " + cls->dump());
                // Each entry adds exactly one component or fails, which lets fillObject() pair
                // entry k with components[k].
                scene_->objects()[static_cast<std::size_t>(index)].components.push_back(
                    BlueprintComponent{info, true, {}});
            }
            place_.component.clear();
        }

        byPath_.emplace(path, index);
        // Grows in step with the scene's objects, so paths_[index] is this object's path. It must
        // be appended before the recursion adds the children, or the two would drift apart.
        paths_.push_back(path);
        auto children = entry.find("children");
        if (children != entry.end()) {
            if (!children->is_array())
                fail("\"children\": expected an array, got " + describe(*children));
            outline(*children, index, path, depth + 1);
        }
    }
}

// ---- second pass: everything else, with every object of the file known ----

void SceneReader::fill(const Json& list) {
    // Takes an object before its children and siblings in file order, exactly as outline() does,
    // so next_ is the index outline() gave this entry. Changing the order or skipping an entry in
    // one pass alone would put values on the wrong objects.
    for (const Json& entry : list) {
        const std::size_t index = next_++;
        BlueprintObject& object = scene_->objects()[index];
        place_ = {paths_[index], {}, {}};
        fillObject(entry, object);
        auto children = entry.find("children");
        if (children != entry.end()) fill(*children);
    }
}

void SceneReader::fillObject(const Json& entry, BlueprintObject& object) {
    // Only the plain values are read in this loop; "name", "components" and "children" pass the
    // key check and are dealt with elsewhere.
    for (const auto& [key, value] : entry.items()) {
        if (!kObjectKeys.count(key)) fail("unknown key " + quote(key));
        if (key == "tag") {
            if (!value.is_string()) fail("\"tag\": expected text, got " + describe(value));
            object.tag = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean())
                fail("\"active\": expected true or false, got " + describe(value));
            object.active = value.get<bool>();
        } else if (key == "position") {
            object.position = readVec3(value, "\"position\"");
            // Tells a position given as [0, 0, 0] from one that is absent.
            object.hasPosition = true;
        } else if (key == "euler") {
            object.euler = readVec3(value, "\"euler\"");
            object.hasEuler = true;
        }
    }
    auto components = entry.find("components");
    if (components == entry.end()) return;
    for (std::size_t k = 0; k < components->size(); ++k) {
        BlueprintComponent& component = object.components[k];
        place_.component = indexed("components", k) + " " + component.info->name;
        fillComponent((*components)[k], component);
        // Needs the fields together, whatever their order in the file, so it waits until the
        // component is filled. It goes by the exact class.
        if (component.info->type == std::type_index(typeid(Button))) checkButton(component);
        place_.component.clear();
    }
}

void SceneReader::fillComponent(const Json& entry, BlueprintComponent& component) {
    for (const auto& [key, value] : entry.items()) {
        // outline() has already resolved the class. "enabled" is taken before the field lookup, so
        // a registered field of that name would not be reached.
        if (key == "class") continue;
        if (key == "enabled") {
            if (!value.is_boolean())
                fail("\"enabled\": expected true or false, got " + describe(value));
            component.enabled = value.get<bool>();
            continue;
        }
        const FieldInfo* field = component.info->field(key);
        if (!field) fail("unknown field " + quote(key) + " of " + component.info->name);
        place_.field = key;
        // Appended first and then filled in place. The reference holds because readValue() adds
        // nothing to this component's own field list.
        BlueprintValue& v = component.fields.emplace_back(BlueprintMember{field, {}}).value;
        readValue(value, *field->type, v);
        place_.field.clear();
    }
}

// `what` names the key in messages; it is empty when place_.field already does so. `bad` does not
// return, so the elements are read only from an array of three.
Vec3 SceneReader::readVec3(const Json& j, const char* what) {
    auto bad = [&](const std::string& problem) {
        fail(what[0] ? std::string(what) + ": " + problem : problem);
    };
    if (!j.is_array() || j.size() != 3) bad("expected [x, y, z], got " + describe(j));
    Vec3 v{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const Json& n = j[static_cast<std::size_t>(i)];
        if (!n.is_number()) bad("expected [x, y, z] of numbers, got " + describe(n));
        const double d = n.get<double>();
        // The range is that of a float: 1e39 fits a double but exceeds FLT_MAX, about 3.4e38, and
        // converting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) bad(describe(n) + " is out of range");
        v[i] = static_cast<float>(d);
    }
    return v;
}

void SceneReader::readValue(const Json& j, const TypeInfo& type, BlueprintValue& out) {
    out.type = &type;
    auto got = [&j] { return ", got " + describe(j); };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) fail("expected true or false" + got());
            out.flag = j.get<bool>();
            return;
        case FieldKind::Int: {
            if (!j.is_number_integer()) fail("expected a whole number" + got());
            constexpr auto lo = std::numeric_limits<int32_t>::min();
            constexpr auto hi = std::numeric_limits<int32_t>::max();
            // The parser keeps whole numbers without a minus sign as unsigned and negative ones as
            // signed, so each is compared in its own type. 2147483648 fails in the first case and
            // -2147483648 passes in the second. Narrowing before the test could wrap a large value
            // into range.
            const bool inRange = j.is_number_unsigned()
                                     ? j.get<uint64_t>() <= static_cast<uint64_t>(hi)
                                     : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi;
            if (!inRange) fail(describe(j) + " is out of range for a 32-bit integer");
            out.number = static_cast<int32_t>(j.get<int64_t>());
            return;
        }
        case FieldKind::Float: {
            if (!j.is_number()) fail("expected a number" + got());
            const double d = j.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) fail(describe(j) + " is out of range");
            out.real = static_cast<float>(d);
            return;
        }
        case FieldKind::Text:
            if (!j.is_string()) fail("expected text" + got());
            out.text = j.get<std::string>();
            return;
        case FieldKind::Enum: {
            if (!j.is_string()) fail("expected a value of " + type.name + got());
            const int* v = type.enumeration->valueOf(j.get_ref<const std::string&>());
            if (!v) {
                std::string names;
                for (const auto& [n, value] : type.enumeration->values)
                    names += (names.empty() ? "" : ", ") + n;
                fail(j.dump() + " is not a value of " + type.name + " (" + names + ")");
            }
            out.number = *v;
            return;
        }
        case FieldKind::Vector:
            out.vector = readVec3(j, "");
            return;
        case FieldKind::Orientation:
            // The file gives angles in degrees and the value is stored as a quaternion, unlike an
            // object's own "euler", which stays as angles.
            out.orientation = quatFromEuler(readVec3(j, ""));
            return;
        case FieldKind::SpriteName:
            // A null is accepted and sets only the type, leaving the text untouched.
            if (j.is_null()) return;
            if (!j.is_string()) fail("expected a sprite name or null" + got());
            out.text = j.get<std::string>();
            return;
        case FieldKind::Object:
        case FieldKind::ComponentRef:
            readLink(j, type, out);
            return;
        case FieldKind::Array: {
            if (!j.is_array()) fail("expected an array" + got());
            out.entries.resize(j.size());
            // A copy, since nested calls rewrite place_.field and each index must go on the
            // unchanged name: "CarPrice" gives "CarPrice[2]", then "CarPrice[3]".
            const std::string base = place_.field;
            for (std::size_t i = 0; i < j.size(); ++i) {
                place_.field = indexed(base, i);
                readValue(j[i], *type.element, out.entries[i]);
            }
            place_.field = base;
            return;
        }
        case FieldKind::Record: {
            if (!j.is_object()) fail("expected an object of " + type.name + "'s fields" + got());
            const std::string base = place_.field;
            for (const auto& [key, value] : j.items()) {
                // Back to the record's name before the lookup, so that an unknown key is not
                // reported under the member read before it.
                place_.field = base;
                const FieldInfo* field = type.record->field(key);
                if (!field) fail("unknown field " + quote(key) + " of " + type.name);
                place_.field = base + "." + key;
                readValue(value, *field->type,
                          out.members.emplace_back(BlueprintMember{field, {}}).value);
            }
            place_.field = base;
            return;
        }
    }
}

void SceneReader::readLink(const Json& j, const TypeInfo& type, BlueprintValue& out) {
    // A null link is valid and leaves the object and component indexes as they were.
    if (j.is_null()) return;
    const bool toComponent = type.kind == FieldKind::ComponentRef;
    if (!j.is_string())
        fail(std::string("expected the path of ") +
             (toComponent ? "an object with a " + type.name : "an object") +
             " (\"/A/B\") or null, got " + describe(j));
    // The whole file has been outlined by now, so the path may name an object further down. It
    // must match in full, from the leading '/'.
    auto it = byPath_.find(j.get_ref<const std::string&>());
    if (it == byPath_.end()) fail(j.dump() + " names no object of this scene");
    out.object = it->second;
    if (!toComponent) return;
    const auto& components = scene_->objects()[static_cast<std::size_t>(it->second)].components;
    for (std::size_t k = 0; k < components.size(); ++k) {
        // The type must be the very one asked for; a component of a derived class does not match.
        // If the object has several, the first is linked.
        if (components[k].info->type == type.componentType) {
            out.component = static_cast<int32_t>(k);
            return;
        }
    }
    fail(j.dump() + " has no " + type.name);
}

// Checks what reading field by field cannot: that the binding fields fit together. The class must
// be registered, the target must hold a component of it, and that class must have the operation.
void SceneReader::checkButton(const BlueprintComponent& button) {
    const BlueprintValue* target = nullptr;
    const BlueprintValue* targetClass = nullptr;
    const BlueprintValue* operation = nullptr;
    bool hasArgument = false;
    for (const auto& [field, value] : button.fields) {
        if (field->name == "target") target = &value;
        if (field->name == "targetClass") targetClass = &value;
        if (field->name == "operation") operation = &value;
        if (field->name == "argument") hasArgument = true;
    }
    if (!target && !targetClass && !operation && !hasArgument) return;  // bound by code, if at all
    // A null target counts as missing, as readLink() gives it no index. With several gaps the
    // message names the first in this order.
    const char* missing = !target || target->object < 0 ? "target"
                          : !targetClass                ? "targetClass"
                          : !operation                  ? "operation"
                                                        : nullptr;
    if (missing) {
        place_.field = missing;
        fail("a bound button needs its target, targetClass and operation");
    }
    place_.field = "targetClass";
    const ClassInfo* info = registry_.findClass(targetClass->text);
    if (!info) fail("unknown class " + quote(targetClass->text));
    const std::string& targetPath = paths_[static_cast<std::size_t>(target->object)];
    bool held = false;
    for (const BlueprintComponent& c :
         scene_->objects()[static_cast<std::size_t>(target->object)].components)
        held = held || c.info == info;
    if (!held) fail("the target " + quote(targetPath) + " has no " + info->name);
    place_.field = "operation";
    const OpInfo* op = info->op(operation->text);
    if (!op) fail(info->name + " has no operation " + quote(operation->text));
    // Only a superfluous argument is a fault; an operation that takes one may be bound without it.
    if (hasArgument && !op->takesInt) {
        place_.field = "argument";
        fail(info->name + "." + op->name + " takes no argument");
    }
    // fillObject() clears only the component, so a field left here would show up in a fault of the
    // next component's "enabled".
    place_.field.clear();
}

}  // namespace bl
