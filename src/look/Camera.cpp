/*
 * Registers the camera's view angle, depth and clip distances as named fields of its class.
 */
#include "look/Camera.h"

namespace bl {

void Camera::registerClass(Registry& r) {
    r.addClass<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip);
}

}  // namespace bl
