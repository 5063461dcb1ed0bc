/*
 * Moves the garage camera in two ways. Each update() turns pointer input or a slow idle drift into
 * yaw and pitch, and eases the camera towards a point on a sphere around the entry of cartargets
 * at currentIndex. The two move calls pick a neighbouring station and start a routine that glides
 * there over several frames, with isMoving refusing a second move meanwhile. On arrival the
 * routine sets currentIndex, which also changes the centre that update() circles. start() must
 * have run first to take over the angles.
 */
#include "menu/CameraGarageController.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "menu/FieldCheck.h"
#include "packages/physics/RigidBody.h"

namespace bl {

namespace {

constexpr const char* kOwner = "CameraGarageController";
constexpr float kDragFactor = 0.02f;
constexpr float kIdleFactor = 0.01f;
constexpr float kDegToRad = 0.017453292f;

// The normalised linear blend along the shorter way round: q and -q are the same turn, and
// blending towards the far sign would pass through a zero quaternion.
Quat blend(const Quat& from, Quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    // The weighted sum of two unit quaternions is shorter than one, so it has to be normalised to
    // be a rotation again.
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

// With limits -20 to 80, 370 folds to 10 and stays, while 800 folds once to 440 and is cut to 80.
float CameraGarageController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

Quat CameraGarageController::orbitRotation(float yaw, float pitch) {
    const Quat pitchTurn = glm::angleAxis(pitch * kDegToRad, Vec3(1, 0, 0));
    const Quat yawTurn = glm::angleAxis(yaw * kDegToRad, Vec3(0, 1, 0));
    // The right-hand factor acts first: the camera tilts about x, then the tilted result swings
    // about the vertical.
    return yawTurn * pitchTurn;
}

void CameraGarageController::start() {
    if (cameraPositions.empty()) {
        Log::error("No camera positions assigned to CameraGarageController!");
        return;
    }
    const Vec3 euler = object().eulerAngles();
    // Yaw is the turn about y and pitch the turn about x, hence the crossed names. They are read
    // before the station's rotation is applied below, so the orbit begins with the angles the
    // object had on entry.
    x = euler.y;
    y = euler.x;
    cam = &object();
    if (auto* body = object().getComponent<RigidBody>()) body->freezeRotation = true;
    Time::setTimeScale(1);
    // A bad index or an unset station is logged, and the camera stays where it was placed.
    if (SceneObject* station =
            FieldCheck::at(cameraPositions, currentIndex, kOwner, "cameraPositions")) {
        object().setPosition(station->position());
        object().setRotation(station->rotation());
    }
}

void CameraGarageController::update() {
    const Input& input = world().input();
    bool drag = isDrag;
    // A press or release anywhere sets the flag; in a frame with neither, it keeps what the last
    // event or drag handler left.
    if (input.pointerWentDown()) {
        isDrag = drag = true;
    } else if (input.pointerWentUp()) {
        isDrag = drag = false;
    }
    if (drag) {
        // A mouse axis of 1 at the default speeds turns the yaw by 250 * 0.02 = 5 degrees and the
        // pitch by 120 * 0.02 = 2.4. Pitch is subtracted, so a positive "Mouse Y" lowers it.
        x += input.axis("Mouse X") * xSpeed * kDragFactor;
        y = ClampAngle(y - input.axis("Mouse Y") * ySpeed * kDragFactor, yMinLimit, yMaxLimit);
    } else {
        x += xSpeed * kIdleFactor * kDragFactor;
        y = ClampAngle(y, yMinLimit, yMaxLimit);
    }

    SceneObject* centre = nullptr;
    // Tested by hand rather than with FieldCheck::at, which would write an error line every frame.
    if (currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < cartargets.size())
        centre = cartargets[static_cast<std::size_t>(currentIndex)].get();
    if (!centre) {
        if (!reportedNoCentre_) {
            reportedNoCentre_ = true;
            // Called for its error line alone; the result is not needed.
            FieldCheck::at(cartargets, currentIndex, kOwner, "cartargets");
        }
        return;
    }
    // Having a centre again re-arms the report, so a later loss is logged once more.
    reportedNoCentre_ = false;

    const Quat rotation = orbitRotation(x, y);
    // The camera sits `distance` behind the centre along the turned z axis. With yaw 0, pitch 30
    // and distance 10, that is 5 up and about 8.66 towards -z.
    const Vec3 goal = centre->position() + rotation * Vec3(0, 0, -distance);
    // The share of the remaining way covered this frame: 15 * 1/60 = 0.25. A frame of 0.1 s would
    // give 1.5 and overshoot the goal, hence the clamp.
    const float t = std::clamp(lerpSpeed * static_cast<float>(Time::deltaTime()), 0.0f, 1.0f);
    object().setRotation(blend(object().rotation(), rotation, t));
    object().setPosition(object().position() + (goal - object().position()) * t);
}

void CameraGarageController::MoveToNextPosition() {
    // The empty test also protects startMove(), which divides by the number of stations.
    if (isMoving || cameraPositions.empty()) return;
    startMove(int64_t{currentIndex} + 1);
}

void CameraGarageController::MoveToPreviousPosition() {
    if (isMoving || cameraPositions.empty()) return;
    // Adding the count less one steps back without going negative: from 0 of 4 stations, 0 + 4 - 1
    // = 3. The sum is 64 bits wide, so it cannot overflow the index type.
    startMove(int64_t{currentIndex} + static_cast<int64_t>(cameraPositions.size()) - 1);
}

// Wraps any station number into the list, which must not be empty. With 4 stations, -5 % 4 is -1,
// plus 4 is 3, and 3 % 4 stays 3.
void CameraGarageController::startMove(int64_t station) {
    const auto count = static_cast<int64_t>(cameraPositions.size());
    // A true modulo: a current index the editor left negative still names a station.
    station = ((station % count) + count) % count;
    startRoutine(moveTo(static_cast<int32_t>(station)));
}

Routine CameraGarageController::moveTo(int32_t station) {
    isMoving = true;
    float elapsed = 0.0f;
    const Vec3 fromPosition = object().position();
    const Quat fromRotation = object().rotation();
    // A copy of the reference, not a reference into the vector, so that changes to the list
    // between frames cannot pull it away.
    const Ref<SceneObject> target = cameraPositions[static_cast<std::size_t>(station)];
    if (!target) FieldCheck::reportUnset(kOwner, "cameraPositions", station);
    // A duration of 0 or less skips the loop, and the camera jumps straight to the station below.
    while (elapsed < transitionDuration) {
        // Looked up anew each frame, since the station may go away during the glide; the move then
        // ends where it is and currentIndex stays.
        const SceneObject* goal = target.get();
        if (!goal) break;
        elapsed += static_cast<float>(Time::deltaTime());
        const float u = std::clamp(elapsed / transitionDuration, 0.0f, 1.0f);
        // Measured from the fixed starting pose, so the pace is even: with 0.25 s frames and a
        // duration of 1, u runs 0.25, 0.5, 0.75, 1. A station that moves is followed.
        object().setPosition(fromPosition + (goal->position() - fromPosition) * u);
        object().setRotation(blend(fromRotation, goal->rotation(), u));
        co_await next_frame();
    }
    if (SceneObject* reached = target.get()) {
        object().setPosition(reached->position());
        object().setRotation(reached->rotation());
        // Takes the first entry equal to the target, so a station listed twice, as in A, B, A,
        // gives index 0 even when entry 2 was asked for.
        const auto first = std::find(cameraPositions.begin(), cameraPositions.end(), target);
        if (first != cameraPositions.end())
            currentIndex = static_cast<int32_t>(first - cameraPositions.begin());
    }
    // Reached with or without a station, so a failed move does not block the next one.
    isMoving = false;
}

void CameraGarageController::OnPointerDrag() {
    isDrag = true;
}

void CameraGarageController::OnEndDrag() {
    isDrag = false;
}

void CameraGarageController::SetCurrentTarget(int32_t index) {
    // An index outside cartargets is ignored without a log line, and the previous one is kept.
    if (index >= 0 && static_cast<std::size_t>(index) < cartargets.size())
        currentTargetIndex = index;
}

void CameraGarageController::gameplayy() {
    // Scene names match exactly: the engine answers this one with an error line.
    world().loadScene("GamePlay");
}

void CameraGarageController::registerClass(Registry& r) {
    // The strings are the names the registry knows the fields and operations by. The scene named
    // at the end is the one gameplayy() loads, so the two must change together.
    r.addClass<CameraGarageController>("CameraGarageController")
        .field("cameraPositions", &CameraGarageController::cameraPositions)
        .field("transitionDuration", &CameraGarageController::transitionDuration)
        .field("currentIndex", &CameraGarageController::currentIndex)
        .field("isMoving", &CameraGarageController::isMoving)
        .field("cartargets", &CameraGarageController::cartargets)
        .field("distance", &CameraGarageController::distance)
        .field("lerpSpeed", &CameraGarageController::lerpSpeed)
        .field("xSpeed", &CameraGarageController::xSpeed)
        .field("ySpeed", &CameraGarageController::ySpeed)
        .field("yMinLimit", &CameraGarageController::yMinLimit)
        .field("yMaxLimit", &CameraGarageController::yMaxLimit)
        .field("isDrag", &CameraGarageController::isDrag)
        .field("x", &CameraGarageController::x)
        .field("y", &CameraGarageController::y)
        .field("cam", &CameraGarageController::cam)
        .field("currentTargetIndex", &CameraGarageController::currentTargetIndex)
        .op("MoveToNextPosition", &CameraGarageController::MoveToNextPosition)
        .op("MoveToPreviousPosition", &CameraGarageController::MoveToPreviousPosition)
        .op("OnPointerDrag", &CameraGarageController::OnPointerDrag)
        .op("OnEndDrag", &CameraGarageController::OnEndDrag)
        .op("SetCurrentTarget", &CameraGarageController::SetCurrentTarget)
        .op("gameplayy", &CameraGarageController::gameplayy)
        .loadsScene("GamePlay");
}

}  // namespace bl
