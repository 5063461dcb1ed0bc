#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace bl {

// A sprite as the data names it; empty is "none".
struct Sprite {
    std::string name;
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    Text,
    Enum,
    Vector,
    Vector2,
    Colour,
    Orientation,
    SpriteName,
    Object,
    ComponentRef,
    Array,
    Record
};

struct TypeInfo;

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;  // name, value, in declaration order
    const std::string* nameOf(int value) const;
    const int* valueOf(std::string_view name) const;
};

// A field of a component class, of a record, or a static field of a class.
struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    // The field's storage inside `owner` (the component as its own class, or the record).
    // Static fields ignore `owner`.
    std::function<void*(void*)> access;
    // What a write while the game runs (the driver's `set`) does after storing the value,
    // for a field whose class keeps a rule its setter enforces (a range, a count of plays).
    // Empty for most. The scene loader does not call it: data is stored as written.
    std::function<void(void*)> afterWrite = {};
    // The values a number field may take (each part of a vector); scene data outside is
    // refused by the loader. Unbounded unless the class says.
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool bounded() const {
        return low > -std::numeric_limits<double>::infinity() ||
               high < std::numeric_limits<double>::infinity();
    }
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* field(std::string_view name) const;
};

// How to reach values of one field type, whatever the C++ type behind it.
struct TypeInfo {
    FieldKind kind = FieldKind::Int;
    std::string name;                              // "bool", "array of object", "CarStats", ...
    const TypeInfo* element = nullptr;             // Array
    const RecordInfo* record = nullptr;            // Record
    const EnumInfo* enumeration = nullptr;         // Enum
    std::type_index componentType = typeid(void);  // ComponentRef: the class referred to
    // Array
    std::function<std::size_t(const void*)> size;
    std::function<void*(void*, std::size_t)> at;
    std::function<void(void*, std::size_t)> resize;
    // Component: read and write the reference without knowing the class. The setter refuses
    // (false) a component that is not of the field's class.
    std::function<Component*(const void*)> getComponentRef;
    std::function<bool(void*, Component*)> setComponentRef;
    // Enum: the value as an int
    std::function<int(const void*)> getEnum;
    std::function<void(void*, int)> setEnum;
};

// A public operation that data (buttons, delayed calls) and the driver may call by name.
struct OpInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int32_t)> call;
    // The scenes a call leads to loading, at once or after a wait: a scene file the data asks
    // for when a button is bound to the operation (the data check looks for each).
    std::vector<std::string> scenes = {};
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component&)> self;  // the component as a pointer to its own class
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> statics;
    std::vector<OpInfo> ops;
    // A generator's count of the objects it makes (ClassBuilder::generates); empty for others.
    std::function<double(const Component&)> generates;

    const FieldInfo* field(std::string_view name) const;
    const FieldInfo* staticField(std::string_view name) const;
    const OpInfo* op(std::string_view name) const;
};

class Registry;

// Describes one component class: `registry.addClass<Mainmenu>("Mainmenu").field("s11",
// &Mainmenu::s11).op("garage", &Mainmenu::garage);`
template <class T>
class ClassBuilder {
public:
    ClassBuilder(Registry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

    template <class V>
    ClassBuilder& field(std::string name, V T::*member);
    // A static field that the driver reads as `CLASS::FIELD`; reset to its value at
    // registration when the run ends.
    template <class V>
    ClassBuilder& staticField(std::string name, V* variable);
    // A public operation without an argument, or with one 32-bit integer argument.
    ClassBuilder& op(std::string name, void (T::*fn)());
    ClassBuilder& op(std::string name, void (T::*fn)(int32_t));
    // The field described last: what a write from outside the data does after storing it.
    ClassBuilder& afterWrite(std::function<void(T&)> fn);
    // The operation described last leads to loading `scene` (at once or after a wait).
    ClassBuilder& loadsScene(std::string scene);
    // The field described last takes values from `low` to `high` (each part of a vector).
    ClassBuilder& range(double low, double high);
    // At most how many objects a component of the class makes by itself (a generator), as
    // its fields are; the loader keeps a scene's total within a budget.
    ClassBuilder& generates(std::function<double(const T&)> count);
    // Static state that is not a field (cached lookups): how to put it back when the run ends.
    ClassBuilder& onReset(std::function<void()> reset);

private:
    Registry& registry_;
    ClassInfo& info_;
};

// Describes one plain record type: `registry.addRecord<CarStats>("CarStats").field(...)`.
template <class R>
class RecordBuilder {
public:
    RecordBuilder(Registry& registry, RecordInfo& info) : registry_(registry), info_(info) {}
    template <class V>
    RecordBuilder& field(std::string name, V R::*member);

private:
    Registry& registry_;
    RecordInfo& info_;
};

// Every component class of the game and of the stand-ins, with its fields and operations,
// described once. The scene loader, button bindings, delayed calls by name and the driver all
// read it.
class Registry {
public:
    static Registry& instance();

    template <class T>
    ClassBuilder<T> addClass(std::string name);
    template <class R>
    RecordBuilder<R> addRecord(std::string name);
    template <class E>
    void addEnum(std::string name, std::vector<std::pair<std::string, E>> values);

    const ClassInfo* findClass(std::string_view name) const;
    const ClassInfo* findClass(std::type_index type) const;
    const std::deque<ClassInfo>& classes() const { return classes_; }

    // The type description of a C++ field type; registers arrays on first use. Records and
    // enums must have been added first.
    template <class V>
    const TypeInfo* typeOf();

    // Puts every registered static field back to its value at registration, and runs every
    // onReset: the run of the app has ended.
    void resetStatics();
    void addReset(std::function<void()> reset) { resets_.push_back(std::move(reset)); }

private:
    const TypeInfo* builtin(FieldKind kind, const char* name);
    TypeInfo* componentType(std::type_index type, const std::string& name);
    template <class V>
    const TypeInfo* arrayOf();

    std::deque<ClassInfo> classes_;
    std::deque<RecordInfo> records_;
    std::deque<EnumInfo> enums_;
    std::deque<TypeInfo> types_;
    std::unordered_map<std::type_index, const TypeInfo*> typesByCpp_;
    std::unordered_map<std::type_index, ClassInfo*> classesByType_;
    std::unordered_map<std::string, ClassInfo*> classesByName_;
    std::unordered_map<std::type_index, TypeInfo*> componentTypes_;
    std::unordered_map<int, const TypeInfo*> builtins_;
    std::vector<std::function<void()>> resets_;
};

// ---- templates ----

namespace detail {
template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {
    using Element = V;
};
template <class V>
struct IsRef : std::false_type {};
template <class V>
struct IsRef<Ref<V>> : std::true_type {
    using Target = V;
};
}  // namespace detail

template <class V>
const TypeInfo* Registry::typeOf() {
    if constexpr (std::is_same_v<V, bool>) {
        return builtin(FieldKind::Bool, "bool");
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return builtin(FieldKind::Int, "int");
    } else if constexpr (std::is_same_v<V, float>) {
        return builtin(FieldKind::Float, "float");
    } else if constexpr (std::is_same_v<V, std::string>) {
        return builtin(FieldKind::Text, "text");
    } else if constexpr (std::is_same_v<V, Vec3>) {
        return builtin(FieldKind::Vector, "vector");
    } else if constexpr (std::is_same_v<V, Vec2>) {
        return builtin(FieldKind::Vector2, "vector2");
    } else if constexpr (std::is_same_v<V, Colour>) {
        return builtin(FieldKind::Colour, "colour");
    } else if constexpr (std::is_same_v<V, Quat>) {
        return builtin(FieldKind::Orientation, "orientation");
    } else if constexpr (std::is_same_v<V, Sprite>) {
        return builtin(FieldKind::SpriteName, "sprite");
    } else if constexpr (std::is_same_v<V, Ref<SceneObject>>) {
        return builtin(FieldKind::Object, "object");
    } else if constexpr (detail::IsRef<V>::value) {
        using Target = typename detail::IsRef<V>::Target;
        static_assert(std::is_base_of_v<Component, Target>, "a reference is to a component");
        TypeInfo* t = componentType(typeid(Target), "");
        if (!t->setComponentRef) {
            t->getComponentRef = [](const void* p) -> Component* {
                return static_cast<const Ref<Target>*>(p)->get();
            };
            t->setComponentRef = [](void* p, Component* c) {
                auto* target = dynamic_cast<Target*>(c);
                if (c && !target) return false;
                *static_cast<Ref<Target>*>(p) = Ref<Target>(target);
                return true;
            };
        }
        return t;
    } else if constexpr (detail::IsVector<V>::value) {
        return arrayOf<V>();
    } else {
        auto it = typesByCpp_.find(typeid(V));
        if (it == typesByCpp_.end())
            throw std::logic_error(std::string("field type not registered: ") + typeid(V).name());
        return it->second;
    }
}

template <class V>
const TypeInfo* Registry::arrayOf() {
    auto it = typesByCpp_.find(typeid(V));
    if (it != typesByCpp_.end()) return it->second;
    using E = typename detail::IsVector<V>::Element;
    const TypeInfo* element = typeOf<E>();
    TypeInfo& t = types_.emplace_back();
    t.kind = FieldKind::Array;
    t.name = "array of " + element->name;
    t.element = element;
    t.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
    t.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
    t.resize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
    typesByCpp_[typeid(V)] = &t;
    return &t;
}

template <class T>
ClassBuilder<T> Registry::addClass(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "a registered class is a Component");
    ClassInfo& info = classes_.emplace_back();
    info.name = std::move(name);
    info.type = typeid(T);
    info.hooks = hookFlagsOf<T>();
    info.create = [] { return std::make_unique<T>(); };
    info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    classesByType_[typeid(T)] = &info;
    classesByName_[info.name] = &info;
    componentType(typeid(T), info.name);
    return ClassBuilder<T>(*this, info);
}

template <class R>
RecordBuilder<R> Registry::addRecord(std::string name) {
    RecordInfo& info = records_.emplace_back();
    info.name = name;
    TypeInfo& t = types_.emplace_back();
    t.kind = FieldKind::Record;
    t.name = std::move(name);
    t.record = &info;
    typesByCpp_[typeid(R)] = &t;
    return RecordBuilder<R>(*this, info);
}

template <class E>
void Registry::addEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo& info = enums_.emplace_back();
    info.name = name;
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
    TypeInfo& t = types_.emplace_back();
    t.kind = FieldKind::Enum;
    t.name = std::move(name);
    t.enumeration = &info;
    t.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
    t.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
    typesByCpp_[typeid(E)] = &t;
}

template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::field(std::string name, V T::*member) {
    info_.fields.push_back(
        FieldInfo{std::move(name), registry_.template typeOf<V>(),
                  [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
    return *this;
}

template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::staticField(std::string name, V* variable) {
    info_.statics.push_back(FieldInfo{std::move(name), registry_.template typeOf<V>(),
                                      [variable](void*) -> void* { return variable; }});
    registry_.addReset([variable, initial = *variable] { *variable = initial; });
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::op(std::string name, void (T::*fn)()) {
    info_.ops.push_back(OpInfo{std::move(name), false,
                               [fn](Component& c, int32_t) { (static_cast<T&>(c).*fn)(); }});
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::op(std::string name, void (T::*fn)(int32_t)) {
    info_.ops.push_back(OpInfo{std::move(name), true,
                               [fn](Component& c, int32_t arg) { (static_cast<T&>(c).*fn)(arg); }});
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::afterWrite(std::function<void(T&)> fn) {
    info_.fields.back().afterWrite = [fn = std::move(fn)](void* owner) {
        fn(*static_cast<T*>(owner));
    };
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::loadsScene(std::string scene) {
    info_.ops.back().scenes.push_back(std::move(scene));
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::range(double low, double high) {
    info_.fields.back().low = low;
    info_.fields.back().high = high;
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::generates(std::function<double(const T&)> count) {
    info_.generates = [count = std::move(count)](const Component& c) {
        return count(static_cast<const T&>(c));
    };
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::onReset(std::function<void()> reset) {
    registry_.addReset(std::move(reset));
    return *this;
}

template <class R>
template <class V>
RecordBuilder<R>& RecordBuilder<R>::field(std::string name, V R::*member) {
    info_.fields.push_back(
        FieldInfo{std::move(name), registry_.template typeOf<V>(),
                  [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); }});
    return *this;
}

}  // namespace bl
