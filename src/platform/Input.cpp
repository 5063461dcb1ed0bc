/*
 * Turns input queued between frames into one frame's snapshot; a press and release queued together
 * report both but leave held false.
 */
#include "platform/Input.h"

namespace bl {

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return dx_;
    if (name == "Mouse Y") return dy_;
    return 0.0f;
}

void Input::sample() {
    down_ = pendingDown_;
    up_ = pendingUp_;
    if (down_) held_ = true;
    if (up_) held_ = false;
    dx_ = pendingDx_;
    dy_ = pendingDy_;
    pendingDown_ = pendingUp_ = false;
    pendingDx_ = pendingDy_ = 0;
}

}  // namespace bl
