#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Registry.h"

namespace bl {

class World;

struct BlueprintMember;

// A field value read and checked from a scene file, ready to be written into a component.
struct BlueprintValue {
    const TypeInfo* type = nullptr;
    bool flag = false;
    int32_t number = 0;  // Int, and Enum as its int value
    float real = 0;
    std::string text;  // Text, SpriteName
    Vec3 vector{0, 0, 0};
    float parts[4] = {0, 0, 0, 0};  // Vector2 (x, y), Colour (r, g, b, a)
    Quat orientation{1, 0, 0, 0};
    int32_t object = -1;     // Object, ComponentRef: index of the object in the scene; -1 is none
    int32_t component = -1;  // ComponentRef: index of the component on that object
    std::vector<BlueprintValue> entries;   // Array
    std::vector<BlueprintMember> members;  // Record
};

// A field with the value the file gives it.
struct BlueprintMember {
    const FieldInfo* field = nullptr;
    BlueprintValue value;
};

struct BlueprintComponent {
    const ClassInfo* info = nullptr;
    bool enabled = true;
    std::vector<BlueprintMember> fields;  // only those the file sets
};

struct BlueprintObject {
    std::string name;
    std::string tag;
    int32_t parent = -1;  // index of the parent object; -1 for a root
    bool active = true;
    bool hasPosition = false;
    bool hasEuler = false;
    Vec3 position{0, 0, 0};
    Vec3 euler{0, 0, 0};
    std::vector<BlueprintComponent> components;
};

// A whole scene, checked: its objects in pre-order (parents before children), with every
// reference already resolved to an index. Building it into a world cannot fail.
class SceneBlueprint {
public:
    using AfterFields = std::function<void(Component&)>;

    std::vector<BlueprintObject>& objects() { return objects_; }
    const std::vector<BlueprintObject>& objects() const { return objects_; }

    // Creates every object with its components and field values, calls `afterFields` (when
    // set) for each component once all fields are filled, then runs the awake steps root by
    // root.
    void build(World& world, const AfterFields& afterFields) const;

private:
    void write(void* storage, const BlueprintValue& value,
               const std::vector<SceneObject*>& made) const;

    std::vector<BlueprintObject> objects_;
};

}  // namespace bl
