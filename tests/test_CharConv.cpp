/*
 * Checks the portable number conversion against the standard library, which serves as the
 * reference for both directions. Writing is compared as text, first over a table of edge cases and
 * then over random bit patterns. Reading is compared by error code, stopping point and value.
 * Infinities, NaN and a buffer that is too short have their expected answers spelled out instead.
 */
#include "engine/CharConv.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace bl {
namespace {

// The portable equivalent (what the browser build runs) must answer as the standard does here.

template <class Number>
std::string standardText(Number value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class Number>
std::string portableText(Number value) {
    // The longest shortest-form double has 24 characters, as in -2.2250738585072014e-308, so 64
    // leaves ample room.
    char buffer[64];
    const auto result = portable::toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

TEST(CharConvTest, ShortestTextOfDoublesIsTheStandardOne) {
    // The table holds the edges of the format: signed zero, the smallest subnormal 5e-324, the
    // smallest normal and the largest value. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so it is stored as 9007199254740992.
    const double table[] = {0.0,
                            -0.0,
                            1.0,
                            0.5,
                            50.0,
                            10.0,
                            0.1,
                            1e-4,
                            1e-5,
                            1e6,
                            1234567,
                            1.5e-7,
                            1e21,
                            1e22,
                            -2.5,
                            100.25,
                            M_PI,
                            1.0 / 3,
                            123456789012345678.0,
                            5e-324,
                            2.2250738585072014e-308,
                            std::numeric_limits<double>::max(),
                            0.3,
                            9007199254740993.0};
    for (double value : table) EXPECT_EQ(portableText(value), standardText(value)) << value;
    // Random bits spread over the whole exponent range, and the fixed seed makes a failing value
    // come back on the next run.
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(bits());
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(portableText(value), standardText(value));
    }
}

TEST(CharConvTest, ShortestTextOfFloatsIsTheStandardOne) {
    const float table[] = {0.0f, 1.0f, 0.5f, 0.1f, 1e-4f, 16777216.0f, 3.4e38f, 1e-45f, 0.333f};
    for (float value : table) EXPECT_EQ(portableText(value), standardText(value)) << value;
    std::mt19937 bits(7);
    for (int i = 0; i < 20000; ++i) {
        // The generator's result type may be wider than 32 bits, while bit_cast needs equal sizes,
        // hence the narrowing first.
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(portableText(value), standardText(value));
    }
}

TEST(CharConvTest, ShortestTextOfSpecialValues) {
    EXPECT_EQ(portableText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(portableText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(portableText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(CharConvTest, ShortBufferIsTooSmall) {
    // The text 0.125 needs five characters, two more than fit.
    char buffer[3];
    const auto result = portable::toChars(buffer, buffer + sizeof buffer, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(CharConvTest, ReadingStopsAndFailsWhereTheStandardDoes) {
    const std::string_view table[] = {
        "0",   "-0",   "1.5",      "50",      ".5",  "5.",    "-.5e3",   "1e5",   "1E-5",
        "1e",  "1e+",  "1.5x",     "",        "-",   ".",     "+1",      " 1",    "0x10",
        "inf", "-INF", "infinity", "infinit", "nan", "1e400", "2.5e-3 ", "00012", "e5",
    };
    for (std::string_view text : table) {
        const char* first = text.data();
        const char* last = first + text.size();
        // Both start from the same value, which no text in the table spells.
        double expected = -7;
        double actual = -7;
        const auto want = std::from_chars(first, last, expected);
        const auto got = portable::fromChars(first, last, actual);
        EXPECT_EQ(got.ec, want.ec) << "'" << text << "'";
        // A valid prefix counts as success: "1e" gives 1 and stops after one character, and "0x10"
        // gives 0 and stops at the x.
        EXPECT_EQ(got.ptr - first, want.ptr - first) << "'" << text << "'";
        // NaN is unequal even to itself, so for it only the error code and stopping point are
        // compared.
        if (want.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(actual, expected) << "'" << text << "'";
        }
    }
}

}  // namespace
}  // namespace bl
