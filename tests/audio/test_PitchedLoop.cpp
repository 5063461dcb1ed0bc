/*
 * Checks PitchedLoop by measuring the samples it renders. A 200 Hz loop is synthesized from a
 * description, played at various speeds and pitches, and judged by its zero crossings and its
 * largest step between samples.
 */
#include "audio/PitchedLoop.h"

#include <gtest/gtest.h>

#include "SoundMeasure.h"
#include "audio/Synthesizer.h"

namespace bl {
namespace {

constexpr int kRate = 44100;

SoundClip hum() {
    SoundDescription d;
    std::string error;
    EXPECT_TRUE(SoundDescription::parse(
        R"({"length": 0.5, "loop": true, "speedPitch": {"idle": 0.5, "top": 2, "topSpeed": 30},
            "tracks": [{"tones": [{"frequency": 200}], "envelope": {"attack": 0.02,
            "release": 0.02}}]})",
        "hum.json", d, error))
        << error;
    return Synthesizer(kRate).make(d, "hum", 1);
}

// The buffer has room for one sample per frame, so this suits mono clips only.
std::vector<float> play(PitchedLoop& loop, std::size_t frames) {
    std::vector<int16_t> out(frames);
    loop.render(out.data(), frames);
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i) s[i] = out[i] / 32767.0f;
    return s;
}

TEST(PitchedLoop, ThePitchFollowsTheSpeed) {
    const SoundClip clip = hum();
    PitchedLoop loop(clip);
    // The expected tone is 200 Hz times the pitch: 0.5 at rest gives 100, halfway to the top speed
    // 1.25 gives 250, and from 30 upwards the pitch stays at 2, giving 400.
    for (auto [speed, hz] :
         {std::pair{0.0f, 100.0}, {15.0f, 250.0}, {30.0f, 400.0}, {90.0f, 400.0}}) {
        loop.setSpeed(speed);
        play(loop, kRate / 10);  // let the glide settle
        const auto s = play(loop, kRate);
        EXPECT_NEAR(test::frequencyIn(s, 0, s.size(), kRate), hz, 3.0) << speed;
    }
}

TEST(PitchedLoop, AJumpInPitchGlidesWithoutAClick) {
    const SoundClip clip = hum();
    PitchedLoop loop(clip);
    loop.setPitch(1.0f);
    auto s = play(loop, kRate / 4);
    loop.setPitch(4.0f);
    const auto after = play(loop, kRate / 4);
    // Joined into one signal so that the step across the change of pitch is measured too.
    s.insert(s.end(), after.begin(), after.end());
    // At 800 Hz a full-scale sine moves 0.114 a sample; nothing may jump further than that.
    EXPECT_LE(test::largestStep(s, false), 0.12f);
}

TEST(PitchedLoop, NonsensePitchesAreKeptInRange) {
    const SoundClip clip = hum();
    PitchedLoop loop(clip);
    loop.setPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(loop.pitch(), 1.0f);
    loop.setPitch(1000.0f);
    EXPECT_FLOAT_EQ(loop.pitch(), 4.0f);
    loop.setPitch(-3.0f);
    EXPECT_FLOAT_EQ(loop.pitch(), 0.25f);
    SoundClip empty;
    PitchedLoop silent(empty);
    // Filled with non-zero values, so a zero in the last place shows that render wrote silence
    // through the whole second frame.
    int16_t out[4] = {1, 2, 3, 4};
    silent.render(out, 2);  // two stereo frames
    EXPECT_EQ(out[3], 0);
}

}  // namespace
}  // namespace bl
