/*
 * Runs short driver scripts against a real GameApp on the probe scene and judges them by exit
 * status, transcript and error text. play() builds the app, feeds it the script and returns all
 * three. Status 0 means that the script ran and its expectations held, 1 that an expectation
 * failed while the script went on, and 2 that a line could not be carried out and the run stopped
 * there. Most checks are therefore written inside the scripts as expect lines.
 */
#include "driver/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DriverProbe.h"
#include "assembly/GameApp.h"
#include "assembly/Transcript.h"

namespace bl {
namespace {

// out holds the transcript, with the ok and FAIL lines among the game's own output; err holds the
// message of a line that stopped the run.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Plays `script` on the probe scene in a process-wide app, as `bluelight --headless` would.
Outcome play(const std::string& script, const std::string& prefsFile = "") {
    // Comes before the app is built, so that the probe class is known when a script boots the
    // scene or names the class.
    test::DriverProbe::registerOnce();
    std::ostringstream out, err;
    int status;
    {
        // The inner block destroys the runner, the app and the transcript, in that order, before
        // the texts are read. Whatever they still write while ending is then in the outcome, and a
        // preference file can be checked once play() returns.
        Transcript transcript(out);
        GameApp app({BL_TEST_DIR "/driver/probe", prefsFile, 1}, transcript);
        ScriptRunner runner(app, transcript, err);
        std::istringstream in(script);
        status = runner.run(in);
    }
    return {status, out.str(), err.str()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The whole transcript is compared, so the form of every value is fixed: floats to six significant
// digits, an enum by its name, a reference by the name of its object and an empty one as none. A
// bare class name reads as the object that carries it. There are two probes in the scene, as the
// count shows, and the class name picks the one on Probe.
TEST(ScriptRunner, ReadsEveryKindOfFieldInItsPrintedForm) {
    Outcome o = play(
        "boot Probe\n"
        "get DriverProbe.flag\n"
        "get DriverProbe.count\n"
        "get DriverProbe.ratio\n"
        "get DriverProbe.label\n"
        "get DriverProbe.mode\n"
        "get DriverProbe.offset\n"
        "get DriverProbe.facing\n"
        "get DriverProbe.icon\n"
        "get DriverProbe.partner\n"
        "get DriverProbe.image\n"
        "get DriverProbe.image.sprite\n"
        "get DriverProbe.stats[0].levels[1]\n"
        "get DriverProbe.stats[1].levels.length\n"
        "get DriverProbe::lastProbe\n"
        "get DriverProbe\n"
        "get count:DriverProbe\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "[scene] Probe\n"
              "DriverProbe.flag = false\n"
              "DriverProbe.count = 3\n"
              "DriverProbe.ratio = 0.0166667\n"
              "DriverProbe.label = two words\n"
              "DriverProbe.mode = Fast\n"
              "DriverProbe.offset = (1, 2, 3)\n"
              "DriverProbe.facing = (0, 270, 0)\n"
              "DriverProbe.icon = badge\n"
              "DriverProbe.partner = Logo\n"
              "DriverProbe.image = Logo\n"
              "DriverProbe.image.sprite = logo\n"
              "DriverProbe.stats[0].levels[1] = 2\n"
              "DriverProbe.stats[1].levels.length = 0\n"
              "DriverProbe::lastProbe = none\n"
              "DriverProbe = Probe\n"
              "count:DriverProbe = 2\n");
}

// A value runs to the end of the line, so vectors keep their spaces. Setting partner to
// DriverProbe stores the object which carries that component, hence Probe when read back. After an
// array's length is set to 3, its element 2 reads 0.
TEST(ScriptRunner, WritesFieldsFromScriptText) {
    Outcome o = play(
        "boot Probe\n"
        "set DriverProbe.mode Slow\n"
        "set DriverProbe.facing (0, 90, 0)\n"
        "set DriverProbe.icon none\n"
        "set DriverProbe.image none\n"
        "set DriverProbe.partner DriverProbe\n"
        "set DriverProbe.stats[1].speed 2.5\n"
        "set DriverProbe.stats[0].levels.length 3\n"
        "set DriverProbe::shared -4\n"
        "expect DriverProbe.mode Slow\n"
        "expect DriverProbe.facing (0, 90, 0)\n"
        "expect DriverProbe.icon none\n"
        "expect DriverProbe.image none\n"
        "expect DriverProbe.partner Probe\n"
        "expect DriverProbe.stats[1].speed 2.5\n"
        "expect DriverProbe.stats[0].levels[2] 0\n"
        "expect DriverProbe::shared -4\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_FALSE(contains(o.out, "FAIL")) << o.out;
}

// countAtAwake tells when the value arrived: 7 means that it was in place before the awake step
// and not written afterwards. The same settings are applied again on restart, so count is 7 in the
// second run too. Objects by path can be set only after boot, which is why /Hidden comes later.
TEST(ScriptRunner, SettingsBeforeBootReachEveryComponentBeforeItsAwakeStep) {
    Outcome o = play(
        "set DriverProbe.count 7\n"
        "set DriverProbe.stats[1].speed 9\n"
        "boot Probe\n"
        "expect DriverProbe.countAtAwake 7\n"
        "expect DriverProbe.stats[1].speed 9\n"
        "set /Hidden.active true\n"
        "expect /Hidden.active true\n"
        "restart Probe\n"
        "expect DriverProbe.count 7\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_FALSE(contains(o.out, "FAIL")) << o.out;
}

// Static fields outlive the objects of a scene, so restart has to reset them: shared goes from 5
// back to 0 and lastProbe to none. The frame counter starts over as well, while the preference
// stays.
TEST(ScriptRunner, RestartEndsTheRunAndKeepsTheStore) {
    Outcome o = play(
        "boot Probe\n"
        "call DriverProbe.add 5\n"
        "call DriverProbe.remember\n"
        "expect DriverProbe::shared 5\n"
        "expect DriverProbe::lastProbe Probe\n"
        "prefs coins 40\n"
        "frames 5\n"
        "restart Probe\n"
        "expect DriverProbe::shared 0\n"
        "expect DriverProbe::lastProbe none\n"
        "expect frame 0\n"
        "expect pref:coins 40\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_FALSE(contains(o.out, "FAIL")) << o.out;
}

// Contacts wait for the next physics step (0.02 s: the second frame at 60 a second), app events
// for the next frame.
TEST(ScriptRunner, ContactsAndAppEventsArriveWhenTheEngineDeliversThem) {
    // After one frame 0.0167 s have passed, less than a physics step, so lastContact is still
    // empty; an expect line without a value asks for just that. After two frames it is 0.0333 s
    // and the contact has arrived. The pauses field gains one letter for each app event, in the
    // order they came.
    Outcome o = play(
        "boot Probe\n"
        "trigger DriverProbe new:Player\n"
        "frames 1\n"
        "expect DriverProbe.lastContact\n"
        "frames 1\n"
        "expect DriverProbe.lastContact trigger Player\n"
        "collide DriverProbe /Logo\n"
        "background\n"
        "frames 1\n"
        "foreground\n"
        "frames 1\n"
        "expect DriverProbe.lastContact collide Logo\n"
        "expect DriverProbe.pauses BF\n"
        "call DriverProbe.open\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_FALSE(contains(o.out, "FAIL")) << o.out;
    EXPECT_TRUE(contains(o.out, "[url] https://example.com/help\n")) << o.out;
}

TEST(ScriptRunner, AfterQuitTheGameStopsUntilItIsStartedAgain) {
    Outcome o = play(
        "boot Probe\n"
        "prefs kept 1\n"
        "call DriverProbe.quit\n"
        "frames 3\n"
        "press /Logo\n"
        "prefs\n"
        "restart Probe\n"
        "expect scene Probe\n"
        "expect pref:kept 1\n"
        "get scene\n"
        "call DriverProbe.quit\n"
        "get scene\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(contains(o.out,
                         "[app] quit\n"
                         "[driver] the app has quit: frames 3 ignored\n"
                         "[driver] the app has quit: press /Logo ignored\n"
                         "prefs kept = 1\n"
                         "[scene] Probe\n"))
        << o.out;
    EXPECT_EQ(o.err, "error: line 12: the app is not running (boot first): scene\n");
}

TEST(ScriptRunner, ExpectationsPrintOkOrFailAndSetTheStatus) {
    Outcome o = play(
        "boot Probe\n"
        "expect DriverProbe.ratio 0.01667\n"
        "expect DriverProbe.count 4\n"
        "expect DriverProbe.offset @DriverProbe.offset\n"
        "set DriverProbe.label later\n"
        "expect-log info nothing\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(contains(o.out,
                         "ok line 2\n"
                         "FAIL line 3: DriverProbe.count = 3, expected 4\n"
                         "ok line 4\n"
                         "FAIL line 6: no [info] nothing\n"))
        << o.out;
}

// A script saved with Windows line ends and stray blank lines runs as its plain form does.
TEST(ScriptRunner, CarriageReturnLinesAreBlank) {
    Outcome o = play("boot Probe\r\n \r \n\t\r\t\nframes 1 \r\nexpect DriverProbe.count 3\r\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "[scene] Probe\nok line 5\n");
}

TEST(ScriptRunner, TheStoreReachesTheNamedFile) {
    auto file = std::filesystem::temp_directory_path() / "bl-driver-test-prefs.txt";
    std::filesystem::remove(file);
    { std::ofstream(file) << "money = 12\n"; }
    // The first line reads the store before boot, so the file must be loaded by then.
    Outcome o = play("expect pref:money 12\nboot Probe\nprefs money 30\n", file.string());
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is compared: the new value replaces the old line and is not added after it.
    EXPECT_EQ(text, "money = 30\n");
    std::filesystem::remove(file);
}

// A directory stands where the preference file should be. The run must go on without it, say so in
// the log, and leave the directory as it was, neither emptied nor renamed.
TEST(ScriptRunner, APreferencePathThatIsNoFileLeavesTheRunInMemory) {
    auto folder = std::filesystem::temp_directory_path() / "bl-driver-test-prefs-folder";
    // Finds siblings named like the folder plus a dot and some ending, the trace a renamed copy
    // would leave. The paths are collected first because it is unspecified whether a directory
    // iterator notices entries removed while it walks.
    auto movedAside = [&] {
        std::vector<std::filesystem::path> moved;
        for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path())) {
            if (entry.path().filename().string().starts_with(folder.filename().string() + "."))
                moved.push_back(entry.path());
        }
        return moved;
    };
    // Remains of an earlier run that broke off would fail the check at the end, so they are
    // cleared first.
    for (const auto& stale : movedAside()) std::filesystem::remove_all(stale);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "inside");
    // The stars in the expect-log line match any text, here the path, which differs between
    // machines. The 30 is not kept anywhere that restart could load it from, so money reads 0
    // afterwards.
    Outcome o = play(
        "boot Probe\n"
        "expect-log error preferences: * is a directory, not a regular file; *\n"
        "prefs money 30\n"
        "restart Probe\n"
        "expect pref:money 0\n",
        folder.string());
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    std::vector<std::filesystem::path> entries(std::filesystem::directory_iterator(folder), {});
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(movedAside().empty());
    std::filesystem::remove_all(folder);
}

// Each script stops at its last line with status 2 and this message.
TEST(ScriptRunner, LinesThatNameWhatDoesNotExistStopTheRun) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"get scene", "line 1: the app is not running (boot first): scene"},
        {"frames 1", "line 1: frames needs a running app: boot first"},
        {"restart", "line 1: restart: the app has not booted yet"},
        {"boot Nowhere", "line 1: scene Nowhere can't be loaded"},
        {"boot Probe\nboot Probe", "line 2: boot: the app is running already (restart it)"},
        {"boot Probe\nget Nobody.count", "line 2: unknown class Nobody"},
        {"boot Probe\nget DriverProbe.nothing", "has no property or field nothing"},
        {"boot Probe\nget DriverProbe.stats[2].speed",
         "DriverProbe.stats[2] is out of range (length 2)"},
        {"boot Probe\nget DriverProbe.stats", "an array: read [I] or .length"},
        {"boot Probe\nget DriverProbe::nothing", "DriverProbe has no static field nothing"},
        {"boot Probe\nget /Logo.text", "has no Text for .text"},
        {"boot Probe\nget /Nowhere.active", "no object /Nowhere"},
        {"boot Probe\nget /Logo.enabled", "enabled belongs to a component"},
        {"boot Probe\nset DriverProbe.count many", "'many' is not a int"},
        {"boot Probe\nset DriverProbe.mode Medium", "'Medium' is not a ProbeMode (Slow, Fast)"},
        {"boot Probe\nset DriverProbe.partner /Nowhere", "/Nowhere names no object"},
        {"boot Probe\nset frame 3", "frame cannot be set"},
        {"boot Probe\ncall DriverProbe.jump", "DriverProbe has no operation jump"},
        {"boot Probe\ncall DriverProbe.add", "add takes an integer argument"},
        {"boot Probe\ncall DriverProbe.quit 1", "quit takes no argument"},
        {"boot Probe\npress /Logo", "/Logo has no Button"},
        {"boot Probe\nexpect DriverProbe.count @Nobody", "unknown class Nobody"},
        {"boot Probe\nconsent update ok", "consent is set before boot"},
        {"set /Logo.active true", "before boot, set takes CLASS.FIELD references only"},
        {"set DriverProbe.offset up", "'up' is not a vector (x, y, z)"},
        {"set DriverProbe.partner.active true", "before boot, set reaches fields"},
        {"set DriverProbe.stats[5].speed 1\nboot Probe",
         "line 1: DriverProbe.stats[5] is out of range (length 2) on /Probe"},
        {"get new:Enemy", "only for the other party of trigger and collide"},
        {"dt 0", "usage: dt S (more than 0, at most 10)"},
        {"dt 3e18", "usage: dt S (more than 0, at most 10)"},
        {"boot Probe\nframes 20000000", "at most 10000000 frames at a time"},
    };
    for (const Case& c : cases) {
        Outcome o = play(c.script);
        EXPECT_EQ(o.status, 2) << c.script;
        // rfind with position 0 looks only at the start of the text, so this asks for the prefix
        // and then for the message anywhere after it.
        EXPECT_TRUE(o.err.rfind("error: line ", 0) == 0 && contains(o.err, c.error))
            << c.script << "\n  gave: " << o.err;
    }
}

}  // namespace
}  // namespace bl
