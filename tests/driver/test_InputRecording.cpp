/*
 * Records known input through InputRecorder, reads it back through InputRecording and checks that
 * every value survives, and that a damaged file or an unusable place is refused with a one-line
 * error. SetUp writes one small run to a temporary file; the tests read it, edit its text or
 * record over it, and TearDown removes it. The expected line numbers follow from what SetUp
 * records, so a change there moves them. In the text an entry starts with the number of frames
 * finished before it: input after the first frame starts with 1.
 */
#include "recording/InputRecording.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "recording/InputRecorder.h"

namespace bl::test {
namespace {

// Given both to the recorder and to the reader, because a recording is refused when its scene
// files differ from the reader's.
const std::filesystem::path kScenes = BL_TEST_DIR "/driver/scenes";

class InputRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the file name, so different tests running at the same time do
        // not write over each other's recording.
        file =
            std::filesystem::temp_directory_path() /
            ("bl_recording_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string error;
        auto r =
            InputRecorder::open(file, {7, kScenes, {{"money", 250}, {"Two words", -1}}}, error);
        ASSERT_TRUE(r) << error;
        // The 3 is the command's line in its script; it must come back as the entry's line,
        // whatever line of the recording it is stored on.
        r->command(3, "boot Mainmenu");
        r->frame(1.0 / 60.0);
        using K = InputEvent::Kind;
        // A third has no finite binary or decimal form, so it comes back equal only if enough
        // digits are written; nine significant ones are enough for a float.
        r->event({K::PointerPosition, 0, 640.25f, 1.0f / 3.0f, {}});
        r->event({K::PointerDown, 0, 0, 0, {}});
        r->event({K::KeyDown, 0, 0, 0, "Left Shift"});
        r->event({K::TouchMove, 2, -1.5f, 7, {}});
        r->appPause(true);
        r->frame(0.1);
        // The end line that closes a whole recording exists only after this call, and so does the
        // file at its final place.
        r->finish();
    }
    void TearDown() override { std::filesystem::remove(file); }

    // Reads the whole recording as it is on disk, so that a test can cut or edit it.
    std::string text() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the new text is on disk before
    // the next read. What the file held before is dropped.
    void rewrite(const std::string& content) const { std::ofstream(file) << content; }
    // Collects what play() hands out, in order. The callback returns true for every entry, so
    // playback is not stopped early. It checks with EXPECT because the ASSERT macros return
    // without a value and do not compile in a function that returns one.
    static std::vector<InputRecording::Entry> entriesOf(const InputRecording& rec) {
        std::vector<InputRecording::Entry> out;
        std::string error;
        EXPECT_TRUE(rec.play(
            [&](const InputRecording::Entry& e) {
                out.push_back(e);
                return true;
            },
            error))
            << error;
        return out;
    }

    std::filesystem::path file;
};

TEST_F(InputRecordingTest, APlayedRunSaysAPersonWasThere) {
    std::string error;
    // SetUp leaves out the recorder's fourth setting, so this recording must read as one without a
    // player.
    auto scripted = InputRecording::read(file, kScenes, error);
    ASSERT_TRUE(scripted) << error;
    EXPECT_FALSE(scripted->playerPresent);

    // Same path as SetUp's recording, now with the player setting true. The single preference read
    // back below shows that the flag is not taken for a preference and that nothing of the earlier
    // file remains.
    auto r = InputRecorder::open(file, {1, kScenes, {{"money", 5}}, true}, error);
    ASSERT_TRUE(r) << error;
    r->command(0, "boot Splash");
    r->frame(0.02);
    r->finish();
    auto played = InputRecording::read(file, kScenes, error);
    ASSERT_TRUE(played) << error;
    EXPECT_TRUE(played->playerPresent);
    EXPECT_EQ(played->prefs.size(), 1u);
}

TEST_F(InputRecordingTest, ReadsBackWhatWasRecordedExactly) {
    std::string error;
    auto rec = InputRecording::read(file, kScenes, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_FALSE(rec->cutShort);
    EXPECT_EQ(rec->frames, 2u);
    EXPECT_EQ(rec->seed, 7u);
    // The order of the preferences is kept, a name may hold a space and a value may be negative.
    EXPECT_EQ(rec->prefs,
              (std::vector<std::pair<std::string, int32_t>>{{"money", 250}, {"Two words", -1}}));
    const auto entries = entriesOf(*rec);
    // One command, four input events, one pause and two frames make eight; the checks below index
    // into them, so a wrong count has to end the test here.
    ASSERT_EQ(entries.size(), 8u);
    using Kind = InputRecording::Entry::Kind;
    EXPECT_EQ(entries[0].kind, Kind::Command);
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[0].command, "boot Mainmenu");
    // Compared with EXPECT_EQ and not with a tolerance: a replay must step by the very same
    // double, or it would drift from the recorded run.
    EXPECT_EQ(entries[1].dt, 1.0 / 60.0);
    // The first input after frame 0 belongs to frame 1, the one that will consume it.
    EXPECT_EQ(entries[2].frame, 1u);
    EXPECT_EQ(entries[2].event.x, 640.25f);
    EXPECT_EQ(entries[2].event.y, 1.0f / 3.0f);
    EXPECT_EQ(entries[3].event.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(entries[4].event.key, "Left Shift");
    EXPECT_EQ(entries[5].event.kind, InputEvent::Kind::TouchMove);
    EXPECT_EQ(entries[5].event.finger, 2);
    EXPECT_EQ(entries[6].kind, Kind::AppPause);
    EXPECT_TRUE(entries[6].background);
    EXPECT_EQ(entries[7].dt, 0.1);
}

// Each case makes one edit to a good recording and names the start of the error it must give. The
// edits are chosen so that one particular check has to catch them.
TEST_F(InputRecordingTest, RefusesADamagedFileOrOneOfAnotherBuildWithOneLine) {
    const std::string good = text();
    // Edits a copy, so the cases do not build on each other. Only the first match is replaced.
    // Should the text not be found, the expectation names it and replace() then throws, which ends
    // the test instead of trying an unedited file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    const std::string build = "build " + InputRecording::buildId();
    struct Case {
        const char* what;
        std::string content;
        std::string error;
    };
    const Case cases[] = {
        {"another build", replaced(build, "build 0123456789abcdef"),
         "line 2: recorded by another build of the game (0123456789abcdef; this one is " +
             InputRecording::buildId() + ")"},
        {"other scenes", replaced("\ndata ", "\ndata 0"),
         "line 3: recorded with other scene files"},
        {"a changed input", replaced("at 640.25", "at 640.5"),
         "line 15: damaged: the checksum does not match"},
        {"a lost frame", replaced("1 frame 0.10000000000000001\n", ""),
         "line 14: damaged: the end does not count"},
        {"frame of no time", replaced("1 frame 0.10000000000000001", "1 frame 0"),
         "line 14: damaged: a frame's duration must be above 0 and at most 10 s"},
        {"frame of ages", replaced("1 frame 0.10000000000000001", "1 frame 3e18"),
         "line 14: damaged: a frame's duration must be above 0 and at most 10 s"},
        {"frame of 1e308 s", replaced("1 frame 0.10000000000000001", "1 frame 1e308"),
         "line 14: damaged: a frame's duration"},
        {"a line too long", replaced("1 event down", "1 event key down " + std::string(70000, 'K')),
         "line 10: damaged: longer than 65536 bytes"},
        {"empty", "", "empty"},
        {"frames out of order", replaced("1 event down", "0 event down"),
         "line 10: damaged: frame numbers out of order"},
        {"unknown entry", replaced("1 event down", "1 jump"),
         "line 10: damaged: unknown entry jump"},
        {"bad event", replaced("1 event down", "1 event at 1e40 0"),
         "line 10: damaged: not an input event: at 1e40 0"},
        {"text after the end", good + "0 frame 1\n", "line 16: damaged: text after the end"},
        {"not a recording", "frames 3\n", "not a recording of this game's input"},
    };
    for (const Case& c : cases) {
        rewrite(c.content);
        std::string error;
        EXPECT_FALSE(InputRecording::read(file, kScenes, error)) << c.what;
        // Only the start is compared, so a case may leave out the end of a long message.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST_F(InputRecordingTest, ACutShortRecordingPlaysUpToItsLastWholeFrame) {
    const std::string good = text();
    // Frame numbers count from 0, so this is where the second frame's line starts; all input meant
    // for that frame stands before it.
    const std::size_t secondFrame = good.find("1 frame ");
    struct Case {
        const char* what;
        std::size_t length;  // of the file's text that is left
        uint64_t frames;     // 0: refused as cut short before its first frame
        std::size_t entries;
    };
    // A frame counts only when its line is whole. Cutting five characters into the second frame's
    // line leaves one frame, and the input recorded for the second is dropped with it: the command
    // and the first frame make the two entries. Without just the end line nothing is lost, yet the
    // recording still reads as cut short.
    const Case cases[] = {
        {"in the first line", 10, 0, 0},
        {"in the header", good.find("seed ") + 3, 0, 0},
        {"before any frame", good.find("0 frame "), 0, 0},
        {"inside the second frame's line", secondFrame + 5, 1, 2},
        {"after input of a frame never run", secondFrame, 1, 2},
        {"before the end line", good.rfind("end "), 2, 8},
    };
    for (const Case& c : cases) {
        rewrite(good.substr(0, c.length));
        std::string error;
        auto rec = InputRecording::read(file, kScenes, error);
        if (c.frames == 0) {
            EXPECT_FALSE(rec) << c.what;
            EXPECT_EQ(error, "cut short before its first frame: nothing to replay") << c.what;
            continue;
        }
        ASSERT_TRUE(rec) << c.what << ": " << error;
        EXPECT_TRUE(rec->cutShort) << c.what;
        EXPECT_EQ(rec->frames, c.frames) << c.what;
        const auto entries = entriesOf(*rec);
        EXPECT_EQ(entries.size(), c.entries) << c.what;
        // Playback must end on a frame, since input after it would never be consumed.
        EXPECT_EQ(entries.back().kind, InputRecording::Entry::Kind::Frame) << c.what;
    }
}

TEST_F(InputRecordingTest, IsWrittenBesideItsPlaceAndPutThereWhenTheRunEnds) {
    rewrite("what was there before\n");
    std::string error;
    auto r = InputRecorder::open(file, {1, kScenes, {}}, error);
    ASSERT_TRUE(r) << error;
    r->command(0, "boot Gameplay");
    r->frame(0.02);
    // The file that was there is whole while the run goes on; the part so far is on disk.
    EXPECT_EQ(text(), "what was there before\n");
    // The recorder is still open here, so finding the first line in this file shows that it is
    // written out as the run goes and not only at the end.
    const auto part = InputRecorder::partFile(file);
    {
        std::ifstream in(part);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, InputRecording::kMagic);
    }
    // After finish() the part file has taken the old file's place: it is gone under its own name,
    // and the path now reads as a recording of one frame.
    EXPECT_TRUE(r->finish());
    EXPECT_FALSE(std::filesystem::exists(part));
    auto rec = InputRecording::read(file, kScenes, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->frames, 1u);
}

// Builds a folder holding what a run would read, then tries places that reach those files by
// different spellings. A refusal must come before anything is written, which the script's
// unchanged first line confirms.
TEST_F(InputRecordingTest, RefusesAPlaceTheRunReadsOrThatIsNoFile) {
    const auto folder = file.parent_path() / (file.filename().string() + "_reads");
    std::filesystem::create_directories(folder / "data" / "scenes");
    const auto script = folder / "run.txt";
    const auto prefs = folder / "prefs.txt";
    std::ofstream(script) << "boot\n";
    std::ofstream(prefs) << "money 5\n";
    std::filesystem::create_symlink(prefs, folder / "link.txt");
    // The name in each pair is the one the error message uses.
    const InputRecorder::Reads reads = {{"the script", script},
                                        {"the preference file", prefs},
                                        {"the game's data", folder / "data"}};
    struct Case {
        std::filesystem::path place;
        std::string error;
    };
    // Comparing path texts would miss several of these: a dot in the path, a link to the
    // preference file, and a way through run.txt.part, a folder that does not exist. A folder
    // among the reads covers everything below it, even a file not there yet.
    const Case cases[] = {
        {script, "would overwrite the script the run reads"},
        {folder / "." / "run.txt", "would overwrite the script the run reads"},
        {folder / "link.txt", "would overwrite the preference file the run reads"},
        {folder / "data" / "scenes" / "x.rec", "would overwrite the game's data the run reads"},
        {folder / "run.txt.part" / ".." / "run.txt", "would overwrite the script"},
        {folder, "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {folder / "no such folder" / "x.rec", "cannot write the recording"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputRecorder::open(c.place, {1, kScenes, {}}, error, reads)) << c.place;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.place << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Nothing the run reads was touched.
    std::ifstream in(script);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "boot");
    std::string error;
    // A new file right beside the script is allowed, so the refusals above are not simply for the
    // whole folder.
    EXPECT_TRUE(InputRecorder::open(folder / "x.rec", {1, kScenes, {}}, error, reads)) << error;
    std::filesystem::remove_all(folder);
}

TEST_F(InputRecordingTest, TheDevicesLeanComesBackToTheSameFloat) {
    std::string error;
    auto r = InputRecorder::open(file, {1, kScenes, {}}, error);
    ASSERT_TRUE(r) << error;
    r->command(0, "boot Gameplay");
    const float leans[] = {-12.3456789f, 0.0f, 29.999999f, 1.0f / 3.0f};
    Input recorded;
    // Queued input reaches the recorder through this listener, as the test makes no direct call to
    // event(). The lambda holds r by reference, so r has to outlive the queueing.
    recorded.setListener([&](const InputEvent& e) { r->event(e); });
    for (float lean : leans) {
        recorded.queueTilt(lean);
        r->frame(1.0 / 60.0);
    }
    r->finish();
    auto rec = InputRecording::read(file, kScenes, error);
    ASSERT_TRUE(rec) << error;
    // Played back into another input queue, each frame leans as the recorded one did.
    Input replayed;
    std::size_t frame = 0;
    // A frame's events stand before its frame line, so they are queued first and sample() is
    // called when the frame entry comes. Sampling earlier would show the lean of the frame before.
    for (const InputRecording::Entry& e : entriesOf(*rec)) {
        if (e.kind == InputRecording::Entry::Kind::Event) replayed.queue(e.event);
        if (e.kind != InputRecording::Entry::Kind::Frame) continue;
        replayed.sample();
        // Keeps the index below inside leans if the file yields more frames than were recorded;
        // the check after the loop catches too few.
        ASSERT_LT(frame, std::size(leans));
        // Must hold for the lean of 0 as well: a reported zero is not the same as no report.
        EXPECT_TRUE(replayed.tiltReported());
        EXPECT_EQ(replayed.tilt(), leans[frame]) << frame;
        ++frame;
    }
    EXPECT_EQ(frame, std::size(leans));

    // A lean line that is not one number is damage, said in one line.
    const std::string good = text();
    for (const char* bad : {"tilt", "tilt left", "tilt 1 2", "tilt 1e40"}) {
        std::string t = good;
        const std::string from = "event tilt -12.3456793";
        const std::size_t at = t.find(from);
        ASSERT_NE(at, std::string::npos) << t;
        rewrite(t.replace(at, from.size(), std::string("event ") + bad));
        EXPECT_FALSE(InputRecording::read(file, kScenes, error)) << bad;
        EXPECT_EQ(error, std::string("line 6: damaged: not an input event: ") + bad);
    }
}

}  // namespace
}  // namespace bl::test
