#include "render/SceneCollector.h"

#include <array>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/FallenBodies.h"
#include "fx/ParticleField.h"
#include "look/Camera.h"
#include "look/MeshRenderer.h"
#include "look/SceneLook.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/SirenLightBar.h"
#include "packages/vehicle/VehicleController.h"
#include "render/SkidMarkDrawing.h"

namespace bl {

namespace {

const Vec3 kMissingColour(1.0f, 0.0f, 1.0f);
const Vec3 kPavementColour(0.6f, 0.59f, 0.56f);
constexpr float kPavementWidth = 3.0f;  // on either side of a road
constexpr float kPavementDrop = 0.03f;  // under the road, so that the road wins where they meet

float surfaceOf(Surface s) {
    return static_cast<float>(s);
}

// The six planes of the view volume, each (normal, distance) with the inside positive.
struct Frustum {
    // The planes must have unit normals, or the distances tested in seesSphere() would not be in
    // world units.
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Above a mirroring floor, what the floor shows counts as seen too.
    bool mirror = false;
    float mirrorHeight = 0.0f;

    bool seesSphere(const Vec3& centre, float radius) const {
        if (inside(centre, radius)) return true;
        if (!mirror || centre.y + radius < mirrorHeight) return false;
        return inside(Vec3(centre.x, 2.0f * mirrorHeight - centre.y, centre.z), radius);
    }
    bool inside(const Vec3& centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The camera that draws: active, enabled, the highest depth; the first of equals.
Camera* drawingCamera(World& world, std::vector<Component*>& cameras) {
    Camera* best = nullptr;
    world.findAll(typeid(Camera), cameras);
    for (Component* c : cameras) {
        auto* camera = static_cast<Camera*>(c);
        if (!camera->enabled() || !camera->object().activeInHierarchy()) continue;
        // The strict comparison keeps the first camera found among those of equal depth.
        if (!best || camera->depth > best->depth) best = camera;
    }
    return best;
}

// What the camera sees, and where the sun's shadows fall in it: a part out of sight still
// goes into the shadow map when its shadow can reach the shadowed stretch of the view.
struct Sight {
    Frustum view;
    Frustum shadowed;  // the view up to the shadows' distance
    Vec3 sun{0, -1, 0};
    bool shadows = false;

    // The shadow of a part runs from it along the sun's direction down to the ground (no
    // further than the shadow map reaches towards the sun): outside a plane of the shadowed
    // view only when both its ends are.
    bool castsInto(const Vec3& centre, float radius) const {
        if (!shadows) return false;
        const float down = std::max(-sun.y, 0.05f);
        const float length = std::min((centre.y + radius) / down, kCasterReach);
        const glm::vec3 end = centre + sun * length;
        for (const auto& p : shadowed.planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, centre) + p.w < -radius && glm::dot(n, end) + p.w < -radius)
                return false;
        }
        return true;
    }
    static constexpr float kCasterReach = 60.0f;  // as far as the shadow map looks for casters
};

void addInstance(DrawList& out, const Sight& sight, MeshShape shape, const Vec3& position,
                 const Quat& rotation, const Vec3& size, const Vec3& colour, float surface) {
    const float radius = 0.5f * glm::length(size);
    std::vector<float>* batch = &out.instances[static_cast<std::size_t>(shape)];
    if (!sight.view.seesSphere(position, radius)) {
        ++out.culled;
        // Flat things on the ground cast no shadow worth drawing.
        if (shape == MeshShape::Plane || !sight.castsInto(position, radius)) return;
        batch = &out.casters[static_cast<std::size_t>(shape)];
    }
    glm::mat4 m = glm::mat4_cast(rotation);
    m[3] = glm::vec4(position, 1.0f);
    const float* f = &m[0][0];
    batch->insert(batch->end(), f, f + 16);
    batch->insert(batch->end(), {size.x, size.y, size.z, colour.x, colour.y, colour.z, surface});
}

// The scene's look: an active level's own, else the first in the loaded scenes.
const SceneLook* chooseLook(World& world, std::vector<Component*>& looks) {
    world.findAll(typeid(SceneLook), looks);
    for (Component* c : looks)
        if (c->enabled() && c->object().parent() && c->object().activeInHierarchy())
            return static_cast<const SceneLook*>(c);
    return looks.empty() ? nullptr : static_cast<const SceneLook*>(looks.front());
}

// The colour each kind of particle is drawn in (sparks and flashes brighter than white).
const Vec3 kParticleColours[kParticleKinds] = {
    {2.0f, 1.3f, 0.5f},     // spark
    {0.18f, 0.18f, 0.2f},   // debris
    {0.24f, 0.24f, 0.26f},  // smoke
    {0.62f, 0.56f, 0.45f},  // dust
    {3.0f, 2.2f, 1.0f},     // muzzle flash
    {0.82f, 0.82f, 0.8f},   // puff
};

void collectParticles(World& world, const Frustum& frustum, DrawList& out) {
    for (const Particle& p : ParticleField::of(world).particles()) {
        if (!frustum.seesSphere(p.position, p.size)) continue;
        auto kind = static_cast<std::size_t>(p.kind);
        if (kind >= kParticleKinds) continue;
        const Vec3& c = kParticleColours[kind];
        float opacity = std::clamp(p.opacity(), 0.0f, 1.0f);
        out.particles[kind].insert(
            out.particles[kind].end(),
            {p.position.x, p.position.y, p.position.z, p.size, c.x, c.y, c.z, opacity});
    }
}

// How a car's damage shows on a part of its model: paint darker and duller on the side that
// was hit, the windscreen cracked.
struct DamageLook {
    const CarDamage* damage = nullptr;

    void apply(const ModelPart& part, Vec3& colour, float& surface) const {
        if (!damage) return;
        if (part.surface == Surface::Paint) {
            float side = std::max(part.offset.z > 0 ? damage->front : damage->rear,
                                  part.offset.x < 0 ? damage->left : damage->right);
            float worn = std::clamp(std::max(side, 0.5f * damage->level), 0.0f, 1.0f);
            colour *= 1.0f - 0.45f * worn;
            if (worn > 0.6f) surface = surfaceOf(Surface::Plain);  // dented: no shine left
        } else if (part.surface == Surface::Glass && damage->windscreenCracked &&
                   part.offset.z > 0 && part.size.z < 0.2f) {
            surface = static_cast<float>(kCrackedGlassSurface);
        }
    }
};

// A car's parts that follow how it is driven: front wheels turned with the steering, rear
// lamps brighter while it brakes.
struct DrivenLook {
    const VehicleController* car = nullptr;

    static bool isWheel(const ModelPart& p) {
        return p.shape == MeshShape::Cylinder && std::abs(p.offset.x) > 0.4f && p.offset.y < 0.7f &&
               p.offset.z > 0.3f;
    }
    static bool isRearLamp(const ModelPart& p) {
        return p.surface == Surface::Emissive && p.offset.z < 0 && p.offset.y < 1.5f &&
               p.colour.x > 0.6f && p.colour.y < 0.3f;
    }
    // The turn of a front wheel about the car's up axis.
    Quat steering(const ModelPart& part) const {
        if (!car || !isWheel(part)) return Quat(1, 0, 0, 0);
        float angle = std::clamp(car->steer, -1.0f, 1.0f) * glm::radians(28.0f);
        return glm::angleAxis(angle, Vec3(0, 1, 0));
    }
    Vec3 lamp(const ModelPart& part, const Vec3& colour) const {
        if (!car || !isRearLamp(part)) return colour;
        return car->brake > 0.05f ? part.colour * 1.9f : part.colour * 0.75f;
    }
};

// A light bar's lamp: red or blue, shining, above a car's roof.
int lightBarSide(const ModelPart& part) {
    if (part.surface != Surface::Emissive || part.offset.y < 1.5f) return 0;
    const Vec3& c = part.colour;
    bool red = c.x > 0.8f && c.y < 0.3f && c.z < 0.3f;
    bool blue = c.z > 0.8f && c.x < 0.3f;
    if (!red && !blue) return 0;
    return part.offset.x < 0 ? -1 : 1;
}

// The light bar under an object, when its siren is on.
const SirenLightBar* sirenOf(const SceneObject& object) {
    for (const SceneObject* child : object.children())
        if (child->activeInHierarchy())
            if (auto* bar = child->getComponent<SirenLightBar>()) return bar;
    return nullptr;
}

// A lamp high enough to light the ground gets a pool of its light under it, while lights glow.
void addGlow(DrawList& out, const Frustum& frustum, const Vec3& at, const Vec3& colour,
             float reach = 0.0f) {
    if (out.lights <= 0.01f || at.y < 1.4f) return;
    float radius = reach > 0.0f ? reach : std::min(2.2f * at.y, 12.0f);
    Vec3 centre(at.x, 0.05f, at.z);
    if (!frustum.seesSphere(centre, radius)) return;
    out.glows.insert(out.glows.end(), {1,
                                       0,
                                       0,
                                       0,
                                       0,
                                       1,
                                       0,
                                       0,
                                       0,
                                       0,
                                       1,
                                       0,
                                       centre.x,
                                       centre.y,
                                       centre.z,
                                       1,
                                       2 * radius,
                                       0,
                                       2 * radius,
                                       colour.x * out.lights,
                                       colour.y * out.lights,
                                       colour.z * out.lights,
                                       static_cast<float>(kGlowSurface)});
}

// The fighters who fell and have left the fight: the fall, then the body lying there until it
// sinks away or the level ends. A model without a figure tips over as a whole.
void collectFallen(World& world, const Sight& sight, PeoplePoser& people, ModelLibrary& models,
                   DrawList& out) {
    const double now = world.clock().gameTime;
    for (const FallenBody& body : FallenBodies::of(world).bodies()) {
        if (!FallenBodies::lying(body, world, now)) continue;
        Quat turn = glm::angleAxis(glm::radians(body.yaw), Vec3(0, 1, 0));
        const std::vector<ModelPart>* parts = people.poseFallen(body, now);
        if (!parts) {
            const SceneObject* who = world.resolve(body.who);
            const ModelFile* model = who ? models.find(body.model, *who) : nullptr;
            if (!model) continue;
            parts = &model->parts;
            turn = turn * glm::angleAxis(glm::radians(-90.0f * FallenBodies::fallen(body, now)),
                                         Vec3(1, 0, 0));
        }
        const Vec3 origin = body.position - Vec3(0, FallenBodies::sunk(body, now), 0);
        for (const ModelPart& part : *parts)
            addInstance(out, sight, part.shape, origin + turn * (part.offset * body.scale),
                        turn * part.rotation, part.size * body.scale, part.colour,
                        surfaceOf(part.surface));
    }
}

void readLook(const SceneLook* found, DrawList& out) {
    static const SceneLook defaults;
    const SceneLook& look = found ? *found : defaults;
    Vec3 sun = look.sunDirection;
    out.sunDirection = glm::length(sun) > 1e-6f ? glm::normalize(sun) : Vec3(0, -1, 0);
    out.sunColour = look.sunColour;
    out.ambient = look.ambient;
    out.skyTop = look.skyTop;
    out.skyHorizon = look.skyHorizon;
    out.fogStart = look.fogStart;
    out.fogEnd = std::max(look.fogEnd, look.fogStart + 1.0f);
    out.ground = look.ground;
    out.groundColour = look.groundColour;
    out.lights = std::clamp(look.lights, 0.0f, 1.0f);
    out.grade = {std::max(look.exposure, 0.0f), std::max(look.contrast, 0.0f),
                 std::max(look.saturation, 0.0f), look.tint, std::clamp(look.vignette, 0.0f, 2.0f)};
}

}  // namespace

void SceneCollector::collect(World& world, float aspect, DrawList& out) {
    out.clear();
    readLook(chooseLook(world, looks_), out);
    Camera* camera = drawingCamera(world, cameras_);
    if (!camera) return;

    const SceneObject& eye = camera->object();
    const Vec3 position = eye.position();
    const Quat rotation = eye.rotation();
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    const Vec3 up = rotation * Vec3(0, 1, 0);
    // The game's axes are left-handed (x east, y up, z north), so the view is too.
    glm::mat4 view = glm::lookAtLH(position, position + forward, up);
    float nearClip = std::max(camera->nearClip, 0.01f);
    float farClip = std::max(camera->farClip * reach_, nearClip + 1.0f);
    float fov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
    glm::mat4 projection = glm::perspectiveLH_NO(fov, std::max(aspect, 0.01f), nearClip, farClip);
    out.hasCamera = true;
    // Wrapped, so that a long game keeps the float's precision for the water's waves.
    out.time = static_cast<float>(std::fmod(Time::time(), 3600.0));
    out.viewProjection = projection * view;
    out.eye = position;
    out.farClip = farClip;
    // A shorter view fades into the fog before its end instead of cutting off.
    if (reach_ < 1.0f) {
        out.fogEnd = std::min(out.fogEnd, farClip);
        out.fogStart = std::min(out.fogStart, 0.5f * out.fogEnd);
    }
    out.view = {position, forward, up, fov, std::max(aspect, 0.01f), nearClip, farClip};
    Frustum frustum(out.viewProjection);
    // The floor found in the last frame: what it mirrors is kept even when out of view.
    frustum.mirror = mirror_ && position.y > mirrorHeight_;
    frustum.mirrorHeight = mirrorHeight_;
    mirror_ = false;
    // The shadowed stretch of the view, as the renderer fits the sun's map to it.
    const float shadowFar = std::min(shadowReach_, farClip);
    const Sight sight{frustum,
                      Frustum(glm::perspectiveLH_NO(fov, std::max(aspect, 0.01f), nearClip,
                                                    std::max(shadowFar, nearClip + 1.0f)) *
                              view),
                      out.sunDirection, shadowReach_ > 0.0f};

    world.findAll(typeid(MeshRenderer), meshes_);
    for (Component* c : meshes_) {
        auto* mesh = static_cast<MeshRenderer*>(c);
        const SceneObject& object = mesh->object();
        if (!mesh->enabled() || !object.activeInHierarchy()) continue;
        // World placement composes the parent chain: once per mesh, not once per part.
        const Quat turn = object.rotation();
        const Vec3 origin = object.position() + turn * mesh->offset;
        if (mesh->model.empty()) {
            if (mesh->surface == Surface::Floor && !mirror_) {
                // The first polished floor drawn mirrors: the top of its primitive.
                mirror_ = true;
                mirrorHeight_ =
                    origin.y + (mesh->shape == MeshShape::Plane ? 0.0f : 0.5f * mesh->size.y);
            }
            addInstance(out, sight, mesh->shape, origin, turn, mesh->size, mesh->colour,
                        surfaceOf(mesh->surface));
            // A road gets a pavement on either side: one wider plane under it.
            if (mesh->surface == Surface::Road && mesh->shape == MeshShape::Plane)
                addInstance(out, sight, MeshShape::Plane, origin - Vec3(0, kPavementDrop, 0), turn,
                            mesh->size + Vec3(2.0f * kPavementWidth, 0, 0), kPavementColour,
                            static_cast<float>(kPavementSurface));
            continue;
        }
        // People draw as jointed figures posed by what they do, where they have one.
        const std::vector<ModelPart>* parts = people_.pose(*mesh, Time::time());
        const ModelFile* model = parts ? nullptr : models_.find(mesh->model, object);
        if (model) parts = &model->parts;
        if (!parts) {
            addInstance(out, sight, MeshShape::Box, origin, turn, mesh->size, kMissingColour,
                        surfaceOf(Surface::Emissive));
            continue;
        }
        // The renderer's size scales the model as a whole.
        const DamageLook damage{object.getComponent<CarDamage>()};
        const DrivenLook driven{object.getComponent<VehicleController>()};
        bool sirenLooked = false;
        const SirenLightBar* siren = nullptr;
        for (const ModelPart& part : *parts) {
            Vec3 at = origin + turn * (part.offset * mesh->size);
            Vec3 colour = part.colour;
            if (int side = lightBarSide(part)) {
                if (!sirenLooked) siren = sirenOf(object);
                sirenLooked = true;
                // The siren's lamps take turns; off, they are dark glass.
                bool lit = siren && (side < 0 ? siren->left : siren->right);
                colour = lit ? part.colour * 1.8f : part.colour * 0.3f;
                addInstance(out, sight, part.shape, at, turn * part.rotation,
                            part.size * mesh->size, colour, surfaceOf(part.surface));
                if (lit) addGlow(out, frustum, at, part.colour * 1.5f, 7.0f);
                continue;
            }
            float surface = surfaceOf(part.surface);
            damage.apply(part, colour, surface);
            colour = driven.lamp(part, colour);
            addInstance(out, sight, part.shape, at, turn * driven.steering(part) * part.rotation,
                        part.size * mesh->size, colour, surface);
            if (part.surface == Surface::Emissive) addGlow(out, frustum, at, part.colour);
        }
    }
    collectFallen(world, sight, people_, models_, out);
    out.mirror = mirror_ && position.y > mirrorHeight_;
    out.mirrorHeight = mirrorHeight_;
    addSkidMarks(world, position, out);
    collectParticles(world, frustum, out);
}

}  // namespace bl
