/*
 * Walks a world's object tree depth first and then the registry's static fields, feeding what it
 * reads into one running 64-bit hash. hashObject covers an object, its components and its
 * children, while hashFields and hashValue call each other to descend through records and arrays
 * by their registered types. Lists put in their size before their items, so the shape of the data
 * counts as well as its contents. The order of the visit is part of the result: changing it, or
 * what is fed in, changes the hash of an unchanged world.
 */
#include "driver/WorldHash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace bl {

namespace {

// FNV-1a over a stream of typed parts; each part enters with its length or a tag, so that
// "ab" + "c" and "a" + "bc" differ.
class Hasher {
public:
    uint64_t value() const { return hash_; }

    // The XOR must come before the multiplication; the other order is FNV-1, which gives different
    // hashes.
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    // Writes the number low byte first whatever the machine's own byte order, so platforms agree.
    // For example 0x0102 enters as 02, 01 and six zero bytes.
    void word(uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        bytes(b, sizeof b);
    }
    void text(std::string_view s) {
        word(s.size());
        bytes(s.data(), s.size());
    }
    void flag(bool b) { word(b ? 1 : 0); }
    // memcpy, not std::bit_cast: the browser build's libc++ 13 has none.
    void real(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        // Zeros of different sign hash apart although they compare equal: 0.0 enters as 0 and -0.0
        // as 0x80000000.
        word(bits);
    }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void hashValue(Hasher& h, const void* storage, const TypeInfo& type);

// owner is null for static fields, so their access must not depend on it. The field's name enters
// too, which means that renaming a field changes the hash.
void hashFields(Hasher& h, void* owner, const std::vector<FieldInfo>& fields) {
    h.word(fields.size());
    for (const FieldInfo& field : fields) {
        h.text(field.name);
        hashValue(h, field.access(owner), *field.type);
    }
}

// The storage must really hold the C++ type that the kind names, because each case casts without a
// check. The kind goes in first as a tag: a true Bool and an Int of 1 both feed the word 1 and
// would otherwise look the same.
void hashValue(Hasher& h, const void* storage, const TypeInfo& type) {
    h.word(static_cast<uint64_t>(type.kind));
    switch (type.kind) {
        case FieldKind::Bool:
            h.flag(*static_cast<const bool*>(storage));
            return;
        case FieldKind::Int:
            // Going through uint32_t avoids sign extension: -1 enters as 0x00000000ffffffff.
            h.word(static_cast<uint32_t>(*static_cast<const int32_t*>(storage)));
            return;
        case FieldKind::Float:
            h.real(*static_cast<const float*>(storage));
            return;
        case FieldKind::Text:
            h.text(*static_cast<const std::string*>(storage));
            return;
        case FieldKind::Enum:
            h.word(static_cast<uint32_t>(type.getEnum(storage)));
            return;
        case FieldKind::Vector: {
            const auto& v = *static_cast<const Vec3*>(storage);
            for (float f : {v.x, v.y, v.z}) h.real(f);
            return;
        }
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vec2*>(storage);
            for (float f : {v.x, v.y}) h.real(f);
            return;
        }
        case FieldKind::Colour: {
            const auto& c = *static_cast<const Colour*>(storage);
            for (float f : {c.r, c.g, c.b, c.a}) h.real(f);
            return;
        }
        case FieldKind::Orientation: {
            const auto& q = *static_cast<const Quat*>(storage);
            for (float f : {q.x, q.y, q.z, q.w}) h.real(f);
            return;
        }
        case FieldKind::SpriteName:
            h.text(static_cast<const Sprite*>(storage)->name);
            return;
        case FieldKind::Object: {
            // What it refers to, by place: an object's handle differs between runs that
            // create objects in another order, but a hash of the state should not.
            const SceneObject* o = static_cast<const Ref<SceneObject>*>(storage)->get();
            h.text(o ? o->path() : std::string());
            return;
        }
        case FieldKind::ComponentRef: {
            // Like an object reference, this enters as a path, that of the object holding the
            // component.
            const Component* c = type.getComponentRef(storage);
            h.text(c ? c->object().path() : std::string());
            return;
        }
        case FieldKind::Array: {
            // The registry's access is through mutable pointers; reading changes nothing.
            void* array = const_cast<void*>(storage);
            const std::size_t size = type.size(array);
            h.word(size);
            // Each element goes through the full type switch, so arrays of records or of further
            // arrays need no code of their own.
            for (std::size_t i = 0; i < size; ++i) hashValue(h, type.at(array, i), *type.element);
            return;
        }
        case FieldKind::Record:
            // The record's own storage becomes the owner from which its fields are read.
            hashFields(h, const_cast<void*>(storage), type.record->fields);
            return;
    }
}

void hashObject(Hasher& h, const SceneObject& object) {
    h.text(object.name());
    h.flag(object.activeSelf());
    const Vec3& p = object.localPosition();
    const Quat& q = object.localRotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.real(f);
    h.word(object.components().size());
    for (const auto& component : object.components()) {
        const ClassInfo* cls = component->classInfo();
        // A component the registry does not know (a test's probe) has no fields to hash.
        h.text(cls ? cls->name : std::string_view("?"));
        h.flag(component->enabled());
        // The field accessors get the pointer that self returns, not the address of the Component
        // base.
        if (cls) hashFields(h, cls->self(*component), cls->fields);
    }
    h.word(object.children().size());
    // The count before the children marks where a subtree ends, so moving a child up beside its
    // parent changes the stream.
    for (const SceneObject* child : object.children()) hashObject(h, *child);
}

}  // namespace

uint64_t hashWorld(const World& world) {
    Hasher h;
    h.word(world.roots().size());
    for (const SceneObject* root : world.roots()) hashObject(h, *root);
    for (const ClassInfo& cls : Registry::instance().classes()) {
        // A class without static fields adds not even its name, so registering one leaves this
        // part of the hash as it was.
        if (cls.statics.empty()) continue;
        h.text(cls.name);
        hashFields(h, nullptr, cls.statics);
    }
    return h.value();
}

std::string worldHashText(uint64_t hash) {
    // Room for 16 digits and the terminating zero. Short hashes are padded on the left: 0x2a
    // becomes 000000000000002a.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace bl
