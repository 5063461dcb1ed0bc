#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace bl {

// What a car has been through: the dents of its impacts, where they are, and what they cost
// it. Each hard contact its body takes (the physics package says how hard, where and with
// what) dents the side it came from, throws sparks and debris, and asks for a crash sound as
// loud as the hit; a car dragged along a wall scrapes and sparks; a badly damaged car smokes
// from the bonnet and loses a little top speed. The renderer draws the dents, the cracked
// windscreen and the hazard lights from its fields. Nothing is stored: a new level is a new
// car.
class CarDamage : public Component {
public:
    void awake() override;
    void fixedUpdate() override;
    static void registerClass(Registry& registry);

    // Speed change (m/s) that a contact must give the car to count as an impact; softer ones
    // are bumps and scrapes.
    static constexpr float kImpactSpeed = 2.5f;

    float strength = 1.0f;  // how much it takes: 2 dents half as deep

    // Read by the renderer and the HUD (0 new, 1 wrecked).
    float level = 0.0f;
    float front = 0.0f, rear = 0.0f, left = 0.0f, right = 0.0f;
    bool windscreenCracked = false;
    bool smoking = false;       // heavy damage: smoke from the bonnet
    bool hazardLights = false;  // set by whoever drives it when it stops for good after a hit

    // The latest impact, for the camera, the driver and the curious.
    int32_t impacts = 0;
    float lastImpulse = 0.0f;    // newton seconds
    float lastSpeedLoss = 0.0f;  // m/s the hit took off (or put on)
    float lastSoundVolume = 0.0f;
    Vec3 lastImpactPoint{0, 0, 0};
    Vec3 lastImpactNormal{0, 0, 0};  // the way the hit pushed the car
    bool scraping = false;           // sliding along something now

    // What the damage leaves of the car's top speed: 1 until it is bad, never under 0.85.
    float topSpeedFactor() const;

private:
    void impact(const Vec3& point, const Vec3& normal, float speedLoss, float impulse,
                bool withCar);
    void scrape(const Vec3& point, const Vec3& normal, float slide);
    void smoke(float h);

    double lastImpactTime_ = -1e9;
    float smokeDue_ = 0.0f;
    float scrapeSparksDue_ = 0.0f;
    bool speaks_ = true;  // this car asks for the sound of the contact, not the other
};

}  // namespace bl
