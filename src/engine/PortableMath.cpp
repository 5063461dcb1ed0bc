#include "engine/PortableMath.h"

// No <cmath> here: this file also stands in for the C library's own float functions (at the
// end), and the C library's declarations of them differ between the builds. The builtins below
// are exact operations (sqrt, floor, fabs, ldexp and the tests of a float's class).

namespace bl::portable {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 split so that k * kHalfPiHigh is exact for the k a float angle below kLargest can give.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 0.636619772367581343076;
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700;
// The game's angles are a few turns at most; far beyond, the two-part pi/2 is no longer exact
// enough, and such angles go to the double-precision library function instead.
constexpr float kLargest = 1.0e5f;

double sqrtOf(double x) {
    return __builtin_sqrt(x);
}
double floorOf(double x) {
    return __builtin_floor(x);
}
bool isNan(double x) {
    return x != x;
}
bool isInf(double x) {
    return !isNan(x) && isNan(x - x);
}
bool negative(double x) {
    return __builtin_signbit(x) != 0;
}

// Taylor series about 0, enough terms for |r| <= pi/4 to be well inside double precision of a
// float result.
double sinSeries(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 6227020800.0;  // 1/13!
    sum = -1.0 / 39916800.0 + r2 * sum;
    sum = 1.0 / 362880.0 + r2 * sum;
    sum = -1.0 / 5040.0 + r2 * sum;
    sum = 1.0 / 120.0 + r2 * sum;
    sum = -1.0 / 6.0 + r2 * sum;
    return r + r * r2 * sum;
}

double cosSeries(double r) {
    const double r2 = r * r;
    double sum = -1.0 / 87178291200.0;  // -1/14!
    sum = 1.0 / 479001600.0 + r2 * sum;
    sum = -1.0 / 3628800.0 + r2 * sum;
    sum = 1.0 / 40320.0 + r2 * sum;
    sum = -1.0 / 720.0 + r2 * sum;
    sum = 1.0 / 24.0 + r2 * sum;
    sum = -0.5 + r2 * sum;
    return 1.0 + r2 * sum;
}

struct Reduced {
    double r;
    int quarter;  // the angle is r plus this many quarter turns, modulo 4
};

Reduced reduce(float radians) {
    const double x = radians;
    const double k = floorOf(x * kTwoOverPi + 0.5);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double q = k - 4.0 * floorOf(k / 4.0);
    return {r, static_cast<int>(q)};
}

bool reducible(float radians) {
    return __builtin_fabsf(radians) < kLargest;
}

double sinOf(const Reduced& a) {
    switch (a.quarter) {
        case 0:
            return sinSeries(a.r);
        case 1:
            return cosSeries(a.r);
        case 2:
            return -sinSeries(a.r);
        default:
            return -cosSeries(a.r);
    }
}

double cosOf(const Reduced& a) {
    switch (a.quarter) {
        case 0:
            return cosSeries(a.r);
        case 1:
            return -sinSeries(a.r);
        case 2:
            return -cosSeries(a.r);
        default:
            return sinSeries(a.r);
    }
}

// atan of t in [0, 1].
double atanUnit(double t) {
    // Two half-angle steps bring t below tan(pi/16), where the series converges fast.
    t = t / (1.0 + sqrtOf(1.0 + t * t));
    t = t / (1.0 + sqrtOf(1.0 + t * t));
    const double t2 = t * t;
    double sum = 0;
    for (int n = 21; n >= 3; n -= 2) {
        sum = 1.0 / n - t2 * sum;
    }
    return 4.0 * (t - t * t2 * sum);
}

// Both finite, not both zero.
double atan2Of(double y, double x) {
    const double ay = __builtin_fabs(y);
    const double ax = __builtin_fabs(x);
    double angle = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
    if (negative(x)) angle = kPi - angle;
    return negative(y) ? -angle : angle;
}

}  // namespace

float sin(float radians) {
    if (!reducible(radians)) return static_cast<float>(__builtin_sin(radians));
    if (radians == 0.0f) return radians;  // keeps the sign of zero
    return static_cast<float>(sinOf(reduce(radians)));
}

float cos(float radians) {
    if (!reducible(radians)) return static_cast<float>(__builtin_cos(radians));
    return static_cast<float>(cosOf(reduce(radians)));
}

float tan(float radians) {
    if (!reducible(radians)) return static_cast<float>(__builtin_tan(radians));
    if (radians == 0.0f) return radians;
    const Reduced a = reduce(radians);
    return static_cast<float>(sinOf(a) / cosOf(a));
}

float asin(float x) {
    if (isNan(x) || __builtin_fabsf(x) > 1.0f) return __builtin_nanf("");
    if (x == 0.0f) return x;
    const double d = x;
    return static_cast<float>(atan2Of(d, sqrtOf((1.0 - d) * (1.0 + d))));
}

float acos(float x) {
    if (isNan(x) || __builtin_fabsf(x) > 1.0f) return __builtin_nanf("");
    const double d = x;
    const double s = sqrtOf((1.0 - d) * (1.0 + d));
    if (s == 0.0) return d > 0 ? 0.0f : static_cast<float>(kPi);
    return static_cast<float>(atan2Of(s, d));
}

float atan2(float y, float x) {
    if (isNan(x) || isNan(y)) return __builtin_nanf("");
    if (isInf(x) || isInf(y)) return static_cast<float>(__builtin_atan2(y, x));
    if (y == 0.0f) {
        // +-0 ahead, +-pi behind, as the C library has it.
        if (negative(x)) return static_cast<float>(negative(y) ? -kPi : kPi);
        return y;
    }
    if (x == 0.0f) return static_cast<float>(negative(y) ? -kHalfPi : kHalfPi);
    return static_cast<float>(atan2Of(y, x));
}

float exp(float x) {
    if (isNan(x)) return x;
    if (x > 89.0f) return __builtin_inff();
    if (x < -104.0f) return 0.0f;
    const double d = x;
    const double k = floorOf(d * kInvLn2 + 0.5);
    const double r = (d - k * kLn2High) - k * kLn2Low;
    // Taylor series for |r| <= ln2 / 2.
    double sum = 1.0;
    for (int n = 13; n >= 1; --n) {
        sum = 1.0 + r * sum / n;
    }
    return static_cast<float>(__builtin_ldexp(sum, static_cast<int>(k)));
}

float hypot(float x, float y) {
    if (isInf(x) || isInf(y)) return __builtin_inff();
    const double dx = x;
    const double dy = y;
    // Products of floats are exact in double and cannot overflow it.
    return static_cast<float>(sqrtOf(dx * dx + dy * dy));
}

}  // namespace bl::portable

// The physics library turns its bodies at every step with the C library's float sin, cos,
// sincos, atan2 and exp, and glm's slerp calls acos and sin. The desktop links the system's
// physics library and the browser build one of its own, each with its own C library, so the
// game's definitions stand in for those functions in every build: a definition in the program
// comes before the C library's.
extern "C" {

float sinf(float x) {
    return bl::portable::sin(x);
}
float cosf(float x) {
    return bl::portable::cos(x);
}
void sincosf(float x, float* s, float* c) {
    *s = bl::portable::sin(x);
    *c = bl::portable::cos(x);
}
float atan2f(float y, float x) {
    return bl::portable::atan2(y, x);
}
float expf(float x) {
    return bl::portable::exp(x);
}
float tanf(float x) {
    return bl::portable::tan(x);
}
float asinf(float x) {
    return bl::portable::asin(x);
}
float hypotf(float x, float y) {
    return bl::portable::hypot(x, y);
}
}
