#pragma once

#include <vector>

#include "bot/CarPilot.h"
#include "bot/Route.h"
#include "bot/ScreenTapper.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "packages/vehicle/DriveInput.h"

namespace bl {

class Component;
class SceneObject;
struct ScriptedOnFoot;
class World;

// Plays the level on screen with the player's own controls: the vehicle controls, the on-foot
// move, aim and trigger, and taps on the buttons that show. It reads only what the player sees:
// the objects that are shown and where they are, which buttons and panels are up, the route
// arrows and the place of the next story trigger. It drives along the arrows, chases and rams
// the suspect's car ("Ai_Car") until the chase ends, walks to the car's door, and shoots it
// out with the gang ("Enemy") on foot.
//
// On the completion or fail panel it lets go and presses nothing, unless in demo mode, where
// it taps Next (or Restart after a fail) and plays on.
class Autoplay {
public:
    void setDemoMode(bool on) { demo_ = on; }
    bool demoMode() const { return demo_; }
    // Off while a recording is played back: its taps and key presses are in the recording
    // already.
    void setTapping(bool on) { tapping_ = on; }

    // Call before each frame the autoplay plays, with the frame's real duration: reads the
    // screen and holds this frame's controls.
    void beforeFrame(World& world, double dt);
    // Gives the controls back: drive, on-foot move and trigger let go; the finger lifts.
    void release(World& world);
    // A new run of the game: forgets the route and the chase.
    void reset();

    // Whether the last frame it played showed the completion or the fail panel.
    bool atPanel() const { return atPanel_; }

private:
    enum class Leg { Idle, Route, Chase, ToTrigger, Walk, Fight };

    bool handlePanels(World& world);
    bool handleButtons(World& world);
    // Demo mode outside a level: taps through the menu into the next level in turn.
    void chooseNextLevel(World& world);
    bool tap(World& world, const SceneObject* button);
    void drive(World& world, float dt);
    void followRoute(World& world, SceneObject& arrows, const CarPilot::Car& car, float dt);
    void chase(SceneObject& suspect, const CarPilot::Car& car, float dt);
    // Pure pursuit of a point a little ahead along `route` (on past its end).
    DriveInput pursue(const Route& route, const CarPilot::Car& car, float wanted, float dt);
    void walk(World& world, float dt);
    // Forward, or a step aside when the last half second went nowhere.
    void walkOn(const SceneObject& self, float dt, ScriptedOnFoot& hands);
    void fight(World& world, float dt);
    void enterLeg(Leg leg);
    // Holds Shift down (or lets it up) so the officer runs.
    void holdRun(World& world, bool run);
    void letGo();

    ScreenTapper tapper_;
    CarPilot pilot_;
    Route route_;
    ObjectId routeArrows_;               // the arrows the route was laid along
    std::vector<Component*> colliders_;  // kept between frames for the search of triggers
    Leg leg_ = Leg::Idle;
    bool demo_ = false;
    bool tapping_ = true;
    static constexpr int kLevels = 5;
    int demoLevel_ = 0;  // the level the demo plays next
    bool atPanel_ = false;
    float waitToTap_ = 0;  // real seconds before the next tap on a button that stays up

    // The chase: where the suspect was last frame (for its velocity), the chase bar's fill.
    Vec3 suspectWas_;
    bool suspectSeen_ = false;
    float chaseFill_ = 1.0f;
    float backOff_ = 0;  // seconds of braking away after a ram

    // On foot: progress checks against walking into something, and the hit marker.
    Vec3 walkerWas_;
    float walkCheck_ = 0;
    float sidestep_ = 0;
    float sidestepSide_ = 1;  // the side of the last step aside: 1 right, -1 left
    float sinceHit_ = 0;
    bool running_ = false;  // Shift held
    Route footRoute_;       // the run to a fight far off
    ObjectId footTarget_;
    bool engaged_ = false;  // close enough to the gang to stand and fight
};

}  // namespace bl
