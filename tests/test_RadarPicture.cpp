#include "hud/RadarPicture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "look/MeshRenderer.h"
#include "packages/hud/HudNavigation.h"
#include "packages/physics/Collider.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "ui/Widgets.h"

namespace bl::test {
namespace {

constexpr float kNear = 1e-4f;

// A patrol car at (100, 0, 100) facing east, the HUD navigation object with a 100 m range
// centred on it, a suspect 50 m north of the car and a road running north through it.
class RadarPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = &object("PatrolCar", {100, 0, 100});
        car->setEulerAngles({0, 90, 0});
        hudObject = &world.createObject("HudNavigation");
        hud = hudObject->addComponent<HudNavigation>();
        hud->centre = car;
        hud->range = 100;
        suspect = &object("GetawayCar", {100, 0, 150});
        suspect->setTag("Ai_Car");
        road("StationRoad", {100, 0, 100}, 0, 200);
        world.activate(*hudObject);
    }

    SceneObject& object(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.setPosition(at);
        world.activate(o);
        return o;
    }
    MeshRenderer& road(const std::string& name, Vec3 at, float yaw, float length) {
        SceneObject& o = object(name, at);
        o.setEulerAngles({0, yaw, 0});
        auto* mesh = o.addComponent<MeshRenderer>();
        mesh->shape = MeshShape::Plane;
        mesh->surface = Surface::Road;
        mesh->size = {12, 0, length};
        return *mesh;
    }
    ShooterEnemy& enemy(Vec3 at) {
        SceneObject& o = object("Gunman", at);
        o.setTag("Enemy");
        return *o.addComponent<ShooterEnemy>();
    }
    // A level's route arrows, shown, the last one at `last`, and a story trigger at `place`.
    void routeTo(Vec3 last, Vec3 place) {
        SceneObject& level = object("Level", {0, 0, 0});
        SceneObject& arrows = object("Arrows", {0, 0, 0}, &level);
        object("Arrow1", {100, 0, 120}, &arrows);
        object("Arrow2", last, &arrows);
        object("Hidden", {900, 0, 900}, &arrows).setActive(false);
        SceneObject& trigger = object("GateTrigger", place, &level);
        trigger.setTag("shootingperson");
        trigger.addComponent<Collider>()->isTrigger = true;
        // A coin and a car door beside the last arrow are no places to go.
        object("Coin", last, &level).addComponent<Collider>()->isTrigger = true;
        SceneObject& door = object("CarDoorTrigger", last, &level);
        door.setTag("thirdperson");
        door.addComponent<Collider>()->isTrigger = true;
    }
    const RadarDot* dot(RadarDot::Kind kind) const {
        for (const RadarDot& d : picture.dots())
            if (d.kind == kind) return &d;
        return nullptr;
    }

    World world;
    SceneObject* car = nullptr;
    SceneObject* hudObject = nullptr;
    HudNavigation* hud = nullptr;
    SceneObject* suspect = nullptr;
    RadarPicture picture;
};

TEST_F(RadarPictureTest, NothingWhileTheHudNavigationIsHidden) {
    hudObject->setActive(false);
    enemy({110, 0, 100});
    routeTo({100, 0, 130}, {100, 0, 140});
    picture.build(world);
    EXPECT_EQ(picture.face(), RadarPicture::Face::None);
    EXPECT_EQ(picture.centre(), nullptr);
    EXPECT_TRUE(picture.roads().empty());
    EXPECT_TRUE(picture.dots().empty());
    EXPECT_FALSE(picture.hasTarget());
    // Shown again, and built from the same picture: everything is back.
    hudObject->setActive(true);
    picture.build(world);
    EXPECT_EQ(picture.face(), RadarPicture::Face::Dish);
    EXPECT_EQ(picture.centre(), car);
    EXPECT_EQ(picture.dots().size(), 2u);
    EXPECT_TRUE(picture.hasTarget());
}

TEST_F(RadarPictureTest, ABrokenRangeShowsTheDefaultAndIsToldOnce) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    const float defaultRange = HudNavigation().range;
    for (float broken : {0.0f, -300.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()}) {
        hud->range = broken;
        picture.build(world);
        EXPECT_FLOAT_EQ(picture.range(), defaultRange) << broken;
        const RadarDot* s = dot(RadarDot::Kind::Suspect);
        ASSERT_NE(s, nullptr) << broken;
        EXPECT_NEAR(s->at.x, -50.0f / defaultRange, kNear) << broken;
    }
    Log::setSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0],
        "HudNavigation on /HudNavigation: range 0 is no distance to show; the radar shows 250 m");
}

TEST_F(RadarPictureTest, TurnsWithThePlayersHeading) {
    // An enemy 20 m east of the car, seen from the car facing each way.
    enemy({120, 0, 100});
    const struct {
        float yaw;
        Vec2 at;
    } cases[] = {{0, {0.2f, 0}},
                 {90, {0, 0.2f}},
                 {180, {-0.2f, 0}},
                 {270, {0, -0.2f}},
                 {45, {0.1414214f, 0.1414214f}}};
    for (const auto& c : cases) {
        car->setEulerAngles({0, c.yaw, 0});
        picture.build(world);
        const RadarDot* d = dot(RadarDot::Kind::Enemy);
        ASSERT_NE(d, nullptr) << c.yaw;
        EXPECT_NEAR(d->at.x, c.at.x, kNear) << "facing " << c.yaw;
        EXPECT_NEAR(d->at.y, c.at.y, kNear) << "facing " << c.yaw;
    }
}

TEST_F(RadarPictureTest, SuspectRoadsAndEnemiesMappedAroundTheCar) {
    enemy({130, 0, 100});
    enemy({100, 0, 70}).health = 0;                              // dead where it fell
    enemy({400, 0, 100});                                        // beyond the range
    enemy({100, 0, 60}).object().setActive(false);               // not in the level yet
    road("FarRoad", {2000, 0, 2000}, 0, 200);                    // nowhere near
    object("Lawn", {100, 0, 100}).addComponent<MeshRenderer>();  // no road
    road("HarbourAvenue", {150, 0, 100}, 90, 100);
    picture.build(world);
    ASSERT_EQ(picture.face(), RadarPicture::Face::Dish);
    EXPECT_FLOAT_EQ(picture.range(), 100.0f);
    // Facing east, the suspect 50 m north is half way to the rim on the left.
    const RadarDot* s = dot(RadarDot::Kind::Suspect);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->at.x, -0.5f, kNear);
    EXPECT_NEAR(s->at.y, 0.0f, kNear);
    ASSERT_EQ(picture.dots().size(), 2u);
    const RadarDot* e = dot(RadarDot::Kind::Enemy);
    EXPECT_NEAR(e->at.x, 0.0f, kNear);
    EXPECT_NEAR(e->at.y, 0.3f, kNear);
    // The road north runs across the dish; the avenue east runs up it from half way.
    ASSERT_EQ(picture.roads().size(), 2u);
    const RadarStrip& across = picture.roads()[0];
    EXPECT_NEAR(glm::length(across.centre), 0.0f, kNear);
    EXPECT_NEAR(std::abs(across.along.x), 1.0f, kNear);
    EXPECT_NEAR(across.halfLength, 1.0f, kNear);
    EXPECT_NEAR(across.halfWidth, 0.06f, kNear);
    const RadarStrip& up = picture.roads()[1];
    EXPECT_NEAR(up.centre.x, 0.0f, kNear);
    EXPECT_NEAR(up.centre.y, 0.5f, kNear);
    EXPECT_NEAR(std::abs(up.along.y), 1.0f, kNear);
}

TEST_F(RadarPictureTest, FarThingsKeptOnTheRim) {
    // The suspect 1 km south-west: behind the car and to its right, on the rim.
    suspect->setPosition({-900, 0, -900});
    routeTo({100, 0, 130}, {100, 0, 1000});
    picture.build(world);
    const RadarDot* s = dot(RadarDot::Kind::Suspect);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(glm::length(s->at), RadarPicture::kRim, kNear);
    EXPECT_NEAR(s->at.x, -s->at.y, kNear);
    EXPECT_GT(s->at.x, 0.0f);
    // The story trigger 900 m north, to the car's left: on the rim with its pointer.
    ASSERT_TRUE(picture.hasTarget());
    const RadarTarget& t = picture.target();
    EXPECT_TRUE(t.onRim);
    EXPECT_NEAR(t.at.x, -RadarPicture::kRim, kNear);
    EXPECT_NEAR(t.at.y, 0.0f, kNear);
    EXPECT_NEAR(t.direction.x, -1.0f, kNear);
    // Near, it sits where it is.
    world.findByPath("/Level/GateTrigger")->setPosition({100, 0, 160});
    picture.build(world);
    EXPECT_FALSE(picture.target().onRim);
    EXPECT_NEAR(picture.target().at.x, -0.6f, kNear);
}

TEST_F(RadarPictureTest, TheTargetIsTheStoryTriggerAtTheArrowsEnd) {
    picture.build(world);
    EXPECT_FALSE(picture.hasTarget()) << "no arrows on show";
    routeTo({100, 0, 190}, {100, 0, 180});
    // A second story trigger further from the last arrow is not the one.
    SceneObject& other = object("OtherTrigger", {100, 0, 20});
    other.setTag("cutscenejeep");
    other.addComponent<Collider>()->isTrigger = true;
    picture.build(world);
    ASSERT_TRUE(picture.hasTarget());
    EXPECT_NEAR(picture.target().at.x, -0.8f, kNear);
    EXPECT_NEAR(picture.target().at.y, 0.0f, kNear);
    world.findByPath("/Level/Arrows")->setActive(false);
    picture.build(world);
    EXPECT_FALSE(picture.hasTarget());
}

TEST_F(RadarPictureTest, SuspectBlinksTwiceASecondOfGameTime) {
    const struct {
        double time;
        bool lit;
    } cases[] = {{0.0, true}, {0.2, true}, {0.25, false}, {0.49, false},
                 {0.5, true}, {1.1, true}, {1.3, false},  {100.05, true}};
    for (const auto& c : cases) EXPECT_EQ(RadarPicture::blinkLit(c.time), c.lit) << c.time;
    // Through the world's clock: 0.1 s in the dot shows, 0.3 s in it does not; frozen time
    // (the pause) holds it as it was.
    world.step(0.1);
    picture.build(world);
    EXPECT_NE(dot(RadarDot::Kind::Suspect), nullptr);
    world.step(0.2);
    picture.build(world);
    EXPECT_EQ(dot(RadarDot::Kind::Suspect), nullptr);
    world.setTimeScale(0);
    world.step(0.2);
    picture.build(world);
    EXPECT_EQ(dot(RadarDot::Kind::Suspect), nullptr);
}

TEST_F(RadarPictureTest, OnFootTheDotsGoOverTheShooterHudsRadar) {
    enemy({100, 0, 150});
    SceneObject& officer = object("Officer", {100, 0, 100});
    officer.addComponent<ShooterPlayer>();
    SceneObject& dial = object("Radar", {0, 0, 0});
    dial.addComponent<Image>()->setSprite({RadarPicture::kOnFootDialSprite});
    picture.build(world);
    ASSERT_EQ(picture.face(), RadarPicture::Face::OnFoot);
    EXPECT_EQ(picture.dial(), &dial);
    EXPECT_EQ(picture.centre(), &officer);
    EXPECT_FLOAT_EQ(picture.range(), RadarPicture::kOnFootRange);
    EXPECT_TRUE(picture.roads().empty()) << "the sprite is the dish";
    const RadarDot* e = dot(RadarDot::Kind::Enemy);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->at.y, 0.5f, kNear);
    // The on-foot HUD hidden: the driving radar follows the officer.
    dial.setActive(false);
    picture.build(world);
    EXPECT_EQ(picture.face(), RadarPicture::Face::Dish);
    EXPECT_EQ(picture.centre(), &officer);
    // Neither shown: nothing.
    hudObject->setActive(false);
    picture.build(world);
    EXPECT_EQ(picture.face(), RadarPicture::Face::None);
}

}  // namespace
}  // namespace bl::test
