// The driver's `get`: one script line parsed, its reference looked up in a running scene, the
// value read and printed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "driver/ScriptRunner.h"
#include "packages/vehicle/AIDriver.h"

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The driver's fixture scenes, found from this file's place in the source tree.
std::filesystem::path fixtures() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "driver";
}

void runGet(benchmark::State& state, const char* line) {
    NullBuffer buffer;
    std::ostream sink(&buffer);
    bl::Transcript transcript(sink);
    bl::GameApp app({fixtures(), "", 1}, transcript);
    bl::ScriptRunner runner(app, transcript, sink);
    if (!runner.runLine("boot Fixture", 1)) state.SkipWithError("the fixture scene did not load");
    const std::string text = line;
    for (auto _ : state) benchmark::DoNotOptimize(runner.runLine(text, 2));
}

void BM_DriverGetField(benchmark::State& state) {
    runGet(state, "get AIDriver.speed");
}
void BM_DriverGetArrayEntryProperty(benchmark::State& state) {
    runGet(state, "get AIDriver.waypoints[1].position");
}
void BM_DriverGetPathProperty(benchmark::State& state) {
    runGet(state, "get /Canvas/Title.text");
}
void BM_DriverExpect(benchmark::State& state) {
    runGet(state, "expect AIDriver.speed 12");
}

BENCHMARK(BM_DriverGetField);
BENCHMARK(BM_DriverGetArrayEntryProperty);
BENCHMARK(BM_DriverGetPathProperty);
BENCHMARK(BM_DriverExpect);

}  // namespace
