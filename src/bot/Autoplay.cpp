#include "bot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeindex>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "generators/RoadMap.h"
#include "hud/StoryPlaces.h"

#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/VehicleController.h"
#include "shooter/OnFootControls.h"
#include "shooter/OnFootWalker.h"
#include "shooter/ShooterPlayerKit.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

constexpr float kTapPause = 0.25f;       // real seconds between taps on a button that stays up
constexpr float kTopSpeed = 40.0f;       // m/s: no faster along a route
constexpr float kCornerSpeed = 13.0f;    // m/s into a right-angle corner
constexpr float kBrakingRate = 8.0f;     // m/s² the speed plan counts on
constexpr float kRamBackOff = 0.45f;     // seconds braking away after a ram
constexpr float kFightDistance = 18.0f;  // walks in closer than this before standing to fire
constexpr float kFarFight = 45.0f;       // further than this, the officer runs the streets there

SceneObject* shown(World& world, const char* path) {
    SceneObject* o = world.findByPath(path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

// A cutscene's camera is showing the scene.
bool cutscenePlaying(World& world) {
    for (SceneObject* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        for (SceneObject* part : root->children()) {
            if (!part->activeInHierarchy()) continue;
            for (SceneObject* child : part->children())
                if (child->name() == "CutsceneCamera" && child->activeInHierarchy()) return true;
        }
    }
    return false;
}

// The player has been handed a car (its controls switched on) whose engine is off.
bool sittingInCarWithEngineOff(World& world) {
    for (Component* c : world.findAll(typeid(VehicleController))) {
        auto* vehicle = static_cast<VehicleController*>(c);
        if (vehicle->isActiveAndEnabled() && !vehicle->engineRunning &&
            vehicle->object().tag() == "Player")
            return true;
    }
    return false;
}

// Speed for the way ahead: slow enough to brake down to a corner's speed by the time it comes.
float plannedSpeed(const Route& route, float speed) {
    float distance = 0;
    const float turn = route.nextTurn(speed * speed / (2 * kBrakingRate) + 30.0f, distance);
    if (turn <= 0) return kTopSpeed;
    const float corner = kCornerSpeed * std::clamp(90.0f / turn, 0.6f, 2.5f);
    return std::min(kTopSpeed, std::sqrt(corner * corner + 2 * kBrakingRate * distance));
}

}  // namespace

void Autoplay::reset() {
    tapper_.reset();
    pilot_.reset();
    route_ = Route();
    routeArrows_ = {};
    leg_ = Leg::Idle;
    atPanel_ = false;
    waitToTap_ = 0;
    suspectSeen_ = false;
    chaseFill_ = 1.0f;
    backOff_ = 0;
    walkCheck_ = sidestep_ = sinceHit_ = 0;
    running_ = engaged_ = false;
    footRoute_ = Route();
    footTarget_ = {};
}

void Autoplay::letGo() {
    holdDrive({});
    scriptedOnFoot() = ScriptedOnFoot{};
}

void Autoplay::release(World& world) {
    letGo();
    holdRun(world, false);
    tapper_.beforeFrame(world);
}

void Autoplay::enterLeg(Leg leg) {
    if (leg == leg_) return;
    leg_ = leg;
    pilot_.reset();
    backOff_ = 0;
    walkCheck_ = sidestep_ = sinceHit_ = 0;
    if (leg != Leg::Fight && leg != Leg::Walk) scriptedOnFoot() = ScriptedOnFoot{};
    if (leg != Leg::Route && leg != Leg::Chase && leg != Leg::ToTrigger) holdDrive({});
}

void Autoplay::beforeFrame(World& world, double dt) {
    tapper_.beforeFrame(world);
    waitToTap_ = std::max(0.0f, waitToTap_ - static_cast<float>(dt));
    const float gameDt = static_cast<float>(dt * world.clock().timeScale);
    if (world.sceneName() != "Gameplay") {
        enterLeg(Leg::Idle);
        if (demo_) chooseNextLevel(world);
        return;
    }
    if (handlePanels(world)) return;
    if (handleButtons(world)) return;

    for (Component* c : world.findAll(typeid(ShooterPlayer))) {
        if (!c->isActiveAndEnabled() || static_cast<ShooterPlayer*>(c)->dead()) continue;
        enterLeg(Leg::Fight);
        fight(world, gameDt);
        return;
    }
    holdRun(world, false);
    for (Component* c : world.findAll(typeid(OnFootWalker))) {
        if (!c->isActiveAndEnabled()) continue;
        enterLeg(Leg::Walk);
        walk(world, gameDt);
        return;
    }
    drive(world, gameDt);
}

bool Autoplay::handlePanels(World& world) {
    SceneObject* complete = shown(world, "/CompletePanel");
    SceneObject* fail = shown(world, "/FailPanel");
    atPanel_ = complete || fail;
    if (!atPanel_) return false;
    enterLeg(Leg::Idle);
    letGo();
    holdRun(world, false);
    if (demo_ && waitToTap_ <= 0) {
        const char* button = complete ? "/CompletePanel/NextButton" : "/FailPanel/RestartButton";
        if (tap(world, world.findByPath(button))) {
            waitToTap_ = kTapPause;
            if (complete) demoLevel_ = (demoLevel_ + 1) % kLevels;
            // The next level is a new leg of play.
            route_ = Route();
            routeArrows_ = {};
        }
    }
    return true;
}

void Autoplay::chooseNextLevel(World& world) {
    if (waitToTap_ > 0) return;
    // The menu's way into a level: Play, the garage's car, the career, then the level itself
    // (the first one when the next in turn is still locked).
    const std::string level = "/Canvas/LevelSelectionPanel/Level" + std::to_string(demoLevel_);
    const std::string steps[] = {"/Canvas/NotEnoughMoney/Close",
                                 "/Canvas/MainMenuPanel/Play",
                                 "/Canvas/GaragePanel/Select",
                                 "/Canvas/ModeSelectionPanel/Career",
                                 level,
                                 "/Canvas/LevelSelectionPanel/Level0"};
    for (const std::string& step : steps) {
        if (tap(world, world.findByPath(step))) {
            waitToTap_ = kTapPause;
            return;
        }
    }
}

bool Autoplay::tap(World& world, const SceneObject* button) {
    if (!tapping_) {
        const auto* b = button ? button->getComponent<Button>() : nullptr;
        return b && b->canPress();
    }
    return tapper_.tap(world, button);
}

bool Autoplay::handleButtons(World& world) {
    // A cutscene: skip it where the skip shows, and keep off the controls meanwhile.
    if (SceneObject* skip = shown(world, "/SkipButton")) {
        enterLeg(Leg::Idle);
        if (waitToTap_ <= 0 && tap(world, skip)) waitToTap_ = kTapPause;
        return true;
    }
    // The engine button stays up over a cutscene too, and an opening that ends turns the
    // engine off again: wait for the cutscene to end before starting it.
    if (cutscenePlaying(world)) {
        enterLeg(Leg::Idle);
        return true;
    }
    SceneObject* engine = shown(world, "/EngineButton");
    if (engine && waitToTap_ <= 0 && sittingInCarWithEngineOff(world) && tap(world, engine))
        waitToTap_ = kTapPause;
    return false;
}

void Autoplay::drive(World& world, float dt) {
    VehicleController* vehicle = VehicleController::driven();
    if (!vehicle || !vehicle->isActiveAndEnabled() || !vehicle->engineRunning) {
        enterLeg(Leg::Idle);
        return;
    }
    SceneObject& body = vehicle->object();
    const CarPilot::Car car{body.position(), body.eulerAngles().y, vehicle->speed};
    if (SceneObject* arrows = StoryPlaces::shownArrows(world)) {
        followRoute(world, *arrows, car, dt);
        return;
    }
    SceneObject* suspect = world.findWithTag("Ai_Car");
    if (suspect && suspect->activeInHierarchy()) {
        enterLeg(Leg::Chase);
        chase(*suspect, car, dt);
        return;
    }
    if (SceneObject* place = StoryPlaces::triggerNear(world, car.position, colliders_)) {
        enterLeg(Leg::ToTrigger);
        holdDrive(pilot_.steer(car, place->position(), kCornerSpeed, dt));
        return;
    }
    enterLeg(Leg::Idle);
}

void Autoplay::followRoute(World& world, SceneObject& arrows, const CarPilot::Car& car, float dt) {
    if (!(routeArrows_ == arrows.id()) || route_.empty()) {
        // From where the car is, along the arrows in their order, to the story trigger at the
        // end of them.
        std::vector<Vec3> marks{car.position};
        for (SceneObject* arrow : arrows.children())
            if (arrow->activeInHierarchy()) marks.push_back(arrow->position());
        if (SceneObject* place = StoryPlaces::triggerNear(world, marks.back(), colliders_))
            marks.push_back(place->position());
        // Between two marks, the way keeps to the streets round the corners of the blocks.
        const RoadMap roads = RoadMap::ofWorld(world);
        std::vector<Vec3> points{car.position};
        for (std::size_t i = 1; i < marks.size(); ++i) {
            const std::vector<Vec3> leg = roads.way(marks[i - 1], marks[i]);
            points.insert(points.end(), leg.begin() + 1, leg.end());
        }
        route_ = Route(std::move(points));
        routeArrows_ = arrows.id();
    }
    enterLeg(Leg::Route);
    route_.advance(car.position);
    holdDrive(pursue(route_, car, plannedSpeed(route_, std::fabs(car.speed)), dt));
}

DriveInput Autoplay::pursue(const Route& route, const CarPilot::Car& car, float wanted, float dt) {
    const float lookAhead = std::clamp(std::fabs(car.speed) * 0.4f, 6.0f, 20.0f);
    const float ahead = route.progress() + lookAhead;
    Vec3 target = route.pointAt(ahead);
    if (ahead > route.length() && route.length() > 1.0f) {
        // Past the end, on through the last point along the last leg rather than circling it.
        const Vec3 end = route.pointAt(route.length());
        const Vec3 before = route.pointAt(route.length() - 1.0f);
        const float over = ahead - route.length();
        target = {end.x + (end.x - before.x) * over, end.y, end.z + (end.z - before.z) * over};
    }
    return pilot_.steer(car, target, wanted, dt);
}

void Autoplay::chase(SceneObject& suspect, const CarPilot::Car& car, float dt) {
    const Vec3 at = suspect.position();
    Vec3 velocity{};
    if (suspectSeen_ && dt > 0)
        velocity = {(at.x - suspectWas_.x) / dt, 0, (at.z - suspectWas_.z) / dt};
    suspectWas_ = at;
    suspectSeen_ = true;

    // A ram shows as the chase bar dropping; without the bar, as the bumpers meeting.
    const float distance = groundDistance(car.position, at);
    bool rammed = false;
    World& world = suspect.world();
    if (SceneObject* fill = shown(world, "/HUD/ChaseBar/Fill")) {
        if (auto* image = fill->getComponent<Image>()) {
            rammed = image->fillAmount() < chaseFill_ - 1e-4f;
            chaseFill_ = image->fillAmount();
        }
    } else {
        rammed = distance < 4.0f;
    }
    if (rammed) backOff_ = kRamBackOff;
    const float lead = std::min(1.0f, distance / 30.0f);
    const Vec3 aim{at.x + velocity.x * lead, at.y, at.z + velocity.z * lead};
    if (backOff_ > 0) {
        backOff_ -= dt;
        DriveInput input = pilot_.steer(car, aim, 0.0f, dt);
        holdDrive({0.0f, input.steer, 1.0f});
        return;
    }
    holdDrive(pilot_.steer(car, aim, kTopSpeed, dt));
}

void Autoplay::walk(World& world, float dt) {
    SceneObject* door = world.findWithTag("thirdperson");
    OnFootWalker* walker = nullptr;
    for (Component* c : world.findAll(typeid(OnFootWalker)))
        if (c->isActiveAndEnabled()) walker = static_cast<OnFootWalker*>(c);
    if (!door || !walker) {
        scriptedOnFoot() = ScriptedOnFoot{};
        return;
    }
    SceneObject& self = walker->object();
    walker->mover().faceToward(self, door->position());
    ScriptedOnFoot& hands = scriptedOnFoot();
    hands.moveHeld = true;
    hands.fire = false;
    walkOn(self, dt, hands);
}

void Autoplay::walkOn(const SceneObject& self, float dt, ScriptedOnFoot& hands) {
    // Walking into a car or a wall: a step to the side, then on again.
    walkCheck_ += dt;
    if (walkCheck_ >= 0.5f) {
        if (groundDistance(self.position(), walkerWas_) < 0.3f) {
            // Left and right in turn: what blocks one side may leave the other open.
            sidestep_ = 1.0f;
            sidestepSide_ = -sidestepSide_;
        }
        walkerWas_ = self.position();
        walkCheck_ = 0;
    }
    if (sidestep_ > 0) {
        sidestep_ -= dt;
        hands.moveX = sidestepSide_;
        hands.moveZ = 0;
    } else {
        hands.moveX = 0;
        hands.moveZ = 1;
    }
}

void Autoplay::fight(World& world, float dt) {
    ShooterPlayer* officer = nullptr;
    for (Component* c : world.findAll(typeid(ShooterPlayer)))
        if (c->isActiveAndEnabled()) officer = static_cast<ShooterPlayer*>(c);
    if (!officer) return;
    SceneObject& self = officer->object();
    SceneObject* target = nullptr;
    float nearest = 1e30f;
    for (Component* c : world.findAll(typeid(ShooterEnemy))) {
        SceneObject& enemy = c->object();
        if (!enemy.activeInHierarchy() || enemy.tag() != "Enemy") continue;
        const float d = groundDistance(self.position(), enemy.position());
        if (d < nearest) {
            nearest = d;
            target = &enemy;
        }
    }
    ScriptedOnFoot& hands = scriptedOnFoot();
    hands.moveHeld = true;
    hands.moveX = hands.moveZ = 0;
    if (!target) {
        hands.fire = false;
        return;
    }
    ShooterPlayerKit& kit = officer->kit();
    // Engaged once within reach; a gang that backs off a little is still fought where it is.
    if (nearest < kFarFight) engaged_ = true;
    if (nearest > kFarFight + 25.0f) engaged_ = false;
    if (!engaged_) {
        // A long way off: run there along the streets, gun down.
        if (!(footTarget_ == target->id()) || footRoute_.empty()) {
            footRoute_ = Route(RoadMap::ofWorld(world).way(self.position(), target->position()));
            footTarget_ = target->id();
        }
        footRoute_.advance(self.position(), 10.0f);
        kit.mover.faceToward(self, footRoute_.pointAt(footRoute_.progress() + 4.0f));
        hands.fire = false;
        walkOn(self, dt, hands);
        holdRun(world, true);
        return;
    }
    footRoute_ = Route();
    kit.mover.faceToward(self, target->position());
    hands.fire = true;
    // The hit marker says the shots land; without it for a while, something stands between:
    // step aside to find a clear line.
    sinceHit_ = kit.hitMarkerTimer > 0 ? 0 : sinceHit_ + dt;
    if (sinceHit_ > 2.5f) {
        hands.moveX = 1;
        if (sinceHit_ > 3.5f) sinceHit_ = 1.5f;
    } else if (nearest > kFightDistance) {
        hands.moveZ = 1;
    }
    holdRun(world, false);
}

void Autoplay::holdRun(World& world, bool run) {
    if (run == running_ || !tapping_) return;
    world.input().queueKey("Left Shift", run);
    running_ = run;
}

}  // namespace bl
