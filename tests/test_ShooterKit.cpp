// The shooter kit on small fixtures built in code: magazine, spread, rays and walls, hits on the
// body and the head, deaths, and the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "physics/PhysicsWorld.h"
#include "shooter/Magazine.h"
#include "shooter/OnFootControls.h"
#include "shooter/OnFootWalker.h"
#include "shooter/Raycast.h"
#include "shooter/ShooterEnemyKit.h"
#include "shooter/ShooterPlayerKit.h"
#include "shooter/Spread.h"
#include "shooter/ThirdPersonCamera.h"
#include "ui/Widgets.h"

namespace bl {
namespace {

// Drives the shooter kit with scripted input and fixed frames, then reads back the state it left
// behind. Magazine and Spread are tested as plain values, while the fixture tests build a World,
// add officers, gunmen and walls, set their tuning, and step. Input reaches the officer through
// scriptedOnFoot(), which is shared by the whole process, so each user of it must put it back. The
// fixture has no PhysicsWorld; only the last test builds one, to walk a rigid body into a wall.
// Tests that write the officer's aim step once first, because the kit takes up its starting state
// on that step.
constexpr double kFrame = 1.0 / 60.0;

TEST(Magazine, FiresItsRoundsThenReloadsAfterTheReloadTime) {
    Magazine m(3, 1.0f, 0.1f);
    int shots = 0;
    // Two seconds of a held trigger at 10 ms steps: 3 rounds, a 1 s reload, 3 more.
    for (int i = 0; i < 200; ++i) {
        if (m.trigger()) ++shots;
        m.tick(0.01f);
    }
    EXPECT_EQ(shots, 6);
    EXPECT_TRUE(m.reloading());
    EXPECT_EQ(m.rounds(), 0);
}

// Each row fires some rounds, may ask for a reload, then waits in one single tick. The second row
// shows that rounds are not added bit by bit: halfway through the reload the count is still 3.
TEST(Magazine, ReloadRules) {
    struct Case {
        const char* what;
        int fired;
        float wait;
        bool askReload;
        int rounds;
        bool reloading;
    };
    const Case cases[] = {
        {"a full magazine does not reload", 0, 0.0f, true, 5, false},
        {"a reload asked for runs its time", 2, 0.5f, true, 3, true},
        {"and fills the magazine when it ends", 2, 1.01f, true, 5, false},
        {"no reload without asking while rounds are left", 2, 2.0f, false, 3, false},
    };
    for (const Case& c : cases) {
        // A shot interval of zero lets the loop below fire several rounds with no tick between
        // them.
        Magazine m(5, 1.0f, 0.0f);
        for (int i = 0; i < c.fired; ++i) ASSERT_TRUE(m.trigger()) << c.what;
        if (c.askReload) m.reload();
        m.tick(c.wait);
        EXPECT_EQ(m.rounds(), c.rounds) << c.what;
        EXPECT_EQ(m.reloading(), c.reloading) << c.what;
        // The trigger is pulled only when a reload is running, since && stops at a false left
        // side.
        EXPECT_FALSE(m.reloading() && m.trigger()) << c.what << ": no shot while reloading";
    }
}

TEST(Spread, TightensEvenlyThenStays) {
    const Spread s{10.0f, 2.0f, 8.0f};
    // The angle falls in a straight line from 10 to 2 degrees over 8 s, so after 4 s it is 10 - 8
    // * 4 / 8 = 6. Times before 0 and after 8 are held to the ends.
    const std::pair<float, float> cases[] = {
        {-1.0f, 10.0f}, {0.0f, 10.0f}, {4.0f, 6.0f}, {8.0f, 2.0f}, {100.0f, 2.0f}};
    for (auto [t, angle] : cases) EXPECT_FLOAT_EQ(s.at(t), angle) << "after " << t << " s";
    // A narrowest wider than the widest never widens with time.
    EXPECT_FLOAT_EQ((Spread{2.0f, 5.0f, 8.0f}.at(0.0f)), 2.0f);
    EXPECT_FLOAT_EQ((Spread{2.0f, 5.0f, 8.0f}.at(9.0f)), 2.0f);
}

// Holds a fresh world for each test and counts the officer's deaths through a hook. Objects made
// by its helpers are already active when they are returned, so a test sets their tuning after that
// but before the first step.
class ShooterKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        scriptedOnFoot() = ScriptedOnFoot{};
        ShooterPlayer::addDeathHook("test", [this](ShooterPlayer&) { ++deaths; });
    }
    void TearDown() override {
        scriptedOnFoot() = ScriptedOnFoot{};
        // The hook from SetUp captures this fixture, which is about to go. Registering the same
        // name with an empty body relies on the later hook taking the place of the earlier one.
        ShooterPlayer::addDeathHook("test", [](ShooterPlayer&) {});
    }

    // The position is the middle of the box's base, not its centre: an object at height 0 with the
    // default size reaches from the ground to 1.8 m. The default is the size of a standing person.
    SceneObject& make(const std::string& name, Vec3 at, Vec3 size = Vec3(0.6f, 1.8f, 0.6f)) {
        SceneObject& o = world.createObject(name);
        o.setPosition(at);
        o.addComponent<Collider>()->size = size;
        world.activate(o);
        return o;
    }
    ShooterPlayer& officer(Vec3 at = Vec3(0, 0, 0)) {
        SceneObject& o = make("Officer", at);
        return *o.addComponent<ShooterPlayer>();
    }
    ShooterEnemy& enemy(Vec3 at) {
        SceneObject& o = make("Gunman", at);
        o.setTag("Enemy");
        return *o.addComponent<ShooterEnemy>();
    }
    // Steps in whole frames and rounds a part of a frame up. The small margin keeps the rounding
    // error of the summed frame times from adding one more step, so run(0.1) is 6 frames.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.step(kFrame);
    }

    World world;
    int deaths = 0;
};

// The sensor lies nearest on the ray, then the near box, then the far one. The near box is 2 m
// deep around z = 5, so its front face is at 4 m, and a ray of 3.9 m ends just short of it.
TEST_F(ShooterKitTest, RaysStopAtTheFirstSolidBoxAndPassTriggers) {
    SceneObject& near = make("Near", Vec3(0, 0, 5), Vec3(2, 2, 2));
    make("Far", Vec3(0, 0, 10));
    make("Sensor", Vec3(0, 0, 2), Vec3(2, 2, 2)).getComponent<Collider>()->isTrigger = true;
    auto hit = raycastColliders(world, Vec3(0, 1, 0), Vec3(0, 0, 1), 50.0f, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_FALSE(raycastColliders(world, Vec3(0, 1, 0), Vec3(0, 0, 1), 3.9f, nullptr));
    EXPECT_FALSE(raycastColliders(world, Vec3(0, 1, 0), Vec3(0, 0, -1), 50.0f, nullptr));
    // A box turned 45 degrees is met at its corner.
    near.setEulerAngles(Vec3(0, 45, 0));
    hit = raycastColliders(world, Vec3(0, 1, 0), Vec3(0, 0, 1), 50.0f, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f), 1e-4f);
}

TEST_F(ShooterKitTest, AWallHidesTheOfficerUntilItIsGone) {
    officer(Vec3(0, 0, 0));
    ShooterEnemy& gunman = enemy(Vec3(0, 0, 30));
    SceneObject& wall = make("Wall", Vec3(0, 0, 15), Vec3(6, 3, 1));
    run(3.0);
    EXPECT_EQ(gunman.kit().state, ShooterEnemyKit::State::Idle);
    EXPECT_EQ(gunman.kit().shotsFired, 0);
    // Looks are bounded: one ray per look, a look every sightInterval.
    EXPECT_LE(gunman.kit().looks, static_cast<int>(3.0 / gunman.sightInterval) + 1);
    // A switched-off object no longer stops rays, and half a second leaves time for the next look
    // to find the officer.
    wall.setActive(false);
    run(0.5);
    EXPECT_EQ(gunman.kit().state, ShooterEnemyKit::State::Fighting);
}

// The idle gunman stands exactly between the other one and the officer. Both sight and shots have
// to pass through him, or the one behind would either never fight or wound his own side.
TEST_F(ShooterKitTest, FightersOfTheGroupHideNobodyFromEachOther) {
    officer(Vec3(0, 0, 0));
    ShooterEnemy& front = enemy(Vec3(0, 0, 10));
    ShooterEnemy& behind = enemy(Vec3(0, 0, 20));
    front.sightRange = 0;  // it stays idle, in the line of fire
    behind.reactionTime = 0.1f;
    run(3.0);
    EXPECT_EQ(behind.kit().state, ShooterEnemyKit::State::Fighting);
    EXPECT_GT(behind.kit().shotsFired, 0);
    EXPECT_EQ(front.health, 100);  // its shots pass its own side
}

TEST_F(ShooterKitTest, AnEnemyThatLosesSightOfTheOfficerGoesAfterIt) {
    ShooterPlayer& player = officer(Vec3(0, 0, 0));
    ShooterEnemy& gunman = enemy(Vec3(0, 0, 10));
    gunman.sightRange = 30.0f;
    run(1.0);
    ASSERT_EQ(gunman.kit().state, ShooterEnemyKit::State::Fighting);
    EXPECT_NEAR(gunman.object().position().z, 10.0f, 0.01f);  // close enough: it stands
    // The gap grows to about 50 m, beyond the 30 m of sight.
    player.object().setPosition(Vec3(0, 0, -40));             // out of its sight
    run(2.0);
    EXPECT_EQ(gunman.kit().state, ShooterEnemyKit::State::Fighting);
    // Two seconds of walking would cover twice the move speed. Asking for 1.5 times leaves half a
    // second for noticing the loss and setting off.
    EXPECT_LT(gunman.object().position().z, 10.0f - gunman.moveSpeed * 1.5f);
}

// Zero and negative values must not stop the officer's gun, make the gunman look every frame, or
// send him walking backwards. The values are written before the first step, when the magazine is
// built from them.
TEST_F(ShooterKitTest, TuningOutOfRangeInTheDataKeepsTheFightSound) {
    ShooterPlayer& player = officer(Vec3(0, 0, 0));
    player.magazineSize = 0;
    player.reloadSeconds = -1;
    player.shotInterval = -1;
    ShooterEnemy& gunman = enemy(Vec3(0, 0, 10));
    gunman.sightInterval = 0;
    gunman.turnSpeed = -50;
    gunman.moveSpeed = -3;
    gunman.burstShots = 0;
    gunman.burstPause = -1;
    gunman.spreadTighten = 0;
    scriptedOnFoot().fire = true;
    run(2.0);
    // A magazine of at least one round, refilled at once; looks no more often than 20 a second.
    EXPECT_GT(player.kit().shotsFired, 0);
    // With at least 0.05 s between looks, 2 s hold 40 of them, and one more at the start.
    EXPECT_LE(gunman.kit().looks, 41);
    EXPECT_NEAR(gunman.object().position().z, 10.0f, 1e-3f);  // it walks nowhere
}

// Nothing stands between the two, so it is the range alone, 20 m against a distance of 30 m, that
// keeps the gunman idle.
TEST_F(ShooterKitTest, AnEnemyOutOfRangeStaysIdle) {
    officer(Vec3(0, 0, 0));
    ShooterEnemy& gunman = enemy(Vec3(0, 0, 30));
    gunman.sightRange = 20.0f;
    run(2.0);
    EXPECT_EQ(gunman.kit().state, ShooterEnemyKit::State::Idle);
}

// The height at which the shot meets the gunman's front face decides the result. At 1.5 degrees it
// rises 9.7 * tan(1.5) = 0.25 m to 1.65 m, within the head. At 5 degrees it reaches 2.25 m and
// passes over him. At -10 degrees it meets the ground after about 7.9 m, before it gets to him.
TEST_F(ShooterKitTest, AHeadShotIsWorthMoreAndShowsTheNotice) {
    struct Case {
        const char* what;
        float pitch;  // degrees
        int healthLeft;
        bool notice;
    };
    // The gun is at 1.4 m, the gunman 1.8 m tall 10 m away (9.7 m to its front face).
    const Case cases[] = {
        {"level: the body", 0.0f, 66, false},
        {"a little up: the head", 1.5f, 0, true},
        {"too high: over the head", 5.0f, 100, false},
        {"down: into the ground first", -10.0f, 100, false},
    };
    for (const Case& c : cases) {
        // A world of its own for each row keeps wounds, deaths and a shown notice from carrying
        // over to the next.
        World local;
        ShooterPlayer::addDeathHook("test", [](ShooterPlayer&) {});
        SceneObject& o = local.createObject("Officer");
        o.addComponent<Collider>()->size = Vec3(0.6f, 1.8f, 0.6f);
        auto* player = o.addComponent<ShooterPlayer>();
        SceneObject& notice = local.createObject("Notice");
        player->headshotNotice = Ref<SceneObject>(&notice);
        auto* picture = notice.addComponent<Image>();
        local.activate(notice);
        SceneObject& g = local.createObject("Gunman");
        g.setPosition(Vec3(0, 0, 10));
        g.addComponent<Collider>()->size = Vec3(0.6f, 1.8f, 0.6f);
        auto* gunman = g.addComponent<ShooterEnemy>();
        gunman->sightRange = 0;  // it never shoots back
        local.activate(o);
        local.activate(g);
        // The rig comes up in this step, so the aim is written after it and used by the next one.
        local.step(kFrame);
        player->kit().mover.yaw = 0;
        player->kit().mover.pitch = c.pitch;
        // The trigger is held for a single frame, which gives exactly one shot.
        scriptedOnFoot().fire = true;
        local.step(kFrame);
        scriptedOnFoot().fire = false;
        local.step(kFrame);
        EXPECT_EQ(player->kit().shotsFired, 1) << c.what;
        EXPECT_EQ(gunman->health, c.healthLeft) << c.what;
        EXPECT_EQ(picture->enabled(), c.notice) << c.what;
        // A gunman without health is switched off, while one who was only wounded stays active.
        EXPECT_EQ(g.activeSelf(), c.healthLeft > 0) << c.what;
    }
}

// Death has two stages: dead() is true from the fatal hit, but the hook runs only after
// deathPause. The runs stop 0.1 s before the end of the pause and 0.1 s after it, so the hook is
// caught between them. By the first stop the fall itself is complete.
TEST_F(ShooterKitTest, TheOfficerDiesOnceAfterItsFallAndPause) {
    ShooterPlayer& player = officer();
    run(0.1);
    player.takeHit(60);
    EXPECT_FALSE(player.dead());
    player.takeHit(60);
    EXPECT_TRUE(player.dead());
    EXPECT_EQ(player.health, 0);
    EXPECT_EQ(deaths, 0);  // falling
    run(player.deathPause - 0.1);
    EXPECT_EQ(deaths, 0);
    EXPECT_GT(player.kit().fallen(world.clock().gameTime), 0.99f);
    run(0.2);
    EXPECT_EQ(deaths, 1);
    // Hits on an officer who is already dead must not start a second death or run the hook again.
    player.takeHit(10);
    player.takeLethalHit();
    run(2.0);
    EXPECT_EQ(deaths, 1);
}

// A lethal hit cuts the pause short: the count is checked with no step in between. The long run
// afterwards goes past the time when the first death would have ended, to show that it does not
// run the hook a second time.
TEST_F(ShooterKitTest, ALethalHitDuringTheFallRunsTheGameStepsOnceAtOnce) {
    ShooterPlayer& player = officer();
    run(0.1);
    player.takeHit(500);
    run(0.2);
    player.takeLethalHit();
    EXPECT_EQ(deaths, 1);
    run(3.0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ShooterKitTest, AnEnemyThatDiesMidBurstStopsFiringAndLeavesTheFight) {
    ShooterPlayer& player = officer(Vec3(0, 0, 0));
    ShooterEnemy& gunman = enemy(Vec3(0, 0, 12));
    gunman.burstShots = 10;
    gunman.burstShotInterval = 0.1f;
    gunman.reactionTime = 0.2f;
    // The bound of 600 frames, or 10 s, makes the test fail rather than hang if he never fires.
    for (int i = 0; i < 600 && gunman.kit().shotsFired < 2; ++i) world.step(kFrame);
    ASSERT_EQ(gunman.kit().shotsFired, 2);
    ASSERT_GT(gunman.kit().shotsLeft, 0);  // inside its burst
    gunman.takeHit(1000);
    const int healthThen = player.health;
    run(2.0);
    EXPECT_EQ(gunman.kit().shotsFired, 2);
    EXPECT_EQ(player.health, healthThen);
    EXPECT_FALSE(gunman.object().activeSelf());
    // The object still exists, but the search by tag passes over it because it is inactive.
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr);
    EXPECT_GE(gunman.kit().diedAt, 0.0);
    // Dying again changes nothing.
    gunman.takeLethalHit();
    // Switching the object back on must not bring him back into the fight.
    gunman.object().setActive(true);
    run(1.0);
    EXPECT_EQ(gunman.kit().shotsFired, 2);
}

// The officer stands 20 m away, four times the gunman's sight range, so only the hit can wake him.
// A level shot to the body takes 34 of his 100 health.
TEST_F(ShooterKitTest, ShotAtFromHidingAnEnemyFightsBack) {
    ShooterPlayer& player = officer(Vec3(0, 0, 0));
    ShooterEnemy& gunman = enemy(Vec3(0, 0, 20));
    gunman.sightRange = 5.0f;  // too short to see the officer
    run(0.5);
    ASSERT_EQ(gunman.kit().state, ShooterEnemyKit::State::Idle);
    player.kit().mover.yaw = 0;
    scriptedOnFoot().fire = true;
    world.step(kFrame);
    scriptedOnFoot().fire = false;
    world.step(kFrame);
    EXPECT_EQ(gunman.health, 66);
    EXPECT_EQ(gunman.kit().state, ShooterEnemyKit::State::Fighting);
}

TEST_F(ShooterKitTest, TheOfficerAppearsBesideItsCarFacingTheEnemies) {
    SceneObject& car = make("Car", Vec3(100, 0, 50), Vec3(2, 1.5f, 4.5f));
    car.setEulerAngles(Vec3(0, 90, 0));  // facing +x: its left is +z
    enemy(Vec3(90, 0, 90));
    SceneObject& o = world.createObject("Officer");
    // The officer starts switched off, as it is placed beside the car when it appears and not when
    // the world loads it.
    o.setActive(false);
    auto* player = o.addComponent<ShooterPlayer>();
    player->vehicle = Ref<SceneObject>(&car);
    world.activate(o);
    run(0.5);
    o.setActive(true);
    world.step(kFrame);
    EXPECT_NEAR(o.position().x, 100.0f, 1e-3f);
    // Two metres to the car's left from its centre at z = 50, which is 1 m clear of its side
    // because the car is 2 m wide.
    EXPECT_NEAR(o.position().z, 52.0f, 1e-3f);
    const Vec3 f = o.rotation() * Vec3(0, 0, 1);
    const Vec3 want = glm::normalize(Vec3(90, 0, 90) - o.position());
    // A dot product of 0.999 allows an error of about 2.5 degrees.
    EXPECT_GT(glm::dot(f, want), 0.999f);
}

// Four shots 0.1 s apart are gone after about 0.3 s. The 1 s reload then lasts until about 1.3 s,
// so the first check at 0.9 s falls inside it and the second at 1.9 s well after it.
TEST_F(ShooterKitTest, MagazineEmptiesUnderAHeldTriggerThenReloads) {
    ShooterPlayer& player = officer();
    player.magazineSize = 4;
    player.reloadSeconds = 1.0f;
    player.shotInterval = 0.1f;
    world.step(kFrame);  // the rig appears with its magazine
    scriptedOnFoot().fire = true;
    run(0.9);
    EXPECT_EQ(player.kit().shotsFired, 4);
    EXPECT_TRUE(player.kit().magazine.reloading());
    run(1.0);
    EXPECT_GT(player.kit().shotsFired, 4);
}

// Queued events count only once sample() has taken them in, so each group is sampled before it is
// read. Finger numbers tie later moves and lifts to the role a finger took when it went down.
TEST_F(ShooterKitTest, KeysMouseAndFingersMakeTheIntent) {
    OnFootControls controls;
    Input& input = world.input();
    input.queueKey("W", true);
    input.queueKey("D", true);
    input.queuePointerMove(3, -1);
    input.sample();
    OnFootIntent i = controls.read(input);
    // Forward and sideways each give a full 1 here; the diagonal is not shortened at this stage.
    EXPECT_FLOAT_EQ(i.moveZ, 1);
    EXPECT_FLOAT_EQ(i.moveX, 1);
    EXPECT_FLOAT_EQ(i.turnDegrees, 3 * controls.mouseDegrees);
    EXPECT_FLOAT_EQ(i.pitchDegrees, -controls.mouseDegrees);
    EXPECT_FALSE(i.fire);
    input.queueKey("W", false);
    input.queueKey("D", false);
    input.queuePointerDown();
    input.sample();
    EXPECT_TRUE(controls.read(input).fire);
    // The mouse button is let go before the touches, or it could be what holds fire in the checks
    // that follow.
    input.queuePointerUp();
    input.sample();

    // A joystick finger pushed up to the rim, a finger on fire, a drag on the right half.
    const TouchLayout& l = kTouchLayout;
    using K = InputEvent::Kind;
    // The touch lies two radii above the joystick's centre, so the push is cut to 1 and counts as
    // running.
    input.queue({K::TouchDown, 1, l.joystickX, l.joystickY - l.joystickRadius * 2, {}});
    input.queue({K::TouchDown, 2, l.fireX, l.fireY, {}});
    input.queue({K::TouchDown, 3, 900, 200, {}});
    input.sample();
    i = controls.read(input);
    EXPECT_NEAR(i.moveZ, 1.0f, 1e-5f);
    EXPECT_NEAR(i.moveX, 0.0f, 1e-5f);
    EXPECT_TRUE(i.run);
    EXPECT_TRUE(i.fire);
    // A finger that has just gone down has no movement yet. The turn comes from the later move
    // from 900 to 920, which is 20 units.
    EXPECT_FLOAT_EQ(i.turnDegrees, 0);
    input.queue({K::TouchMove, 3, 920, 200, {}});
    input.queue({K::TouchMove, 2, 300, 300, {}});  // fire keeps its role off the button
    input.sample();
    i = controls.read(input);
    EXPECT_FLOAT_EQ(i.turnDegrees, 20 * controls.dragDegrees);
    EXPECT_TRUE(i.fire);
    input.queue({K::TouchUp, 2, 300, 300, {}});
    input.sample();
    EXPECT_FALSE(controls.read(input).fire);
}

// At a yaw of 90 degrees forward is +x, so one second of walking covers about walkSpeed along x
// and nothing along z.
TEST_F(ShooterKitTest, ScriptedMoveWalksRelativeToTheFacing) {
    ShooterPlayer& player = officer(Vec3(0, 0, 0));
    world.step(kFrame);
    player.kit().mover.yaw = 90;  // facing +x
    scriptedOnFoot().moveHeld = true;
    scriptedOnFoot().moveZ = 1;
    run(1.0);
    EXPECT_NEAR(player.object().position().x, player.walkSpeed, 0.1f);
    EXPECT_NEAR(player.object().position().z, 0.0f, 1e-3f);
}

TEST_F(ShooterKitTest, TheShoulderCameraSitsBehindTheRightShoulderAndEasesAfterTurns) {
    ShooterPlayer& player = officer(Vec3(10, 0, 20));
    // The camera is a child of the officer, yet position() is compared with places in the world,
    // so the officer's own position is part of the expected values.
    SceneObject& camera = world.createObject("ShoulderCamera", &player.object());
    auto* follow = camera.addComponent<ThirdPersonCamera>();
    world.activate(camera);
    world.step(kFrame);
    // Facing +z: right is +x, behind is -z; the first frame takes the place at once.
    const Vec3 start(10 + follow->shoulder, follow->height, 20 - follow->distance);
    EXPECT_LT(glm::distance(camera.position(), start), 1e-3f);
    EXPECT_NEAR(camera.eulerAngles().x, follow->tilt, 1e-3f);
    // A quarter turn to the right: facing +x, right is -z, behind is -x.
    player.kit().mover.yaw = 90;
    world.step(kFrame);
    const Vec3 end(10 - follow->distance, follow->height, 20 - follow->shoulder);
    EXPECT_GT(glm::distance(camera.position(), end), 1.0f);  // easing, not jumping
    run(1.0);
    EXPECT_LT(glm::distance(camera.position(), end), 1e-2f);
    EXPECT_NEAR(camera.eulerAngles().y, 90.0f, 1e-2f);
    // Aiming up tilts the view up.
    player.kit().mover.pitch = 20;
    world.step(kFrame);
    // Both angles are wrapped because the same tilt can be read as, say, -10 or 350 degrees.
    EXPECT_NEAR(wrapDegrees(camera.eulerAngles().x), wrapDegrees(follow->tilt - 20), 1e-2f);
}

// This test does not use the fixture, so it clears the scripted input itself at both ends.
TEST(OnFootWalker, WalksThroughThePhysicsWorldAndStopsAtAWall) {
    scriptedOnFoot() = ScriptedOnFoot{};
    World world;
    PhysicsWorld physics(world);
    SceneObject& walker = world.createObject("Walker");
    auto* body = walker.addComponent<RigidBody>();
    body->freezeRotation = true;
    body->mass = 80;
    walker.addComponent<Collider>()->size = Vec3(0.6f, 1.8f, 0.6f);
    walker.addComponent<OnFootWalker>();
    world.activate(walker);
    SceneObject& wall = world.createObject("Wall");
    wall.setPosition(Vec3(0, 0, 5));
    wall.addComponent<Collider>()->size = Vec3(4, 3, 1);
    world.activate(wall);
    scriptedOnFoot().moveHeld = true;
    scriptedOnFoot().moveZ = 1;
    for (int i = 0; i < 60; ++i) world.step(kFrame);
    // At 3 m/s one second brings the walker to 3 m, still 1.2 m short of where the wall stops it.
    // Two more seconds would take it to 9 m if nothing were in the way.
    EXPECT_NEAR(walker.position().z, 3.0f, 0.15f);
    EXPECT_NEAR(body->velocity.z, 3.0f, 1e-3f);
    for (int i = 0; i < 120; ++i) world.step(kFrame);
    // Stopped at the wall's face (4.5 m) less half its own width.
    EXPECT_NEAR(walker.position().z, 4.2f, 0.05f);
    scriptedOnFoot().moveZ = 0;
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    EXPECT_NEAR(body->velocity.z, 0.0f, 1e-3f);
    scriptedOnFoot() = ScriptedOnFoot{};
}

}  // namespace
}  // namespace bl
