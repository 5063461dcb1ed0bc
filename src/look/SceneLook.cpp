/*
 * Registers the scene's look with the registry, pairing each field's name with its member, so that
 * the light, sky, fog, ground and colour grade can be reached by name. A member without a line
 * here is unknown to the registry and keeps its default.
 */
#include "look/SceneLook.h"

namespace bl {

void SceneLook::registerClass(Registry& r) {
    r.addClass<SceneLook>("SceneLook")
        .field("sunDirection", &SceneLook::sunDirection)
        .field("sunColour", &SceneLook::sunColour)
        .field("ambient", &SceneLook::ambient)
        .field("skyTop", &SceneLook::skyTop)
        .field("skyHorizon", &SceneLook::skyHorizon)
        .field("fogStart", &SceneLook::fogStart)
        .field("fogEnd", &SceneLook::fogEnd)
        .field("ground", &SceneLook::ground)
        .field("groundColour", &SceneLook::groundColour)
        .field("lights", &SceneLook::lights)
        .field("exposure", &SceneLook::exposure)
        .field("contrast", &SceneLook::contrast)
        .field("saturation", &SceneLook::saturation)
        .field("tint", &SceneLook::tint)
        .field("vignette", &SceneLook::vignette);
}

}  // namespace bl
