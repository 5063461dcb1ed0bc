/*
 * Answers lookups in the class, record and enum descriptions and hands out the type descriptions
 * that fields share. Fields, operations and enum values are found by a scan in registration order,
 * classes through hash maps; a miss gives nullptr. The header's templates fill these tables.
 */
#include "engine/Registry.h"

namespace bl {

const std::string* EnumInfo::nameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

const int* EnumInfo::valueOf(std::string_view text) const {
    // A pointer, so that a value of 0 differs from an unknown name.
    for (const auto& [n, v] : values)
        if (n == text) return &v;
    return nullptr;
}

namespace {
const FieldInfo* findField(const std::vector<FieldInfo>& fields, std::string_view name) {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}
}  // namespace

const FieldInfo* RecordInfo::field(std::string_view n) const {
    return findField(fields, n);
}
const FieldInfo* ClassInfo::field(std::string_view n) const {
    return findField(fields, n);
}
const FieldInfo* ClassInfo::staticField(std::string_view n) const {
    return findField(statics, n);
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

const ClassInfo* Registry::findClass(std::string_view name) const {
    auto it = classesByName_.find(std::string(name));
    return it == classesByName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::findClass(std::type_index type) const {
    auto it = classesByType_.find(type);
    return it == classesByType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::builtin(FieldKind kind, const char* name) {
    auto it = builtins_.find(static_cast<int>(kind));
    if (it != builtins_.end()) return it->second;
    // A deque that grows at its end leaves its elements in place, so pointers to earlier entries
    // stay valid.
    TypeInfo& t = types_.emplace_back();
    t.kind = kind;
    t.name = name;
    builtins_[static_cast<int>(kind)] = &t;
    return &t;
}

TypeInfo* Registry::componentType(std::type_index type, const std::string& name) {
    auto it = componentTypes_.find(type);
    TypeInfo* t;
    if (it != componentTypes_.end()) {
        t = it->second;
    } else {
        t = &types_.emplace_back();
        t->kind = FieldKind::ComponentRef;
        t->componentType = type;
        componentTypes_[type] = t;
    }
    // A field may refer to a class before addClass() describes it: typeOf() passes an empty name,
    // and addClass() later names the same entry.
    if (!name.empty()) t->name = name;
    return t;
}

void Registry::resetStatics() {
    // The callbacks stay registered, so this can run again after another run.
    for (auto& reset : resets_) reset();
}

}  // namespace bl
