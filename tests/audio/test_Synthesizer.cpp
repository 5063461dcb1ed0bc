#include "audio/Synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SoundMeasure.h"

namespace bl {
namespace {

constexpr int kRate = 44100;

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
// After a failed parse the test is marked as failed but still goes on with whatever the
// description holds.
SoundDescription describe(const std::string& json) {
    SoundDescription d;
    std::string error;
    EXPECT_TRUE(SoundDescription::parse(json, "test.json", d, error)) << error;
    return d;
}

// Builds a new Synthesizer for each call, so two renders share no object state; the noise test
// compares two such renders.
std::vector<float> render(const std::string& json) {
    return Synthesizer(kRate).render(describe(json));
}

TEST(Synthesizer, EachWaveSoundsAtItsFrequency) {
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        for (double hz : {110.0, 440.0, 1234.0}) {
            const auto s = render(std::string(R"({"length": 1, "tracks": [{"wave": ")") + wave +
                                  R"(", "tones": [{"frequency": )" + std::to_string(hz) + "}]}]}");
            ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
            EXPECT_NEAR(test::frequencyIn(s, 0, s.size(), kRate), hz, 2.0) << wave << " " << hz;
        }
    }
}

TEST(Synthesizer, NoteNamesAreConcertPitch) {
    const auto s = render(R"({"length": 1, "tracks": [{"tones": [{"frequency": "A4"}]}]})");
    EXPECT_NEAR(test::frequencyIn(s, 0, s.size(), kRate), 440.0, 2.0);
}

TEST(Synthesizer, PitchSweepRisesFromItsFrequencyToItsTarget) {
    const auto s = render(
        R"({"length": 2, "tracks": [{"tones": [{"frequency": 200, "to": 800, "length": 2}]}]})");
    // The first and last tenths cover 1/20 of the sweep each. A linear sweep would average 215 and
    // 785 Hz there, one in equal ratios about 207 and 773; the ranges below accept both.
    const std::size_t tenth = kRate / 10;
    EXPECT_NEAR(test::frequencyIn(s, 0, tenth, kRate), 215, 25);
    EXPECT_NEAR(test::frequencyIn(s, s.size() - tenth, s.size(), kRate), 770, 40);
}

TEST(Synthesizer, EnvelopeRisesHoldsAndReleases) {
    const auto s = render(R"({"length": 1, "tracks": [{"tones": [{"frequency": 1000,
        "length": 0.5}], "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5,
        "release": 0.2}}]})");
    // Gives the peak between two times in seconds. The 1000 Hz tone completes a cycle every
    // millisecond, so each window holds many cycles and its peak follows the envelope.
    auto level = [&](double from, double to) {
        std::vector<float> part(s.begin() + static_cast<long>(from * kRate),
                                s.begin() + static_cast<long>(to * kRate));
        return test::peak(part);
    };
    // The attack ends at 0.1 s, the decay at 0.2, the note at 0.5 and the release at 0.7. A
    // straight attack has reached 0.2 after 0.02 s.
    EXPECT_LT(level(0.0, 0.02), 0.25f);           // still rising
    EXPECT_NEAR(level(0.09, 0.11), 1.0f, 0.05f);  // the top of the attack
    EXPECT_NEAR(level(0.3, 0.5), 0.5f, 0.03f);    // sustained
    // A straight release from 0.5 over 0.2 s is down to 0.125 at 0.65 s, the loudest point of this
    // window.
    EXPECT_LT(level(0.65, 0.69), 0.15f);          // nearly released
    EXPECT_EQ(level(0.71, 1.0), 0.0f);            // silent after the release
}

TEST(Synthesizer, LowpassQuietensHighNotesAndKeepsLowOnes) {
    auto through = [](int hz) {
        const auto s = render(R"({"length": 0.5, "tracks": [{"filter": {"type": "lowpass",
            "cutoff": 500}, "tones": [{"frequency": )" +
                              std::to_string(hz) + "}]}]}");
        return test::peak({s.begin() + kRate / 10, s.end()});  // once the filter has settled
    };
    EXPECT_GT(through(100), 0.9f);
    // 5000 Hz is ten times the cutoff, where a simple one-pole filter would still pass about a
    // tenth; this bound asks for a steeper one.
    EXPECT_LT(through(5000), 0.05f);
}

TEST(Synthesizer, LoopsJoinWithoutAClick) {
    // 443 Hz does not fit a whole number of cycles in 0.25 s: cut plainly, the loop would jump.
    for (
        const char* track :
        {R"({"wave": "sine", "tones": [{"frequency": 443}], "envelope": {"attack": 0.02, "release": 0.02}})",
         R"({"wave": "sine", "glide": 0.02, "tones": [{"frequency": 443, "length": 0.125},
                 {"frequency": 587, "start": 0.125, "length": 0.125}],
                 "envelope": {"attack": 0.02, "release": 0.02}})"}) {
        const auto s =
            render(std::string(R"({"length": 0.25, "loop": true, "tracks": [)") + track + "]}");
        // Smoothing the join must not change the length: 0.25 s stays 11025 samples.
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate / 4));
        // A sine of amplitude 1 moves at most 2 pi f / rate a sample; a click is a larger jump.
        const float smooth = static_cast<float>(2 * 3.14159 * 587 / kRate) * 1.1f;
        // The last sample is followed by the first when the clip repeats, so this difference is
        // the step heard at the join. The bound is about 0.092: 0.0836 for the 587 Hz sine plus a
        // tenth for slack.
        EXPECT_LE(std::abs(s.front() - s.back()), smooth) << track;
        // Also catches a jump inside the clip, such as where the second track changes from 443 to
        // 587 Hz.
        EXPECT_LE(test::largestStep(s, true), smooth) << track;
    }
}

TEST(Synthesizer, PatternNotesFallOnTheirSteps) {
    // 120 bpm in eighths: a step is 0.25 s. A4 for two steps, a rest, then E5.
    const auto s = render(R"({"length": 1, "bpm": 120, "tracks": [{"envelope": {"attack": 0,
        "release": 0}, "pattern": {"steps": "A4 - . E5", "division": 2}}]})");
    const std::size_t step = kRate / 4;
    EXPECT_NEAR(test::frequencyIn(s, 0, 2 * step, kRate), 440, 4);
    // The rest must be exactly silent; ten samples are skipped to leave room at the edge of the
    // note before it.
    EXPECT_EQ(test::peak({s.begin() + 2 * step + 10, s.begin() + 3 * step}), 0.0f);
    // E5 is seven semitones above A4: 440 x 2^(7/12) = 659.3 Hz. The window is half as long as the
    // one for A4, so the tolerance is wider.
    EXPECT_NEAR(test::frequencyIn(s, 3 * step, 4 * step, kRate), 659.3, 8);
}

TEST(Synthesizer, NoiseIsTheSameOnEveryRun) {
    const std::string noise =
        R"({"length": 0.1, "tracks": [{"wave": "noise", "tones": [{"frequency": 1}]}]})";
    const auto a = render(noise);
    // Every sample must match exactly, so the noise can't be seeded from the clock or any other
    // changing source.
    EXPECT_EQ(a, render(noise));
    // Without this, two silent clips would pass the comparison.
    EXPECT_GT(test::peak(a), 0.5f);
}

TEST(Synthesizer, ClipsAreSixteenBitFramesOnEachChannel) {
    const SoundClip clip = Synthesizer(48000).make(
        describe(R"({"length": 0.5, "volume": 2, "tracks": [{"tones": [{"frequency": 100}]}]})"),
        "x", 2);
    EXPECT_EQ(clip.format.sampleRate, 48000);
    EXPECT_EQ(clip.frames(), 24000u);
    EXPECT_EQ(clip.samples.size(), 48000u);
    EXPECT_EQ(clip.samples[2000], clip.samples[2001]);  // left and right alike
    // Twice too loud is turned down as a whole to the ceiling: its peaks stay round, neither
    // clipped flat nor wrapped around.
    const int16_t ceiling = static_cast<int16_t>(std::lrint(Synthesizer::kClipCeiling * 32767));
    EXPECT_NEAR(*std::max_element(clip.samples.begin(), clip.samples.end()), ceiling, 2);
    EXPECT_NEAR(*std::min_element(clip.samples.begin(), clip.samples.end()), -ceiling, 2);
    const auto atPeak = std::count_if(clip.samples.begin(), clip.samples.end(),
                                      [&](int16_t v) { return std::abs(v) >= ceiling - 2; });
    EXPECT_LT(atPeak, 400);  // a flat top would hold the peak for a third of every period
}

}  // namespace
}  // namespace bl
