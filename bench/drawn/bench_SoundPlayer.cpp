// The sound player's share of a frame: the gameplay scene while driving (its music, siren, the
// coin and shot sources, the engine hum), every source matched to its channel. The channels
// are a stand-in that does nothing, so what is measured is the player's own bookkeeping.
// Counters: the allocations of a frame, the scene's audio sources.
#include <benchmark/benchmark.h>

#include "../AllocationCounter.h"
#include "../GameplayScene.h"
#include "audio/SoundPlayer.h"

namespace bl::bench {
namespace {

class SilentPort : public MixerPort {
public:
    int channelCount() const override { return 16; }
    void start(int channel, const SoundClip&, bool, PitchedLoop*) override {
        busy_[channel] = true;
    }
    void stop(int channel) override { busy_[channel] = false; }
    void setVolume(int, float) override {}
    bool busy(int channel) const override { return busy_[channel]; }
    void pauseAll(bool) override {}

private:
    bool busy_[16] = {};
};

void BM_SoundPlayerFrame(benchmark::State& state) {
    GameplayScene scene(2, Phase::Driving);
    if (!scene.game || !scene.inPhase(Phase::Driving)) {
        state.SkipWithError("the gameplay scene did not reach the drive");
        return;
    }
    SoundBank bank;
    for (const auto& line : bank.loadAll(BL_DATA_DIR)) state.SkipWithError(line.c_str());
    SilentPort port;
    SoundPlayer player(port, bank);
    player.update(scene.world);
    const uint64_t before = allocationCount();
    for (auto _ : state) player.update(scene.world);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["sources"] =
        static_cast<double>(scene.world.findAll(std::type_index(typeid(AudioSource))).size());
}
BENCHMARK(BM_SoundPlayerFrame);

}  // namespace
}  // namespace bl::bench
