/*
 * Activates the target when the component starts running; an empty target is ignored.
 */
#include "engine/AlsoShows.h"

namespace bl {

void AlsoShows::onEnable() {
    if (SceneObject* shown = target.get()) shown->setActive(true);
}

void AlsoShows::registerClass(Registry& r) {
    r.addClass<AlsoShows>("AlsoShows").field("target", &AlsoShows::target);
}

}  // namespace bl
