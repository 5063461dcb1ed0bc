/*
 * Turns the text of one scene into a SceneBlueprint, or into a single error line at the first
 * fault. read() resets the state and parses; outline() then walks the tree to create each object
 * with its path and component slots, and fill() walks it again to read the values, so a link may
 * name an object that comes later in the text. The two passes are tied together by order alone:
 * paths_, byPath_ and the blueprint's objects share one index. Both keep place_ current, and
 * fail() puts it before the message and throws a SceneFault, which read() catches.
 */
#include "scene/SceneReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <typeindex>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "cutscene/Timeline.h"
#include "engine/ValueText.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// The first fault of a read; caught in read(), never leaves the reader.
struct SceneFault {
    // Already complete: fail() has put the file and the place before it, and read() hands it out
    // unchanged.
    std::string message;
};

// dump() adds the quotes and escapes control characters, so a key with a line break in it still
// prints on one line.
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
            // The dump counts its own quotes. One of 50 bytes is cut to its first 36, opening
            // quote included, and the 4 bytes that close it make 40.
            return s.size() > 40 ? "text " + s.substr(0, 36) + "...\"" : "text " + s;
        }
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        // Parsed text leaves just the number kinds here: signed, unsigned and floating point.
        default:
            return "the number " + j.dump();
    }
}

std::string describe(SceneJson::Value j) {
    return describe(j.toJson());
}

// Text not yet checked by the parser, safe for a one-line message.
std::string printable(std::string_view raw) {
    std::string s(raw.substr(0, 40));
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative and turn into '?' as well.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return raw.size() > 40 ? s + "..." : s;
}

std::string indexed(std::string_view base, std::size_t i) {
    return std::string(base) + "[" + std::to_string(i) + "]";
}

// Line and column (1-based, in bytes) of the byte at `offset` (0-based).
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    // A fault at the end of the text may point past the last byte; it is placed just after it.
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

// The keys fillObject() lets through. "name", "components" and "children" are read elsewhere but
// must be listed, or every object would be refused for them.
bool isObjectKey(std::string_view key) {
    return key == "name" || key == "tag" || key == "active" || key == "position" ||
           key == "euler" || key == "components" || key == "children";
}

}  // namespace

// The registry is held by reference and must outlive the reader.
SceneReader::SceneReader(const Registry& registry, std::string fileLabel)
    : registry_(registry), file_(std::move(fileLabel)) {}

// Goes from the outermost place to the innermost and leaves out what does not apply:
// "scenes/Mainmenu.json: /Canvas/Next: components[1] Button: target: ...". The callers count on it
// not returning: they use a value right after the check that would have failed.
void SceneReader::fail(const std::string& what) const {
    std::string m = file_;
    if (!place_.object.empty()) m += ": " + std::string(place_.object);
    if (place_.component != kNone) {
        m += ": " + indexed("components", place_.component);
        if (place_.componentClass) m += " " + *place_.componentClass;
    }
    if (!place_.field.empty()) m += ": " + place_.field;
    throw SceneFault{m + ": " + what};
}

// A reader may be used again, since all state of the last read is reset first. `error` is written
// only on failure, and a blueprint left half filled by a fault is not handed out.
std::unique_ptr<SceneBlueprint> SceneReader::read(std::string_view text, std::string& error) {
    scene_ = std::make_unique<SceneBlueprint>();
    paths_.clear();
    byPath_.clear();
    next_ = 0;
    classesSeen_.clear();
    place_ = {};
    generated_ = 0;
    try {
        // Checked before any scan of the text. A file of exactly 16 MiB passes.
        if (text.size() > kMaxFileBytes)
            fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        // The JSON parser stops at a NUL byte as if the text ended there, so a file with junk
        // after one would load as sound.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
            fail(position(text, nul) + ": a NUL byte: the file is damaged");
        SceneJson doc;
        // Declared outside the branch so that the tree given to adopt() stays alive through both
        // passes.
        nlohmann::json full;  // the full parser's tree, when the quick one turned the file down
        // A refusal here is not yet a fault. checkStructure() gets the first word, for the faults
        // it can name best; then the full parser either reports a syntax error or accepts the
        // text, and the read goes on with its tree.
        if (!doc.parse(text, kMaxJsonDepth)) {
            checkStructure(text);
            try {
                full = nlohmann::json::parse(text.begin(), text.end());
            } catch (const nlohmann::json::parse_error& e) {
                // The library's text carries its own position; ours counts lines the same way
                // for every fault and works from the byte the parser stopped at.
                std::string detail = e.what();
                std::size_t at = detail.find(": ", detail.find("parse error"));
                detail = at == std::string::npos ? detail : detail.substr(at + 2);
                // e.byte counts from 1, and 0 means no position: byte 5 is offset 4, and both 0
                // and 1 give offset 0.
                fail(position(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + detail);
            }
            doc.adopt(full);
        }
        const Json root = doc.root();
        if (!root.isObject()) fail("expected an object with \"objects\", got " + describe(root));
        for (std::size_t i = 0; i < root.size(); ++i)
            if (root[i].key() != "objects") fail("unknown key " + quote(root[i].key()));
        const Json objects = root.find("objects");
        // A root without "objects" is accepted and gives a scene with no objects.
        if (objects) {
            if (!objects.isArray())
                fail("\"objects\": expected an array, got " + describe(objects));
            // Must finish before fill() starts: links need the complete byPath_, and fill() finds
            // its objects by the order made here. Parent -1 marks an object at the top.
            outline(objects, -1, "", 1);
            fill(objects);
        }
    } catch (const SceneFault& f) {
        error = f.message;
        return nullptr;
    } catch (const std::exception& e) {
        // Only a fault of the reader itself gets here; still an error, not a crash.
        error = file_ + ": " + e.what();
        return nullptr;
    }
    // scene_ is a member, so it must be moved explicitly; it is null until the next read.
    return std::move(scene_);
}

// A scan over the raw bytes, not a parser: it tells text from brackets, but does not match '['
// with ']' or check values. Broken syntax passes through for the parser to report.
void SceneReader::checkStructure(std::string_view text) const {
    // Before the parser: it keeps its own stack, but a file nested this deep is broken, costs
    // the parser memory for every level, and what reads the parsed file recurses. And the
    // parser keeps the last of two equal keys without a word, which hides a designer's slip.
    struct Level {
        // False for an array, whose strings are never keys.
        bool object = false;
        std::vector<std::string_view> few;  // a plain search while an object has few keys
        std::unordered_set<std::string_view> many;
        // Returns false if this object already has the key. The keys are views into the scanned
        // text, compared as written, with escapes not decoded.
        bool add(std::string_view key) {
            // A set with anything in it means the switch was made; from then on `few` is out of
            // use.
            if (!many.empty()) return many.insert(key).second;
            for (std::string_view k : few)
                if (k == key) return false;
            few.push_back(key);
            // The 17th key moves all 17 into the set, so an object with thousands of keys does not
            // cost a search through all of them for each one.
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
                    // i itself moves to the closing quote, so brackets and colons inside the text
                    // are not taken for structure.
                    i = text.find('"', i + 1);
                    if (i == std::string_view::npos) return;  // the parser reports it
                    // One backslash before the quote escapes it, two are an escaped backslash and
                    // the quote closes. The count stops at the opening quote at the latest.
                    std::size_t slashes = 0;
                    while (text[i - 1 - slashes] == '\\') ++slashes;
                    if (slashes % 2 == 0) break;
                }
                if (depth == 0 || !levels[depth - 1].object) break;
                // Only a string with a colon after it, past JSON's four kinds of white space, is a
                // key; otherwise it is a value.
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
                // 200 levels pass and the 201st fails.
                if (++depth > static_cast<std::size_t>(kMaxJsonDepth))
                    fail(position(text, i) + ": nested deeper than " +
                         std::to_string(kMaxJsonDepth) + " levels");
                // Depth grows by one at a time, so one new level is enough.
                if (levels.size() < depth) levels.emplace_back();
                levels[depth - 1].object = text[i] == '{';
                // The level may have served an earlier object at the same depth, whose keys must
                // not count against this one.
                levels[depth - 1].few.clear();
                if (!levels[depth - 1].many.empty()) levels[depth - 1].many.clear();
                break;
            case ']':
            case '}':
                // A closing bracket too many must not take the unsigned depth below 0.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
}

// ---- first pass: the tree of objects, their paths and their component classes ----

const ClassInfo* SceneReader::findClass(std::string_view name) {
    // A scene uses few classes many times; a look through those seen beats the registry's map.
    for (const ClassInfo* info : classesSeen_)
        if (info->name == name) return info;
    const ClassInfo* info = registry_.findClass(name);
    // An unknown name is not kept; outline() fails on it at once.
    if (info) classesSeen_.push_back(info);
    return info;
}

// Numbers the objects parent first: A with a child B, then C, become 0, 1 and 2 with the paths
// "/A", "/A/B" and "/C". fill() must walk in this same order.
void SceneReader::outline(Json list, int32_t parent, std::string_view parentPath, int depth) {
    const char* listName = parent < 0 ? "objects" : "children";
    // Tested before the loop, so even an empty "children" list is refused at level 65.
    if (depth > kMaxObjectDepth)
        fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json entry = list[i];
        // Until the name is known, a fault is placed at the parent and the message adds
        // "children[i]".
        place_ = {parentPath, kNone, nullptr, {}};
        // A function, so that the text is built only when there is a fault.
        const auto where = [&] { return indexed(listName, i); };
        if (!entry.isObject()) fail(where() + ": expected an object, got " + describe(entry));
        const Json name = entry.find("name");
        if (!name) fail(where() + ": \"name\" is missing");
        if (!name.isString() || name.text().empty())
            fail(where() + ": \"name\": expected a name, got " + describe(name));
        const std::string_view n = name.text();
        if (n.find('/') != std::string_view::npos)
            fail(where() + ": \"name\": " + quote(n) + " has a '/', which paths use between names");
        // A name is printed in paths, log lines and the driver's answers: it stays one line.
        if (std::any_of(n.begin(), n.end(), [](char c) {
                // As unsigned, the bytes of UTF-8 letters are above 0x7f and pass.
                const auto byte = static_cast<unsigned char>(c);
                return byte < 0x20 || byte == 0x7f;
            }))
            fail(where() + ": \"name\": " + quote(n) + " holds a control character");

        // Taken before either container grows; paths_ and objects() gain one entry each per
        // object, so the index fits both.
        const auto index = static_cast<int32_t>(scene_->objects().size());
        // byPath_ and place_ hold views of this string, and parentPath may be a view of an earlier
        // one. A deque keeps its elements in place as it grows at the end; a vector would move
        // them and leave those views dangling.
        std::string& path = paths_.emplace_back();
        path.reserve(parentPath.size() + 1 + n.size());
        // The path must be complete before it becomes a key below, as the map stores a view and
        // not a copy.
        path.append(parentPath).append("/").append(n);
        // Names hold no '/', so two paths are the same only for siblings of the same name.
        if (!byPath_.emplace(path, index).second) {
            // Runs only for a fault. The earlier siblings have passed the name checks, so each has
            // a name to compare.
            std::size_t first = 0;
            while (first < i && list[first].find("name").text() != n) ++first;
            fail(indexed(listName, first) + " and " + where() + " are both named " + quote(n) +
                 "; names of siblings must differ so that a path names one object");
        }
        // The reference holds only until the recursive call below adds more objects, which may
        // move this one. Nothing after that call may use it.
        BlueprintObject& object = scene_->objects().emplace_back();
        object.name = n;
        object.parent = parent;
        place_.object = path;

        const Json components = entry.find("components");
        if (components) {
            if (!components.isArray())
                fail("\"components\": expected an array, got " + describe(components));
            for (std::size_t k = 0; k < components.size(); ++k) {
                const Json c = components[k];
                place_.component = k;
                if (!c.isObject()) fail("expected an object, got " + describe(c));
                const Json cls = c.find("class");
                if (!cls) fail("\"class\" is missing");
                if (!cls.isString()) fail("\"class\": expected a class name, got " + describe(cls));
                const ClassInfo* info = findClass(cls.text());
                if (!info) fail("unknown class " + cls.toJson().dump());
                // One slot per entry, in file order, so components[k] here is entry k for the
                // second pass. The class is set now because readLink() looks for it on objects
                // whose fields are still unread.
                object.components.push_back(BlueprintComponent{info, true, {}});
            }
            place_.component = kNone;
        }

        const Json children = entry.find("children");
        if (children) {
            if (!children.isArray())
                fail("\"children\": expected an array, got " + describe(children));
            outline(children, index, path, depth + 1);
        }
    }
}

// ---- second pass: everything else, with every object of the file known ----

void SceneReader::fill(Json list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json entry = list[i];
        // Taken before the children are visited, as in outline(). Another order would put values
        // on the wrong objects without any fault.
        const std::size_t index = next_++;
        BlueprintObject& object = scene_->objects()[index];
        // Also clears the component and field left over from the object before.
        place_ = {paths_[index], kNone, nullptr, {}};
        fillObject(entry, object);
        const Json children = entry.find("children");
        if (children) fill(children);
    }
}

// Takes the keys in whatever order the file has them, and leaves the components until the object's
// own values are in.
void SceneReader::fillObject(Json entry, BlueprintObject& object) {
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const Json value = entry[i];
        const std::string_view key = value.key();
        if (!isObjectKey(key)) fail("unknown key " + quote(key));
        if (key == "tag") {
            if (!value.isString()) fail("\"tag\": expected text, got " + describe(value));
            object.tag = value.text();
        } else if (key == "active") {
            if (!value.isBool()) fail("\"active\": expected true or false, got " + describe(value));
            object.active = value.flag();
        } else if (key == "position") {
            // No field is set in place_ here, so the quoted key is passed along for the message.
            object.position = readVec3(value, "\"position\"");
            // Tells a position of [0, 0, 0] in the file from none at all.
            object.hasPosition = true;
        } else if (key == "euler") {
            object.euler = readVec3(value, "\"euler\"");
            object.hasEuler = true;
        }
    }
    const Json components = entry.find("components");
    if (!components) return;
    for (std::size_t k = 0; k < components.size(); ++k) {
        BlueprintComponent& component = object.components[k];
        place_.component = k;
        place_.componentClass = &component.info->name;
        fillComponent(components[k], component);
        // These checks weigh fields against each other, so they wait until the whole component is
        // read. The type must be exactly this class; a derived one is not checked.
        if (component.info->type == std::type_index(typeid(Button))) checkButton(component);
        if (component.info->type == std::type_index(typeid(Timeline))) {
            // The index comes from the distance to the first object, which needs objects() to be
            // contiguous and fixed in size during this pass.
            const auto owner = static_cast<int32_t>(&object - scene_->objects().data());
            // The check sees the whole scene, but objects after the owner, and later components of
            // the owner, have their classes and not yet their fields.
            if (auto fault = Timeline::check(component, *scene_, owner)) {
                place_.field = fault->field;
                fail(fault->problem);
            }
        }
        place_.component = kNone;
        place_.componentClass = nullptr;
    }
}

void SceneReader::fillComponent(Json entry, BlueprintComponent& component) {
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const Json value = entry[i];
        const std::string_view key = value.key();
        if (key == "class") continue;
        // Taken before the class's fields are searched, so a field of this name in a class could
        // not be set from a scene.
        if (key == "enabled") {
            if (!value.isBool())
                fail("\"enabled\": expected true or false, got " + describe(value));
            component.enabled = value.flag();
            continue;
        }
        // Fields the file leaves out get no member, so `fields` holds only what the scene sets.
        const FieldInfo* field = component.info->field(key);
        if (!field) fail("unknown field " + quote(key) + " of " + component.info->name);
        place_.field = key;
        BlueprintMember& member = component.fields.emplace_back();
        member.field = field;
        readValue(value, *field->type, member.value);
        if (field->bounded()) checkRange(*field, member.value);
        // Otherwise a later fault of this component, such as an unknown field or too many
        // generated objects, would be blamed on this field.
        place_.field.clear();
    }
    // Waits for the last field, since the count depends on them together.
    if (component.info->generates) countGenerated(component);
}

// Each part of a vector must lie within the same bounds. Kinds without a case here, arrays and
// records among them, pass unchecked. int32_t and float both fit in a double exactly.
void SceneReader::checkRange(const FieldInfo& field, const BlueprintValue& value) const {
    std::vector<double> numbers;
    switch (value.type->kind) {
        case FieldKind::Int:
            numbers = {static_cast<double>(value.number)};
            break;
        case FieldKind::Float:
            numbers = {value.real};
            break;
        case FieldKind::Vector:
            numbers = {value.vector.x, value.vector.y, value.vector.z};
            break;
        case FieldKind::Vector2:
            numbers = {value.parts[0], value.parts[1]};
            break;
        default:
            return;
    }
    // Both ends are allowed. Asking for "not inside" instead of "outside" makes a NaN fail too.
    for (double n : numbers)
        if (!(n >= field.low && n <= field.high))
            fail(ValueText::number(n) + " is out of range (" + ValueText::number(field.low) +
                 " to " + ValueText::number(field.high) + ")");
}

void SceneReader::countGenerated(const BlueprintComponent& component) {
    // The count comes from the class, from its fields as this scene sets them over its
    // defaults: a component made only to be asked, never part of a world.
    std::unique_ptr<Component> probe = component.info->create();
    // Field access starts from the pointer self() gives, not from the Component pointer.
    void* self = component.info->self(*probe);
    for (const auto& [field, value] : component.fields) {
        void* storage = field->access(self);
        // The casts rely on each kind standing for exactly this C++ type in the class.
        switch (value.type->kind) {
            case FieldKind::Bool:
                *static_cast<bool*>(storage) = value.flag;
                break;
            case FieldKind::Int:
                *static_cast<int32_t*>(storage) = value.number;
                break;
            case FieldKind::Float:
                *static_cast<float*>(storage) = value.real;
                break;
            case FieldKind::Vector:
                *static_cast<Vec3*>(storage) = value.vector;
                break;
            // Text, enums, arrays, links and the rest keep the class's defaults in the probe, so
            // generates() does not see what the scene gives them.
            default:
                break;
        }
    }
    // A negative count adds nothing rather than buying room for others. With 0.0 as the first
    // argument, std::max also turns a NaN into 0.
    const double made = std::max(0.0, component.info->generates(*probe));
    // The sum runs over the whole scene: 12000 and then 9000 make 21000, so the second component
    // fails and its message tells its own 9000. Exactly 20000 passes.
    generated_ += made;
    if (generated_ > kMaxGeneratedObjects)
        fail("makes up to " + ValueText::number(std::floor(made)) +
             " objects, past the scene's budget of " + std::to_string(kMaxGeneratedObjects) +
             " generated objects");
}

Vec3 SceneReader::readVec3(Json j, const char* what) {
    auto bad = [&](const std::string& problem) {
        // An empty `what` means that place_.field already names the value.
        fail(what[0] ? std::string(what) + ": " + problem : problem);
    };
    if (!j.isArray() || j.size() != 3) bad("expected [x, y, z], got " + describe(j));
    Vec3 v{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const Json n = j[static_cast<std::size_t>(i)];
        if (!n.isNumber()) bad("expected [x, y, z] of numbers, got " + describe(n));
        const double d = n.real();
        // A double such as 1e39 is finite but past FLT_MAX, about 3.4e38, and has no float to
        // become.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) bad(describe(n) + " is out of range");
        v[i] = static_cast<float>(d);
    }
    return v;
}

// `out` must have room for `count` floats. It may be partly written when a fault ends the read.
// Both bounds are allowed.
void SceneReader::readNumbers(Json j, std::size_t count, const char* shape, float low, float high,
                              float* out) {
    if (!j.isArray() || j.size() != count)
        fail(std::string("expected ") + shape + ", got " + describe(j));
    for (std::size_t i = 0; i < count; ++i) {
        const Json n = j[i];
        if (!n.isNumber())
            fail(std::string("expected ") + shape + " of numbers, got " + describe(n));
        const double d = n.real();
        if (!std::isfinite(d) || d < low || d > high) fail(describe(n) + " is out of range");
        out[i] = static_cast<float>(d);
    }
}

// Calls itself for arrays and records, led by the registered type and not by what the JSON looks
// like. place_.field grows on the way down and is put back on the way up.
void SceneReader::readValue(Json j, const TypeInfo& type, BlueprintValue& out) {
    // Set first because checkRange() and countGenerated() choose by it. It is a pointer into the
    // registered types, which must live as long as the blueprint.
    out.type = &type;
    auto got = [&j] { return ", got " + describe(j); };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!j.isBool()) fail("expected true or false" + got());
            out.flag = j.flag();
            return;
        case FieldKind::Int: {
            if (!j.isInteger()) fail("expected a whole number" + got());
            constexpr auto lo = std::numeric_limits<int32_t>::min();
            constexpr auto hi = std::numeric_limits<int32_t>::max();
            // Unsigned values are compared as such: 18446744073709551615 taken as a signed 64-bit
            // number would be -1 and pass. 3000000000 fails against 2147483647.
            const bool inRange = j.kind() == SceneJson::Kind::Unsigned
                                     ? j.whole() <= static_cast<uint64_t>(hi)
                                     : j.integer() >= lo && j.integer() <= hi;
            if (!inRange) fail(describe(j) + " is out of range for a 32-bit integer");
            out.number = static_cast<int32_t>(j.integer());
            return;
        }
        case FieldKind::Float: {
            if (!j.isNumber()) fail("expected a number" + got());
            const double d = j.real();
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) fail(describe(j) + " is out of range");
            out.real = static_cast<float>(d);
            return;
        }
        case FieldKind::Text:
            if (!j.isString()) fail("expected text" + got());
            out.text = j.text();
            return;
        case FieldKind::Enum: {
            if (!j.isString()) fail("expected a value of " + type.name + got());
            const int* v = type.enumeration->valueOf(j.text());
            if (!v) {
                // The message lists every allowed name, so a misspelt one can be put right from
                // it.
                std::string names;
                for (const auto& [n, value] : type.enumeration->values)
                    names += (names.empty() ? "" : ", ") + n;
                fail(j.toJson().dump() + " is not a value of " + type.name + " (" + names + ")");
            }
            // Shares `number` with Int; the type's kind tells them apart.
            out.number = *v;
            return;
        }
        case FieldKind::Vector:
            out.vector = readVec3(j, "");
            return;
        case FieldKind::Vector2:
            readNumbers(j, 2, "[x, y]", -FLT_MAX, FLT_MAX, out.parts);
            return;
        case FieldKind::Colour:
            // Alpha is not optional: [1, 0, 0] is refused for its length.
            readNumbers(j, 4, "[r, g, b, a] within 0..1", 0.0f, 1.0f, out.parts);
            return;
        case FieldKind::Orientation:
            // Only the rotation is kept, not the angles, unlike an object's own "euler".
            out.orientation = quatFromEuler(readVec3(j, ""));
            return;
        case FieldKind::SpriteName:
            // Null is a valid value and leaves out.text as it was.
            if (j.isNull()) return;
            if (!j.isString()) fail("expected a sprite name or null" + got());
            out.text = j.text();
            return;
        case FieldKind::Object:
        case FieldKind::ComponentRef:
            readLink(j, type, out);
            return;
        case FieldKind::Array: {
            if (!j.isArray()) fail("expected an array" + got());
            // Sized once up front, so no entry moves while the call below fills it.
            out.entries.resize(j.size());
            // A copy, since the loop overwrites place_.field. "CarPrice" becomes "CarPrice[2]",
            // and an array within it "CarPrice[2][0]".
            const std::string base = place_.field;
            for (std::size_t i = 0; i < j.size(); ++i) {
                place_.field = indexed(base, i);
                readValue(j[i], *type.element, out.entries[i]);
            }
            place_.field = base;
            return;
        }
        case FieldKind::Record: {
            if (!j.isObject()) fail("expected an object of " + type.name + "'s fields" + got());
            const std::string base = place_.field;
            for (std::size_t i = 0; i < j.size(); ++i) {
                const Json value = j[i];
                // Undoes the name of the member before: an unknown key after "Stop.time" is
                // reported at "Stop".
                place_.field = base;
                const FieldInfo* field = type.record->field(value.key());
                if (!field) fail("unknown field " + quote(value.key()) + " of " + type.name);
                place_.field = base + "." + std::string(value.key());
                readValue(value, *field->type,
                          out.members.emplace_back(BlueprintMember{field, {}}).value);
            }
            place_.field = base;
            return;
        }
    }
}

// Stores indexes, not pointers: the object's, and for a component link also the component's place
// on it. Links to later objects or to the object itself work, as outline() has entered every path.
void SceneReader::readLink(Json j, const TypeInfo& type, BlueprintValue& out) {
    // Null leaves both indexes as they were; checkButton() takes a negative object for no target.
    if (j.isNull()) return;
    const bool toComponent = type.kind == FieldKind::ComponentRef;
    if (!j.isString())
        fail(std::string("expected the path of ") +
             (toComponent ? "an object with a " + type.name : "an object") +
             " (\"/A/B\") or null, got " + describe(j));
    // The path must match whole, from the leading '/' on; there are no relative paths.
    auto it = byPath_.find(j.text());
    if (it == byPath_.end()) fail(j.toJson().dump() + " names no object of this scene");
    out.object = it->second;
    if (!toComponent) return;
    const auto& components = scene_->objects()[static_cast<std::size_t>(it->second)].components;
    // The first component of exactly this type is taken, so a second one of the same class on the
    // object cannot be linked.
    for (std::size_t k = 0; k < components.size(); ++k) {
        if (components[k].info->type == type.componentType) {
            out.component = static_cast<int32_t>(k);
            return;
        }
    }
    fail(j.toJson().dump() + " has no " + type.name);
}

// Checks that the button's fields agree: the target object must have a component of targetClass,
// and that class must have the operation. It needs readLink() to have resolved the target.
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
    // The first one lacking is named. A target given as null counts as lacking, which also makes
    // its index usable below.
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
    // Compares ClassInfo pointers, which works because outline() got its own from the same
    // registry.
    for (const BlueprintComponent& c :
         scene_->objects()[static_cast<std::size_t>(target->object)].components)
        held = held || c.info == info;
    if (!held) fail("the target " + quote(targetPath) + " has no " + info->name);
    place_.field = "operation";
    const OpInfo* op = info->op(operation->text);
    if (!op) fail(info->name + " has no operation " + quote(operation->text));
    // Only an argument too many is a fault; an operation that takes one may be bound without it.
    if (hasArgument && !op->takesInt) {
        place_.field = "argument";
        fail(info->name + "." + op->name + " takes no argument");
    }
    // The field was set for messages only and must not show in the next fault.
    place_.field.clear();
}

}  // namespace bl
