#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace bl {

class Component;
class SceneObject;
class World;

// A road near the player on the radar: a strip of the dish, in dish units.
struct RadarStrip {
    Vec2 centre{0, 0};
    Vec2 along{0, 1};  // unit direction of the road's length
    float halfLength = 0;
    float halfWidth = 0;
};

// A red dot of the radar: the suspect car or an enemy on foot.
struct RadarDot {
    enum class Kind { Suspect, Enemy };
    Kind kind = Kind::Enemy;
    Vec2 at{0, 0};
};

// The next place to go: a yellow marker, kept on the rim when it lies beyond the range.
struct RadarTarget {
    Vec2 at{0, 0};
    bool onRim = false;    // beyond the range: drawn at the rim with a pointer outwards
    Vec2 direction{0, 1};  // unit direction from the centre towards the place
};

// What the radar corner shows this frame, worked out from the world and nothing else, so it can
// be tested without a window. Positions are in dish units: the centre is the player, 1 is the
// radar's range, x points right and y ahead, so the dish turns with the player's heading.
//
// Two faces: the driving radar (the HUD navigation object shown), a dish with the roads around
// the player; and the on-foot radar of the shooter kit's HUD, a sprite that brings its own dish,
// over which only the dots and the marker go.
class RadarPicture {
public:
    enum class Face { None, Dish, OnFoot };

    // Where a dot or a marker is kept when it lies beyond the range: inside the dish's rim.
    static constexpr float kRim = 0.9f;
    // The metres from the centre to the rim of the on-foot radar: a fight is close by.
    static constexpr float kOnFootRange = 100.0f;
    // The suspect's dot blinks on and off twice a second of game time.
    static constexpr double kBlinkPeriod = 0.5;
    // The on-foot HUD's radar is the UI image showing this sprite.
    static constexpr const char* kOnFootDialSprite = "shooter_radar";
    // A HUD navigation range shorter than this (metres) is a broken value: the default shows.
    static constexpr float kShortestRange = 1.0f;

    // Reads the world after a step; refills the lists, keeping their room.
    void build(World& world);

    Face face() const { return face_; }
    float range() const { return range_; }
    // The object the radar is centred on; nullptr when nothing is shown.
    const SceneObject* centre() const { return centre_; }
    // The on-foot radar's UI object, when that face shows.
    const SceneObject* dial() const { return dial_; }
    const std::vector<RadarStrip>& roads() const { return roads_; }
    // The suspect (only while its blink is on) and the enemies within range.
    const std::vector<RadarDot>& dots() const { return dots_; }
    bool hasTarget() const { return hasTarget_; }
    const RadarTarget& target() const { return target_; }

    // Whether the suspect's dot is lit at `gameTime`.
    static bool blinkLit(double gameTime);

private:
    void clear();
    bool findCentre(World& world);
    Vec2 toDish(const Vec3& p) const;
    void addRoads(World& world);
    void addSuspect(World& world, double gameTime);
    void addEnemies(World& world);
    void addTarget(World& world);
    const SceneObject* shownDial(World& world);

    Face face_ = Face::None;
    float range_ = 1;
    const SceneObject* centre_ = nullptr;
    const SceneObject* dial_ = nullptr;
    Vec3 origin_{0, 0, 0};
    Vec2 right_{1, 0}, ahead_{0, 1};  // the player's right and forward on the ground (x, z)
    std::vector<RadarStrip> roads_;
    std::vector<RadarDot> dots_;
    bool hasTarget_ = false;
    RadarTarget target_;
    std::vector<Component*> found_;  // the world's answers, kept between frames
    bool rangeReported_ = false;     // a broken range is told once, not every frame
};

}  // namespace bl
