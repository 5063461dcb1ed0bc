#pragma once

// A world with real physics and helpers that build bodies, walls, triggers and cars in code.

#include <gtest/gtest.h>

#include "EngineProbe.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/VehicleController.h"
#include "physics/PhysicsWorld.h"

namespace bl::test {

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    World world;
    PhysicsWorld physics{world};

    void SetUp() override {
        journal().clear();
        resetDrivingControls();
    }
    void TearDown() override { resetDrivingControls(); }

    SceneObject& make(const std::string& name, Vec3 position, bool probe = false) {
        SceneObject& o = world.createObject(name);
        o.setPosition(position);
        if (probe) o.addComponent<Probe>()->label = name;
        return o;
    }
    static Collider& box(SceneObject& o, Vec3 size, bool trigger = false) {
        auto* c = o.addComponent<Collider>();
        c->size = size;
        c->isTrigger = trigger;
        return *c;
    }
    static RigidBody& body(SceneObject& o, float mass = 1000, bool kinematic = false) {
        auto* b = o.addComponent<RigidBody>();
        b->mass = mass;
        b->isKinematic = kinematic;
        return *b;
    }
    // A box body on the ground, recording its contacts, in the world.
    RigidBody& mover(const std::string& name, Vec3 position, float mass, Vec3 size) {
        SceneObject& o = make(name, position, true);
        RigidBody& b = body(o, mass);
        box(o, size);
        world.activate(o);
        return b;
    }
    // `frames` frames with `force` on `b` through every one of them.
    void push(RigidBody& b, Vec3 force, int frames) {
        for (int i = 0; i < frames; ++i) {
            b.addForce(force);
            world.step(kFrame);
        }
    }
    // A patrol car of the garage's ratings, enabled with its engine running.
    VehicleController& car(const std::string& name, Vec3 position, std::vector<float> stats) {
        SceneObject& o = make(name, position, true);
        body(o, 1400);
        box(o, {2, 1.5f, 4.6f});
        auto* c = o.addComponent<VehicleController>();
        c->stats = std::move(stats);
        world.activate(o);
        return *c;
    }
    void seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += kFrame) world.step(kFrame);
    }
    static float forwardSpeed(const SceneObject& o) {
        return o.getComponent<RigidBody>()->velocity.z;
    }
};

}  // namespace bl::test
