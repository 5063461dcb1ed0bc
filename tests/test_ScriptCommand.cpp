/*
 * Pins down how one line of a driver script becomes a ScriptCommand. The parse call has three
 * outcomes: a command holding its words and line number, no command with an empty error for a
 * blank or comment line, and no command with a message for a malformed one. A caller therefore
 * needs both the result and the error to tell a skipped line from a bad one. The word splitter is
 * also tested by itself, because other readers share it.
 */
#include "driver/ScriptCommand.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

using Words = std::vector<std::string>;

TEST(ScriptCommand, SplitsWordsAndKeepsTheFreeTextWhole) {
    struct Case {
        const char* line;
        Words words;
    };
    // Where the free text starts depends on the command: third word for "set" and "ad fail",
    // fourth for "consent form error", while "ad reward" has none. Inside it double blanks and
    // trailing blanks survive, so "a b \r\t" gives "a b ", cut at the carriage return. An "expect"
    // without text still gets an empty third word, so its word count stays the same.
    const Case cases[] = {
        {"boot", {"boot"}},
        {"  frames   30 \r", {"frames", "30"}},
        {"set /Canvas/Title.text Two  words ", {"set", "/Canvas/Title.text", "Two  words "}},
        {"expect Text.text", {"expect", "Text.text", ""}},
        {"expect-log info Loaded * scene", {"expect-log", "info", "Loaded * scene"}},
        {"ad fail No fill.", {"ad", "fail", "No fill."}},
        {"consent form error Form  gone", {"consent", "form", "error", "Form  gone"}},
        {"ad reward coins 10", {"ad", "reward", "coins", "10"}},
        {"pointer move -3 2.5", {"pointer", "move", "-3", "2.5"}},
        {"drive 1 -0.5", {"drive", "1", "-0.5"}},
        {"drive -1 1 0.25", {"drive", "-1", "1", "0.25"}},
        {"tap 640 402.5", {"tap", "640", "402.5"}},
        {"key Escape down", {"key", "Escape", "down"}},
        {"trigger tag:Player new:Coin", {"trigger", "tag:Player", "new:Coin"}},
        // Windows line ends, with blanks on either side of the carriage return.
        {"frames 3 \r ", {"frames", "3"}},
        {"frames\r3\r", {"frames", "3"}},
        {"set /Canvas/Title.text a b \r\t", {"set", "/Canvas/Title.text", "a b "}},
        {"expect Text.text \r ", {"expect", "Text.text", ""}},
        {"ad fail No fill.\r", {"ad", "fail", "No fill."}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto command = ScriptCommand::parse(c.line, 4, error);
        // Stops the test here on failure, since the lines below dereference the command.
        ASSERT_TRUE(command) << c.line << ": " << error;
        EXPECT_EQ(command->words, c.words) << c.line;
        EXPECT_EQ(command->line, 4);
    }
}

TEST(ScriptCommand, SkipsBlankAndCommentLines) {
    for (const char* line :
         {"", "   ", "\r", " \r ", "\t\r\t\r", "# boot", "   # frames 3", "\r# x"}) {
        // Starts out non-empty to prove that parse clears the error itself; an old message left in
        // place would make a skipped line look like a bad one.
        std::string error = "stale";
        EXPECT_FALSE(ScriptCommand::parse(line, 1, error)) << line;
        EXPECT_EQ(error, "") << line;
    }
}

// Whatever else the driver splits (a stand-in's own words) reads the same words.
TEST(ScriptCommand, OneSplitterServesEveryReader) {
    EXPECT_EQ(ScriptCommand::splitWords(" \r "), Words{});
    EXPECT_EQ(ScriptCommand::splitWords("kill\t/A \r"), (Words{"kill", "/A"}));
    // The 2 is how many words are split off before the rest is kept as one. Blanks ahead of the
    // rest are dropped, a carriage return inside it stays, and the one at the end goes.
    EXPECT_EQ(ScriptCommand::splitWords("ad fail  a\rb \r", 2), (Words{"ad", "fail", "a\rb "}));
    // With nothing after the two words no empty third one is added, unlike what parse returns for
    // "expect Text.text".
    EXPECT_EQ(ScriptCommand::splitWords("ad fail", 2), (Words{"ad", "fail"}));
}

TEST(ScriptCommand, RejectsLinesOfTheWrongShape) {
    // Many of these sit just outside a range. "drive" takes -1 to 1 for its first two numbers and
    // nothing negative for the third, so 1.5, -2 and -0.1 fail. 1e39 is past the largest float,
    // about 3.4e38, and 3000000000 is past 2147483647, the largest signed 32-bit integer.
    for (const char* line : {"jump",
                             "frames",
                             "frames -1",
                             "frames 2.5",
                             "seconds x",
                             "dt 0",
                             "dt -1",
                             "dt 10.5",
                             "dt 3e18",
                             "dt 1e308",
                             "boot A B",
                             "get",
                             "get A B",
                             "get .x",
                             "get A..b",
                             "get A[x]",
                             "get A[1",
                             "call Mainmenu",
                             "call Mainmenu.a.b",
                             "call A.b 99999999999",
                             "trigger A",
                             "trigger new:X A",
                             "pointer left",
                             "drive",
                             "drive 1",
                             "drive 1.5 0",
                             "drive 0 -2",
                             "drive 0 0 -0.1",
                             "drive 0 0 1 1",
                             "drive x 0",
                             "pointer move 1",
                             "pointer move 1e39 0",
                             "pointer move 0 -1e39",
                             "tap 640",
                             "tap x 1",
                             "tap 1e39 0",
                             "key Space",
                             "key Space pressed",
                             "network maybe",
                             "expect-log warn x",
                             "expect-log info",
                             "prefs a",
                             "prefs a 1.5",
                             "prefs a 3000000000",
                             "ads popup fill",
                             "ads banner latency -1",
                             "ads autoclose never",
                             "ad",
                             "ad paid x USD",
                             "ad reward coins",
                             "consent update maybe",
                             "crash status broken",
                             "background now",
                             "get tag:",
                             "get count:A.b",
                             "get pref:"}) {
        // Fresh for each line, so a message found below must come from this parse and not from the
        // line before.
        std::string error;
        EXPECT_FALSE(ScriptCommand::parse(line, 1, error)) << line;
        // Without a message the bad line would pass for a comment and be skipped silently.
        EXPECT_NE(error, "") << line;
    }
}

}  // namespace
}  // namespace bl
