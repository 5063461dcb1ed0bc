#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Registry.h"
#include "platform/SceneBlueprint.h"

namespace bl {

// Reads the text of one scene file and checks all of it against the registry: the first
// fault ends the read with a message that names the file, the object path, the component,
// the field and what is wrong.
class SceneReader {
public:
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxJsonDepth = 200;
    static constexpr int kMaxObjectDepth = 64;

    // `fileLabel` opens every message: "scenes/Mainmenu.json".
    SceneReader(const Registry& registry, std::string fileLabel);

    // The checked scene; nullptr with `error` set at the first fault.
    std::unique_ptr<SceneBlueprint> read(std::string_view text, std::string& error);

private:
    using Json = nlohmann::json;

    // Where in the file a fault is; every message names all of it that applies.
    struct Place {
        std::string object;     // "/Canvas/Next"
        std::string component;  // "components[1] Button"
        std::string field;      // "CarPrice[2]"
    };

    void checkStructure(std::string_view text) const;
    void outline(const Json& list, int32_t parent, const std::string& parentPath, int depth);
    void fill(const Json& list);
    void fillObject(const Json& entry, BlueprintObject& object);
    void fillComponent(const Json& entry, BlueprintComponent& component);
    void readValue(const Json& j, const TypeInfo& type, BlueprintValue& out);
    void readLink(const Json& j, const TypeInfo& type, BlueprintValue& out);
    Vec3 readVec3(const Json& j, const char* what);
    void checkButton(const BlueprintComponent& button);

    [[noreturn]] void fail(const std::string& what) const;

    const Registry& registry_;
    std::string file_;
    Place place_;
    std::unique_ptr<SceneBlueprint> scene_;
    std::vector<std::string> paths_;  // of each object, by index
    std::unordered_map<std::string, int32_t> byPath_;
    std::size_t next_ = 0;  // the object the second pass is at
};

}  // namespace bl
