/*
 * Builds tagged values, prints them and compares them with script text or with one another. The
 * factories fill in the member that belongs to a kind, and printing and comparing use that kind to
 * choose what to read. A comparison with text tries the printed form first and parses the text
 * only when that differs, so the tolerance matters just for kinds made of numbers.
 */
#include "driver/Value.h"

#include <cmath>

#include "engine/ValueText.h"

namespace bl {

namespace {

bool isNumeric(const Value& v) {
    return v.kind == Value::Kind::Integer || v.kind == Value::Kind::Number;
}

// Widening to double lets the two numeric kinds meet: Integer 3 and Number 3.00005 differ by
// 0.00005, which is within the tolerance of 0.0001.
double asNumber(const Value& v) {
    return v.kind == Value::Kind::Integer ? static_cast<double>(v.integer) : v.number;
}

bool close(double a, double b) {
    // A NaN difference compares false, so a NaN can match a text only by its printed form.
    return std::fabs(a - b) <= Value::kTolerance;
}

bool close(const Vec3& a, const Vec3& b) {
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

bool close(const std::array<double, 4>& a, const std::array<double, 4>& b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!close(a[i], b[i])) return false;
    return true;
}

}  // namespace

Value Value::ofFlag(bool v) {
    Value out;
    out.kind = Kind::Flag;
    out.flag = v;
    return out;
}

Value Value::ofInteger(int64_t v) {
    Value out;
    out.kind = Kind::Integer;
    out.integer = v;
    return out;
}

Value Value::ofNumber(double v) {
    Value out;
    out.kind = Kind::Number;
    out.number = v;
    return out;
}

// The kind is left alone because a new Value already starts as Text.
Value Value::ofText(std::string v) {
    Value out;
    out.text = std::move(v);
    return out;
}

Value Value::ofVector(const Vec3& v) {
    Value out;
    out.kind = Kind::Vector;
    out.vector = v;
    return out;
}

Value Value::ofTuple(std::initializer_list<double> parts) {
    Value out;
    out.kind = Kind::Tuple;
    // Parts beyond the four that fit are dropped, and count tells how many were kept.
    for (double p : parts)
        if (out.count < out.parts.size()) out.parts[out.count++] = p;
    return out;
}

Value Value::ofObject(const std::string* name) {
    Value out;
    out.kind = Kind::Object;
    out.text = name ? *name : "none";
    return out;
}

std::string Value::print() const {
    switch (kind) {
        case Kind::Flag:
            return ValueText::flag(flag);
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Number:
            return ValueText::number(number);
        case Kind::Vector:
            return ValueText::vector(vector);
        case Kind::Tuple:
            return ValueText::tuple(parts.data(), count);
        case Kind::Text:
        case Kind::Object:
            return ValueText::text(text);
    }
    // Reached only if kind holds a number outside the enumeration, since each named kind returns
    // above.
    return text;
}

bool Value::matches(const std::string& expected) const {
    if (print() == expected) return true;
    if (isNumeric(*this)) {
        auto n = ValueText::readNumber(expected);
        return n && close(asNumber(*this), *n);
    }
    if (kind == Kind::Vector) {
        auto v = ValueText::readVector(expected);
        return v && close(vector, *v);
    }
    if (kind == Kind::Tuple) {
        auto t = ValueText::readTuple(expected, count);
        return t && close(parts, *t, count);
    }
    if (kind == Kind::Flag) return ValueText::readFlag(expected) == flag;
    return false;
}

bool Value::matches(const Value& other) const {
    if (isNumeric(*this) && isNumeric(other)) return close(asNumber(*this), asNumber(other));
    if (kind == Kind::Vector && other.kind == Kind::Vector) return close(vector, other.vector);
    if (kind == Kind::Tuple && other.kind == Kind::Tuple && count == other.count)
        return close(parts, other.parts, count);
    // Other pairings compare by printed form, so a Text and an Object holding the same text are
    // equal.
    return print() == other.print();
}

}  // namespace bl
