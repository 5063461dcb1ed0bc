#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace bl {

// How the menu reads what the editor filled in: an index outside an array or a reference to
// nothing is a set-up error, written to the log with the class, field and index, and that step
// is skipped. The game goes on.
class FieldCheck {
public:
    // Whether `index` lies within an array of `size` entries; an error line when it does not.
    static bool inRange(std::string_view owner, std::string_view field, int64_t index,
                        std::size_t size);
    // The thing `ref` names, or nullptr with an error line.
    template <class T>
    static T* get(const Ref<T>& ref, std::string_view owner, std::string_view field) {
        if (T* target = ref.get()) return target;
        reportUnset(owner, field, -1);
        return nullptr;
    }
    // Entry `index` of `refs`, or nullptr with an error line.
    template <class T>
    static T* at(const std::vector<Ref<T>>& refs, int64_t index, std::string_view owner,
                 std::string_view field) {
        if (!inRange(owner, field, index, refs.size())) return nullptr;
        if (T* target = refs[static_cast<std::size_t>(index)].get()) return target;
        reportUnset(owner, field, index);
        return nullptr;
    }
    // Entry `index` of a plain array, or nullptr with an error line.
    template <class V>
    static const V* value(const std::vector<V>& values, int64_t index, std::string_view owner,
                          std::string_view field) {
        if (!inRange(owner, field, index, values.size())) return nullptr;
        return &values[static_cast<std::size_t>(index)];
    }

    static void setActive(const Ref<SceneObject>& ref, bool active, std::string_view owner,
                          std::string_view field);
    static void setActiveAt(const std::vector<Ref<SceneObject>>& refs, int64_t index, bool active,
                            std::string_view owner, std::string_view field);

    // "<owner>: <field> is not set", or "<owner>: <field>[index] is not set" when index >= 0.
    static void reportUnset(std::string_view owner, std::string_view field, int64_t index);
};

}  // namespace bl
