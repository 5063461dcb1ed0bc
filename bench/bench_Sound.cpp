// Making every sound of the game at start: the time the player waits for it before the first
// screen. Goal: well under 100 ms for all of them together.
#include <benchmark/benchmark.h>

#include "audio/SoundBank.h"

namespace {

void BM_SynthesizeEveryGameSound(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bl::SoundBank bank(bl::PcmFormat{44100, 2});
        auto errors = bank.loadAll(BL_DATA_DIR);
        if (!errors.empty()) state.SkipWithError(errors.front().c_str());
        bytes = 0;
        for (const auto& name : bank.names()) bytes += bank.find(name)->byteCount();
        benchmark::DoNotOptimize(bank);
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_SynthesizeEveryGameSound)->Unit(benchmark::kMillisecond);

}  // namespace
