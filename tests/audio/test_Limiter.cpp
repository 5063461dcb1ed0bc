#include "audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace bl {
namespace {

constexpr int kRate = 44100;
const auto kCeiling = static_cast<int16_t>(std::lrint(Limiter::kCeiling * 32767.0f));

// A stereo sine as the mixer would hand it over: summed at the headroom's share of `level`.
std::vector<int16_t> mixedSine(float level, double seconds, double hertz = 220) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<int16_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = level * Limiter::kHeadroom * std::sin(2 * M_PI * hertz * i / kRate);
        out[2 * i] = out[2 * i + 1] = static_cast<int16_t>(std::lrint(v * 32767));
    }
    return out;
}

int16_t loudest(const std::vector<int16_t>& s, std::size_t from = 0) {
    int m = 0;
    for (std::size_t i = from; i < s.size(); ++i) m = std::max(m, std::abs(static_cast<int>(s[i])));
    return static_cast<int16_t>(m);
}

TEST(Limiter, GivesBackTheHeadroomWhereNothingIsLoud) {
    auto s = mixedSine(0.5f, 0.1);
    Limiter limiter(kRate, 2);
    limiter.process(s.data(), s.size() / 2);
    EXPECT_NEAR(loudest(s), 0.5 * 32767, 40);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(Limiter, NothingItLetsOutPassesTheCeiling) {
    // Sums of one to two and a half times full scale, as a crash over a siren over music.
    for (float level : {1.0f, 1.5f, 2.5f}) {
        auto s = mixedSine(std::min(level, 1.0f / Limiter::kHeadroom), 0.2);
        Limiter limiter(kRate, 2);
        limiter.process(s.data(), s.size() / 2);
        EXPECT_LE(loudest(s), kCeiling) << level;
        EXPECT_LT(limiter.gain(), 1.0f) << level;
    }
}

TEST(Limiter, LetsGoSmoothlyAfterALoudHit) {
    auto s = mixedSine(1.9f, 0.05);
    const auto quiet = mixedSine(0.3f, 1.0);
    s.insert(s.end(), quiet.begin(), quiet.end());
    Limiter limiter(kRate, 2, 0.2f);
    limiter.process(s.data(), s.size() / 2);
    EXPECT_LE(loudest(s), kCeiling);
    // A second after the hit the quiet part is at its own level again.
    EXPECT_NEAR(loudest(s, s.size() - 2 * kRate / 10), 0.3 * 32767, 200);
}

}  // namespace
}  // namespace bl
