/*
 * Turns set-up mistakes into log lines instead of failures. Lookups go through inRange() for the
 * index and reportUnset() for an empty reference, and the setActive calls do nothing more when the
 * lookup gives nullptr.
 */
#include "menu/FieldCheck.h"

#include <string>

#include "engine/Log.h"

namespace bl {

bool FieldCheck::inRange(std::string_view owner, std::string_view field, int64_t index,
                         std::size_t size) {
    // An index equal to the size is already outside: 3 of 3 entries logs "[3] is out of range (3
    // entries)".
    if (index >= 0 && static_cast<uint64_t>(index) < size) return true;
    Log::error(std::string(owner) + ": " + std::string(field) + "[" + std::to_string(index) +
               "] is out of range (" + std::to_string(size) + " entries)");
    return false;
}

void FieldCheck::reportUnset(std::string_view owner, std::string_view field, int64_t index) {
    std::string line = std::string(owner) + ": " + std::string(field);
    // A negative index, such as the -1 passed by get(), stands for a single reference and leaves
    // the brackets out.
    if (index >= 0) line += "[" + std::to_string(index) + "]";
    Log::error(line + " is not set");
}

void FieldCheck::setActive(const Ref<SceneObject>& ref, bool active, std::string_view owner,
                           std::string_view field) {
    if (SceneObject* target = get(ref, owner, field)) target->setActive(active);
}

void FieldCheck::setActiveAt(const std::vector<Ref<SceneObject>>& refs, int64_t index, bool active,
                             std::string_view owner, std::string_view field) {
    if (SceneObject* target = at(refs, index, owner, field)) target->setActive(active);
}

}  // namespace bl
