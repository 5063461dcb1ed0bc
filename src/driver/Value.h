#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/Math.h"

namespace bl {

// What a reference reads as: printed for `get`, compared for `expect`.
struct Value {
    enum class Kind { Flag, Integer, Number, Text, Vector, Tuple, Object };

    Kind kind = Kind::Text;
    bool flag = false;
    int64_t integer = 0;
    double number = 0;
    std::string text;  // a text, or the name of an object ("none" for no object)
    Vec3 vector{0, 0, 0};
    std::array<double, 4> parts{};  // Tuple: a 2D vector, a colour, a rectangle
    std::size_t count = 0;

    static Value ofFlag(bool v);
    static Value ofInteger(int64_t v);
    static Value ofNumber(double v);
    static Value ofText(std::string v);
    static Value ofVector(const Vec3& v);
    static Value ofTuple(std::initializer_list<double> parts);
    static Value ofObject(const std::string* name);  // nullptr: no object

    std::string print() const;
    // Whether `expected`, as written in a script, is this value: the printed form, or within
    // 1e-4 for numbers and each coordinate of a vector.
    bool matches(const std::string& expected) const;
    bool matches(const Value& other) const;

    static constexpr double kTolerance = 1e-4;
};

}  // namespace bl
