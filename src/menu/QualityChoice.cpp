/*
 * Keeps the quality button's label in step with a stored preference. The choice is loaded at
 * start. Each press then moves it on, saves it and redraws the label, in that order.
 */
#include "menu/QualityChoice.h"

#include <array>

#include "startup/PreferenceKeys.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

constexpr std::array<const char*, 4> kNames = {"Quality\nAuto", "Quality\nLow", "Quality\nMedium",
                                               "Quality\nHigh"};

}  // namespace

void QualityChoice::start() {
    choice = qualityChoice(readPref(PrefKey::quality));
    show();
}

void QualityChoice::NextQuality() {
    // High, or a stored value outside the range, goes back to automatic.
    const bool stepping = choice >= QualityValue::automatic && choice < QualityValue::high;
    choice = stepping ? choice + 1 : QualityValue::automatic;
    writePref(PrefKey::quality, choice);
    show();
}

void QualityChoice::show() {
    SceneObject* object = label.get();
    Text* text = object ? object->getComponent<Text>() : nullptr;
    // A negative choice casts to a huge index, so the bound check below leaves the label
    // unchanged.
    const auto index = static_cast<std::size_t>(choice);
    if (text && index < kNames.size()) text->setText(kNames[index]);
}

void QualityChoice::registerClass(Registry& r) {
    r.addClass<QualityChoice>("QualityChoice")
        .field("label", &QualityChoice::label)
        .field("choice", &QualityChoice::choice)
        .op("NextQuality", &QualityChoice::NextQuality);
}

}  // namespace bl
