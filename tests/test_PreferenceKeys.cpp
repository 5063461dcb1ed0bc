/*
 * Checks two rules for stored preferences: money changes stop at the 32-bit limits, and a graphics
 * quality outside 0 to 3 is read as 0 with an error logged. The money test goes through the
 * current preference store, the quality test passes values in directly and collects the errors
 * through the log sink.
 */
#include "startup/PreferenceKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "prefs/PreferenceStore.h"

namespace bl {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(PreferenceKeys, EveryMoneyMovementSaturatesAtTheLimitsAndIsExactInside) {
    PreferenceStore store{std::filesystem::path{}};
    PreferenceStore::setCurrent(&store);
    struct Case {
        int32_t balance;
        int64_t delta;
        int32_t after;
    };
    // kMax - 10 + 500 would end 490 above the range and stays at kMax, whereas -1 + 2147483648
    // lands on kMax exactly, with nothing cut off.
    for (const Case& c : {
             Case{100, -100, 0},
             Case{0, -100, -100},
             Case{kMax - 10, 500, kMax},
             Case{kMin + 10, -100, kMin},
             // Taking a price of the lowest 32-bit value, which has no 32-bit negation.
             Case{-1, -int64_t{kMin}, kMax},
             Case{kMin, -int64_t{kMin}, 0},
             // Deltas far beyond the range still saturate, and never overflow on the way.
             Case{kMax, std::numeric_limits<int64_t>::max(), kMax},
             Case{kMin, std::numeric_limits<int64_t>::min(), kMin},
             Case{kMin, std::numeric_limits<int64_t>::max(), kMax},
         }) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.delta));
        // Each case sets its own balance, so none depends on the one before.
        writePref(PrefKey::money, c.balance);
        EXPECT_EQ(changeMoney(c.delta), c.after);
        EXPECT_EQ(readPref(PrefKey::money), c.after);
    }
    // The store is local to this test, so it must not remain current after the return.
    PreferenceStore::setCurrent(nullptr);
}

TEST(PreferenceKeys, AStoredQualityOutOfRangeIsRefusedAndReadAsAutomatic) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    struct Case {
        int32_t stored;
        int32_t choice;
        bool refused;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 3, false},
          Case{4, 0, true}, Case{-1, 0, true}, Case{kMin, 0, true}, Case{kMax, 0, true}}) {
        SCOPED_TRACE(c.stored);
        errors.clear();
        EXPECT_EQ(qualityChoice(c.stored), c.choice);
        // Must stop the test on a mismatch, because the first error is read next.
        ASSERT_EQ(errors.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(errors[0], "Stored graphics quality " + std::to_string(c.stored) +
                                     " is out of range (0 to 3); automatic quality is used");
        }
    }
    // The sink refers to the local error list, which ends with this test.
    Log::setSink(nullptr);
}

}  // namespace
}  // namespace bl
