#include "render/Primitives.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>

#include "engine/Math.h"

namespace bl {

namespace {

constexpr int kSides = 12;  // around a cylinder, cone or capsule: low-poly on purpose
constexpr float kPi = 3.14159265358979f;

// The facing test compares a face with a single inner point, so it suits convex shapes whose faces
// do not pass through that point.
class Builder {
public:
    // One triangle with its face normal; turned round when it faces into the shape (the
    // reference point `inside` lies behind it).
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside = Vec3(0)) {
        Vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        // A triangle with almost no area has no usable normal, and dividing by its length would
        // blow up; it is dropped.
        if (length < 1e-9f) return;
        n /= length;
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
            std::swap(b, c);
            n = -n;
        }
        for (const Vec3& p : {a, b, c}) out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    // The corners must run round the edge, as the split is along a to c; a crossed order would
    // fold the face.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside = Vec3(0)) {
        triangle(a, b, c, inside);
        triangle(a, c, d, inside);
    }
    std::vector<float> out;
};

Vec3 ring(int i, float radius, float y) {
    // i may equal kSides, which closes the circle on side 0. With 12 sides, i = 3 is 90 degrees
    // and lands on +z.
    float angle = 2 * kPi * static_cast<float>(i) / kSides;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

void box(Builder& b) {
    const float h = 0.5f;
    Vec3 p[8];
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: i = 5 is (h, -h, h).
    for (int i = 0; i < 8; ++i) p[i] = Vec3(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
    b.quad(p[0], p[1], p[3], p[2]);  // back (-z)
    b.quad(p[4], p[5], p[7], p[6]);  // front
    b.quad(p[0], p[2], p[6], p[4]);  // left
    b.quad(p[1], p[3], p[7], p[5]);  // right
    b.quad(p[0], p[1], p[5], p[4]);  // bottom
    b.quad(p[2], p[3], p[7], p[6]);  // top
}

// A cylinder, or a cone when the top's radius is 0.
void cylinder(Builder& b, float topRadius) {
    const Vec3 bottomCentre(0, -0.5f, 0), topCentre(0, 0.5f, 0);
    for (int i = 0; i < kSides; ++i) {
        Vec3 b0 = ring(i, 0.5f, -0.5f), b1 = ring(i + 1, 0.5f, -0.5f);
        if (topRadius > 0) {
            Vec3 t0 = ring(i, topRadius, 0.5f), t1 = ring(i + 1, topRadius, 0.5f);
            b.quad(b0, b1, t1, t0);
            b.triangle(topCentre, t0, t1);
        } else {
            // With no top radius the two upper corners meet at the tip, so one triangle makes the
            // side and no top cap is needed.
            b.triangle(b0, b1, topCentre);
        }
        b.triangle(bottomCentre, b0, b1);
    }
}

void wedge(Builder& b) {
    const float h = 0.5f;
    Vec3 bl(-h, -h, -h), br(h, -h, -h), fl(-h, -h, h), fr(h, -h, h);
    Vec3 tl(-h, h, -h), tr(h, h, -h);
    // The slope passes through the origin, where the default reference point would leave its
    // facing undecided. This point lies behind all five faces.
    Vec3 inside(0, -0.2f, -0.2f);
    b.quad(bl, br, fr, fl, inside);  // bottom
    b.quad(bl, br, tr, tl, inside);  // back, upright
    b.quad(tl, tr, fr, fl, inside);  // the slope
    b.triangle(bl, tl, fl, inside);
    b.triangle(br, tr, fr, inside);
}

// A ridge along x at the top, slopes down to the bottom's edges at -z and +z, upright gable
// ends at -x and +x.
void prism(Builder& b) {
    const float h = 0.5f;
    Vec3 bl(-h, -h, -h), br(h, -h, -h), fl(-h, -h, h), fr(h, -h, h);
    Vec3 rl(-h, h, 0), rr(h, h, 0);
    Vec3 inside(0, -0.2f, 0);
    b.quad(bl, br, fr, fl, inside);  // bottom
    b.quad(bl, br, rr, rl, inside);  // the slope to -z
    b.quad(fl, fr, rr, rl, inside);  // the slope to +z
    b.triangle(bl, rl, fl, inside);
    b.triangle(br, rr, fr, inside);
}

void plane(Builder& b) {
    const float h = 0.5f;
    // The origin lies in the plane itself, so the reference point is put below to make the normal
    // point up.
    b.quad(Vec3(-h, 0, -h), Vec3(h, 0, -h), Vec3(h, 0, h), Vec3(-h, 0, h), Vec3(0, -1, 0));
}

// A pill: a straight middle half as tall as the whole, and a rounded cap at each end.
void capsule(Builder& b) {
    constexpr int kRings = 3;
    constexpr float kMiddle = 0.25f, kCap = 0.25f;
    auto point = [&](int side, int k, float sign) {
        // k = 0 is the edge where the cap meets the middle and k = kRings the pole. k = 1 is 30
        // degrees: radius 0.433, height 0.375.
        float polar = (kPi / 2) * static_cast<float>(k) / kRings;
        return ring(side, 0.5f * std::cos(polar), sign * (kMiddle + kCap * std::sin(polar)));
    };
    for (int side = 0; side < kSides; ++side) {
        b.quad(point(side, 0, -1), point(side + 1, 0, -1), point(side + 1, 0, 1),
               point(side, 0, 1));
        for (float sign : {1.0f, -1.0f}) {
            for (int k = 0; k < kRings; ++k) {
                Vec3 a = point(side, k, sign), c = point(side + 1, k, sign);
                Vec3 d = point(side, k + 1, sign), e = point(side + 1, k + 1, sign);
                // At the pole d and e coincide, so the last ring needs one triangle per side.
                if (k + 1 == kRings)
                    b.triangle(a, c, d);
                else
                    b.quad(a, c, e, d);
            }
        }
    }
}

}  // namespace

std::vector<float> primitiveTriangles(MeshShape shape) {
    Builder b;
    switch (shape) {
        case MeshShape::Box:
            box(b);
            break;
        case MeshShape::Cylinder:
            cylinder(b, 0.5f);
            break;
        case MeshShape::Cone:
            cylinder(b, 0.0f);
            break;
        case MeshShape::Wedge:
            wedge(b);
            break;
        case MeshShape::Plane:
            plane(b);
            break;
        case MeshShape::Capsule:
            capsule(b);
            break;
        case MeshShape::Prism:
            prism(b);
            break;
    }
    return b.out;
}

IndexedPrimitive indexTriangles(const std::vector<float>& triangles) {
    IndexedPrimitive out;
    // Exact matches only: corners of one face are built from the same points and normal.
    std::map<std::array<float, 6>, std::uint16_t> seen;
    for (std::size_t at = 0; at + 6 <= triangles.size(); at += 6) {
        std::array<float, 6> corner;
        std::copy_n(triangles.begin() + static_cast<std::ptrdiff_t>(at), 6, corner.begin());
        auto [it, added] = seen.emplace(corner, static_cast<std::uint16_t>(seen.size()));
        if (added) out.vertices.insert(out.vertices.end(), corner.begin(), corner.end());
        out.indices.push_back(it->second);
    }
    return out;
}

}  // namespace bl
