/*
 * Turns a checked scene into live objects in separate passes over the blueprint: create objects
 * and components, write fields, run the optional callback, then activate the roots. `made` links
 * the passes, as made[i] is the object built from objects_[i], and references in field values are
 * indices into it. write() copies one value into raw storage by its kind and calls itself for
 * arrays and records. Nothing is validated here, so the indices and types must already be right.
 */
#include "scene/SceneBlueprint.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace bl {

void SceneBlueprint::build(World& world, const AfterFields& afterFields) const {
    std::vector<SceneObject*> made;
    made.reserve(objects_.size());
    for (const BlueprintObject& o : objects_) {
        // A parent's index must be lower than its child's, or made[] would not hold it yet.
        SceneObject* parent = o.parent < 0 ? nullptr : made[static_cast<std::size_t>(o.parent)];
        SceneObject& object = world.createObject(o.name, parent);
        if (!o.tag.empty()) object.setTag(o.tag);
        // Before its children exist, so that they start inactive in the hierarchy too.
        if (!o.active) object.setActive(false);
        if (o.hasPosition) object.setLocalPosition(o.position);
        if (o.hasEuler) object.setLocalEulerAngles(o.euler);
        for (const BlueprintComponent& c : o.components) {
            // Added in blueprint order, because the later passes take components()[k] to be the
            // k-th component of the blueprint.
            Component* component = object.addComponent(c.info->create(), c.info, c.info->hooks);
            if (!c.enabled) component->setEnabled(false);
        }
        made.push_back(&object);
    }

    // Fields after every object exists, so that references reach objects later in the file.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const auto& components = made[i]->components();
        for (std::size_t k = 0; k < objects_[i].components.size(); ++k) {
            const BlueprintComponent& c = objects_[i].components[k];
            // Field access works on the pointer that the class itself gives for its component, not
            // on the Component base.
            void* self = c.info->self(*components[k]);
            for (const auto& [field, value] : c.fields) write(field->access(self), value, made);
        }
    }

    // A pass of its own, so that the callback can follow references into any object and find its
    // fields filled.
    if (afterFields) {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            for (std::size_t k = 0; k < objects_[i].components.size(); ++k)
                afterFields(*made[i]->components()[k]);
    }

    // Activation comes last, after all fields and callbacks, and starts from the roots in file
    // order.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].parent < 0) world.activate(*made[i]);
}

void SceneBlueprint::write(void* storage, const BlueprintValue& value,
                           const std::vector<SceneObject*>& made) const {
    // The casts below are unchecked: `storage` must be exactly the type that value.type describes,
    // and value.type must not be null.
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
        case FieldKind::Text:
            *static_cast<std::string*>(storage) = value.text;
            break;
        case FieldKind::Enum:
            // The C++ type of the enum is not known here, so its type info does the store.
            value.type->setEnum(storage, value.number);
            break;
        case FieldKind::Vector:
            *static_cast<Vec3*>(storage) = value.vector;
            break;
        case FieldKind::Vector2:
            *static_cast<Vec2*>(storage) = Vec2(value.parts[0], value.parts[1]);
            break;
        case FieldKind::Colour:
            *static_cast<Colour*>(storage) =
                Colour{value.parts[0], value.parts[1], value.parts[2], value.parts[3]};
            break;
        case FieldKind::Orientation:
            *static_cast<Quat*>(storage) = value.orientation;
            break;
        case FieldKind::SpriteName:
            *static_cast<Sprite*>(storage) = Sprite{value.text};
            break;
        case FieldKind::Object:
            *static_cast<Ref<SceneObject>*>(storage) =
                value.object < 0 ? Ref<SceneObject>()
                                 : Ref<SceneObject>(made[static_cast<std::size_t>(value.object)]);
            break;
        case FieldKind::ComponentRef: {
            Component* target = nullptr;
            // An index of -1 leaves the target null, which clears the reference.
            if (value.object >= 0)
                target = made[static_cast<std::size_t>(value.object)]
                             ->components()[static_cast<std::size_t>(value.component)]
                             .get();
            // The reader picked a component of exactly the field's class, so this takes it.
            value.type->setComponentRef(storage, target);
            break;
        }
        case FieldKind::Array:
            // Sized before the loop so that each at() has an element to point to. An empty list in
            // the file also empties a default the component had filled in.
            value.type->resize(storage, value.entries.size());
            for (std::size_t i = 0; i < value.entries.size(); ++i)
                write(value.type->at(storage, i), value.entries[i], made);
            break;
        case FieldKind::Record:
            // A member's address is taken relative to the record, not to the component that holds
            // it.
            for (const auto& [field, member] : value.members)
                write(field->access(storage), member, made);
            break;
    }
}

}  // namespace bl
