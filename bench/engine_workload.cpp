// Measures the engine on a synthetic world: engine_workload --objects N --updates P --waits K
// --frames F. Prints the set-up time, the cost of a frame, the resumes and the peak memory, and
// how many heap allocations a frame makes once the world is running.
//
// engine_workload --scene-objects N --scene-cycles M: writes a generated scene file of N
// objects, then loads, creates and destroys it M times; prints the first (cold: read and
// checked from the file) cycle and the mean of the rest (the checked file is kept).

#include <sys/resource.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "EngineWorld.h"
#include "engine/Registry.h"
#include "scene/SceneFile.h"

namespace {
uint64_t g_allocations = 0;
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Options {
    int objects = 2000, updates = 200, waits = 1000, frames = 20000;
    int sceneObjects = 0, sceneCycles = 0;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (value < 0) return false;
        if (flag == "--objects")
            o.objects = value;
        else if (flag == "--updates")
            o.updates = value;
        else if (flag == "--waits")
            o.waits = value;
        else if (flag == "--frames")
            o.frames = value;
        else if (flag == "--scene-objects")
            o.sceneObjects = value;
        else if (flag == "--scene-cycles")
            o.sceneCycles = value;
        else
            return false;
    }
    return argc % 2 == 1 && (o.objects > 0 || (o.updates == 0 && o.waits == 0));
}

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

int sceneCycles(const Options& o) {
    bl::registerWidgetsOnce(bl::Registry::instance());
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("bl-workload-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << bl::generateScene(o.sceneObjects);
    }
    const int cycles = std::max(o.sceneCycles, 1);
    const double cold = bl::sceneCycleMicros(file, 1);
    const double mean = bl::sceneCycleMicros(file, cycles);
    std::filesystem::remove(file);
    if (cold < 0 || mean < 0) {
        std::fprintf(stderr, "engine_workload: the generated scene did not load\n");
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("scene of %d objects, %d cycles\n", o.sceneObjects, cycles);
    std::printf("a cycle, mean (the file is read and checked on the first, kept after): %.3f ms\n",
                mean / 1e3);
    std::printf("a cycle that reads and checks the file (the very first run): %.3f ms\n",
                cold / 1e3);
    std::printf("peak memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: engine_workload [--objects N] [--updates P] [--waits K] "
                     "[--frames F]\n       engine_workload --scene-objects N --scene-cycles M\n");
        return 2;
    }
    if (o.sceneObjects > 0) return sceneCycles(o);
    auto t0 = std::chrono::steady_clock::now();
    bl::bench::EngineWorld w(o.objects, o.updates, o.waits);
    const double setup = secondsSince(t0);

    // Warm up until every routine has waited once, so pools and queues have their size.
    for (int i = 0; i < 360; ++i) w.world.step(1.0 / 60);
    const uint64_t allocationsBefore = g_allocations;
    const uint64_t resumesBefore = bl::bench::g_resumes;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < o.frames; ++i) w.world.step(1.0 / 60);
    const double run = secondsSince(t0);
    const uint64_t allocations = g_allocations - allocationsBefore;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("objects %d, updates %d, waits %d, frames %d\n", o.objects, o.updates, o.waits,
                o.frames);
    std::printf("set-up: %.3f ms\n", setup * 1e3);
    std::printf("frame: %.3f us\n", o.frames ? run * 1e6 / o.frames : 0.0);
    std::printf("resumes: %llu\n",
                static_cast<unsigned long long>(bl::bench::g_resumes - resumesBefore));
    std::printf("heap allocations in the measured frames: %llu\n",
                static_cast<unsigned long long>(allocations));
    std::printf("peak memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
