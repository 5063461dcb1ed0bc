/*
 * Shows the distance from the player to the next place to go, or hides the marker when there is no
 * player or no place. Each frame finds the player afresh but keeps the chosen place between
 * searches, and the search runs early if that place stops being valid. The search and the player
 * lookup share one list, found_, so neither may rely on its contents after calling the other.
 */
#include "hud/GuideMarker.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "hud/StoryPlaces.h"
#include "packages/physics/Collider.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/DrivingCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "ui/Widgets.h"

namespace bl {

std::string GuideMarker::label(const std::string& caption, float metres) {
    // Whole metres below 100, then steps of ten: 42.4 shows 42 and 234 shows 230.
    const long shown = metres < 100 ? std::lround(metres) : 10 * std::lround(metres / 10);
    std::string text = caption.empty() ? "" : caption + " ";
    return text + std::to_string(shown) + " m";
}

// An active officer on foot takes precedence over a driven car, and a dead one gives null without
// trying the car.
const SceneObject* GuideMarker::player(World& world) {
    world.findAll(typeid(ShooterPlayer), found_);
    for (Component* c : found_)
        if (c->isActiveAndEnabled())
            // Fallen, the fight is lost: there is nowhere to go.
            return static_cast<ShooterPlayer*>(c)->dead() ? nullptr : &c->object();
    // Driving: only while the driving camera shows it (not in a cutscene).
    const auto* camera = world.findFirst<DrivingCamera>();
    if (!camera || !camera->isActiveAndEnabled()) return nullptr;
    const VehicleController* car = VehicleController::driven();
    if (car && car->isActiveAndEnabled()) return &car->object();
    return nullptr;
}

// Tries in a fixed order: the trigger near the last active arrow, the trigger near the player, the
// first active AI driver, then the nearest living enemy. Null when none of them exists.
SceneObject* GuideMarker::nextPlace(World& world, const SceneObject& from) {
    if (const SceneObject* arrows = StoryPlaces::shownArrows(world)) {
        const SceneObject* last = nullptr;
        for (const SceneObject* arrow : arrows->children())
            if (arrow->activeInHierarchy()) last = arrow;
        if (last)
            if (SceneObject* place = StoryPlaces::triggerNear(world, last->position(), found_))
                return place;
    }
    if (SceneObject* place = StoryPlaces::triggerNear(world, from.position(), found_)) return place;
    world.findAll(typeid(AIDriver), found_);
    for (Component* c : found_)
        if (c->isActiveAndEnabled()) return &c->object();
    SceneObject* best = nullptr;
    float bestDistance = 0;
    world.findAll(typeid(ShooterEnemy), found_);
    for (Component* c : found_) {
        auto* enemy = static_cast<ShooterEnemy*>(c);
        if (!enemy->object().activeInHierarchy() || enemy->dead()) continue;
        // Only enemies are compared by distance; the strict test keeps the first of two equally
        // near.
        const float d = groundDistance(enemy->object().position(), from.position());
        if (!best || d < bestDistance) best = &enemy->object(), bestDistance = d;
    }
    return best;
}

// Switches the image and text rather than the object, so that this component can show them again
// later.
void GuideMarker::show(bool on) {
    shown = on;
    if (auto* image = object().getComponent<Image>()) image->setEnabled(on);
    if (auto* text = object().getComponent<Text>()) text->setEnabled(on);
}

// An enemy counts until it dies, even if its collider is off; another place counts until its
// collider is disabled. A place with no collider only has to be active.
bool GuideMarker::stillThere(const SceneObject* place) {
    if (!place || !place->activeInHierarchy()) return false;
    if (const auto* enemy = place->getComponent<ShooterEnemy>()) return !enemy->dead();
    const auto* collider = place->getComponent<Collider>();
    return !collider || collider->enabled();
}

void GuideMarker::lateUpdate() {
    World& w = world();
    const SceneObject* from = player(w);
    // The walk over every collider of the city is done a few times a second, not every frame:
    // the place stays the same until it is reached or gone.
    const SceneObject* place = nullptr;
    if (from) {
        place = chosen_.get();
        // The countdown comes first in the condition so that it runs each frame, whatever the
        // state of the place.
        if (--untilSearch_ <= 0 || !stillThere(place)) {
            chosen_ = nextPlace(w, *from);
            place = chosen_.get();
            untilSearch_ = kSearchEvery;
        }
    }
    if (!place) {
        show(false);
        return;
    }
    // Not updated while the marker is hidden, so `metres` then keeps its last value.
    metres = groundDistance(place->position(), from->position());
    if (auto* text = object().getComponent<Text>()) {
        std::string now = label(caption, metres);
        // The text is set only when the rounded label differs, not at each small change of
        // distance.
        if (now != text->text()) text->setText(std::move(now));
    }
    show(true);
}

void GuideMarker::registerClass(Registry& r) {
    r.addClass<GuideMarker>("GuideMarker")
        .field("caption", &GuideMarker::caption)
        .field("shown", &GuideMarker::shown)
        .field("metres", &GuideMarker::metres);
}

}  // namespace bl
