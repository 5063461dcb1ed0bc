#include "startup/PreferenceKeys.h"

#include <limits>

#include "platform/PreferenceStore.h"

namespace bl {

int32_t readPref(std::string_view key) {
    return PreferenceStore::current().getInt(key);
}

void writePref(std::string_view key, int32_t value) {
    PreferenceStore::current().setInt(key, value);
}

int32_t changeMoney(int32_t delta) {
    const int64_t sum = int64_t{readPref(PrefKey::money)} + delta;
    const int64_t lo = std::numeric_limits<int32_t>::min();
    const int64_t hi = std::numeric_limits<int32_t>::max();
    const auto balance = static_cast<int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
    writePref(PrefKey::money, balance);
    return balance;
}

}  // namespace bl
