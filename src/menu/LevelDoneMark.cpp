/*
 * Shows a level card's tick while the card's index is below the stored unlocked level: with 3
 * stored, cards 0 to 2 are ticked and card 3 is not.
 */
#include "menu/LevelDoneMark.h"

#include "startup/PreferenceKeys.h"

namespace bl {

void LevelDoneMark::start() {
    if (SceneObject* tick = mark.get()) tick->setActive(level < readPref(PrefKey::unlockedLevel));
}

void LevelDoneMark::registerClass(Registry& r) {
    r.addClass<LevelDoneMark>("LevelDoneMark")
        .field("level", &LevelDoneMark::level)
        .field("mark", &LevelDoneMark::mark);
}

}  // namespace bl
