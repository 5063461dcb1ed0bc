#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/Math.h"

namespace bl {

class World;

// One strip of rubber a sliding tyre left on the road.
struct SkidMark {
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    float darkness = 0;  // 0..1, how hard the tyre slid
    double made = -1e9;  // game time
};

// The skid marks of a run: a fixed ring of strips (the oldest give way to new ones), each
// staying a while and fading at the end of it. Read by the renderer.
class SkidMarks {
public:
    static constexpr std::size_t kCapacity = 2048;
    static constexpr double kLasting = 30.0;  // seconds of game time a mark stays

    void add(const Vec3& from, const Vec3& to, float darkness, double now);
    void clear();

    // Every slot of the ring; those never used or long gone have an opacity of 0.
    std::span<const SkidMark> marks() const { return {ring_.data(), used_}; }
    // How dark a mark is at `now`: as laid for two thirds of its time, then fading away.
    static float opacity(const SkidMark& mark, double now);
    std::size_t laid() const { return laid_; }

    static SkidMarks& of(World& world);  // a new world (another run) starts with none

private:
    std::array<SkidMark, kCapacity> ring_{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;
    std::size_t laid_ = 0;
};

// The marks of one car's rear tyres: while it slides each lays a strip from where it was to
// where it is, every little way.
class TyreTracks {
public:
    static constexpr float kStripLength = 0.6f;  // metres
    static constexpr float kTrack = 0.8f;        // metres from the middle to each rear tyre
    static constexpr float kRearAxle = 1.3f;     // metres behind the middle

    // `slide` 0..1: below a trace, no marks.
    void follow(SkidMarks& marks, const Vec3& position, const Vec3& forward, float slide,
                double now);

private:
    bool laying_ = false;
    Vec3 left_{0, 0, 0}, right_{0, 0, 0};
};

}  // namespace bl
