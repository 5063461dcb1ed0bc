/*
 * Resolves a parsed Reference to a Place and reads or writes the value there. find() picks the
 * starting point from the reference's head, walk() moves a Cursor along the steps, and read() and
 * write() work on the Place that results. A field is a raw storage pointer plus the TypeInfo that
 * says what lies there, so the two must change together. Use a Place before its objects are
 * destroyed or an array on its path is resized. For settings made before boot, checkFieldPath()
 * tests a path by types alone and writeFieldPath() stores the value in a component later.
 */
#include "driver/ReferenceLookup.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/SceneObject.h"
#include "engine/ValueText.h"
#include "engine/World.h"
#include "packages/vehicle/MobileControlMode.h"
#include "prefs/PreferenceStore.h"
#include "ui/RectTransform.h"
#include "ui/UiCanvas.h"

namespace bl {

using Property = ReferenceLookup::Property;
using Place = ReferenceLookup::Place;

namespace {

// A word a script may write after an object, and the property it stands for.
struct PropertyName {
    const char* name;
    Property property;
};

// walk() looks here before it tries kFieldAliases, so a name in both tables would mean the
// property. "enabled" is listed although an object has no such flag: finding it lets walk() say
// that it belongs to a component.
constexpr std::array kProperties = {
    PropertyName{"active", Property::Active},
    PropertyName{"activeInHierarchy", Property::ActiveInHierarchy},
    PropertyName{"tag", Property::Tag},
    PropertyName{"name", Property::Name},
    PropertyName{"position", Property::Position},
    PropertyName{"euler", Property::Euler},
    PropertyName{"rect", Property::Rect},
    PropertyName{"drawn", Property::Drawn},
    PropertyName{"enabled", Property::Enabled},
};

// Returns a pointer into the constant table, so it stays valid, and null means that the name is no
// property.
const Property* propertyNamed(std::string_view name) {
    for (const auto& p : kProperties)
        if (name == p.name) return &p.property;
    return nullptr;
}

}  // namespace

// A property of an object that is a component's: the registered field `field` of the first
// component of `classes` the object has, or, with no field, that component's enabled flag.
struct ReferenceLookup::FieldAlias {
    // The name a script writes after an object, which may differ from the registered one: "fill"
    // reads the field "fillAmount".
    const char* name;
    // Tried in order. An alias with a single class leaves the second entry null, and
    // componentFor() skips it.
    std::array<const char*, 2> classes;
    // Null makes the alias stand for the component's enabled flag.
    const char* field;
    bool atLeastZero = false;        // reads 0 however far below it the field is
    const char* readOnly = nullptr;  // why it cannot be set, when it cannot
};

namespace {

using FieldAlias = ReferenceLookup::FieldAlias;

constexpr const char* kCarDamageIsItsOwn =
    "the car's damage is its own: crash it, or set a CarDamage field";

// Lets a script write `tag:X.velocity` without naming the component that holds the field. The
// names apply to objects only: after a CLASS head the component's own registered field of that
// name is found first, without the alias and so without its `atLeastZero` and `readOnly` rules.
constexpr std::array kFieldAliases = {
    FieldAlias{"sprite", {"Image"}, "sprite"},
    FieldAlias{"fill", {"Image"}, "fillAmount"},
    FieldAlias{"text", {"Text"}, "text"},
    FieldAlias{"interactable", {"Button"}, "interactable"},
    FieldAlias{"volume", {"AudioSource"}, "volume"},
    FieldAlias{"playing", {"AudioSource"}, "playing"},
    FieldAlias{"kinematic", {"RigidBody"}, "isKinematic"},
    FieldAlias{"drag", {"RigidBody"}, "drag"},
    FieldAlias{"freezeRotation", {"RigidBody"}, "freezeRotation"},
    FieldAlias{"velocity", {"RigidBody"}, "velocity"},
    FieldAlias{"engineRunning", {"VehicleController"}, "engineRunning"},
    FieldAlias{"controllerEnabled", {"VehicleController"}, nullptr},
    FieldAlias{"aiEnabled", {"AIDriver"}, nullptr},
    // The kit's own health: 0 when dead, changed by hits.
    FieldAlias{"health",
               {"ShooterPlayer", "ShooterEnemy"},
               "health",
               true,
               "health is the kit's to change: shoot, kill, or set CLASS.health"},
    FieldAlias{"damage", {"CarDamage"}, "level", false, kCarDamageIsItsOwn},
    FieldAlias{"hazardLights", {"CarDamage"}, "hazardLights", false, kCarDamageIsItsOwn},
};

const FieldAlias* aliasNamed(std::string_view name) {
    for (const auto& a : kFieldAliases)
        if (name == a.name) return &a;
    return nullptr;
}

// The component of an alias's classes on the object, with its class; `missing` names the
// classes when the object has none.
Component* componentFor(const SceneObject& object, const FieldAlias& alias, const ClassInfo*& cls,
                        std::string& missing) {
    // The first class found on the object wins, and `cls` then stays at that class because the
    // caller looks up the field in it. A class that is not registered counts as one the object
    // lacks. When both classes of "health" are absent, `missing` ends as "ShooterPlayer or
    // ShooterEnemy".
    for (const char* name : alias.classes) {
        if (!name) continue;
        cls = Registry::instance().findClass(name);
        if (Component* c = cls ? object.getComponent(cls->type) : nullptr) return c;
        missing += (missing.empty() ? "" : " or ") + std::string(name);
    }
    // The loop leaves `cls` at the last class it tried, which must not pass for the class of a
    // component found.
    cls = nullptr;
    return nullptr;
}

// Hands out a reference because Value::ofObject() is given the address of the name, with null
// standing for no object.
const std::string& nameOf(const SceneObject& object) {
    return object.name();
}

// Writes a step the way a script does, ".level" or "[2]", to extend the path that messages show.
std::string stepText(const Reference::Step& step) {
    return step.isName() ? "." + step.name : "[" + std::to_string(step.index) + "]";
}

// The component of the class in the loaded scenes, preferring one whose object is active in
// the hierarchy.
Component* chooseComponent(const World& world, const ClassInfo& cls) {
    // Falls back to the first component found when none is on an active object, so that a script
    // can still reach something hidden, and gives null when the loaded scenes have none. Only the
    // object's activity counts here, not the component's enabled flag.
    std::vector<Component*> all = world.findAll(cls.type);
    for (Component* c : all)
        if (c->object().activeInHierarchy()) return c;
    return all.empty() ? nullptr : all.front();
}

std::optional<float> readFloat(const std::string& text) {
    auto n = ValueText::readNumber(text);
    // The range is tested on the double, before the cast: 1e39 lies beyond the largest float,
    // about 3.4e38, and converting it would not give a usable number.
    if (!n || std::fabs(*n) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*n);
}

// A 2D vector "(x, y)" or a colour "(r, g, b, a)" with each part in 0..1; an error text or "".
std::string readParts(const TypeInfo& type, const std::string& text, float out[4]) {
    // The one flag chooses the number of parts, the range and the wording: four parts for a
    // colour, two for a vector.
    const bool colour = type.kind == FieldKind::Colour;
    auto parts = ValueText::readTuple(text, colour ? 4 : 2);
    if (!parts)
        return "'" + text + "' is not a " + type.name + (colour ? " (r, g, b, a)" : " (x, y)");
    for (std::size_t i = 0; i < (colour ? 4u : 2u); ++i) {
        const double p = (*parts)[i];
        // A colour part must lie within 0..1, while a vector part need only fit a float. For the
        // colour (0.2, 1.5, 0, 1) the loop has already stored 0.2 when it refuses 1.5, so callers
        // must not use `out` after an error.
        if (colour ? p < 0 || p > 1 : std::fabs(p) > std::numeric_limits<float>::max())
            return "'" + text + "' is out of range" + (colour ? " (each part within 0..1)" : "");
        out[i] = static_cast<float>(p);
    }
    return "";
}

}  // namespace

// Where walk() stands in a reference. `kind` says which members count: `object` for Object,
// `component` for Component, `storage` and `type` for Field. The others may still hold values from
// earlier steps.
struct ReferenceLookup::Cursor {
    enum class Kind { Object, Component, Field } kind = Kind::Object;
    SceneObject* object = nullptr;
    Component* component = nullptr;
    // The address of the field's value, to be cast only as `type` says.
    void* storage = nullptr;
    const TypeInfo* type = nullptr;
    // Within a component's field: that field and the component as its class.
    const FieldInfo* topField = nullptr;
    void* owner = nullptr;
    std::string where;  // the reference so far, for messages
};

// Resolves the head, then leaves the steps to walk(). On failure it returns nothing and fills
// `error`. Preferences, words and counts return before walk() and leave `error` as it was, so
// callers must test the result and not the text.
std::optional<Place> ReferenceLookup::find(const Reference& ref, std::string& error) const {
    Place place;
    using K = Reference::Kind;
    // Handled ahead of the test for a running world, because a preference comes from the store and
    // can be named before boot.
    if (ref.kind == K::Pref) {
        place.kind = Place::Kind::Pref;
        place.key = ref.head;
        return place;
    }
    if (ref.kind == K::New) {
        error = "new:TAG is only for the other party of trigger and collide";
        return std::nullopt;
    }
    if (!world_) {
        error = "the app is not running (boot first): " + ref.text;
        return std::nullopt;
    }
    const Registry& registry = Registry::instance();
    Cursor cursor;
    cursor.where = ref.head;
    switch (ref.kind) {
        case K::Word:
            place.kind = Place::Kind::Word;
            place.key = ref.head;
            return place;
        case K::Count: {
            const ClassInfo* cls = registry.findClass(ref.head);
            if (!cls) {
                error = "unknown class " + ref.head;
                return std::nullopt;
            }
            place.kind = Place::Kind::Count;
            // The number is taken now and kept in the Place; a later read() returns it without
            // counting again.
            place.count = static_cast<int64_t>(world_->findAll(cls->type).size());
            return place;
        }
        // A tag or path that matches nothing is no error yet. With no steps the Place has a null
        // object, which reads as none; with a step, walk() reports "no object tag:X".
        case K::Tag:
            cursor.object = world_->findWithTag(ref.head);
            cursor.where = "tag:" + ref.head;
            break;
        case K::Path:
            cursor.object = world_->findByPath(ref.head);
            break;
        case K::Class: {
            const ClassInfo* cls = registry.findClass(ref.head);
            if (!cls) {
                error = "unknown class " + ref.head;
                return std::nullopt;
            }
            Component* c = chooseComponent(*world_, *cls);
            // Without a component the cursor stays an Object with a null pointer, so a bare CLASS
            // reads as none and CLASS.FIELD fails in walk() with "no object CLASS".
            if (c) {
                cursor.kind = Cursor::Kind::Component;
                cursor.component = c;
            }
            break;
        }
        case K::Static: {
            const ClassInfo* cls = registry.findClass(ref.head);
            if (!cls) {
                error = "unknown class " + ref.head;
                return std::nullopt;
            }
            const FieldInfo* field = cls->staticField(ref.staticField);
            if (!field) {
                error = ref.head + " has no static field " + ref.staticField;
                return std::nullopt;
            }
            cursor.kind = Cursor::Kind::Field;
            // A static field belongs to no instance, so its accessor gets null. `owner` and
            // `topField` stay null as well, and write() therefore looks for no afterWrite hook.
            cursor.storage = field->access(nullptr);
            cursor.type = field->type;
            cursor.where = ref.head + "::" + ref.staticField;
            break;
        }
        // Pref and New have returned above, so no kind reaches this with a cursor still to set.
        default:
            break;
    }
    // An empty text from walk() means success, so this also clears whatever `error` held before.
    error = walk(cursor, ref.steps, 0, place);
    if (!error.empty()) return std::nullopt;
    return place;
}

// Follows the steps from index `i` on and fills `out`; returns "" or what went wrong. A pass of
// the loop either uses up a step or first turns the cursor into another kind and applies the same
// step to that. `cursor.where` grows with the steps taken, so a message can name the part of the
// path that did resolve.
std::string ReferenceLookup::walk(Cursor& cursor, const std::vector<Reference::Step>& steps,
                                  std::size_t i, Place& out) const {
    for (; i < steps.size(); ++i) {
        const Reference::Step& step = steps[i];
        bool last = i + 1 == steps.size();
        if (cursor.kind == Cursor::Kind::Component) {
            const ClassInfo* cls = cursor.component->classInfo();
            // A registered field wins over an object property of the same name. An index finds no
            // field here and falls through to the object branch, which refuses it.
            const FieldInfo* field = cls && step.isName() ? cls->field(step.name) : nullptr;
            if (field) {
                cursor.kind = Cursor::Kind::Field;
                cursor.owner = cls->self(*cursor.component);
                // Set when the walk enters a component's field and left alone by deeper steps, so
                // that a write to one array entry or record field still runs the hook of the whole
                // field, with the component as its owner.
                cursor.topField = field;
                cursor.storage = field->access(cursor.owner);
                cursor.type = field->type;
                cursor.where += stepText(step);
                continue;
            }
            if (step.name == "enabled") {
                if (!last) return "nothing follows .enabled in " + cursor.where;
                out.kind = Place::Kind::Property;
                out.property = Property::Enabled;
                out.component = cursor.component;
                out.object = &cursor.component->object();
                return "";
            }
            // Anything else is a property of the component's object.
            cursor.kind = Cursor::Kind::Object;
            // There is no `continue` after this: the block below takes the same step as a property
            // of the object, so CLASS.position works for a class with no field called position.
            cursor.object = &cursor.component->object();
        }
        if (cursor.kind == Cursor::Kind::Object) {
            // Tested only when a step follows. A reference that ends on a missing object is
            // allowed and reads as none.
            if (!cursor.object) return "no object " + cursor.where;
            if (!step.isName()) return cursor.where + " is an object, not an array";
            // Uses two steps, the name and the index after it. For `.child[2].name` it takes the
            // index from step 1 and moves `i` there, and the loop goes on with `.name` at step 2.
            if (step.name == "child") {
                if (last || steps[i + 1].isName()) return "child needs an index: child[N]";
                std::size_t n = steps[i + 1].index;
                SceneObject* child = cursor.object->child(n);
                if (!child)
                    return cursor.where + " has no child[" + std::to_string(n) + "] (it has " +
                           std::to_string(cursor.object->children().size()) + ")";
                cursor.object = child;
                cursor.where += ".child[" + std::to_string(n) + "]";
                ++i;
                continue;
            }
            const Property* p = propertyNamed(step.name);
            // Looked up only when the name is no property, so that at most one of the two pointers
            // is set from here on.
            const FieldAlias* alias = p ? nullptr : aliasNamed(step.name);
            if (!p && !alias) return cursor.where + " has no property or field " + step.name;
            // An object may carry several components, each with a flag of its own, so the flag
            // needs a component before it.
            if (p && *p == Property::Enabled)
                return "enabled belongs to a component: use CLASS.enabled or a component field";
            // Object properties and aliases end a reference; a part of one, as in `.position.x`,
            // cannot be named.
            if (!last) return "nothing follows ." + step.name + " in " + cursor.where;
            out.object = cursor.object;
            if (p) {
                out.kind = Place::Kind::Property;
                out.property = *p;
                // read() dereferences what rectOf() returns, so an object without a RectTransform
                // has to be turned away here.
                if ((*p == Property::Rect || *p == Property::Drawn) &&
                    !cursor.object->getComponent<RectTransform>())
                    return cursor.where + " (" + cursor.object->name() +
                           ") has no RectTransform for ." + step.name;
                return "";
            }
            const ClassInfo* cls = nullptr;
            std::string missing;
            out.component = componentFor(*cursor.object, *alias, cls, missing);
            if (!out.component)
                return cursor.where + " (" + cursor.object->name() + ") has no " + missing +
                       " for ." + step.name;
            // An alias without a field, such as "aiEnabled", becomes the enabled flag of the
            // component just found, the same Place that CLASS.enabled gives.
            if (!alias->field) {
                out.kind = Place::Kind::Property;
                out.property = Property::Enabled;
                return "";
            }
            const FieldInfo* field = cls->field(alias->field);
            if (!field) return cls->name + " has no field " + alias->field;
            out.kind = Place::Kind::Field;
            // Kept in the Place because read() needs its lower bound of 0 and write() its reason
            // for refusing.
            out.alias = alias;
            out.owner = cls->self(*out.component);
            out.topField = field;
            out.storage = field->access(out.owner);
            out.type = field->type;
            return "";
        }
        // A field: arrays take indices and .length, records their fields, references follow.
        const TypeInfo& type = *cursor.type;
        // Entries and record fields move the cursor deeper within the same component, references
        // jump to another object or component, and plain values take no further step.
        switch (type.kind) {
            case FieldKind::Array: {
                if (step.isName()) {
                    if (step.name != "length") return cursor.where + " is an array: [I] or .length";
                    if (!last) return "nothing follows .length";
                    out.kind = Place::Kind::Length;
                    out.storage = cursor.storage;
                    out.type = cursor.type;
                    return "";
                }
                // The size is asked for at each lookup because scripts can change it through
                // .length. With length 3 the indices 0 to 2 pass and 3 is refused, before at() is
                // called with it.
                std::size_t size = type.size(cursor.storage);
                if (step.index >= size)
                    return cursor.where + "[" + std::to_string(step.index) +
                           "] is out of range (length " + std::to_string(size) + ")";
                cursor.storage = type.at(cursor.storage, step.index);
                cursor.type = type.element;
                cursor.where += stepText(step);
                continue;
            }
            case FieldKind::Record: {
                // An index gives no field here either and shares the error below, where the
                // leading dot is cut from a name but an index keeps its brackets.
                const FieldInfo* field = step.isName() ? type.record->field(step.name) : nullptr;
                if (!field)
                    return cursor.where + " (" + type.name + ") has no field " +
                           stepText(step).substr(step.isName() ? 1 : 0);
                cursor.storage = field->access(cursor.storage);
                cursor.type = field->type;
                cursor.where += stepText(step);
                continue;
            }
            case FieldKind::Object: {
                SceneObject* target = static_cast<Ref<SceneObject>*>(cursor.storage)->get();
                if (!target) return cursor.where + " is none";
                cursor.kind = Cursor::Kind::Object;
                cursor.object = target;
                // Undoes the loop's ++i. After CLASS::FIELD this can happen at step 0, where the
                // unsigned `i` wraps round and the ++i brings it back to 0.
                --i;  // the step applies to the object
                continue;
            }
            case FieldKind::ComponentRef: {
                Component* target = type.getComponentRef(cursor.storage);
                if (!target) return cursor.where + " is none";
                cursor.kind = Cursor::Kind::Component;
                cursor.component = target;
                // As for an object: the same step is taken again, now by the component that the
                // reference points at.
                --i;
                continue;
            }
            default:
                return cursor.where + " (" + type.name + ") has no " + stepText(step);
        }
    }
    // The steps ran out, so the place is whatever the cursor stands on. The object may be null
    // here, but a component or a field's storage has been found.
    switch (cursor.kind) {
        case Cursor::Kind::Object:
            out.kind = Place::Kind::Object;
            out.object = cursor.object;
            break;
        case Cursor::Kind::Component:
            out.kind = Place::Kind::Component;
            out.component = cursor.component;
            out.object = &cursor.component->object();
            break;
        case Cursor::Kind::Field:
            out.kind = Place::Kind::Field;
            out.storage = cursor.storage;
            out.type = cursor.type;
            out.topField = cursor.topField;
            out.owner = cursor.owner;
            break;
    }
    return "";
}

// Accepts whatever leads to an object: the object itself, a component on it, or a field that
// refers to either. Null comes with a text in `error`, which tells a reference of the wrong kind
// from one that points at nothing.
SceneObject* ReferenceLookup::findObject(const Reference& ref, std::string& error) const {
    auto place = find(ref, error);
    if (!place) return nullptr;
    // A reference field is followed to its target, so the caller gets the object referred to and
    // not the one that holds the field.
    if (place->kind == Place::Kind::Field && place->type->kind == FieldKind::Object)
        place->object = static_cast<Ref<SceneObject>*>(place->storage)->get();
    else if (place->kind == Place::Kind::Field && place->type->kind == FieldKind::ComponentRef) {
        Component* c = place->type->getComponentRef(place->storage);
        place->object = c ? &c->object() : nullptr;
    } else if (place->kind != Place::Kind::Object && place->kind != Place::Kind::Component) {
        error = ref.text + " is not an object";
        return nullptr;
    }
    if (!place->object) error = "no object " + ref.text;
    return place->object;
}

// ---- reading ----

namespace {

// Casts `storage` by `type.kind`, so the two must belong together; a mismatch would read the
// memory as the wrong type. Arrays and records have no single value and are refused through
// `error`, with an empty Value returned.
Value readField(const void* storage, const TypeInfo& type, std::string& error) {
    switch (type.kind) {
        case FieldKind::Bool:
            return Value::ofFlag(*static_cast<const bool*>(storage));
        case FieldKind::Int:
            return Value::ofInteger(*static_cast<const int32_t*>(storage));
        case FieldKind::Float:
            return Value::ofNumber(*static_cast<const float*>(storage));
        case FieldKind::Text:
            return Value::ofText(*static_cast<const std::string*>(storage));
        case FieldKind::Enum: {
            int v = type.getEnum(storage);
            const std::string* name = type.enumeration->nameOf(v);
            // A number that matches no name of the enumeration is shown as the number, so the
            // value can still be seen.
            return name ? Value::ofText(*name) : Value::ofInteger(v);
        }
        case FieldKind::Vector:
            return Value::ofVector(*static_cast<const Vec3*>(storage));
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vec2*>(storage);
            return Value::ofTuple({v.x, v.y});
        }
        case FieldKind::Colour: {
            const auto& c = *static_cast<const Colour*>(storage);
            return Value::ofTuple({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Orientation:
            // Stored as a quaternion but shown as Euler angles, the form writeField() takes back.
            return Value::ofVector(eulerFromQuat(*static_cast<const Quat*>(storage)));
        case FieldKind::SpriteName: {
            const auto& sprite = *static_cast<const Sprite*>(storage);
            // "none" stands for the empty name here and in writeField(), so a value that was read
            // can be written back.
            return Value::ofText(sprite.name.empty() ? "none" : sprite.name);
        }
        case FieldKind::Object: {
            SceneObject* o = static_cast<const Ref<SceneObject>*>(storage)->get();
            return Value::ofObject(o ? &nameOf(*o) : nullptr);
        }
        case FieldKind::ComponentRef: {
            Component* c = type.getComponentRef(storage);
            return Value::ofObject(c ? &nameOf(c->object()) : nullptr);
        }
        case FieldKind::Array:
            error = "an array: read [I] or .length";
            return {};
        case FieldKind::Record:
            error = "a record (" + type.name + "): read one of its fields";
            return {};
    }
    error = "unreadable field";
    return {};
}

}  // namespace

std::optional<Value> ReferenceLookup::read(const Place& place, std::string& error) const {
    // Cleared first because the Field case below decides by `error` being empty; a text left from
    // an earlier call would turn a good read into a failure.
    error.clear();
    switch (place.kind) {
        case Place::Kind::Object:
        case Place::Kind::Component:
            return Value::ofObject(place.object ? &nameOf(*place.object) : nullptr);
        case Place::Kind::Field: {
            // Only a place reached through the alias is held at 0. With a health of -15,
            // `tag:X.health` reads 0 while CLASS.health reads -15.
            if (place.alias && place.alias->atLeastZero && place.type->kind == FieldKind::Int)
                return Value::ofInteger(std::max(0, *static_cast<const int32_t*>(place.storage)));
            Value v = readField(place.storage, *place.type, error);
            if (!error.empty()) return std::nullopt;
            return v;
        }
        case Place::Kind::Length:
            // Asked of the array now, not when the place was found, so a resize in between shows.
            return Value::ofInteger(static_cast<int64_t>(place.type->size(place.storage)));
        case Place::Kind::Count:
            return Value::ofInteger(place.count);
        case Place::Kind::Pref:
            return Value::ofInteger(store_.getInt(place.key));
        case Place::Kind::Word: {
            // `world_` is not tested here: find() gives no Word place unless a world is running.
            const Clock& clock = world_->clock();
            if (place.key == "timescale") return Value::ofNumber(clock.timeScale);
            if (place.key == "scene") return Value::ofText(world_->sceneName());
            if (place.key == "time") return Value::ofNumber(clock.gameTime);
            if (place.key == "realtime") return Value::ofNumber(clock.realTime);
            if (place.key == "frame") return Value::ofInteger(static_cast<int64_t>(clock.frame));
            // A word matched by none of the lines above reads as the control mode, so a new word
            // needs its own line before this one.
            return Value::ofText(std::string(mobileControlModeName(mobileControlMode())));
        }
        case Place::Kind::Property:
            break;
    }
    // A property place has an object, since walk() refuses a step on a null one. `component` is
    // set only for Enabled and must not be used by the other cases.
    const SceneObject& o = *place.object;
    Component* c = place.component;
    switch (place.property) {
        case Property::Active:
            return Value::ofFlag(o.activeSelf());
        case Property::ActiveInHierarchy:
            return Value::ofFlag(o.activeInHierarchy());
        case Property::Tag:
            return Value::ofText(o.tag());
        case Property::Name:
            return Value::ofText(o.name());
        case Property::Position:
            return Value::ofVector(o.position());
        case Property::Euler:
            return Value::ofVector(o.eulerAngles());
        case Property::Rect: {
            const Rect r = *world_->canvas().rectOf(o);
            return Value::ofTuple({r.x, r.y, r.w, r.h});
        }
        case Property::Drawn: {
            // What the canvas would hand the renderer now: a picture or a text of the object.
            std::vector<UiElement> elements;
            // Builds the canvas's whole element list for this one answer, so the cost grows with
            // the interface and not with the object asked about.
            world_->canvas().elements(elements);
            bool drawn = false;
            for (const UiElement& e : elements)
                drawn = drawn || (e.object == &o && (e.image || e.text));
            return Value::ofFlag(drawn);
        }
        case Property::Enabled:
            return Value::ofFlag(c->enabled());
    }
    error = "unreadable property";
    return std::nullopt;
}

// ---- writing ----

std::string ReferenceLookup::writeField(void* storage, const TypeInfo& type,
                                        const std::string& text) const {
    // Number, flag, enum, vector and colour texts are read in full before anything is stored, so a
    // text that does not fit leaves the field as it was. The result is "" or the reason. `storage`
    // must hold what `type` says, as in readField().
    auto wrong = [&] { return "'" + text + "' is not a " + type.name; };
    switch (type.kind) {
        case FieldKind::Bool: {
            auto v = ValueText::readFlag(text);
            if (!v) return wrong();
            *static_cast<bool*>(storage) = *v;
            return "";
        }
        case FieldKind::Int: {
            auto v = ValueText::readInteger(text);
            // The text is read into a wider integer first, so that 2147483648 is refused here
            // instead of changing its value in the cast.
            if (!v || *v < INT32_MIN || *v > INT32_MAX) return wrong() + " (32-bit integer)";
            *static_cast<int32_t*>(storage) = static_cast<int32_t>(*v);
            return "";
        }
        case FieldKind::Float: {
            auto v = readFloat(text);
            if (!v) return wrong();
            *static_cast<float*>(storage) = *v;
            return "";
        }
        case FieldKind::Text:
            *static_cast<std::string*>(storage) = text;
            return "";
        case FieldKind::Enum: {
            const int* v = type.enumeration->valueOf(text);
            if (!v) {
                std::string names;
                for (const auto& [name, value] : type.enumeration->values)
                    names += (names.empty() ? "" : ", ") + name;
                return "'" + text + "' is not a " + type.name + " (" + names + ")";
            }
            // Goes through the type's own setter because the field is of an enum type that this
            // code does not know, so no cast could be written for it.
            type.setEnum(storage, *v);
            return "";
        }
        case FieldKind::Vector:
        case FieldKind::Orientation: {
            auto v = ValueText::readVector(text);
            if (!v) return wrong() + " (x, y, z)";
            // Both kinds take three numbers, but an orientation takes them as Euler angles and
            // stores the quaternion made from them.
            if (type.kind == FieldKind::Vector)
                *static_cast<Vec3*>(storage) = *v;
            else
                *static_cast<Quat*>(storage) = quatFromEuler(*v);
            return "";
        }
        case FieldKind::Vector2:
        case FieldKind::Colour: {
            float parts[4] = {0, 0, 0, 0};
            std::string error = readParts(type, text, parts);
            if (!error.empty()) return error;
            if (type.kind == FieldKind::Vector2)
                *static_cast<Vec2*>(storage) = Vec2(parts[0], parts[1]);
            else
                *static_cast<Colour*>(storage) = Colour{parts[0], parts[1], parts[2], parts[3]};
            return "";
        }
        case FieldKind::SpriteName:
            static_cast<Sprite*>(storage)->name = text == "none" ? "" : text;
            return "";
        case FieldKind::Object:
        case FieldKind::ComponentRef: {
            // Both stay null for the text "none", which is how a reference field is cleared.
            SceneObject* target = nullptr;
            Component* component = nullptr;
            if (text != "none") {
                std::string error;
                auto ref = Reference::parse(text, error);
                if (!ref) return error;
                // The text is a reference of its own and may use the same forms as the left side
                // of a set, steps included.
                auto place = find(*ref, error);
                if (!place) return error;
                // When the text names a reference field, the new value is what that field points
                // at, not the object that holds it.
                if (place->kind == Place::Kind::Field) {
                    if (place->type->kind == FieldKind::Object)
                        target = static_cast<Ref<SceneObject>*>(place->storage)->get();
                    else if (place->type->kind == FieldKind::ComponentRef)
                        component = place->type->getComponentRef(place->storage);
                } else if (place->kind == Place::Kind::Object ||
                           place->kind == Place::Kind::Component) {
                    target = place->object;
                    component = place->component;
                }
                // A component found through a field brings its object along, so that an Object
                // field can take it too. With neither, the text named a plain value or an empty
                // reference.
                if (component && !target) target = &component->object();
                if (!target) return text + " names no object";
            }
            if (type.kind == FieldKind::Object) {
                *static_cast<Ref<SceneObject>*>(storage) = Ref<SceneObject>(target);
                return "";
            }
            // The text need not name the exact component. If the field wants a Text and the script
            // names a Button, the Text on the Button's object is taken, and it is an error when
            // there is none.
            if (target && (!component || component->type() != type.componentType))
                component = target->getComponent(type.componentType);
            if (target && !component) return text + " has no component for a " + type.name;
            if (!type.setComponentRef(storage, component)) return text + " is not a " + type.name;
            return "";
        }
        case FieldKind::Array:
        case FieldKind::Record:
            return "a " + type.name + " is set one entry at a time";
    }
    return "unwritable field";
}

std::string ReferenceLookup::write(const Place& place, const std::string& text) const {
    switch (place.kind) {
        case Place::Kind::Field: {
            // Refused before writeField() touches the storage. The rule hangs on the alias, so the
            // same field written as CLASS.FIELD is not stopped here.
            if (place.alias && place.alias->readOnly) return place.alias->readOnly;
            std::string error = writeField(place.storage, *place.type, text);
            // Runs only after a write that worked, and for the component's top field even when one
            // entry deep inside it changed, so the component can bring what depends on the field
            // up to date.
            if (error.empty() && place.topField && place.topField->afterWrite)
                place.topField->afterWrite(place.owner);
            return error;
        }
        case Place::Kind::Length: {
            auto n = ValueText::readInteger(text);
            // The upper bound keeps a mistyped length from asking for a huge array, and the test
            // for negatives must come before the cast to an unsigned size.
            if (!n || *n < 0 || *n > 100000) return "a length is a whole number from 0 to 100000";
            place.type->resize(place.storage, static_cast<std::size_t>(*n));
            return "";
        }
        case Place::Kind::Pref: {
            auto v = ValueText::readInteger(text);
            if (!v || *v < INT32_MIN || *v > INT32_MAX)
                return "a preference value must be a 32-bit integer: " + text;
            store_.setInt(place.key, static_cast<int32_t>(*v));
            return "";
        }
        case Place::Kind::Word: {
            // The other words report state that the running game produces; the time scale alone
            // can be set. 0 is allowed and holds game time still.
            if (place.key != "timescale") return place.key + " cannot be set";
            auto v = ValueText::readNumber(text);
            if (!v || *v < 0) return "a time scale is a number, 0 or more";
            world_->setTimeScale(*v);
            return "";
        }
        case Place::Kind::Property:
            return writeProperty(place, text);
        case Place::Kind::Object:
        case Place::Kind::Component:
            return "an object cannot be set; set one of its properties";
        case Place::Kind::Count:
            return "count: cannot be set";
    }
    return "cannot be set";
}

std::string ReferenceLookup::writeProperty(const Place& place, const std::string& text) const {
    SceneObject& o = *place.object;
    Component* c = place.component;
    // Read once for the two flag properties. The other cases ignore it, so a tag or name may be a
    // text that is no flag.
    auto flag = ValueText::readFlag(text);
    auto needFlag = [&] { return flag ? "" : "'" + text + "' is not true or false"; };
    std::string error;
    switch (place.property) {
        case Property::Active:
            // `flag` is dereferenced only after needFlag() has found a value in it; Enabled below
            // relies on the same order.
            if ((error = needFlag()).empty()) o.setActive(*flag);
            return error;
        case Property::ActiveInHierarchy:
            return "activeInHierarchy follows from the active flags; set .active";
        case Property::Rect:
            return "rect follows from the layout; set the RectTransform's fields";
        case Property::Drawn:
            return "drawn follows from the active flags and the enabled pictures and texts";
        case Property::Tag:
            o.setTag(text);
            return "";
        case Property::Name:
            o.setName(text);
            return "";
        case Property::Position:
        case Property::Euler: {
            auto v = ValueText::readVector(text);
            if (!v) return "'" + text + "' is not a vector (x, y, z)";
            if (place.property == Property::Position)
                o.setPosition(*v);
            else
                o.setEulerAngles(*v);
            return "";
        }
        case Property::Enabled:
            if ((error = needFlag()).empty()) c->setEnabled(*flag);
            return error;
    }
    return "cannot be set";
}

// ---- settings kept before boot ----

std::string ReferenceLookup::checkFieldPath(const ClassInfo& cls,
                                            const std::vector<Reference::Step>& steps,
                                            const std::string& text) {
    // No component exists yet, so this follows types instead of storage. It catches a wrong name
    // or value when the setting is made, while whatever depends on an instance waits for
    // writeFieldPath(). Returns "" when the setting can be kept.
    if (steps.empty() || !steps[0].isName()) return "before boot, set takes CLASS.FIELD";
    const FieldInfo* field = cls.field(steps[0].name);
    if (!field) return cls.name + " has no field " + steps[0].name;
    const TypeInfo* type = field->type;
    std::string where = cls.name + "." + steps[0].name;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const auto& step = steps[i];
        // An index of whatever size passes, because the array's length is known only on a real
        // component; writeFieldPath() tests it there.
        if (type->kind == FieldKind::Array && !step.isName()) {
            type = type->element;
        } else if (type->kind == FieldKind::Record && step.isName()) {
            const FieldInfo* sub = type->record->field(step.name);
            if (!sub) return where + " (" + type->name + ") has no field " + step.name;
            type = sub->type;
        } else {
            // Also refuses .length and steps through a reference, since both need a live object to
            // answer.
            return "before boot, set reaches fields, indices and record fields only (" + where +
                   stepText(step) + ")";
        }
        where += stepText(step);
    }
    switch (type->kind) {
        case FieldKind::Array:
        case FieldKind::Record:
            return "a " + type->name + " is set one entry at a time";
        case FieldKind::Bool:
            return ValueText::readFlag(text) ? "" : "'" + text + "' is not true or false";
        case FieldKind::Int: {
            auto v = ValueText::readInteger(text);
            return v && *v >= INT32_MIN && *v <= INT32_MAX ? "" : "'" + text + "' is not an int";
        }
        case FieldKind::Float:
            return readFloat(text) ? "" : "'" + text + "' is not a number";
        case FieldKind::Enum:
            return type->enumeration->valueOf(text) ? "" : "'" + text + "' is not a " + type->name;
        case FieldKind::Vector:
        case FieldKind::Orientation:
            return ValueText::readVector(text) ? "" : "'" + text + "' is not a vector (x, y, z)";
        case FieldKind::Vector2:
        case FieldKind::Colour: {
            // Only the error text matters here; the numbers are thrown away and read again when
            // the setting is stored.
            float parts[4];
            return readParts(*type, text, parts);
        }
        default:
            // Texts and sprite names have no wrong form, and a reference to an object or component
            // can be looked up only in a running world, so writeField() reports on those later.
            return "";
    }
}

std::string ReferenceLookup::writeFieldPath(Component& component,
                                            const std::vector<Reference::Step>& steps,
                                            const std::string& text) const {
    // Stores a setting that checkFieldPath() accepted for this component's class. That check is a
    // precondition: the first step is used as a name without a test, and in the loop each step is
    // taken to fit its type, an index for an array and a known field name for a record.
    const ClassInfo* cls = component.classInfo();
    const FieldInfo* field = cls ? cls->field(steps[0].name) : nullptr;
    if (!field) return "no field " + steps[0].name;
    void* storage = field->access(cls->self(component));
    const TypeInfo* type = field->type;
    std::string where = cls->name + "." + steps[0].name;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const auto& step = steps[i];
        if (type->kind == FieldKind::Array) {
            std::size_t size = type->size(storage);
            // The one part of the path that could not be tested before boot. `where` names just
            // the class, so the object's path is added to tell which instance was too short.
            if (step.index >= size)
                return where + "[" + std::to_string(step.index) + "] is out of range (length " +
                       std::to_string(size) + ") on " + component.object().path();
            storage = type->at(storage, step.index);
            type = type->element;
        } else {
            const FieldInfo* sub = type->record->field(step.name);
            storage = sub->access(storage);
            type = sub->type;
        }
        where += stepText(step);
    }
    // The value is read again from its text, and a reference, not looked up until now, is resolved
    // in the running world.
    return writeField(storage, *type, text);
}

}  // namespace bl
