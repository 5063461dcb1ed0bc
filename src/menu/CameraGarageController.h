#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace bl {

// The garage camera: circles the shown vehicle by itself, turns about it while the player
// drags, and glides between fixed stations on request.
class CameraGarageController : public Component {
public:
    void start() override;
    // The orbit step.
    void update() override;

    void MoveToNextPosition();
    void MoveToPreviousPosition();
    // Drag handlers of a screen area; the event itself is not read.
    void OnPointerDrag();
    void OnEndDrag();
    void SetCurrentTarget(int32_t index);
    void gameplayy();

    // Folds an angle beyond ±360 once, then keeps it within [min, max].
    static float ClampAngle(float angle, float min, float max);
    // The orbit orientation: pitch `pitch` about the horizontal axis, then yaw `yaw` about the
    // world's vertical axis, in degrees.
    static Quat orbitRotation(float yaw, float pitch);

    static void registerClass(Registry& registry);

    std::vector<Ref<SceneObject>> cameraPositions;  // the stations: position and orientation
    float transitionDuration = 1.0f;
    int32_t currentIndex = 0;
    bool isMoving = false;
    std::vector<Ref<SceneObject>> cartargets;  // the orbit centre of each station
    float distance = 10.0f;
    float lerpSpeed = 15.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    bool isDrag = false;
    float x = 0.0f;  // orbit yaw, degrees; never wrapped
    float y = 0.0f;  // orbit pitch, degrees; within the limits
    Ref<SceneObject> cam;
    int32_t currentTargetIndex = 0;

private:
    void startMove(int64_t station);
    Routine moveTo(int32_t station);

    bool reportedNoCentre_ = false;  // the missing orbit centre is said once, not every frame
};

}  // namespace bl
