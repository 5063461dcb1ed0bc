#include "hud/RadarPicture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeindex>

#include "engine/CharConv.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "hud/StoryPlaces.h"
#include "look/MeshRenderer.h"
#include "packages/hud/HudNavigation.h"

#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/VehicleController.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// The direction an object faces, flat on the ground as (x, z); straight ahead (north) when it
// looks straight up or down.
Vec2 groundForward(const SceneObject& o) {
    const Vec3 f = o.rotation() * Vec3(0, 0, 1);
    const float length = std::hypot(f.x, f.z);
    if (length < 1e-4f) return {0, 1};
    return {f.x / length, f.z / length};
}

// A point beyond `limit` from the centre is brought in to it, in the same direction.
Vec2 keptWithin(const Vec2& p, float limit) {
    const float length = glm::length(p);
    return length > limit ? p * (limit / length) : p;
}

std::string number(float value) {
    char text[32];
    const auto end = toChars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

bool RadarPicture::blinkLit(double gameTime) {
    const double phase = std::fmod(gameTime, kBlinkPeriod);
    return (phase < 0 ? phase + kBlinkPeriod : phase) < kBlinkPeriod / 2;
}

void RadarPicture::clear() {
    face_ = Face::None;
    centre_ = dial_ = nullptr;
    roads_.clear();
    dots_.clear();
    hasTarget_ = false;
}

void RadarPicture::build(World& world) {
    clear();
    if (!findCentre(world)) return;
    const auto* hud = world.findFirst<HudNavigation>();
    const bool driving = hud && hud->isActiveAndEnabled();
    dial_ = shownDial(world);
    // The on-foot HUD's radar lies where the dish would: when both show, the fight's wins.
    if (dial_) {
        face_ = Face::OnFoot;
        range_ = kOnFootRange;
    } else if (driving) {
        face_ = Face::Dish;
        range_ = hud->range;
        // A range that is no distance at all would put everything on the rim, or nowhere.
        if (!(range_ >= kShortestRange) || !std::isfinite(range_)) {
            range_ = HudNavigation().range;
            if (!rangeReported_)
                Log::error("HudNavigation on " + hud->object().path() + ": range " +
                           number(hud->range) + " is no distance to show; the radar shows " +
                           number(range_) + " m");
            rangeReported_ = true;
        }
    } else {
        centre_ = nullptr;
        return;
    }
    origin_ = centre_->position();
    const Vec2 f = groundForward(*centre_);
    ahead_ = f;
    right_ = {f.y, -f.x};
    if (face_ == Face::Dish) addRoads(world);
    addSuspect(world, world.clock().gameTime);
    addEnemies(world);
    addTarget(world);
}

bool RadarPicture::findCentre(World& world) {
    // On foot, the officer is where the player is, whatever car the radar followed before.
    world.findAll(typeid(ShooterPlayer), found_);
    for (Component* c : found_)
        if (c->isActiveAndEnabled()) {
            centre_ = &c->object();
            return true;
        }
    if (const auto* hud = world.findFirst<HudNavigation>())
        if (SceneObject* o = hud->centre.get(); o && o->activeInHierarchy()) {
            centre_ = o;
            return true;
        }
    if (VehicleController* car = VehicleController::driven(); car && car->isActiveAndEnabled()) {
        centre_ = &car->object();
        return true;
    }
    return false;
}

const SceneObject* RadarPicture::shownDial(World& world) {
    if (!centre_->getComponent<ShooterPlayer>()) return nullptr;
    world.findAll(typeid(Image), found_);
    for (Component* c : found_)
        if (c->object().activeInHierarchy() &&
            static_cast<Image*>(c)->sprite().name == kOnFootDialSprite)
            return &c->object();
    return nullptr;
}

Vec2 RadarPicture::toDish(const Vec3& p) const {
    const Vec2 d{p.x - origin_.x, p.z - origin_.z};
    return Vec2(glm::dot(d, right_), glm::dot(d, ahead_)) / range_;
}

void RadarPicture::addRoads(World& world) {
    world.findAll(typeid(MeshRenderer), found_);
    for (Component* c : found_) {
        auto* mesh = static_cast<MeshRenderer*>(c);
        if (mesh->surface != Surface::Road || !mesh->model.empty()) continue;
        const SceneObject& o = mesh->object();
        if (!o.activeInHierarchy()) continue;
        RadarStrip s;
        s.centre = toDish(o.position() + o.rotation() * mesh->offset);
        s.halfLength = mesh->size.z / 2 / range_;
        s.halfWidth = mesh->size.x / 2 / range_;
        // Wholly off the dish: nothing of it to draw.
        if (glm::length(s.centre) > 1 + s.halfLength + s.halfWidth) continue;
        const Vec2 f = groundForward(o);
        s.along = {glm::dot(f, right_), glm::dot(f, ahead_)};
        roads_.push_back(s);
    }
}

void RadarPicture::addSuspect(World& world, double gameTime) {
    const SceneObject* suspect = world.findWithTag("Ai_Car");
    if (!suspect || !blinkLit(gameTime)) return;
    // The chase goes on beyond the range too: the suspect stays on the rim, in its direction.
    dots_.push_back({RadarDot::Kind::Suspect, keptWithin(toDish(suspect->position()), kRim)});
}

void RadarPicture::addEnemies(World& world) {
    world.findAll(typeid(ShooterEnemy), found_);
    for (Component* c : found_) {
        auto* enemy = static_cast<ShooterEnemy*>(c);
        if (!enemy->object().activeInHierarchy() || enemy->dead()) continue;
        const Vec2 at = toDish(enemy->object().position());
        if (glm::length(at) <= 1) dots_.push_back({RadarDot::Kind::Enemy, keptWithin(at, kRim)});
    }
}

void RadarPicture::addTarget(World& world) {
    // The route arrows on show lead to the story trigger at their end: the one nearest the
    // last arrow.
    const SceneObject* arrows = StoryPlaces::shownArrows(world);
    const SceneObject* last = nullptr;
    if (arrows)
        for (const SceneObject* arrow : arrows->children())
            if (arrow->activeInHierarchy()) last = arrow;
    if (!last) return;
    const SceneObject* place = StoryPlaces::triggerNear(world, last->position(), found_);
    if (!place) return;
    const Vec2 at = toDish(place->position());
    const float length = glm::length(at);
    hasTarget_ = true;
    target_.at = keptWithin(at, kRim);
    target_.onRim = length > kRim;
    target_.direction = length > 1e-6f ? at / length : Vec2(0, 1);
}

}  // namespace bl
