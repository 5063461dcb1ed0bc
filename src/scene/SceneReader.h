#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Registry.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneJson.h"

namespace bl {

// Reads the text of one scene file and checks all of it against the registry: the first
// fault ends the read with a message that names the file, the object path, the component,
// the field and what is wrong.
class SceneReader {
public:
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    // The objects the generators of one scene file (city blocks, prop rows, traffic) may make
    // in all: a few numbers must not ask for more than a level can hold.
    static constexpr int kMaxGeneratedObjects = 20000;
    static constexpr int kMaxJsonDepth = 200;
    static constexpr int kMaxObjectDepth = 64;

    // `fileLabel` opens every message: "scenes/Mainmenu.json".
    SceneReader(const Registry& registry, std::string fileLabel);

    // The checked scene; nullptr with `error` set at the first fault.
    std::unique_ptr<SceneBlueprint> read(std::string_view text, std::string& error);

private:
    using Json = SceneJson::Value;

    // Where in the file a fault is; every message names all of it that applies. It holds
    // views of names the reader keeps anyway: the text is made only for a fault.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Place {
        std::string_view object;                      // "/Canvas/Next"
        std::size_t component = kNone;                // "components[1]"
        const std::string* componentClass = nullptr;  // " Button", once the class is known
        std::string field;                            // "CarPrice[2]"
    };

    void checkStructure(std::string_view text) const;
    const ClassInfo* findClass(std::string_view name);
    void outline(Json list, int32_t parent, std::string_view parentPath, int depth);
    void fill(Json list);
    void fillObject(Json entry, BlueprintObject& object);
    void fillComponent(Json entry, BlueprintComponent& component);
    void checkRange(const FieldInfo& field, const BlueprintValue& value) const;
    void countGenerated(const BlueprintComponent& component);
    void readValue(Json j, const TypeInfo& type, BlueprintValue& out);
    void readLink(Json j, const TypeInfo& type, BlueprintValue& out);
    Vec3 readVec3(Json j, const char* what);
    // `count` numbers, named by `shape` ("[x, y]"), each within [low, high].
    void readNumbers(Json j, std::size_t count, const char* shape, float low, float high,
                     float* out);
    void checkButton(const BlueprintComponent& button);

    [[noreturn]] void fail(const std::string& what) const;

    const Registry& registry_;
    std::string file_;
    Place place_;
    std::unique_ptr<SceneBlueprint> scene_;
    std::deque<std::string> paths_;  // of each object, by index; they never move
    std::unordered_map<std::string_view, int32_t> byPath_;
    std::size_t next_ = 0;  // the object the second pass is at
    std::vector<const ClassInfo*> classesSeen_;
    double generated_ = 0;  // what the generators so far may make
};

}  // namespace bl
