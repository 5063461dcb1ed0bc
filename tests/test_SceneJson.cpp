/*
 * Holds the quick JSON reader to the results of nlohmann's full parser. A text goes through
 * SceneJson::parse, and if it is accepted the same text is parsed in full and handed to adopt, so
 * that two SceneJson trees can be walked side by side. A refusal counts as agreement, so separate
 * tables fix which texts must be accepted and which must be refused. Random edits of a scene probe
 * the ground between, and the last test loads refused texts through readSceneText.
 */
#include "scene/SceneJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Registry.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneFile.h"

namespace bl {
namespace {

using Kind = SceneJson::Kind;

// Both trees hold the same values, kinds and keys, members in the same order.
::testing::AssertionResult sameTree(SceneJson::Value a, SceneJson::Value b) {
    // Checked first so that the accessors below read the same kind on both sides. Integer and
    // Unsigned count as different even for equal numbers.
    if (a.kind() != b.kind())
        return ::testing::AssertionFailure() << a.toJson().dump() << " vs " << b.toJson().dump();
    switch (a.kind()) {
        case Kind::Bool:
            if (a.flag() != b.flag()) return ::testing::AssertionFailure() << "flag";
            break;
        case Kind::Integer:
        case Kind::Unsigned:
            if (a.integer() != b.integer() || a.whole() != b.whole())
                return ::testing::AssertionFailure() << a.integer() << " vs " << b.integer();
            break;
        // The dump tells -0.0 from 0.0, which != treats as equal; an edited number such as -0e1
        // gives the negative one.
        case Kind::Float:
            // Bit for bit: both read the decimal text to the nearest double.
            if (a.toJson().dump() != b.toJson().dump() || a.real() != b.real())
                return ::testing::AssertionFailure() << a.real() << " vs " << b.real();
            break;
        case Kind::String:
            if (a.text() != b.text()) return ::testing::AssertionFailure() << "text";
            break;
        case Kind::Array:
        case Kind::Object:
            // Equal sizes make index i valid in both trees. Array elements take the key check too,
            // so key() must agree for them as well.
            if (a.size() != b.size()) return ::testing::AssertionFailure() << "size";
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (a[i].key() != b[i].key())
                    return ::testing::AssertionFailure() << "key " << std::string(a[i].key())
                                                         << " vs " << std::string(b[i].key());
                auto inner = sameTree(a[i], b[i]);
                if (!inner) return inner;
            }
            break;
        case Kind::Null:
            break;
    }
    return ::testing::AssertionSuccess();
}

// What the quick reader accepts, the full parser reads to the same tree.
::testing::AssertionResult agreesWithFullParser(const std::string& text) {
    SceneJson quick;
    // A refusal passes here, so a reader that refused everything would satisfy this helper. A
    // caller that needs the text accepted has to check parse itself.
    if (!quick.parse(text, 200)) return ::testing::AssertionSuccess();  // the full parser decides
    nlohmann::json full;
    try {
        full = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure()
               << "accepted what the full parser rejects: " << text << " (" << e.what() << ")";
    }
    // Adopting the full parser's tree puts both results behind the same Value interface.
    // nlohmann::json keeps object members sorted by key, so the quick reader has to sort its own
    // for the walk to match.
    SceneJson adopted;
    adopted.adopt(full);
    auto same = sameTree(quick.root(), adopted.root());
    // Added on failure only, so a randomly edited text that disagrees can be read from the test
    // output.
    if (!same) same << " in " << text;
    return same;
}

TEST(SceneJsonTest, ReadsWellFormedTextAsTheFullParserDoes) {
    // The third text sits on the 64-bit edges: 18446744073709551615 is the largest unsigned value
    // and -9223372036854775808 the smallest signed one. One step past either, the full parser
    // falls back to a float, and the reader must do the same.
    const std::vector<std::string> texts = {
        R"({"objects": []})",
        R"( { "b" : [1, -2, 3.5, -0, 0, 1e3, 2E-2, -1.25e+2], "a": {"z": null, "y": true} } )",
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808,
            -9223372036854775809, 9223372036854775807, 9223372036854775808])",
        R"(["", "plain", "esc \" \\ \/ \b \f \n \r \t end", "\\", "caf)"
        "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"
        R"("])",
        R"({"k\"ey": 1, "k\\ey": 2, "key": 3, "Key": 4, "": 5})",
        R"([[[[[]]]], {}, [{}], {"a": [{"b": {}}]}])",
        "\t\r\n[1]\n",
        R"(0.1)",
        R"(1.7976931348623157e308)",
        R"(4.9e-324)",
        R"("x")",
    };
    for (const std::string& text : texts) {
        SceneJson quick;
        EXPECT_TRUE(quick.parse(text, 200)) << text;
        EXPECT_TRUE(agreesWithFullParser(text));
    }
}

TEST(SceneJsonTest, KeepsMembersInKeyOrderAndFindsThem) {
    SceneJson doc;
    ASSERT_TRUE(doc.parse(R"({"name": "A", "components": [], "active": false, "b": 1, "a": 2,
                              "f": 3, "e": 4, "d": 5, "c": 6, "g": 7})",
                          200));
    const SceneJson::Value root = doc.root();
    ASSERT_EQ(root.size(), 10u);
    // Strictly less, so a repeated key would fail as well as a misplaced one. The first pair
    // compared is "a" and "active".
    for (std::size_t i = 1; i < root.size(); ++i) EXPECT_LT(root[i - 1].key(), root[i].key());
    EXPECT_EQ(root.find("name").text(), "A");
    EXPECT_EQ(root.find("c").integer(), 6);
    EXPECT_FALSE(root.find("active").flag());
    EXPECT_FALSE(root.find("missing"));
    // A prefix of "name" must not match, so the lookup has to compare whole keys.
    EXPECT_FALSE(root.find("nam"));
}

TEST(SceneJsonTest, LeavesDoubtfulTextToTheFullParser) {
    const std::vector<std::string> texts = {
        "",
        " ",
        R"({"a": 1, "a": 2})",  // the full parser keeps the last; the reader reports it
        R"({"a": 1, "\u0061": 2})",
        R"(["\u00e9"])",
        R"(["\ud800"])",
        "\xEF\xBB\xBF[1]",  // a byte order mark
        std::string("[1]\0[2]", 7),
        R"([1e400])",
        R"([-1e-400])",
        R"([01])",
        R"([1.])",
        R"([.5])",
        R"([+1])",
        R"([-])",
        R"([1,])",
        R"({"a":1,})",
        R"({"a" 1})",
        R"({a: 1})",
        R"([tru])",
        R"([nul])",
        R"([1] x)",
        "[\"tab\there\"]",
        "[\"\xC0\xAF\"]",          // overlong
        "[\"\xED\xA0\x80\"]",      // a surrogate as UTF-8
        "[\"\xF4\x90\x80\x80\"]",  // past U+10FFFF
        "[\"\xE2\x82\"]",          // cut short
        R"(["open)",
        R"(["esc \x"])",
    };
    for (const std::string& text : texts) {
        SceneJson quick;
        EXPECT_FALSE(quick.parse(text, 200)) << text;
    }
    std::string deep(201, '[');
    deep += std::string(201, ']');
    SceneJson quick;
    EXPECT_FALSE(quick.parse(deep, 200));
    // Dropping one bracket from each end of the 402 leaves 200 levels, exactly the limit, which
    // must still be accepted.
    EXPECT_TRUE(quick.parse(deep.substr(1, 400), 200));
}

// Small edits of a real scene text, each one either read as the full parser reads it or left
// to the full parser.
TEST(SceneJsonTest, EditedScenesAgreeWithTheFullParser) {
    const std::string base =
        R"({"objects": [{"name": "Canvas", "position": [0, 1.5, -2e1], "children": [)"
        R"({"name": "Next", "tag": "caf)"
        "\xC3\xA9"
        R"(", "active": false, "components": [{"class": "Button", "target": "/Canvas",)"
        R"( "operation": "Go\n", "argument": 18446744073709551615}]}]}]})";
    const std::string alphabet = "{}[],:\"\\ -+.eE019tfnul/\x80\xC3\xA9\t";
    // A fixed seed gives the same 4000 texts on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly (the lowest just alternates), so they
        // are dropped before the remainders are taken.
        return seed >> 8;
    };
    for (int round = 0; round < 4000; ++round) {
        std::string text = base;
        for (uint32_t edits = 1 + next() % 3; edits > 0; --edits) {
            // Never a remainder by zero: a round makes one to three edits, and the base is far
            // longer than three characters.
            const std::size_t at = next() % text.size();
            const char c = alphabet[next() % alphabet.size()];
            switch (next() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
        }
        ASSERT_TRUE(agreesWithFullParser(text));
    }
}

TEST(SceneJsonTest, ScenesTheQuickReaderLeavesStillLoad) {
    std::string error;
    // An escape the full parser decodes, and a byte order mark the full parser skips.
    auto escaped = readSceneText(R"({"objects": [{"name": "Caf\u00e9", "tag": "a\tb"}]})",
                                 "escaped", Registry::instance(), error);
    ASSERT_TRUE(escaped) << error;
    EXPECT_EQ(escaped->objects()[0].name, "Caf\xC3\xA9");
    EXPECT_EQ(escaped->objects()[0].tag, "a\tb");
    auto marked = readSceneText("\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\"}]}", "marked",
                                Registry::instance(), error);
    ASSERT_TRUE(marked) << error;
    EXPECT_EQ(marked->objects()[0].name, "A");
}

}  // namespace
}  // namespace bl
