#include "vehicle/TrafficDriver.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/SoundCues.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/SirenLightBar.h"
#include "packages/vehicle/VehicleController.h"
#include "vehicle/CarModel.h"

namespace bl {

namespace {

constexpr float kMinLeg = 6.0f;         // metres: nodes closer than this along a road are passed by
constexpr float kTurnRoom = 8.0f;       // a dead end's turn starts this far before the road ends
constexpr float kMinWay = 12.0f;        // a way out of a junction must have this much road ahead
constexpr float kTurnSpeed = 6.0f;      // m/s round a corner
constexpr float kRoundSpeed = 3.0f;     // m/s turning round
constexpr float kComfort = 2.5f;        // m/s^2 of braking it plans with
constexpr float kJunction = 10.0f;      // metres round a junction's centre that count as inside it
constexpr float kWaitLimit = 5.0f;      // seconds it waits at a junction before it goes anyway
constexpr float kLookRange = 35.0f;     // metres ahead it watches its lane
constexpr float kLaneHalf = 2.4f;       // half the width of what counts as in its lane
constexpr float kStopGap = 7.5f;        // centre to centre behind what it stops for
constexpr float kPullOverSpeed = 3.0f;  // m/s while making way for a siren
constexpr float kKerb = 1.5f;           // metres kept from the road's edge when pulled over
constexpr float kLost = 20.0f;          // this far off its lane, it looks for its road again
constexpr float kFullLock = 0.5f;       // radians of heading error that take full lock
constexpr float kDeadEndReach = 40.0f;  // metres before a dead end where a hold-up turns it round
constexpr float kBlockedTime = 3.0f;    // seconds held up on a dead end before it turns round
constexpr float kTurnBackTime = 5.0f;   // seconds it then creeps closer to what held it up
constexpr float kTurnBackGap = 5.0f;    // centre to centre while it does
constexpr float kStuckTime = 1.5f;      // seconds held still with the way clear: it is stuck
constexpr float kBackOffTime = 1.2f;    // seconds it then backs off
constexpr float kShakenTime = 1.8f;     // seconds it stays stopped after a knock
constexpr float kSwerveRange = 14.0f;   // metres: a car closer than this, coming fast...
constexpr float kSwerveSpeed = 7.0f;    // ...at this many m/s or more...
constexpr float kSwerveWarning = 1.2f;  // ...and due within this many seconds: swerve
constexpr float kSwerveTime = 0.7f;     // seconds of swerve
constexpr double kHonkGap = 2.5f;       // seconds between two honks

// An everyday car: modest power, soft brakes, and the tight lock of a town car so that it turns
// round within the road.
const CarHandling& civilianHandling() {
    static const CarHandling handling = CarHandling::fromStats({0.2f, 0.3f, 1.0f, 0.5f});
    return handling;
}

}  // namespace

void TrafficDriver::setRoads(std::shared_ptr<const RoadMap> roads) {
    roads_ = std::move(roads);
    placed_ = false;
}

Vec3 TrafficDriver::lanePoint(const Leg& leg, float along, float offset) const {
    const RoadMap::Road& r = roads_->roads()[leg.road];
    const float len = std::max(roads_->length(leg.road), 1e-3f);
    const float ux = (r.b.x - r.a.x) / len * static_cast<float>(leg.dir);
    const float uz = (r.b.z - r.a.z) / len * static_cast<float>(leg.dir);
    const Vec3 centre = roads_->pointOn(leg.road, along);
    // Right of the way it goes, as the car model's right is of its heading.
    return {centre.x + uz * offset, centre.y, centre.z - ux * offset};
}

float TrafficDriver::progress(const Leg& leg, const Vec3& p) const {
    const RoadMap::Road& r = roads_->roads()[leg.road];
    const float len = std::max(roads_->length(leg.road), 1e-3f);
    return ((p.x - r.a.x) * (r.b.x - r.a.x) + (p.z - r.a.z) * (r.b.z - r.a.z)) / len;
}

TrafficDriver::Leg TrafficDriver::legFrom(int road, int dir, float along) const {
    Leg leg;
    leg.road = road;
    leg.dir = dir;
    leg.from = along;
    const float len = roads_->length(road);
    const std::vector<RoadMap::Stop>& stops = roads_->stopsOn(road);
    const int n = static_cast<int>(stops.size());
    int found = -1;
    for (int k = 0; k < n && found < 0; ++k) {
        const RoadMap::Stop& s = stops[dir > 0 ? k : n - 1 - k];
        const float ahead = static_cast<float>(dir) * (s.along - along);
        const bool end = s.along <= 0.01f || s.along >= len - 0.01f;
        if (ahead > kMinLeg && (end || roads_->isJunction(s.node))) found = k;
    }
    if (found < 0) {
        // At the very end already: turn round here.
        leg.to = along;
        leg.junction = roads_->pointOn(road, along);
        leg.deadEnd = true;
        return leg;
    }
    const RoadMap::Stop& s = stops[dir > 0 ? found : n - 1 - found];
    leg.node = s.node;
    leg.junction = roads_->pointOn(road, s.along);
    leg.deadEnd = !roads_->isJunction(s.node);
    leg.to = s.along;
    if (leg.deadEnd) {
        const float room = std::min(kTurnRoom, static_cast<float>(dir) * (s.along - along));
        leg.to = s.along - static_cast<float>(dir) * room;
    }
    return leg;
}

void TrafficDriver::joinLegs(Leg& leg, Leg& next) const {
    if (next.road == leg.road) return;
    // Where the two lanes' lines cross: the car leaves one and joins the other there, so the
    // corner is cut as a driver would.
    const Vec3 p = lanePoint(leg, leg.to, offset_);
    const Vec3 q = lanePoint(next, next.from, offset_);
    const Vec3 p2 = lanePoint(leg, leg.to + static_cast<float>(leg.dir), offset_);
    const Vec3 q2 = lanePoint(next, next.from + static_cast<float>(next.dir), offset_);
    const float ux = p2.x - p.x, uz = p2.z - p.z, wx = q2.x - q.x, wz = q2.z - q.z;
    const float cross = ux * wz - uz * wx;
    if (std::fabs(cross) < 0.2f) return;  // straight on, near enough
    const float dx = q.x - p.x, dz = q.z - p.z;
    const float s = (dx * wz - dz * wx) / cross;
    const float t = (dx * uz - dz * ux) / cross;
    if (std::fabs(s) > 15.0f || std::fabs(t) > 15.0f) return;
    leg.to += static_cast<float>(leg.dir) * s;
    next.from += static_cast<float>(next.dir) * t;
}

void TrafficDriver::chooseNext() {
    if (leg_.deadEnd) {
        next_ = legFrom(leg_.road, -leg_.dir, leg_.to);
        return;
    }
    // The ways out of the junction: every road through it, either way, but not back.
    std::array<RoadMap::Place, 8> ways{};
    std::array<int, 8> dirs{};
    std::size_t count = 0;
    for (const RoadMap::Place& place : roads_->placesAt(leg_.node)) {
        for (int dir : {1, -1}) {
            const float room = dir > 0 ? roads_->length(place.road) - place.along : place.along;
            if (room < kMinWay || count == ways.size()) continue;
            if (place.road == leg_.road && dir == -leg_.dir) continue;
            bool seen = false;
            for (std::size_t k = 0; k < count; ++k)
                seen = seen || (ways[k].road == place.road && dirs[k] == dir);
            if (seen) continue;
            ways[count] = place;
            dirs[count] = dir;
            ++count;
        }
    }
    if (count == 0) {
        next_ = legFrom(leg_.road, -leg_.dir, leg_.to);
        return;
    }
    const std::size_t pick = random_.next() % count;
    next_ = legFrom(ways[pick].road, dirs[pick], ways[pick].along);
    joinLegs(leg_, next_);
}

void TrafficDriver::findPlace(const Vec3& position, const Vec3& forward) {
    const std::vector<RoadMap::Road>& roads = roads_->roads();
    int best = -1;
    float bestDistance = 0, bestAlong = 0;
    for (std::size_t i = 0; i < roads.size(); ++i) {
        const float len = roads_->length(static_cast<int>(i));
        if (len < 1e-3f) continue;
        Leg probe;
        probe.road = static_cast<int>(i);
        const float along = std::clamp(progress(probe, position), 0.0f, len);
        const float d = groundDistance(position, roads_->pointOn(static_cast<int>(i), along));
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
            bestAlong = along;
        }
    }
    if (best < 0) return;
    const RoadMap::Road& r = roads[best];
    const int dir = (r.b.x - r.a.x) * forward.x + (r.b.z - r.a.z) * forward.z >= 0 ? 1 : -1;
    offset_ = r.halfWidth * 0.5f;
    leg_ = legFrom(best, dir, bestAlong);
    chooseNext();
    waited_ = 0;
    placed_ = true;
}

bool TrafficDriver::pastLeg(const Vec3& position, const Vec3& forward) const {
    if (static_cast<float>(leg_.dir) * (progress(leg_, position) - leg_.to) >= 0) return true;
    // Cutting a corner, the car never gets to the end of the lane it leaves: near the corner,
    // once it points more along the next lane than along this one, it is on the next.
    const Vec3 corner = lanePoint(leg_, leg_.to, offset_);
    if (groundDistance(position, corner) > (leg_.deadEnd ? 10.0f : 6.0f)) return false;
    const Vec3 here = lanePoint(leg_, leg_.to + static_cast<float>(leg_.dir), offset_) - corner;
    const Vec3 start = lanePoint(next_, next_.from, offset_);
    const Vec3 there =
        lanePoint(next_, next_.from + static_cast<float>(next_.dir), offset_) - start;
    return forward.x * there.x + forward.z * there.z > forward.x * here.x + forward.z * here.z;
}

Vec3 TrafficDriver::lookAhead(const Vec3& position, float distance) const {
    const float target = progress(leg_, position) + static_cast<float>(leg_.dir) * distance;
    const float beyond = static_cast<float>(leg_.dir) * (target - leg_.to);
    if (beyond <= 0) return lanePoint(leg_, target, offset_);
    return lanePoint(next_, next_.from + static_cast<float>(next_.dir) * beyond, offset_);
}

float TrafficDriver::cornerSpeed() const {
    const Vec3 a0 = lanePoint(leg_, leg_.to, 0), a1 = lanePoint(leg_, leg_.to + leg_.dir, 0);
    const Vec3 b0 = lanePoint(next_, next_.from, 0),
               b1 = lanePoint(next_, next_.from + next_.dir, 0);
    const float c = (a1.x - a0.x) * (b1.x - b0.x) + (a1.z - a0.z) * (b1.z - b0.z);
    if (c > 0.9f) return speed;
    return c > -0.3f ? kTurnSpeed : kRoundSpeed;
}

bool TrafficDriver::junctionBusy(const Vec3& position, float myDistance) const {
    const Vec3 centre = leg_.junction;
    world().findAll(typeid(RigidBody), scratch_);
    for (Component* c : scratch_) {
        const SceneObject& other = c->object();
        if (&other == &object() || !other.activeInHierarchy()) continue;
        const Vec3 at = other.position();
        const float d = groundDistance(at, centre);
        if (d > kJunction + 20.0f || groundDistance(at, position) < 0.5f) continue;
        const Vec3 v = static_cast<RigidBody*>(c)->velocity;
        const float moving = portable::hypot(v.x, v.z);
        // Something crossing the junction now, or nearer to it than we are and heading in.
        if (d < kJunction && moving > 0.5f) return true;
        if (d < myDistance && moving > 1.0f &&
            v.x * (centre.x - at.x) + v.z * (centre.z - at.z) > 0)
            return true;
    }
    return false;
}

float TrafficDriver::clearAhead(const Vec3& position, const Vec3& forward) const {
    const Vec3 right(forward.z, 0, -forward.x);
    float nearest = kLookRange * 2;
    world().findAll(typeid(RigidBody), scratch_);
    for (Component* c : scratch_) {
        const SceneObject& other = c->object();
        if (&other == &object() || !other.activeInHierarchy()) continue;
        const Vec3 d = other.position() - position;
        const float ahead = d.x * forward.x + d.z * forward.z;
        if (ahead <= 0 || ahead > kLookRange) continue;
        const float aside = d.x * right.x + d.z * right.z;
        if (std::fabs(aside) < kLaneHalf) nearest = std::min(nearest, ahead);
    }
    return nearest;
}

bool TrafficDriver::sirenNear(const Vec3& position) const {
    world().findAll(typeid(SirenLightBar), scratch_);
    for (Component* c : scratch_)
        if (c->object().activeInHierarchy() &&
            groundDistance(c->object().position(), position) < sirenDistance)
            return true;
    return false;
}

void TrafficDriver::fixedUpdate() {
    auto* body = object().getComponent<RigidBody>();
    if (!body || body->isKinematic) return;
    const float h = static_cast<float>(Time::fixedDeltaTime());
    const Vec3 position = object().position();
    const Quat rotation = object().rotation();
    Vec3 forward = rotation * Vec3(0, 0, 1);
    forward.y = 0;
    const float flen = portable::hypot(forward.x, forward.z);
    if (flen > 1e-6f) forward /= flen;
    react(*body, position, forward, h);
    DriveInput input;
    if (!enabled() || !roads_ || roads_->empty()) {
        input.brake = 1.0f;
        wanted = 0;
        stepCar(*body, rotation, civilianHandling(), input, true, h);
        return;
    }
    if (!placed_) {
        random_ = Random32::spread(static_cast<uint32_t>(seed));
        findPlace(position, forward);
    }
    // On to the next stretch of lane once past this one's end, or once round its corner.
    for (int turns = 0; turns < 3 && pastLeg(position, forward); ++turns) {
        leg_ = next_;
        waited_ = 0;
        chooseNext();
    }
    if (groundDistance(position, lanePoint(leg_, progress(leg_, position), offset_)) > kLost) {
        findPlace(position, forward);
    }

    // Keep right; make way at the kerb while a siren is near.
    const float halfWidth = roads_->roads()[leg_.road].halfWidth;
    pullingOver = sirenNear(position);
    const float lane =
        pullingOver ? std::max(halfWidth - kKerb, halfWidth * 0.5f) : halfWidth * 0.5f;
    offset_ += std::clamp(lane - offset_, -1.5f * h, 1.5f * h);

    const Vec3 v = body->velocity;
    const float vf = v.x * forward.x + v.z * forward.z;
    wanted = std::max(0.0f, speed);
    // Slow in time for the corner, or for the turn at a dead end.
    const float toEnd = static_cast<float>(leg_.dir) * (leg_.to - progress(leg_, position));
    const float corner = cornerSpeed();
    // At a dead end the turn begins before the end, as soon as the car looks past it.
    const float brakeTo = leg_.deadEnd ? toEnd - 6.0f : toEnd;
    wanted = std::min(wanted, std::sqrt(corner * corner + 2 * kComfort * std::max(0.0f, brakeTo)));
    // Wait short of a junction while it is busy.
    waiting = false;
    if (!leg_.deadEnd) {
        const float toJunction = groundDistance(position, leg_.junction);
        if (toJunction > kJunction && toJunction < kJunction + 20.0f && waited_ < kWaitLimit &&
            junctionBusy(position, toJunction)) {
            waiting = true;
            waited_ += h;
            wanted = std::min(wanted,
                              std::sqrt(2 * kComfort * std::max(0.0f, toJunction - kJunction - 1)));
        }
    }
    // Keep a gap behind whatever is ahead in the lane; closer while turning round short of it.
    const float gap = clearAhead(position, forward);
    const float stopGap = turningBack_ > 0 ? kTurnBackGap : kStopGap;
    turningBack_ = std::max(0.0f, turningBack_ - h);
    const float behind = std::sqrt(2 * 4.0f * std::max(0.0f, gap - stopGap));
    following = behind < wanted;
    wanted = std::min(wanted, behind);
    // The end of a dead end that stays blocked (a parked car there): turn round short of it.
    const bool nearEnd = leg_.deadEnd && toEnd < kDeadEndReach;
    blocked_ = nearEnd && following && std::fabs(vf) < 0.5f ? blocked_ + h : 0.0f;
    if (blocked_ > kBlockedTime) {
        blocked_ = 0;
        const float here = progress(leg_, position);
        leg_.to = here;
        next_ = legFrom(leg_.road, -leg_.dir, here);
        turningBack_ = kTurnBackTime;
    }
    if (pullingOver) wanted = std::min(wanted, kPullOverSpeed);

    const float look = std::clamp(4.0f + 0.6f * std::fabs(vf), 5.0f, 12.0f);
    const Vec3 to = lookAhead(position, look) - position;
    const float error = std::remainder(
        portable::atan2(to.x, to.z) - portable::atan2(forward.x, forward.z), 6.2831853f);
    input.steer = std::clamp(error / kFullLock, -1.0f, 1.0f);
    // Slow while still turning onto its line (out of a turn round, back from a bump).
    const float aligned = portable::cos(std::min(std::fabs(error), 1.5f));
    wanted = std::min(wanted, std::max(kRoundSpeed, speed * aligned * aligned));
    const float short_ = wanted - vf;
    if (wanted < 0.3f)
        input.brake = 1.0f;
    else if (short_ >= 0)
        input.throttle = std::clamp(short_ * 0.5f, 0.0f, 1.0f);
    else
        input.brake = std::clamp(-short_ * 0.25f, 0.0f, 1.0f);
    // Against a wall or a kerb post with the way ahead clear: back off a little, wheel the
    // other way, and try again.
    if (reversing_ > 0) {
        reversing_ -= h;
        input = {-0.6f, -input.steer, 0.0f};
    } else if (wanted > 1.0f && std::fabs(vf) < 0.3f) {
        stuck_ += h;
        if (stuck_ > kStuckTime) {
            stuck_ = 0;
            reversing_ = kBackOffTime;
        }
    } else {
        stuck_ = 0;
    }
    answer(input);
    stepCar(*body, rotation, civilianHandling(), input, true, h);
}

void TrafficDriver::react(const RigidBody& body, const Vec3& position, const Vec3& forward,
                          float h) {
    shakenFor_ = std::max(0.0f, shakenFor_ - h);
    swerveFor_ = std::max(0.0f, swerveFor_ - h);
    const BodyImpact& hit = body.impact;
    const float knock = hit.impulse > 0 ? hit.impulse / std::max(body.mass, 1.0f) : 0.0f;
    if (knock >= kWreck && !wrecked) {
        wrecked = true;
        if (auto* damage = object().getComponent<CarDamage>()) damage->hazardLights = true;
    } else if (knock >= kKnock && !wrecked) {
        if (shakenFor_ <= 0) honk(position);
        shakenFor_ = kShakenTime;
    }
    // A car coming at it fast and close, from ahead or the side: out of its way.
    const VehicleController* driven = VehicleController::driven();
    const auto* other = driven ? driven->object().getComponent<RigidBody>() : nullptr;
    if (!wrecked && other && swerveFor_ <= 0) {
        const Vec3 gap = driven->object().position() - position;
        const float d = portable::hypot(gap.x, gap.z);
        const Vec3 closing = body.velocity - other->velocity;
        const float rate = d > 0.1f ? (closing.x * gap.x + closing.z * gap.z) / d : 0.0f;
        if (d < kSwerveRange && rate > kSwerveSpeed && d / rate < kSwerveWarning) {
            const Vec3 right(forward.z, 0, -forward.x);
            swerveSteer_ = gap.x * right.x + gap.z * right.z > 0 ? -1.0f : 1.0f;
            swerveFor_ = kSwerveTime;
            honk(position);
        }
    }
    shaken = shakenFor_ > 0;
    swerving = swerveFor_ > 0;
}

void TrafficDriver::answer(DriveInput& input) const {
    if (wrecked || shaken) {
        input = DriveInput{0.0f, 0.0f, 1.0f};
    } else if (swerving) {
        input.steer = swerveSteer_;
        input.throttle = std::min(input.throttle, 0.3f);
    }
}

void TrafficDriver::honk(const Vec3& position) {
    const double now = Time::time();
    if (now - lastHonk_ < kHonkGap) return;
    lastHonk_ = now;
    ++honks;
    SoundCues::of(world()).play(SoundCue::Horn, 0.8f, position);
}

void TrafficDriver::registerClass(Registry& r) {
    r.addClass<TrafficDriver>("TrafficDriver")
        .field("speed", &TrafficDriver::speed)
        .field("sirenDistance", &TrafficDriver::sirenDistance)
        .field("seed", &TrafficDriver::seed)
        .field("waiting", &TrafficDriver::waiting)
        .field("following", &TrafficDriver::following)
        .field("pullingOver", &TrafficDriver::pullingOver)
        .field("wanted", &TrafficDriver::wanted)
        .field("shaken", &TrafficDriver::shaken)
        .field("wrecked", &TrafficDriver::wrecked)
        .field("swerving", &TrafficDriver::swerving)
        .field("honks", &TrafficDriver::honks);
}

}  // namespace bl
