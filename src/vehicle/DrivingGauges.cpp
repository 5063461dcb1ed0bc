/*
 * Turns the driven vehicle's speed and damage into whole numbers each update and rewrites a text
 * only when its number differs from the last one shown. While nothing is driven, both texts keep
 * what they last showed.
 */
#include "vehicle/DrivingGauges.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/SceneObject.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/VehicleController.h"
#include "ui/Widgets.h"

namespace bl {

namespace {
// `value` then `unit` in a short text (short enough to live inside the string itself).
void show(Text* text, int32_t value, const char* before, const char* after) {
    if (!text) return;
    char buffer[24];
    char* end = buffer;
    for (const char* c = before; *c; ++c) *end++ = *c;
    // The digits must end within the first 12 characters: after "DAMAGE " that leaves 5, and 100
    // needs 3.
    end = std::to_chars(end, buffer + 12, value).ptr;
    for (const char* c = after; *c && end < buffer + sizeof buffer; ++c) *end++ = *c;
    text->setText(std::string(buffer, end));
}
}  // namespace

void DrivingGauges::update() {
    const VehicleController* car = VehicleController::driven();
    if (!car) return;
    const float kmh = std::abs(car->speed) * 3.6f;
    // Rounding needs a finite number, so anything else shows as 0; 24.4 m/s becomes 87.84 and
    // shows as 88.
    const auto speed = static_cast<int32_t>(std::isfinite(kmh) ? std::lround(kmh) : 0);
    if (speed != shownSpeed) {
        shownSpeed = speed;
        show(speedText.get(), speed, "", " km/h");
    }
    const auto* damage = car->object().getComponent<CarDamage>();
    // A vehicle without CarDamage shows 0; a level of 0.234 shows as 23.
    const auto percent = static_cast<int32_t>(damage ? std::lround(damage->level * 100) : 0);
    if (percent != shownDamage) {
        shownDamage = percent;
        show(damageText.get(), percent, "DAMAGE ", "%");
    }
}

void DrivingGauges::registerClass(Registry& r) {
    r.addClass<DrivingGauges>("DrivingGauges")
        .field("speedText", &DrivingGauges::speedText)
        .field("damageText", &DrivingGauges::damageText)
        .field("shownSpeed", &DrivingGauges::shownSpeed)
        .field("shownDamage", &DrivingGauges::shownDamage);
}

}  // namespace bl
