// The gameplay packages as the headless game and the desktop game run them: the vehicle
// package's classes, the shooter kit and HUD navigation, with the driver's `kill` command.
#include <string>
#include <vector>

#include "platform/HudNavigation.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/ShooterKit.h"
#include "platform/StandIn.h"
#include "platform/VehiclePackage.h"
#include "platform/World.h"

namespace bl {

namespace {

// REF as the driver's references name an object: "/A/B/C", "tag:NAME" or CLASS (the object of
// the first such component, preferring one active in the hierarchy).
SceneObject* resolveReference(const std::string& ref) {
    // Needs a current world, so commands check for one before they resolve a reference.
    World& world = World::current();
    if (ref.starts_with("/")) return world.findByPath(ref);
    if (ref.starts_with("tag:")) return world.findWithTag(ref.substr(4));
    const ClassInfo* info = Registry::instance().findClass(ref);
    if (!info) return nullptr;
    // The first inactive match is kept and returned only if the search meets no active one.
    SceneObject* fallback = nullptr;
    for (Component* c : world.findAll(info->type)) {
        if (c->object().activeInHierarchy()) return &c->object();
        if (!fallback) fallback = &c->object();
    }
    return fallback;
}

class GameplayStandIn : public StandIn {
public:
    void endRun() override {
        resetMobileControlMode();
        resetDrivingControls();
    }

    std::vector<std::string> commandWords() const override { return {"kill"}; }

    std::string command(const std::vector<std::string>& words, bool booted) override {
        if (words.size() != 2) return "kill takes one reference: kill REF";
        if (!booted || !World::hasCurrent()) return "kill needs a running game (boot first)";
        SceneObject* target = resolveReference(words[1]);
        if (!target) return "kill: no object " + words[1];
        if (auto* player = target->getComponent<ShooterPlayer>()) {
            player->takeLethalHit();
            return {};
        }
        if (auto* enemy = target->getComponent<ShooterEnemy>()) {
            enemy->takeLethalHit();
            return {};
        }
        return "kill: " + words[1] + " is neither a shooter player nor a shooter enemy";
    }
};

}  // namespace

// Declared outside the unnamed namespace so that it names the external function in bl, not a local
// one.
void registerVehicleClasses(Registry& registry);

void registerGameplayStandIns(Registry& registry) {
    // The vehicle package is real; the game's classes reach it the same way.
    registerVehicleClasses(registry);
    registry.addClass<ShooterPlayer>("ShooterPlayer")
        .field("health", &ShooterPlayer::health)
        .field("FAIL", &ShooterPlayer::FAIL)
        .op("takeLethalHit", &ShooterPlayer::takeLethalHit)
        .op("takeHit", &ShooterPlayer::takeHit);
    registry.addClass<ShooterEnemy>("ShooterEnemy")
        .field("health", &ShooterEnemy::health)
        .op("takeLethalHit", &ShooterEnemy::takeLethalHit)
        .op("takeHit", &ShooterEnemy::takeHit);
    registry.addClass<HudNavigation>("HudNavigation")
        .field("centre", &HudNavigation::centre)
        .field("range", &HudNavigation::range);
}

std::unique_ptr<StandIn> makeGameplayStandIn() {
    return std::make_unique<GameplayStandIn>();
}

}  // namespace bl
