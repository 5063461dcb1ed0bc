/*
 * Checks the texts the garage shows for a reward and for a vehicle's rating. Each test walks a
 * table of inputs and expected strings. The reward amount comes from
 * PlayerSelectionController::rewardFor, so a changed payout rule shows up here as a wrong caption.
 */
#include "menu/GarageDisplay.h"

#include <gtest/gtest.h>

#include <limits>

#include "menu/PlayerSelectionController.h"

namespace bl {
namespace {

TEST(GarageDisplay, TheRewardButtonSaysWhatTheRewardPays) {
    struct Case {
        int32_t vehicle;
        int64_t money;
        int32_t price;
        const char* caption;
    };
    // The garage pays 1000 x the vehicle's index (1 to 4), then buys it if the balance covers it.
    for (const Case& c : {
             Case{1, 0, 1000, "+1000 and the Van"},        // exactly the price
             Case{2, 500, 2600, "+2000 towards the Van"},  // 100 short
             Case{3, 2000, 4500, "+3000 and the Van"},
             Case{4, 0, 9000, "+4000 towards the Van"},
             Case{0, 0, 0, "No reward for this vehicle"},
             Case{5, 99999, 100, "No reward for this vehicle"},
             Case{-1, 0, 100, "No reward for this vehicle"},
         }) {
        // Vehicle 2 earns 2000, which with 500 in hand makes 2500, under 2600, so the caption says
        // "towards"; vehicle 3 reaches 5000 against 4500.
        const int32_t amount = PlayerSelectionController::rewardFor(c.vehicle);
        EXPECT_EQ(GarageDisplay::rewardCaption(amount, c.money, c.price, "Van"), c.caption)
            << "vehicle " << c.vehicle;
    }
}

TEST(GarageDisplay, RatingsReadAsNumbersOutOf100) {
    struct Case {
        float rating;
        const char* shown;
    };
    // Out-of-range ratings stop at 0 or 100, NaN reads as 0, and 0.666 is rounded up, not cut to
    // 66.
    for (const Case& c :
         {Case{0.45f, "45"}, Case{1, "100"}, Case{0, "0"}, Case{0.666f, "67"}, Case{1.7f, "100"},
          Case{-0.2f, "0"}, Case{std::numeric_limits<float>::quiet_NaN(), "0"}})
        EXPECT_EQ(GarageDisplay::ratingText(c.rating), c.shown) << c.rating;
}

}  // namespace
}  // namespace bl
