/*
 * Reads and writes whole numbers in the current preference store and keeps quality and money
 * within their ranges. All but qualityChoice need a current store.
 */
#include "startup/PreferenceKeys.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "prefs/PreferenceStore.h"

namespace bl {

int32_t readPref(std::string_view key) {
    return PreferenceStore::current().getInt(key);
}

void writePref(std::string_view key, int32_t value) {
    PreferenceStore::current().setInt(key, value);
}

int32_t qualityChoice(int32_t stored) {
    // The stored value itself is not corrected, so each call with a bad one logs the error again.
    if (stored >= QualityValue::automatic && stored <= QualityValue::high) return stored;
    Log::error("Stored graphics quality " + std::to_string(stored) +
               " is out of range (0 to 3); automatic quality is used");
    return QualityValue::automatic;
}

int32_t changeMoney(int64_t delta) {
    const int64_t lo = std::numeric_limits<int32_t>::min();
    const int64_t hi = std::numeric_limits<int32_t>::max();
    // Beyond the width of the range every delta saturates alike; bounding it first keeps the
    // sum inside 64 bits.
    const int64_t step = std::clamp(delta, lo - hi, hi - lo);
    // With a balance of 10 and a delta of 3000000000 the sum is 3000000010, which the next step
    // cuts to 2147483647.
    const int64_t sum = int64_t{readPref(PrefKey::money)} + step;
    const auto balance = static_cast<int32_t>(std::clamp(sum, lo, hi));
    writePref(PrefKey::money, balance);
    return balance;
}

}  // namespace bl
