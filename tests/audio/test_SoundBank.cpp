/*
 * Loads the game's own sounds into one shared bank and measures the samples that come out: peaks,
 * loop joins, pitch, loudness, and the engine's pitch against speed. The GameSounds tests reach
 * that bank through gameSounds(), which the first caller fills, and those that judge the wave's
 * shape first turn a clip into floats with mono(). The SoundBank test at the end builds a small
 * data folder instead, with one good and one bad description, to see how a fault is reported and
 * what is kept.
 */
#include "audio/SoundBank.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "SoundMeasure.h"
#include "audio/PitchedLoop.h"
#include "audio/WavFile.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Reads only the first channel of each frame: in a stereo clip frame 3 is sample 6. One value per
// frame keeps an index proportional to time, which frequencyIn needs to give a pitch in hertz.
std::vector<float> mono(const SoundClip& clip) {
    std::vector<float> s(clip.frames());
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = clip.samples[i * static_cast<std::size_t>(clip.format.channels)] / 32767.0f;
    return s;
}

// The static local loads the sounds on the first call in the process, and later calls share the
// result. A loading error is therefore reported once, as a failure of whichever test called first.
const SoundBank& gameSounds() {
    static const SoundBank bank = [] {
        SoundBank b(PcmFormat{44100, 2});
        const auto errors = b.loadAll(BL_DATA_DIR);
        for (const auto& e : errors) ADD_FAILURE() << e;
        return b;
    }();
    return bank;
}

TEST(GameSounds, EverySoundOfTheGameIsMade) {
    for (const char* clip :
         {"menu_theme", "music/gameplay_theme", "music/splash_sting", "sfx/police_siren",
          "sfx/coin_pickup", "sfx/mission_complete", "sfx/mission_failed", "sfx/engine_hum",
          "sfx/shot", "sfx/button_click", "sfx/crash", "sfx/ram", "sfx/scrape", "sfx/tyre_screech",
          "sfx/footstep", "sfx/radio", "sfx/horn", "sfx/bullet_hit"}) {
        // A missing clip ends the test here, since the next lines read through the pointer.
        const SoundClip* c = gameSounds().find(clip);
        ASSERT_NE(c, nullptr) << clip;
        EXPECT_GT(c->seconds(), 0.01) << clip;
        EXPECT_EQ(c->name, clip);
    }
}

TEST(GameSounds, NoneIsCutOffAtFullScaleAndNoneIsNearlySilent) {
    for (const std::string& name : gameSounds().names()) {
        // The name comes from the bank's own list, so the lookup has a clip to return. Only the
        // first channel is measured.
        const float p = test::peak(mono(*gameSounds().find(name)));
        EXPECT_LT(p, 0.99f) << name << " clips";
        EXPECT_GT(p, 0.1f) << name << " is hardly heard";
    }
}

TEST(GameSounds, LoopsJoinWithoutAClick) {
    for (const std::string& name : gameSounds().names()) {
        const SoundClip& clip = *gameSounds().find(name);
        // A sound that does not loop never plays its end into its start, so a step between them
        // does not matter.
        if (!clip.loop) continue;
        const auto s = mono(clip);
        // The join may be no larger a step than the loop takes anywhere inside itself.
        EXPECT_LE(std::abs(s.front() - s.back()), test::largestStep(s, false)) << name;
    }
}

TEST(GameSounds, TheSirenWailsUpAndDownOverItsYelp) {
    const SoundClip& siren = *gameSounds().find("sfx/police_siren");
    ASSERT_TRUE(siren.loop);
    const auto s = mono(siren);
    // Its loudest voice, the wail, rises through the first half and falls through the second:
    // measured in tenths of the loop, the pitch climbs, peaks at the middle and comes down.
    const std::size_t tenth = s.size() / 10;
    // Slices 4 and 5 lie on either side of the middle, so the rise is read from 0, 2 and 4 and the
    // fall from 5, 7 and 9. Each value is an average over its slice.
    std::vector<double> pitch;
    for (std::size_t i = 0; i < 10; ++i)
        pitch.push_back(test::frequencyIn(s, i * tenth, (i + 1) * tenth, 44100));
    EXPECT_LT(pitch[0], pitch[2]);
    EXPECT_LT(pitch[2], pitch[4]);
    EXPECT_GT(pitch[5], pitch[7]);
    EXPECT_GT(pitch[7], pitch[9]);
    EXPECT_GT(pitch[4] / pitch[0], 1.4);  // a wide sweep, not a wobble
}

TEST(GameSounds, TheSirenSitsUnderTheEngineAndTheMusic) {
    // What the level plays at volume 1 is quieter than the hum and the music at theirs.
    const auto rms = [](const SoundClip& clip) {
        // Summed as a double because squares add up fast: one second of loud stereo at 44100 Hz
        // can reach 88200 x 32767², about 9.5e13, far past a 32-bit integer.
        double sum = 0;
        for (int16_t v : clip.samples) sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(clip.samples.size()));
    };
    const double siren = rms(*gameSounds().find("sfx/police_siren"));
    EXPECT_LT(siren, rms(*gameSounds().find("sfx/engine_hum")) * 0.45);  // the hum plays at 0.45
    EXPECT_LT(siren, rms(*gameSounds().find("music/gameplay_theme")) * 0.5);  // the music at 0.5
}

TEST(GameSounds, TheEngineHumRisesWithSpeed) {
    const SoundClip& hum = *gameSounds().find("sfx/engine_hum");
    ASSERT_TRUE(hum.loop);
    // The curve is dereferenced below, so a hum without one must stop the test here.
    ASSERT_TRUE(hum.speedPitch);
    EXPECT_LT(hum.speedPitch->at(0), hum.speedPitch->at(30));
    PitchedLoop loop(hum);
    loop.setSpeed(10);
    // Ties the loop to the clip's own curve: after setSpeed(10) its pitch must be what the curve
    // gives at 10.
    EXPECT_FLOAT_EQ(loop.pitch(), hum.speedPitch->at(10));
}

TEST(GameSounds, WrittenAsWavFilesToListenTo) {
    const fs::path dir = fs::path(BL_SOUND_WAV_DIR);
    fs::create_directories(dir);
    for (const std::string& name : gameSounds().names()) {
        const fs::path file = dir / (name + ".wav");
        // Names carry a folder, as in "sfx/horn", which must exist before the file can be opened
        // for writing.
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(writeWav(*gameSounds().find(name), file)) << file;
        // A plain PCM WAV file is a 44-byte header followed by the samples, so any other size
        // means lost or extra data.
        EXPECT_EQ(fs::file_size(file), 44 + gameSounds().find(name)->byteCount());
    }
}

TEST(SoundBank, ABrokenFileIsNamedAndTheOthersAreKept) {
    // A folder per process: the browser build's form of these tests runs beside them.
    const fs::path data =
        fs::path(testing::TempDir()) / ("bank_fixture_" + std::to_string(::getpid()));
    // Files left by an earlier run with the same process id would be loaded too and upset the
    // counts below.
    fs::remove_all(data);
    fs::create_directories(data / "sounds/sfx");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before loadAll reads it.
    std::ofstream(data / "sounds/sfx/good.json")
        << R"({"length": 0.1, "tracks": [{"tones": [{"frequency": 440}]}]})";
    std::ofstream(data / "sounds/sfx/bad.json")
        << R"({"length": 0.1, "tracks": [{"tones": [{"frequency": 440, "to": -5}]}]})";
    // Neither loaded nor reported: the single error below belongs to bad.json.
    std::ofstream(data / "sounds/notes.txt") << "not a sound";
    SoundBank bank(PcmFormat{22050, 1});
    const auto errors = bank.loadAll(data);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "sounds/sfx/bad.json: tracks[0].tones[0].to: must be a number from 1 to 20000");
    EXPECT_EQ(checkSoundFiles(data), errors[0]);
    EXPECT_EQ(bank.names(), std::vector<std::string>{"sfx/good"});
    // 0.1 s at 22050 frames a second is 2205 frames.
    EXPECT_EQ(bank.find("sfx/good")->frames(), 2205u);
    EXPECT_EQ(bank.find("sfx/bad"), nullptr);
    EXPECT_EQ(bank.find("nothing"), nullptr);
    // A missing folder comes back as an error in the list; at(0) throws if the list is empty,
    // which fails the test.
    EXPECT_NE(SoundBank().loadAll(data / "nowhere").at(0).find("no folder"), std::string::npos);
    EXPECT_EQ(checkSoundFiles(BL_DATA_DIR), "");
    fs::remove_all(data);
}

}  // namespace
}  // namespace bl
