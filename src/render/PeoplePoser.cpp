/*
 * Turns what people in the scene are doing into posed body parts. pose() follows each object from
 * call to call, deriving speed, stride, shots and hits from the changes since it was last seen,
 * then layers clips: locomotion first, then gesture, aim, shot and flinch, with the fall replacing
 * them all on death. poseFallen() needs only a body's model and time of falling. Both write into
 * the same parts_ vector, so a returned pointer holds its pose only until the next call. Figures
 * and gestures are read once and cached, failures included.
 */
#include "render/PeoplePoser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>

#include "cutscene/Timeline.h"
#include "engine/SceneObject.h"
#include "fx/FallenBodies.h"
#include "look/MeshRenderer.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "render/ModelLibrary.h"

namespace bl {

namespace {

// These values index clips_, which the constructor fills in the order of kFigureClips, so the two
// orders must match.
enum Clip { Idle, Walk, Run, Aim, Shoot, Hit, Fall };

constexpr float kStandingSpeed = 0.2f;  // metres per second: slower is standing still
constexpr double kAimHold = 2.0;        // seconds the officer's pistol stays up after a shot
constexpr double kForget = 5.0;         // seconds unseen before a person is forgotten

const AnimationClip& clip(const std::array<AnimationClip, kFigureClips.size()>& clips, Clip c) {
    return clips[static_cast<std::size_t>(c)];
}

}  // namespace

PeoplePoser::PeoplePoser(const ModelLibrary& models) : models_(models) {
    for (std::size_t i = 0; i < kFigureClips.size(); ++i) {
        const std::filesystem::path file =
            AnimationClip::pathOf(models_.dataDir(), kFigureClips[i]);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;  // a data folder without people
        std::string error;
        // A broken clip leaves that motion out (the rest pose), reported once.
        if (!AnimationClip::read(file, clips_[i], error)) {
            clips_[i] = AnimationClip{};
            if (models_.report()) models_.report()("animation " + error + "; people hold still");
        }
    }
}

PeoplePoser::~PeoplePoser() = default;

// Null means the caller draws the plain model. Both a missing and a broken figure are cached as
// null, but only the broken one is reported, since a model need not have a figure.
const Figure* PeoplePoser::figure(const std::string& model) {
    auto it = figures_.find(model);
    if (it != figures_.end()) return it->second.get();
    std::unique_ptr<Figure> figure;
    const std::filesystem::path file = Figure::pathOf(models_.dataDir(), model);
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        figure = std::make_unique<Figure>();
        std::string error;
        if (!Figure::read(file, *figure, error)) {
            if (models_.report()) models_.report()("figure " + error + "; drawn as its model");
            figure.reset();
        }
    }
    return figures_.emplace(model, std::move(figure)).first->second.get();
}

// There is no existence check as in figure(): a cutscene asked for this clip by name, so a missing
// file is reported too, once, and then remembered as null.
const AnimationClip* PeoplePoser::gesture(std::string_view name) {
    auto it = gestures_.find(std::string(name));
    if (it != gestures_.end()) return it->second.get();
    auto clip = std::make_unique<AnimationClip>();
    const std::filesystem::path file = AnimationClip::pathOf(models_.dataDir(), std::string(name));
    std::string error;
    if (file.empty()) {
        error = "\"" + std::string(name) + "\" is not the plain name of a clip";
        clip.reset();
    } else if (!AnimationClip::read(file, *clip, error)) {
        clip.reset();
    }
    if (!clip && models_.report())
        models_.report()("animation " + error + "; the gesture is left out");
    return gestures_.emplace(std::string(name), std::move(clip)).first->second.get();
}

FigurePose PeoplePoser::locomotion(const Person& person) const {
    const AnimationClip& walk = clip(clips_, Walk);
    const AnimationClip& run = clip(clips_, Run);
    const FigurePose idle = clip(clips_, Idle).sample(person.seenAt);
    if (person.speed < kStandingSpeed) return idle;
    // Both gaits share one phase so that blending them keeps the feet in step.
    const FigurePose walking = walk.sample(person.phase * walk.duration);
    const FigurePose running = run.sample(person.phase * run.duration);
    const float walkSpeed = walk.speed > 0 ? walk.speed : 3.0f;
    // Running is kept at least 0.5 above walking, so the division for toRun cannot hit zero even
    // when the clips carry no speeds.
    const float runSpeed = std::max(run.speed, walkSpeed + 0.5f);
    // The walk takes over fully at half its own speed. With a walk speed of 3, moving at 0.75
    // gives half idle and half walk, and 1.5 gives all walk.
    const float toWalk = std::min(person.speed / walkSpeed * 2.0f, 1.0f);
    const float toRun = (person.speed - walkSpeed) / (runSpeed - walkSpeed);
    return FigurePose::blend(FigurePose::blend(idle, walking, toWalk), running, toRun);
}

const std::vector<ModelPart>* PeoplePoser::pose(const MeshRenderer& mesh, double now) {
    const Figure* shape = figure(mesh.model);
    if (!shape) return nullptr;
    const SceneObject& object = mesh.object();
    const Vec3 place = object.position();

    auto [it, fresh] = people_.try_emplace(&object);
    Person& person = it->second;
    const double dt = now - person.seenAt;
    // A gap of over a second, or a clock that went back, would turn a jump in position into a
    // false speed. With dt of exactly 0 neither branch runs, so posing someone twice in one frame
    // does not advance the stride.
    const bool reset = fresh || dt < 0 || dt > 1.0;
    if (reset) {
        // Someone new, or back after a while (another run, a scene loaded again): from rest.
        person = Person{};
        person.place = place;
        person.seenAt = now;
    } else if (dt > 0) {
        Vec3 moved = place - person.place;
        // Height is ignored, so falling or being lifted does not move the legs.
        moved.y = 0;
        const float distance = glm::length(moved);
        const float speed = static_cast<float>(distance / dt);
        // Smoothed over about a tenth of a second, so that one uneven frame does not stumble.
        const float keep = static_cast<float>(std::exp(-dt * 10.0));
        // At 60 frames a second about 85% of the old speed is kept each frame.
        person.speed = person.speed * keep + speed * (1 - keep);
        const AnimationClip& walk = clip(clips_, Walk);
        const AnimationClip& run = clip(clips_, Run);
        // A stride is the ground one clip cycle covers. The 0.5 floor keeps the division below
        // valid when a clip is absent.
        const float walkStride = std::max(walk.speed * walk.duration, 0.5f);
        const float runStride = std::max(run.speed * run.duration, walkStride);
        const float toRun = std::clamp(
            (person.speed - walk.speed) / std::max(run.speed - walk.speed, 0.5f), 0.0f, 1.0f);
        // The phase advances by distance, not time, so the feet match the ground: 0.15 along a
        // stride of 1.5 adds 0.1. The next line wraps it, so 1.05 becomes 0.05.
        person.phase += distance / (walkStride + (runStride - walkStride) * toRun);
        person.phase -= std::floor(person.phase);
        person.place = place;
        person.seenAt = now;
    }

    const auto* player = object.getComponent<ShooterPlayer>();
    const auto* enemy = object.getComponent<ShooterEnemy>();
    int32_t shots = 0, health = 0;
    bool aiming = false, dead = false;
    double diedAt = -1;
    if (player) {
        shots = player->shotsFired();
        health = player->health;
        dead = player->dead();
        diedAt = player->diedAt();
    } else if (enemy) {
        shots = enemy->shotsFired();
        health = enemy->health;
        dead = enemy->dead();
        aiming = enemy->fighting();
        // An enemy supplies its own hit time, taken over only once that moment has come. The
        // player's hits are inferred below from a drop in health.
        if (enemy->hitAt() > person.hitAt && enemy->hitAt() <= now) person.hitAt = enemy->hitAt();
    }
    // After a reset the stored counts are not this person's history, so they are only recorded;
    // otherwise earlier shots would play as a new one.
    if (!reset && shots > person.shots) {
        person.shotAt = now;
        person.aimUntil = now + kAimHold;
    }
    if (!reset && player && health < person.health) person.hitAt = now;
    person.shots = shots;
    person.health = health;
    aiming = aiming || now < person.aimUntil;

    FigurePose pose;
    if (dead) {
        // For an enemy diedAt stays -1, so a dead one is sampled at a fixed 1000 seconds instead
        // of the time since death.
        pose = clip(clips_, Fall).sample(diedAt >= 0 ? now - diedAt : 1e3);
    } else {
        pose = locomotion(person);
        // A cutscene's actor: its gesture over the arms and head, the legs still its own.
        const Gesture acted = Timeline::gestureInCutscene(object);
        if (!acted.animation.empty())
            if (const AnimationClip* g = gesture(acted.animation))
                pose.overlay(g->sample(acted.since));
        if (aiming) pose.overlay(clip(clips_, Aim).sample(now));
        const AnimationClip& shoot = clip(clips_, Shoot);
        // The shot goes over the aim, so it must come after it. A new shot restarts it by moving
        // shotAt.
        if (aiming && now - person.shotAt < shoot.duration)
            pose.overlay(shoot.sample(now - person.shotAt));
        const AnimationClip& hit = clip(clips_, Hit);
        // The flinch is added to the pose rather than laid over it, so walking and aiming carry on
        // beneath it.
        if (now - person.hitAt < hit.duration) pose.add(hit.sample(now - person.hitAt), 1.0f);
    }
    shape->place(pose, parts_);

    // Forget those not seen for a while, so a long run's departed keep no memory.
    if (now - lastPrune_ > kForget) {
        lastPrune_ = now;
        // Entries from later than now, left by a clock that went back, go as well. The person just
        // posed has seenAt equal to now and stays.
        std::erase_if(people_, [&](const auto& entry) {
            return now - entry.second.seenAt > kForget || now < entry.second.seenAt;
        });
    }
    return &parts_;
}

const std::vector<ModelPart>* PeoplePoser::poseFallen(const FallenBody& body, double now) {
    const Figure* shape = figure(body.model);
    if (!shape) return nullptr;
    // A fall time still ahead of now is held at the start of the clip.
    shape->place(clip(clips_, Fall).sample(std::max(now - body.fellAt, 0.0)), parts_);
    return &parts_;
}

}  // namespace bl
