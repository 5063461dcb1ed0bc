#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace bl {

class Registry;

// A rectangle on the UI canvas: x, y from the top left, y down, in canvas units.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a UI object sits inside its parent's rectangle. The anchors are fractions of the parent
// (0, 0 its top left, 1, 1 its bottom right); the rectangle spans the anchors' box grown by
// `size`; `pivot` is the point of the rectangle (same fractions of itself) that sits at the
// matching point of the anchors' box moved by `offset`. Units are those of the 1280 x 720
// reference canvas. The defaults fill the parent; a fixed-size element sets both anchors to the
// same point and gives its size:
//     anchors (0.5, 1), pivot (0.5, 1), offset (0, -20), size (200, 80): 200 x 80, centred,
//     its bottom edge 20 units above the parent's bottom.
class RectTransform : public Component {
public:
    // The rectangle inside `parent`.
    Rect layout(const Rect& parent) const;

    static void registerClass(Registry& registry);

    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{0, 0};
};

}  // namespace bl
