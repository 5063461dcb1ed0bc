/*
 * Tests a checkpoint that pays a player's vehicle, shows its effects and then removes itself. The
 * fixture wires one checkpoint to a particle object, a coin object and a sound, then activates the
 * route. Tests hand visitors directly to onTriggerEnter() and step the world where the outcome
 * depends on a frame.
 */
#include "gameplay/NextTrigger.h"

#include <gtest/gtest.h>

#include <limits>

#include "GameplayFixture.h"

namespace bl::test {
namespace {

class NextTriggerTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        root = &world().createObject("Route");
        particle = &make("Particle", false);
        coins = &make("Coins", false);
        sound = make("Pickup").addComponent<AudioSource>();
        SceneObject& o = make("Checkpoint");
        checkpoint = o.addComponent<NextTrigger>();
        checkpoint->Particle = particle;
        checkpoint->Coins = coins;
        checkpoint->Collect = sound;
        self = &o;
        world().activate(*root);
    }

    SceneObject& tagged(const std::string& tag) {
        SceneObject& o = make("Visitor");
        o.setTag(tag);
        return o;
    }

    // These references turn false once their object is destroyed, which is how removal is
    // observed. The raw checkpoint pointer must not be used after the frame that removes it.
    Ref<SceneObject> particle, coins, self;
    AudioSource* sound = nullptr;
    NextTrigger* checkpoint = nullptr;
};

TEST_F(NextTriggerTest, FirstFrameSetsNormalSpeed) {
    // Any value other than 1 would do; it proves that the first frame overwrites the time scale.
    world().setTimeScale(50);
    world().step(kFrame);
    EXPECT_DOUBLE_EQ(world().clock().timeScale, 1.0);
}

TEST_F(NextTriggerTest, PaysOnceToAPlayerAndRemovesItself) {
    world().step(kFrame);
    writePref(PrefKey::money, 20);
    // Two police cars through the gate in the same frame: the gate goes only at the frame's end.
    checkpoint->onTriggerEnter(tagged("Player"));
    // This is a second object with the same tag, so the checkpoint itself must remember that it
    // has paid: 20 becomes 25, not 30.
    checkpoint->onTriggerEnter(tagged("Player"));
    EXPECT_EQ(readPref(PrefKey::money), 25);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(particle->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    world().step(kFrame);
    EXPECT_FALSE(self);
    EXPECT_TRUE(particle);
}

TEST_F(NextTriggerTest, OthersPassWithoutPaying) {
    world().step(kFrame);
    // The tag comparison is exact, including case: "player" does not count as "Player".
    for (const char* tag : {"Ai_Car", "player", ""}) checkpoint->onTriggerEnter(tagged(tag));
    world().step(kFrame);
    EXPECT_EQ(readPref(PrefKey::money), 0);
    EXPECT_TRUE(self);
    EXPECT_FALSE(particle->activeSelf());
}

TEST_F(NextTriggerTest, MoneyStopsAtTheLargestBalance) {
    // The payment is 5 but only 2 fit, so the balance must stop at the maximum instead of wrapping
    // to a negative number.
    writePref(PrefKey::money, std::numeric_limits<int32_t>::max() - 2);
    checkpoint->onTriggerEnter(tagged("Player"));
    EXPECT_EQ(readPref(PrefKey::money), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace bl::test
