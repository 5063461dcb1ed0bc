/*
 * Checks how a driver value turns into text and how it compares with an expected one. Numbers
 * compare by size within a small tolerance, while text compares exactly in its printed form, so
 * the escaping checked in the first test also decides matches in the second.
 */
#include "driver/Value.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(Value, PrintsInTheDriversFormats) {
    struct Case {
        Value value;
        const char* printed;
    };
    // Numbers are rounded to six significant digits, so 123456789 prints as 1.23457e+08, and minus
    // zero loses its sign.
    const Case cases[] = {
        {Value::ofFlag(true), "true"},
        {Value::ofInteger(-2147483648LL), "-2147483648"},
        {Value::ofNumber(0.5), "0.5"},
        {Value::ofNumber(50), "50"},
        {Value::ofNumber(1.0 / 60.0), "0.0166667"},
        {Value::ofNumber(-1e-9), "-1e-09"},
        {Value::ofNumber(-0.0), "0"},
        {Value::ofNumber(123456789), "1.23457e+08"},
        {Value::ofVector({1, -0.25f, 360}), "(1, -0.25, 360)"},
        {Value::ofText("two  words"), "two  words"},
        {Value::ofText("a\nb\r\tc\x1b\\n"), "a\\nb\\r\\tc\\x1b\\n"},  // each stays one line
        {Value::ofText("caf\xc3\xa9"), "caf\xc3\xa9"},
        {Value::ofObject(nullptr), "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.print(), c.printed);
}

TEST(Value, NumbersAndVectorsMatchWithinTheTolerance) {
    // 0.50009 is off by 0.00009 and passes; 0.5002 is off by 0.0002 and fails. A vector also needs
    // the same number of parts.
    EXPECT_TRUE(Value::ofNumber(0.5).matches("0.50009"));
    EXPECT_FALSE(Value::ofNumber(0.5).matches("0.5002"));
    EXPECT_TRUE(Value::ofInteger(3).matches("3.00001"));
    EXPECT_FALSE(Value::ofInteger(3).matches("three"));
    EXPECT_TRUE(Value::ofVector({1, 2, 3}).matches("(1.00005, 2, 3)"));
    EXPECT_FALSE(Value::ofVector({1, 2, 3}).matches("(1, 2)"));
    EXPECT_TRUE(Value::ofText("0.5").matches("0.5"));
    EXPECT_TRUE(Value::ofText("a\nb").matches("a\\nb"));  // the printed form
    EXPECT_FALSE(Value::ofText("0.5").matches("0.50001"));
    EXPECT_TRUE(Value::ofNumber(2).matches(Value::ofInteger(2)));
    EXPECT_FALSE(Value::ofObject(nullptr).matches(Value::ofText("Panel")));
}

}  // namespace
}  // namespace bl
