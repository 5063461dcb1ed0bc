// Plays each level headless with the autoplay, from the scene start to the completion panel
// (skipping where the skip shows), and prints the wall time it took:
//
//     autoplay_levels [--data DIR] [--level N]
//
// One line a level (frames, game seconds, wall seconds, how it ended), then the total. The
// exit status is 1 when a level did not reach its completion panel.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "bot/Autoplay.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "prefs/PreferenceStore.h"

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

constexpr double kFrame = 1.0 / 60.0;
constexpr long kMaxFrames = 60 * 60 * 10;  // ten minutes of play: the autoplay is lost

bool shown(bl::World& world, const char* path) {
    bl::SceneObject* o = world.findByPath(path);
    return o && o->activeInHierarchy();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
    int only = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--data") {
            data = argv[i + 1];
        } else if (flag == "--level") {
            only = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: autoplay_levels [--data DIR] [--level N]\n");
            return 2;
        }
    }
    NullBuffer buffer;
    std::ostream sink(&buffer);
    bl::Transcript transcript(sink);
    bool allWon = true;
    double total = 0;
    for (int level = 0; level < 5; ++level) {
        if (only >= 0 && level != only) continue;
        bl::GameApp app({data, "", 1}, transcript);
        app.store().setInt("CurrentLevelGameplay", level);
        app.store().setInt("UnlockLevelGamePLay", level);
        const auto start = std::chrono::steady_clock::now();
        const std::string error = app.boot("Gameplay");
        if (!error.empty()) {
            std::fprintf(stderr, "level %d: %s\n", level, error.c_str());
            return 2;
        }
        bl::Autoplay autoplay;
        long frames = 0;
        double gameSeconds = 0;
        bl::World& world = *app.world();
        while (frames < kMaxFrames && !autoplay.atPanel()) {
            autoplay.beforeFrame(world, kFrame);
            gameSeconds += kFrame * world.clock().timeScale;
            world.step(kFrame);
            ++frames;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool won = shown(world, "/CompletePanel");
        allWon = allWon && won;
        total += wall;
        std::printf("level %d: %s after %ld frames, %.1f s of game time, %.3f s wall\n", level,
                    won ? "completed" : "NOT completed", frames, gameSeconds, wall);
        app.endRun();
    }
    std::printf("total: %.3f s wall\n", total);
    return allWon ? 0 : 1;
}
