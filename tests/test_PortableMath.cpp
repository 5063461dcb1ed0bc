#include "engine/PortableMath.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace bl {
namespace {

// How many floats apart two results are.
long ulpsApart(float a, float b) {
    std::int32_t ia = 0;
    std::int32_t ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return std::labs(static_cast<long>(ia) - static_cast<long>(ib));
}

// Over the range the game's angles, speeds and rates take, each function is the double-precision
// library's value rounded to float, give or take the last bit in the rare halfway case.
TEST(PortableMathTest, AgreesWithTheDoublePrecisionLibrary) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> wide(-40.0f, 40.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    long exact = 0;
    const long n = 200000;
    for (long i = 0; i < n; ++i) {
        const float x = wide(random);
        const float y = wide(random);
        const float u = unit(random);
        const float checks[][2] = {
            {portable::sin(x), static_cast<float>(std::sin(double{x}))},
            {portable::cos(x), static_cast<float>(std::cos(double{x}))},
            {portable::tan(x), static_cast<float>(std::tan(double{x}))},
            {portable::atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))},
            {portable::exp(x), static_cast<float>(std::exp(double{x}))},
            {portable::hypot(x, y), static_cast<float>(std::hypot(double{x}, double{y}))},
            {portable::asin(u), static_cast<float>(std::asin(double{u}))},
            {portable::acos(u), static_cast<float>(std::acos(double{u}))},
        };
        for (const auto& c : checks) {
            ASSERT_LE(ulpsApart(c[0], c[1]), 1) << x << " " << y << " " << u;
            if (c[0] == c[1]) ++exact;
        }
    }
    EXPECT_GT(exact, 8 * n * 999 / 1000);
}

TEST(PortableMathTest, EdgesAsTheCLibraryHasThem) {
    const float pi = static_cast<float>(M_PI);
    const float halfPi = static_cast<float>(M_PI / 2);
    EXPECT_TRUE(std::signbit(portable::sin(-0.0f)));
    EXPECT_EQ(portable::cos(0.0f), 1.0f);
    EXPECT_EQ(portable::atan2(0.0f, 1.0f), 0.0f);
    EXPECT_TRUE(std::signbit(portable::atan2(-0.0f, 1.0f)));
    EXPECT_EQ(portable::atan2(0.0f, -1.0f), pi);
    EXPECT_EQ(portable::atan2(-0.0f, -1.0f), -pi);
    EXPECT_EQ(portable::atan2(2.0f, 0.0f), halfPi);
    EXPECT_EQ(portable::atan2(-2.0f, 0.0f), -halfPi);
    EXPECT_EQ(portable::atan2(1.0f, 1.0f), static_cast<float>(M_PI / 4));
    EXPECT_EQ(portable::atan2(-1.0f, -1.0f), static_cast<float>(-3 * M_PI / 4));
    EXPECT_EQ(portable::asin(1.0f), halfPi);
    EXPECT_EQ(portable::asin(-1.0f), -halfPi);
    EXPECT_TRUE(std::isnan(portable::asin(1.5f)));
    EXPECT_EQ(portable::acos(1.0f), 0.0f);
    EXPECT_EQ(portable::acos(-1.0f), pi);
    EXPECT_EQ(portable::acos(0.0f), halfPi);
    EXPECT_EQ(portable::exp(0.0f), 1.0f);
    EXPECT_EQ(portable::exp(-200.0f), 0.0f);
    EXPECT_TRUE(std::isinf(portable::exp(100.0f)));
    EXPECT_EQ(portable::hypot(3.0f, -4.0f), 5.0f);
    EXPECT_TRUE(std::isinf(portable::hypot(INFINITY, 1.0f)));
    EXPECT_TRUE(std::isnan(portable::sin(INFINITY)));
    EXPECT_TRUE(std::isnan(portable::atan2(NAN, 1.0f)));
    // Far beyond the game's angles the double-precision library answers.
    EXPECT_EQ(portable::sin(3.0e6f), static_cast<float>(std::sin(3.0e6)));
    EXPECT_EQ(portable::cos(-7.5e7f), static_cast<float>(std::cos(-7.5e7)));
}

// The physics library turns its bodies with the C library's float functions; the game's stand in
// for them, so a body's rotation is the same bits in every build.
TEST(PortableMathTest, PhysicsRotationsUseThePortableFunctions) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> angle(-20.0f, 20.0f);
    for (int i = 0; i < 10000; ++i) {
        const float a = angle(random);
        body->SetTransform(b2Vec2(1, 2), a);
        ASSERT_EQ(body->GetTransform().q.s, portable::sin(a)) << a;
        ASSERT_EQ(body->GetTransform().q.c, portable::cos(a)) << a;
    }
}

}  // namespace
}  // namespace bl
