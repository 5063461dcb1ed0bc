/*
 * Times one integer lookup in a preference store of fifteen keys, for a key present and one
 * absent, both benchmarks sharing the store.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "prefs/PreferenceStore.h"

namespace {

// The store as the game fills it: the fixed keys and one owned flag per vehicle.
bl::PreferenceStore& filledStore() {
    static bl::PreferenceStore store{std::filesystem::path{}};
    // A static's initialiser runs once, so repeated benchmark runs reuse the store without writing
    // the keys again.
    static const bool filled = [] {
        for (const char* key :
             {"money", "GamePlayFirstTime", "UnlockLevelGamePLay", "CurrentLevelGameplay",
              "CurrentPlayer", "gamesound", "MobileControl"}) {
            store.setInt(key, 1);
        }
        for (int vehicle = 0; vehicle < 8; ++vehicle) {
            store.setInt("PoliceCar" + std::to_string(vehicle), 1);
        }
        return true;
    }();
    (void)filled;
    return store;
}

void BM_PreferenceRead(benchmark::State& state, std::string_view key) {
    const bl::PreferenceStore& store = filledStore();
    for (auto _ : state) {
        std::string_view probe = key;
        // Makes the compiler treat the key as changed on each pass, so the lookup can't be worked
        // out once outside the loop.
        benchmark::DoNotOptimize(probe);
        benchmark::DoNotOptimize(store.getInt(probe));
    }
}
BENCHMARK_CAPTURE(BM_PreferenceRead, hit, std::string_view("money"));
BENCHMARK_CAPTURE(BM_PreferenceRead, miss, std::string_view("NotAKey"));

}  // namespace
