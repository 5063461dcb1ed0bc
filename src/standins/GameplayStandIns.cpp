// The gameplay packages as the headless game and the desktop game run them: vehicle package,
// shooter kit and HUD navigation, with the driver's `kill`, `move`, `aim` and `fire` commands.
#include <cmath>
#include <string>
#include <vector>
#include "standins/StandIns.h"
#include "vehicle/VehicleClasses.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "packages/hud/HudNavigation.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/MobileControlMode.h"
#include "shooter/OnFootControls.h"
#include "shooter/OnFootWalker.h"
#include "shooter/ShooterPlayerKit.h"

namespace bl {

namespace {

// REF as the driver's references name an object: "/A/B/C", "tag:NAME" or CLASS (the object of
// the first such component, preferring one active in the hierarchy).
SceneObject* resolveReference(const std::string& ref) {
    World& world = World::current();
    if (ref.starts_with("/")) return world.findByPath(ref);
    // Drops the four characters of the prefix: "tag:Enemy" looks for the tag "Enemy".
    if (ref.starts_with("tag:")) return world.findWithTag(ref.substr(4));
    const ClassInfo* info = Registry::instance().findClass(ref);
    if (!info) return nullptr;
    SceneObject* fallback = nullptr;
    for (Component* c : world.findAll(info->type)) {
        if (c->object().activeInHierarchy()) return &c->object();
        // Only the first inactive match is kept. It is returned when no match is active, so null
        // here means that the world holds no component of the class.
        if (!fallback) fallback = &c->object();
    }
    return fallback;
}

// An axis of `move`: a number from -1 to 1.
bool readAxis(const std::string& text, float& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod leaves end at the first character it could not use: "0.5x" stops at the x, and "abc"
    // or an empty text leaves it at the start. The isfinite test is needed for "nan", which would
    // pass both range comparisons because each is false for it.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < -1.0 || v > 1.0)
        return false;
    out = static_cast<float>(v);
    return true;
}

// The on-foot character the driver steers: the armed officer, else a walking character.
SceneObject* onFootCharacter(OnFootMover*& mover) {
    // Components that are disabled or inactive are passed over, and a walker counts only when no
    // shooter player is active. The mover is written only when a character is returned.
    World& world = World::current();
    for (Component* c : world.findAll(typeid(ShooterPlayer))) {
        auto* player = static_cast<ShooterPlayer*>(c);
        if (!player->isActiveAndEnabled()) continue;
        mover = &player->kit().mover;
        return &player->object();
    }
    for (Component* c : world.findAll(typeid(OnFootWalker))) {
        auto* walker = static_cast<OnFootWalker*>(c);
        if (!walker->isActiveAndEnabled()) continue;
        mover = &walker->mover();
        return &walker->object();
    }
    return nullptr;
}

// Carries out the driver's commands for the shooter and on-foot play. move and fire only write the
// shared scripted input, so they are accepted before boot too; aim and kill act at once on objects
// of the running world and refuse without one.
class GameplayStandIn : public StandIn {
public:
    void endRun() override {
        // The control mode, the driving controls and the scripted input are reached through free
        // functions, not through the world or this object, so they are put back here before
        // another run begins.
        resetMobileControlMode();
        resetDrivingControls();
        scriptedOnFoot() = ScriptedOnFoot{};
    }

    std::vector<std::string> commandWords() const override {
        return {"kill", "move", "aim", "fire"};
    }

    // Needs at least one word. Whatever is not move, fire or aim is handled as kill, the one word
    // left in commandWords().
    std::string command(const std::vector<std::string>& words, bool booted) override {
        if (words[0] == "move") return move(words);
        if (words[0] == "fire") return fire(words);
        if (words[0] == "aim") return aim(words, booted);
        if (words.size() != 2) return "kill takes one reference: kill REF";
        // Must come before the reference is resolved, since resolveReference asks for the current
        // world without checking that there is one.
        if (!booted || !World::hasCurrent()) return "kill needs a running game (boot first)";
        SceneObject* target = resolveReference(words[1]);
        if (!target) return "kill: no object " + words[1];
        // The player is looked for first, so on an object with both components only the player
        // takes the hit.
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

private:
    static std::string move(const std::vector<std::string>& words) {
        float x = 0, z = 0;
        if (words.size() != 3 || !readAxis(words[1], x) || !readAxis(words[2], z))
            return "move takes two numbers from -1 to 1: move X Z";
        // Reached only when both axes were read, so a bad second number leaves the earlier
        // movement as it was. "move 0 0" still sets moveHeld: it holds the stick at the centre and
        // does not let go of it.
        scriptedOnFoot().moveHeld = true;
        scriptedOnFoot().moveX = x;
        scriptedOnFoot().moveZ = z;
        return {};
    }

    static std::string fire(const std::vector<std::string>& words) {
        if (words.size() != 2 || (words[1] != "on" && words[1] != "off"))
            return "fire takes on or off: fire on|off";
        // The word is known to be "on" or "off" by now, so one comparison settles it.
        scriptedOnFoot().fire = words[1] == "on";
        return {};
    }

    static std::string aim(const std::vector<std::string>& words, bool booted) {
        if (words.size() != 2) return "aim takes one reference: aim REF";
        if (!booted || !World::hasCurrent()) return "aim needs a running game (boot first)";
        SceneObject* target = resolveReference(words[1]);
        if (!target) return "aim: no object " + words[1];
        OnFootMover* mover = nullptr;
        SceneObject* self = onFootCharacter(mover);
        // The mover is set whenever a character is returned, so this one check covers both
        // pointers used below.
        if (!self) return "aim: no on-foot player is active";
        mover->faceToward(*self, target->position());
        return {};
    }
};

}  // namespace

void registerGameplayStandIns(Registry& registry) {
    // The vehicle package is real; the game's classes reach it the same way.
    registerVehicleClasses(registry);
    registry.addClass<HudNavigation>("HudNavigation")
        .field("centre", &HudNavigation::centre)
        .field("range", &HudNavigation::range);
}

std::unique_ptr<StandIn> makeGameplayStandIn() {
    return std::make_unique<GameplayStandIn>();
}

}  // namespace bl
