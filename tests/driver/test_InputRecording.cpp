#include "recording/InputRecording.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "recording/InputRecorder.h"

namespace bl::test {
namespace {

const std::filesystem::path kScenes = BL_TEST_DIR "/driver/scenes";

class InputRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        file =
            std::filesystem::temp_directory_path() /
            ("bl_recording_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string error;
        auto r =
            InputRecorder::open(file, {7, kScenes, {{"money", 250}, {"Two words", -1}}}, error);
        ASSERT_TRUE(r) << error;
        r->command(3, "boot Mainmenu");
        r->frame(1.0 / 60.0);
        using K = InputEvent::Kind;
        r->event({K::PointerPosition, 0, 640.25f, 1.0f / 3.0f, {}});
        r->event({K::PointerDown, 0, 0, 0, {}});
        r->event({K::KeyDown, 0, 0, 0, "Left Shift"});
        r->event({K::TouchMove, 2, -1.5f, 7, {}});
        r->appPause(true);
        r->frame(0.1);
        r->finish();
    }
    void TearDown() override { std::filesystem::remove(file); }

    std::string text() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void rewrite(const std::string& content) const { std::ofstream(file) << content; }

    std::filesystem::path file;
};

TEST_F(InputRecordingTest, APlayedRunSaysAPersonWasThere) {
    std::string error;
    auto scripted = InputRecording::read(file, kScenes, error);
    ASSERT_TRUE(scripted) << error;
    EXPECT_FALSE(scripted->playerPresent);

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
    EXPECT_EQ(rec->seed, 7u);
    EXPECT_EQ(rec->prefs,
              (std::vector<std::pair<std::string, int32_t>>{{"money", 250}, {"Two words", -1}}));
    ASSERT_EQ(rec->entries.size(), 8u);
    using Kind = InputRecording::Entry::Kind;
    EXPECT_EQ(rec->entries[0].kind, Kind::Command);
    EXPECT_EQ(rec->entries[0].line, 3);
    EXPECT_EQ(rec->entries[0].command, "boot Mainmenu");
    EXPECT_EQ(rec->entries[1].dt, 1.0 / 60.0);
    EXPECT_EQ(rec->entries[2].frame, 1u);
    EXPECT_EQ(rec->entries[2].event.x, 640.25f);
    EXPECT_EQ(rec->entries[2].event.y, 1.0f / 3.0f);
    EXPECT_EQ(rec->entries[3].event.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(rec->entries[4].event.key, "Left Shift");
    EXPECT_EQ(rec->entries[5].event.kind, InputEvent::Kind::TouchMove);
    EXPECT_EQ(rec->entries[5].event.finger, 2);
    EXPECT_EQ(rec->entries[6].kind, Kind::AppPause);
    EXPECT_TRUE(rec->entries[6].background);
    EXPECT_EQ(rec->entries[7].dt, 0.1);
}

TEST_F(InputRecordingTest, RefusesADamagedFileOrOneOfAnotherBuildWithOneLine) {
    const std::string good = text();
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
        {"cut short", good.substr(0, good.rfind("end ")), "cut short (no end line)"},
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
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST_F(InputRecordingTest, TheDevicesLeanComesBackToTheSameFloat) {
    std::string error;
    auto r = InputRecorder::open(file, {1, kScenes, {}}, error);
    ASSERT_TRUE(r) << error;
    r->command(0, "boot Gameplay");
    const float leans[] = {-12.3456789f, 0.0f, 29.999999f, 1.0f / 3.0f};
    Input recorded;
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
    for (const InputRecording::Entry& e : rec->entries) {
        if (e.kind == InputRecording::Entry::Kind::Event) replayed.queue(e.event);
        if (e.kind != InputRecording::Entry::Kind::Frame) continue;
        replayed.sample();
        ASSERT_LT(frame, std::size(leans));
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
