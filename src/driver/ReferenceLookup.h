#pragma once

#include <optional>
#include <string>

#include "driver/Reference.h"
#include "driver/Value.h"
#include "engine/Registry.h"

namespace bl {

class Component;
class PreferenceStore;
class SceneObject;
class World;

// Finds what a driver reference names in the running game, reads it as a Value and writes
// script text into it. Every failure is a message naming what is wrong; nothing throws.
class ReferenceLookup {
public:
    // The properties of an object that are its own, not a component's field: the component
    // properties (`fill`, `kinematic`, `health`, ...) name fields of the class registry and
    // are found as those fields.
    enum class Property {
        Active,
        ActiveInHierarchy,
        Tag,
        Name,
        Position,
        Euler,
        Rect,
        Drawn,
        Enabled
    };
    struct FieldAlias;

    // What a reference named: an object (or none), a component, a field's storage, an array's
    // length, a property of an object or component, or a word of the app's state.
    struct Place {
        enum class Kind { Object, Component, Field, Length, Property, Word, Count, Pref };
        Kind kind = Kind::Object;
        SceneObject* object = nullptr;
        Component* component = nullptr;
        void* storage = nullptr;
        const TypeInfo* type = nullptr;
        Property property = Property::Active;
        // A Field reached as a component property (`/Car.kinematic`): that property's rules.
        const FieldAlias* alias = nullptr;
        // A Field of a component, or within one: the component's registered field that holds
        // it and the component as its class, for the field's afterWrite.
        const FieldInfo* topField = nullptr;
        void* owner = nullptr;
        std::string key;  // the word or preference key
        int64_t count = 0;
    };

    // `world` is null before boot and after quit: then only pref: references resolve.
    ReferenceLookup(World* world, PreferenceStore& store) : world_(world), store_(store) {}

    std::optional<Place> find(const Reference& ref, std::string& error) const;
    std::optional<Value> read(const Place& place, std::string& error) const;
    // Writes `text` as the place's type reads it; "" when done, else what is wrong.
    std::string write(const Place& place, const std::string& text) const;

    // The object a reference names (for press, trigger, kill): an object, or a component's.
    // nullptr, with `error` set, for anything else or for no object.
    SceneObject* findObject(const Reference& ref, std::string& error) const;

    // For settings kept before boot, `CLASS.FIELD...`: checks the path against the class's
    // description and that `text` reads as its type. "" when fine.
    static std::string checkFieldPath(const ClassInfo& cls,
                                      const std::vector<Reference::Step>& steps,
                                      const std::string& text);
    // Applies such a setting to one component of the class.
    std::string writeFieldPath(Component& component, const std::vector<Reference::Step>& steps,
                               const std::string& text) const;

private:
    struct Cursor;
    std::string walk(Cursor& cursor, const std::vector<Reference::Step>& steps, std::size_t i,
                     Place& out) const;
    std::string writeField(void* storage, const TypeInfo& type, const std::string& text) const;
    std::string writeProperty(const Place& place, const std::string& text) const;

    World* world_;
    PreferenceStore& store_;
};

}  // namespace bl
