/*
 * Publishes the sun, ambient light, sky, fog and ground settings of a scene to the registry, so
 * that a scene file can set them by these exact names.
 */
#include "platform/SceneLook.h"

namespace bl {

void SceneLook::registerClass(Registry& r) {
    r.addClass<SceneLook>("SceneLook")
        .field("sunDirection", &SceneLook::sunDirection)
        .field("sunColor", &SceneLook::sunColor)
        .field("ambient", &SceneLook::ambient)
        .field("skyTop", &SceneLook::skyTop)
        .field("skyHorizon", &SceneLook::skyHorizon)
        .field("fogStart", &SceneLook::fogStart)
        .field("fogEnd", &SceneLook::fogEnd)
        .field("ground", &SceneLook::ground)
        .field("groundColor", &SceneLook::groundColor);
}

}  // namespace bl
