/*
 * Looks up one control by name in the shared layout and moves its object onto that rectangle; an
 * unknown name leaves the object where it is.
 */
#include "vehicle/DrivingControlArea.h"

#include "engine/World.h"
#include "packages/vehicle/DrivingControls.h"
#include "ui/UiCanvas.h"

namespace bl {

void DrivingControlArea::lateUpdate() {
    const DrivingControlsLayout& l = drivingControlsLayout();
    CanvasRect r;
    // The wheel is stored as centre and radius: centre 200, 500 with radius 100 becomes the square
    // 100, 400, 200, 200.
    if (control == "gas")
        r = l.gas;
    else if (control == "brake")
        r = l.brake;
    else if (control == "left")
        r = l.left;
    else if (control == "right")
        r = l.right;
    else if (control == "wheel")
        r = {l.wheelX - l.wheelRadius, l.wheelY - l.wheelRadius, 2 * l.wheelRadius,
             2 * l.wheelRadius};
    else
        return;
    world().canvas().placeAt(object(), Rect{r.x, r.y, r.w, r.h});
}

void DrivingControlArea::registerClass(Registry& r) {
    r.addClass<DrivingControlArea>("DrivingControlArea")
        .field("control", &DrivingControlArea::control);
}

}  // namespace bl
