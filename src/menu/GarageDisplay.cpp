/*
 * Rewrites the garage panel's name, rating and reward texts in each late update from the vehicle
 * index and stats that PlayerSelectionController holds. The index is static and shared with the
 * selection, so the texts follow it without being told of a change. Money is read from the
 * preferences, and the reward amount comes from the same rewardFor that the payout uses.
 */
#include "menu/GarageDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "menu/PlayerSelectionController.h"
#include "startup/PreferenceKeys.h"

namespace bl {

namespace {

// Compares before writing, so a call with an unchanged text sets nothing; an unset ref is skipped.
void show(const Ref<Text>& ref, std::string text) {
    Text* t = ref.get();
    if (t && t->text() != text) t->setText(std::move(text));
}

}  // namespace

std::string GarageDisplay::ratingText(float rating) {
    // Tested before the clamp, which would let NaN through to lround, where the result is
    // unspecified. A rating of 0.456 gives 46, and 1.3 is clamped to 100.
    if (!std::isfinite(rating)) return "0";
    return std::to_string(std::lround(std::clamp(rating, 0.0f, 1.0f) * 100.0f));
}

std::string GarageDisplay::rewardCaption(int32_t amount, int64_t money, int32_t price,
                                         const std::string& name) {
    if (amount <= 0) return "No reward for this vehicle";
    const std::string paid = "+" + std::to_string(amount);
    const std::string vehicle = name.empty() ? "it" : name;
    // After paying, the garage buys the vehicle if the new balance covers its price.
    if (money + amount >= price) return paid + " and the " + vehicle;
    return paid + " towards the " + vehicle;
}

void GarageDisplay::lateUpdate() {
    auto* garage = object().getComponent<PlayerSelectionController>();
    if (!garage) return;
    const int32_t shown = PlayerSelectionController::currentPlayer;
    if (shown < 0 || static_cast<std::size_t>(shown) >= garage->_CarStats.size()) return;
    const CarStats& stats = garage->_CarStats[static_cast<std::size_t>(shown)];
    show(vehicleName, stats.CarName);
    // Texts beyond the vehicle's own stats are blanked, so none keeps a number from the vehicle
    // shown before.
    for (std::size_t i = 0; i < ratings.size(); ++i)
        show(ratings[i], i < stats.Stats.size() ? ratingText(stats.Stats[i]) : std::string());
    if (static_cast<std::size_t>(shown) < garage->CarPrice.size())
        show(rewardText,
             rewardCaption(PlayerSelectionController::rewardFor(shown), readPref(PrefKey::money),
                           garage->CarPrice[static_cast<std::size_t>(shown)], stats.CarName));
}

void GarageDisplay::registerClass(Registry& r) {
    r.addClass<GarageDisplay>("GarageDisplay")
        .field("vehicleName", &GarageDisplay::vehicleName)
        .field("ratings", &GarageDisplay::ratings)
        .field("rewardText", &GarageDisplay::rewardText);
}

}  // namespace bl
