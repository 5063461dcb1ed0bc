#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "generators/RoadMap.h"
#include "packages/physics/RigidBody.h"

namespace bl {

class RigidBody;
struct DriveInput;

// A civilian at the wheel: drives its car along the district's roads in the right-hand lane,
// picks a way at each junction by its seed, slows for corners, waits at a junction while
// another car crosses it or is about to, keeps its distance behind whatever is ahead in its
// lane (another car, the player's vehicle, someone on foot), and pulls over to the kerb and
// crawls while a police light bar is on nearby. It answers the player: a car bearing down on
// it fast makes it honk and swerve away; a knock makes it stop, honk and then pull away; a hard
// hit leaves it stopped for good with its hazard lights on. It drives the same car model as
// every other vehicle, through its RigidBody.
class TrafficDriver : public Component {
public:
    void fixedUpdate() override;
    static void registerClass(Registry& registry);

    // The roads it drives on, shared by the cars of a district. Without them it brakes to a stop.
    void setRoads(std::shared_ptr<const RoadMap> roads);

    float speed = 10.0f;          // cruising speed, metres per second
    float sirenDistance = 45.0f;  // a light bar that is on this close makes it pull over
    int32_t seed = 1;             // which ways it takes at the junctions

    // What it does now (read only).
    bool waiting = false;      // held at a junction
    bool following = false;    // held back by something ahead in its lane
    bool pullingOver = false;  // making way for a siren
    float wanted = 0.0f;       // the speed it aims for, m/s
    bool shaken = false;       // stopped for a moment after a knock
    bool wrecked = false;      // stopped for good after a hard hit
    bool swerving = false;     // getting out of the way of a car bearing down on it
    int32_t honks = 0;         // times it has honked

    // Speed changes (m/s) of a hit that stop it for a moment, and for good.
    static constexpr float kKnock = 1.5f;
    static constexpr float kWreck = 7.0f;

    // The lane's line where the car is now: its distance to the right of the road's centre line.
    float laneOffset() const { return offset_; }

private:
    // A stretch of one lane: on `road`, in direction `dir` (+1 from end a towards b), from
    // `from` to `to` (metres along the centre line), then the junction or the road's end.
    struct Leg {
        int road = -1;
        int dir = 1;
        float from = 0, to = 0;
        int node = -1;           // the road map's node there
        Vec3 junction{0, 0, 0};  // the centre of the junction or the end it leads to
        bool deadEnd = false;    // it ends where the road does: turn round
    };

    void findPlace(const Vec3& position, const Vec3& forward);
    Leg legFrom(int road, int dir, float along) const;
    void chooseNext();
    void joinLegs(Leg& leg, Leg& next) const;
    Vec3 lanePoint(const Leg& leg, float along, float offset) const;
    float progress(const Leg& leg, const Vec3& position) const;
    bool pastLeg(const Vec3& position, const Vec3& forward) const;
    Vec3 lookAhead(const Vec3& position, float distance) const;
    float cornerSpeed() const;
    bool junctionBusy(const Vec3& position, float myDistance) const;
    float clearAhead(const Vec3& position, const Vec3& forward) const;
    bool sirenNear(const Vec3& position) const;
    // Hits and near misses: whether it drives on as usual this step.
    void react(const RigidBody& body, const Vec3& position, const Vec3& forward, float h);
    void answer(DriveInput& input) const;
    void honk(const Vec3& position);

    std::shared_ptr<const RoadMap> roads_;
    Random32 random_ = Random32::spread(1);
    bool placed_ = false;
    Leg leg_, next_;
    float offset_ = 0.0f;
    float waited_ = 0.0f;
    float blocked_ = 0.0f;      // seconds held up on a dead end
    float turningBack_ = 0.0f;  // seconds left of turning round short of it
    float stuck_ = 0.0f;        // seconds it has not moved though it means to
    float reversing_ = 0.0f;    // seconds of backing off left
    float shakenFor_ = 0.0f;    // seconds left of the stop after a knock
    float swerveFor_ = 0.0f;    // seconds left of the swerve
    float swerveSteer_ = 0.0f;  // which way it swerves
    double lastHonk_ = -1e9;    // game time
    // Kept room for the per-step look round, so that driving allocates nothing.
    mutable std::vector<Component*> scratch_;
};

}  // namespace bl
