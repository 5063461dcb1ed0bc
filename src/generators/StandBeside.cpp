/*
 * After the frame's movement, copies the target's position and rotation, turning the offset by
 * that rotation so the object keeps to the same side.
 */
#include "generators/StandBeside.h"

namespace bl {

void StandBeside::lateUpdate() {
    const SceneObject* to = target.get();
    if (!to || !to->activeInHierarchy()) return;
    object().setPosition(to->position() + to->rotation() * offset);
    object().setRotation(to->rotation());
}

void StandBeside::registerClass(Registry& r) {
    r.addClass<StandBeside>("StandBeside")
        .field("target", &StandBeside::target)
        .field("offset", &StandBeside::offset);
}

}  // namespace bl
