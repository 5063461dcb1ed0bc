/*
 * Feeds JSON text to SoundDescription::parse and checks both outcomes: the exact message for each
 * rejected description, and the length and notes worked out for accepted ones. The parser reports
 * through its return value, a description and an error string, so the accepting tests assert on
 * the result before they read any track. Times written in beats or pattern steps are expected back
 * in seconds. The last two tests skip the JSON and call SpeedPitch::at and noteFrequency directly.
 */
#include "audio/SoundDescription.h"

#include <gtest/gtest.h>

#include "audio/NotePattern.h"

namespace bl {
namespace {

// One rejected input with its message, compared in full, so a change of wording, field path or
// limit in the parser must be repeated in the table.
struct BrokenCase {
    const char* text;
    const char* error;  // the whole message
};

TEST(SoundDescription, ABrokenDescriptionNamesTheFileAndTheField) {
    // Track and tone indexes in a message count from 0, but pattern steps count from 1: in "A4 -
    // Q2" the bad name is step 3. The long case has 11 tones without a length in a 60 s sound, 11
    // x 60 = 660 s, just over the limit of 600. 1e9 is a readable number outside the field's range
    // and gets a field path, while 1e999 overflows during JSON parsing, so its message has none.
    const BrokenCase cases[] = {
        {R"({"length": 1, "tracks": [{"tones": [{"frequency": 440}], "envelope": {"attack": -1}}]})",
         "sfx/x.json: tracks[0].envelope.attack: must be a number from 0 to 10"},
        {R"({"length": 1, "tracks": [{"wave": "sqare", "tones": [{"frequency": 440}]}]})",
         "sfx/x.json: tracks[0].wave: \"sqare\" is none of sine, square, saw, triangle, noise"},
        {R"({"length": 1, "tracks": [{"tones": [{"frequency": "H4"}]}]})",
         "sfx/x.json: tracks[0].tones[0].frequency: \"H4\" is not a note name"},
        {R"({"length": 1, "tracks": [{"tones": [{"frequency": 440}], "volum": 1}]})",
         "sfx/x.json: tracks[0].volum: is not a field of a sound here"},
        {R"({"length": 1, "tracks": [{"tones": [{}]}]})",
         "sfx/x.json: tracks[0].tones[0].frequency: is missing"},
        {R"({"length": 1, "tracks": [{"wave": "saw"}]})",
         "sfx/x.json: tracks[0].tones: a track needs \"tones\" or a \"pattern\""},
        {R"({"length": 1, "tracks": [{"pattern": {"steps": "A4"}}]})",
         "sfx/x.json: tracks[0].pattern.steps: a pattern needs the sound's \"bpm\""},
        {R"({"length": 1, "bpm": 120, "tracks": [{"pattern": {"steps": "A4 - Q2"}}]})",
         "sfx/x.json: tracks[0].pattern.steps: step 3: \"Q2\" is not a note name (such as C4, "
         "F#3, Bb5), x, -, . or |"},
        {R"({"length": 1, "bpm": 120, "tracks": [{"pattern": {"steps": "- A4"}}]})",
         "sfx/x.json: tracks[0].pattern.steps: step 1: \"-\" holds no note"},
        {R"({"length": 1e9, "tracks": [{"tones": [{"frequency": 440}]}]})",
         "sfx/x.json: length: must be a number from 0.001 to 60"},
        {R"({"tracks": [{"tones": [{"frequency": 440}]}]})",
         "sfx/x.json: length: is missing (seconds, or \"beats\")"},
        {R"({"length": 1, "tracks": []})",
         "sfx/x.json: tracks: must be an array of at least one track"},
        {R"({"length": 1, "loop": "yes", "tracks": [{"tones": [{"frequency": 1}]}]})",
         "sfx/x.json: loop: must be true or false"},
        {R"([1, 2])", "sfx/x.json: the file: must be an object"},
        {R"({"length": 1, "tracks": [7]})", "sfx/x.json: tracks[0]: must be an object"},
        {R"({"length": 60, "tracks": [{"tones": [{"frequency": 1}, {"frequency": 2},
            {"frequency": 3}, {"frequency": 4}, {"frequency": 5}, {"frequency": 6},
            {"frequency": 7}, {"frequency": 8}, {"frequency": 9}, {"frequency": 10},
            {"frequency": 11}]}]})",
         "sfx/x.json: tracks: the notes add up to more than 600 s of sound: too long to make at "
         "start"},
        {R"({"length": 1e999, "tracks": []})", "sfx/x.json: number overflow parsing '1e999'"},
        {"{\"length\": 1,\n  \"tracks\": [}",
         "sfx/x.json: parse error at line 2, column 14: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const BrokenCase& c : cases) {
        // A fresh description and error for each row, so nothing left by one case can satisfy the
        // next.
        SoundDescription d;
        std::string error;
        // EXPECT lets the remaining rows run after a failure, and the streamed text shows which
        // row it was.
        EXPECT_FALSE(SoundDescription::parse(c.text, "sfx/x.json", d, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SoundDescription, BeatsAndAPatternMakeNotesOnTheBeat) {
    SoundDescription d;
    std::string error;
    // ASSERT, because the lines below index into tracks and notes, which a failed parse may leave
    // empty.
    ASSERT_TRUE(SoundDescription::parse(
        R"({"beats": 4, "bpm": 120, "loop": true, "tracks": [{"pattern": {"steps":
            "C4 - E4+G4 .", "division": 1, "gate": 0.5, "repeat": true}}]})",
        "m.json", d, error))
        << error;
    // 4 beats x 60 / 120 bpm = 2 s.
    EXPECT_DOUBLE_EQ(d.length, 2.0);
    // Four steps of 0.5 s fill the sound once: C4 held two steps, then a chord of two notes.
    ASSERT_EQ(d.tracks[0].notes.size(), 3u);
    EXPECT_DOUBLE_EQ(d.tracks[0].notes[0].start, 0.0);
    // The gate scales the held length, not a single step: 2 x 0.5 s x 0.5 = 0.5 s.
    EXPECT_DOUBLE_EQ(d.tracks[0].notes[0].length, 0.5);  // two steps at half gate
    // Both chord notes belong to the third step, so they start together at 2 x 0.5 = 1.0 s.
    EXPECT_DOUBLE_EQ(d.tracks[0].notes[1].start, 1.0);
    EXPECT_DOUBLE_EQ(d.tracks[0].notes[2].start, 1.0);
    // C4 is nine semitones below A4: 440 x 2^(-9/12) = 261.63 Hz.
    EXPECT_NEAR(d.tracks[0].notes[0].frequency, 261.63f, 0.01f);
}

TEST(SoundDescription, ARepeatedPatternFillsTheSound) {
    SoundDescription d;
    std::string error;
    ASSERT_TRUE(SoundDescription::parse(
        R"({"beats": 8, "bpm": 60, "tracks": [{"wave": "noise", "pattern": {"steps": "x .",
            "division": 1, "repeat": true}}]})",
        "d.json", d, error))
        << error;
    // 8 beats at 60 bpm last 8 s and the two steps take 2 s, so the pattern runs four times with
    // one struck note in each.
    EXPECT_EQ(d.tracks[0].notes.size(), 4u);
    // The fourth run starts after three full ones: 3 x 2 s.
    EXPECT_DOUBLE_EQ(d.tracks[0].notes[3].start, 6.0);
}

TEST(SoundDescription, SpeedPitchRisesWithSpeedAndStopsAtTheTop) {
    // Pitch goes in a straight line from 0.8 at rest to 2.0 at speed 30. Speed 15 is half way, 0.8
    // + 0.5 x 1.2 = 1.4, and 60 is held at the top value.
    SpeedPitch p{0.8f, 2.0f, 30.0f};
    EXPECT_FLOAT_EQ(p.at(0), 0.8f);
    EXPECT_FLOAT_EQ(p.at(15), 1.4f);
    EXPECT_FLOAT_EQ(p.at(60), 2.0f);
    EXPECT_FLOAT_EQ(p.at(-15), 1.4f);  // reversing sounds like driving forwards
}

TEST(SoundDescription, NoteNames) {
    EXPECT_FLOAT_EQ(*noteFrequency("A4"), 440.0f);
    EXPECT_NEAR(*noteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(*noteFrequency("C#5"), 554.37f, 0.01f);
    // Compared exactly, since two spellings of one key must give the very same number.
    EXPECT_EQ(*noteFrequency("Eb3"), *noteFrequency("D#3"));
    // A name is a capital letter, an optional # or b and a single octave digit. These break that
    // by a missing letter or octave, lower case, an octave out of range, a wrong accidental or a
    // second digit.
    for (const char* bad : {"", "A", "a4", "A9", "A#", "Ax4", "A44"})
        EXPECT_FALSE(noteFrequency(bad)) << bad;
}

}  // namespace
}  // namespace bl
