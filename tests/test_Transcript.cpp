/*
 * Checks a log that prints each line as it comes and can be searched forward with wildcard
 * patterns. Logged lines go to the output stream and are also kept for searching. A successful
 * search uses up everything to the end of its match, so the order of the calls in a test matters.
 */
#include "assembly/Transcript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bl {
namespace {

TEST(Transcript, WildcardsMatchAnyRun) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // A pattern must cover the whole text, so "01" fails against a final "0". In "aXbYbZc" the
    // star may run over a second b to reach the c, and a star also matches nothing, as with the
    // empty text.
    const Case cases[] = {
        {"Banner ad loaded: 0", "Banner ad loaded: 0", true},
        {"Banner ad loaded: 0", "Banner ad loaded: 01", false},
        {"Banner*", "Banner ad loaded: 0", true},
        {"*loaded*", "Banner ad loaded: 0", true},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"**x", "yyx", true},
        {"", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transcript::matches(c.pattern, c.text), c.matches)
            << c.pattern << " / " << c.text;
}

TEST(Transcript, EachSearchStartsAfterThePreviousMatch) {
    std::ostringstream out;
    Transcript transcript(out);
    transcript.logLine(false, "first");
    transcript.logLine(true, "broken");
    transcript.logLine(false, "second");
    // A failed search uses up nothing: "second" is still found right after it.
    EXPECT_FALSE(transcript.findLog(false, "broken"));  // the level is part of the line
    EXPECT_TRUE(transcript.findLog(false, "second"));
    EXPECT_FALSE(transcript.findLog(false, "first"));
    EXPECT_FALSE(transcript.findLog(true, "broken"));
    transcript.logLine(true, "broken again");
    EXPECT_TRUE(transcript.findLog(true, "broken*"));
    EXPECT_EQ(out.str(), "[info] first\n[error] broken\n[info] second\n[error] broken again\n");
}

// Only what a later search can still match is kept: the lines after the last match, and of
// those the newest few.
TEST(Transcript, KeepsOnlyTheLogLinesALaterSearchCanMatch) {
    std::ostringstream out;
    Transcript transcript(out, 4);
    for (const char* text : {"a", "b", "c"}) transcript.logLine(false, text);
    EXPECT_TRUE(transcript.findLog(false, "b"));
    EXPECT_EQ(transcript.keptLogLines(), 1u);
    for (int i = 0; i < 100; ++i) transcript.logLine(i % 2 == 0, "line " + std::to_string(i));
    EXPECT_EQ(transcript.keptLogLines(), 4u);
    EXPECT_EQ(transcript.droppedLogLines(), 97u);
    EXPECT_FALSE(transcript.findLog(false, "c"));  // no longer kept
    EXPECT_TRUE(transcript.findLog(false, "line 97"));
    EXPECT_EQ(transcript.keptLogLines(), 2u);
    // The match also sets the dropped count back to 0, so it counts only the lines lost since the
    // last successful search.
    EXPECT_EQ(transcript.droppedLogLines(), 0u);
    EXPECT_TRUE(transcript.findLog(true, "line 98"));
    EXPECT_FALSE(transcript.findLog(true, "line 98"));
    EXPECT_TRUE(transcript.findLog(false, "line 99"));
    EXPECT_EQ(transcript.keptLogLines(), 0u);
}

// No text, from the data or the game, can print a line of its own.
TEST(Transcript, ControlCharactersPrintEscaped) {
    std::ostringstream out;
    Transcript transcript(out);
    // The final backslash and n are two plain characters and print unchanged, so in the output
    // they look the same as an escaped line break.
    transcript.line("[url] https://a\n[app] quit\r\t\x01\x7f\\n");
    transcript.logLine(false, "Loaded\n[app] quit");
    EXPECT_EQ(out.str(),
              "[url] https://a\\n[app] quit\\r\\t\\x01\\x7f\\n\n"
              "[info] Loaded\\n[app] quit\n");
    EXPECT_TRUE(transcript.findLog(false, "Loaded\\n[app] *"));  // as printed
}

}  // namespace
}  // namespace bl
