#include "shooter/OnFootWalker.h"

#include "engine/World.h"

namespace bl {

void OnFootWalker::start() {
    mover_.takeFacing(object());
}

void OnFootWalker::update() {
    const auto dt = static_cast<float>(world().clock().deltaTime);
    if (dt <= 0.0f) return;
    mover_.step(object(), controls_.read(world().input()), walkSpeed, runSpeed, dt);
}

void OnFootWalker::registerClass(Registry& r) {
    r.addClass<OnFootWalker>("OnFootWalker")
        .field("walkSpeed", &OnFootWalker::walkSpeed)
        .field("runSpeed", &OnFootWalker::runSpeed);
}

}  // namespace bl
