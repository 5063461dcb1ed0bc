// The bodies a fight leaves: which of them are still drawn, and how many are kept.
#include "fx/FallenBodies.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace bl {
namespace {

// A gunman who fell at 10 s, inside a level of his own: dead, so switched off.
class FallenBodiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        level = &world.createObject("Level");
        gunman = &world.createObject("Gunman", level);
        world.activate(*level);
        gunman->setActive(false);
        body.who = gunman->id();
        body.fellAt = 10;
        body.model = "enemy";
    }

    World world;
    SceneObject* level = nullptr;
    SceneObject* gunman = nullptr;
    FallenBody body;
};

TEST_F(FallenBodiesTest, ABodyLiesWhileItsLevelGoesOnAndThenSinksAway) {
    struct Case {
        const char* what;
        double now;
        bool lying;
        float sunk;
    };
    const double gone = 10 + FallenBodies::kLying + FallenBodies::kSinking;
    const Case cases[] = {
        {"before the fall", 9.9, false, 0},
        {"falling", 10.3, true, 0},
        {"lying a minute on", 70, true, 0},
        {"sinking halfway", 10 + FallenBodies::kLying + FallenBodies::kSinking / 2, true,
         FallenBodies::kSinkDepth / 2},
        {"sunk away", gone, false, FallenBodies::kSinkDepth},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FallenBodies::lying(body, world, c.now), c.lying) << c.what;
        EXPECT_NEAR(FallenBodies::sunk(body, c.now), c.sunk, 1e-4f) << c.what;
    }
    EXPECT_NEAR(FallenBodies::fallen(body, 10.3), 0.5f, 1e-5f);
}

TEST_F(FallenBodiesTest, ABodyGoesWithItsLevelAndWhenItsFighterStandsAgain) {
    EXPECT_TRUE(FallenBodies::lying(body, world, 20));
    level->setActive(false);  // another level of the scene is played
    EXPECT_FALSE(FallenBodies::lying(body, world, 20));
    level->setActive(true);
    gunman->setActive(true);  // back in the fight: he draws himself
    EXPECT_FALSE(FallenBodies::lying(body, world, 20));
    gunman->setActive(false);
    world.destroy(*level);  // the scene loaded again: the level is over
    world.step(1.0 / 60);
    EXPECT_FALSE(FallenBodies::lying(body, world, 20));
    EXPECT_FALSE(FallenBodies::lying(FallenBody{}, world, 20));  // nobody's
}

TEST_F(FallenBodiesTest, OnlyTheLatestFewAreKept) {
    FallenBodies bodies;
    const auto many = FallenBodies::kCapacity + 5;
    for (std::size_t i = 0; i < many; ++i) {
        body.fellAt = static_cast<double>(i);
        bodies.add(body);
    }
    ASSERT_EQ(bodies.bodies().size(), FallenBodies::kCapacity);
    double oldest = 1e9;
    for (const FallenBody& b : bodies.bodies()) oldest = std::min(oldest, b.fellAt);
    EXPECT_EQ(oldest, 5.0);  // the first five gave way
    bodies.clear();
    EXPECT_TRUE(bodies.bodies().empty());
}

}  // namespace
}  // namespace bl
