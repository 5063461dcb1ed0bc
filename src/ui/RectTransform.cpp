/*
 * Turns anchors, pivot, offset and size into a rectangle inside a given parent, and registers
 * those five fields by name.
 */
#include "ui/RectTransform.h"

#include "engine/Registry.h"

namespace bl {

Rect RectTransform::layout(const Rect& parent) const {
    const float left = parent.x + anchorMin.x * parent.w;
    const float top = parent.y + anchorMin.y * parent.h;
    const float boxW = (anchorMax.x - anchorMin.x) * parent.w;
    const float boxH = (anchorMax.y - anchorMin.y) * parent.h;
    Rect r;
    r.w = boxW + size.x;
    r.h = boxH + size.y;
    // In a 1280 x 720 parent, anchors and pivot (0.5, 1), offset (0, -20), size (200, 80) give x =
    // 640 - 100 = 540 and y = 720 - 20 - 80 = 620.
    r.x = left + pivot.x * boxW + offset.x - pivot.x * r.w;
    r.y = top + pivot.y * boxH + offset.y - pivot.y * r.h;
    return r;
}

void RectTransform::registerClass(Registry& r) {
    r.addClass<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("offset", &RectTransform::offset)
        .field("size", &RectTransform::size);
}

}  // namespace bl
