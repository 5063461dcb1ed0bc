/*
 * Runs the splash component in a real World, stepped by hand in fixed frames, and checks when its
 * two lights switch and when the menu scene is requested. The fixture builds the scene, advances
 * game time and compares light states at chosen moments. Scene requests end in a recording source
 * and error logs in a list, so tests can assert on both. Game time only moves forward, so checks
 * within a test must run in ascending time order.
 */
#include "startup/splash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneSource.h"
#include "engine/World.h"

namespace bl {
namespace {

constexpr double kFrame = 0.05;

// Scenes that load as empty, recording when each was asked for.
class RecordingSource : public SceneSource {
public:
    struct Load {
        std::string name;
        double time;
    };
    std::vector<Load> loads;

    std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string&) override {
        struct Empty : PreparedScene {
            void instantiate(World&) override {}
        };
        // The time comes from the current world's clock, so a load is stamped with the frame that
        // asked for it.
        loads.push_back({name, World::current().clock().gameTime});
        return std::make_unique<Empty>();
    }
};

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setSceneSource(&source);
        Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { Log::setSink({}); }

    // The splash screen as the scene sets it up: light 0 on, light 1 as `light1On`.
    splash& makeSplash(bool light1On, std::size_t lights = 2) {
        SceneObject& root = world.createObject("Splash");
        for (std::size_t i = 0; i < lights; ++i)
            light.push_back(&world.createObject("LoadingLight" + std::to_string(i), &root));
        if (lights > 1) light[1]->setActive(light1On);
        auto* s = root.addComponent<splash>();
        // The list is filled before the root is activated, so the component starts with its lights
        // in place.
        for (SceneObject* l : light) s->loadinglight.emplace_back(l);
        world.activate(root);
        return *s;
    }

    // The 1e-9 margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    void runUntil(double gameTime) {
        while (world.clock().gameTime < gameTime - 1e-9) world.step(kFrame);
    }

    struct LightsAt {
        double time;
        bool light0, light1;
    };
    // Reads light[1], so the scene needs two lights. Sample times sit between blink steps, away
    // from the frame where a light switches.
    void expectTimeline(const std::vector<LightsAt>& timeline) {
        for (const LightsAt& at : timeline) {
            runUntil(at.time);
            EXPECT_EQ(light[0]->activeSelf(), at.light0) << "at " << at.time << " s";
            EXPECT_EQ(light[1]->activeSelf(), at.light1) << "at " << at.time << " s";
        }
    }

    // Declared before the world, so it is destroyed after the world that points to it.
    RecordingSource source;
    World world;
    std::vector<SceneObject*> light;
    std::vector<std::string> errors;
};

// The scene starts on the first frame (0.05 s): the blink's steps fall on 0.05 + 0.5 k.
TEST_F(SplashTest, LightsAlternateEveryHalfSecondThenTheMenuLoadsAfterFiveSeconds) {
    makeSplash(/*light1On=*/true);
    const std::vector<LightsAt> timeline{
        {0.3, true, true},  // light 1 still as the scene set it
        {0.8, false, true}, {1.3, true, false}, {1.8, false, true},
        {2.3, true, false}, {4.8, false, true},
    };
    expectTimeline(timeline);

    runUntil(5.0);
    EXPECT_TRUE(source.loads.empty());
    // One more frame reaches 5.05, five seconds after the 0.05 start.
    world.step(kFrame);
    ASSERT_EQ(source.loads.size(), 1u);
    EXPECT_EQ(source.loads[0].name, "Mainmenu");
    EXPECT_NEAR(source.loads[0].time, 5.05, 1e-6);
    EXPECT_TRUE(errors.empty());
}

// At 0.9 both lights are on: the first blink lit light 1 at 0.55, and the second lit light 0 at
// 0.8 without touching light 1. By 1.4 the first blink's step at 1.05 has been overridden by the
// second's at 1.3.
TEST_F(SplashTest, LightloadAddsASecondBlinkOnItsOwnSteps) {
    makeSplash(/*light1On=*/false);
    runUntil(0.8);
    world.findFirst<splash>()->lightload();
    // The second blink's steps fall on 0.8 + 0.5 k, between the first one's.
    const std::vector<LightsAt> timeline{
        {0.9, true, true},
        {1.4, false, true},
        {1.9, true, false},
        {2.4, false, true},
    };
    expectTimeline(timeline);
}

TEST_F(SplashTest, LoadsceneTwiceLoadsTheMenuOnceWhenTheFirstTimerEnds) {
    splash& s = makeSplash(/*light1On=*/false);
    runUntil(2.0);
    s.loadscene();
    // Runs well past 7.0, where a five-second timer begun at 2.0 would end, so a second load would
    // show up.
    runUntil(10.0);
    ASSERT_EQ(source.loads.size(), 1u);
    EXPECT_EQ(source.loads[0].name, "Mainmenu");
    EXPECT_NEAR(source.loads[0].time, 5.05, 1e-6);
}

TEST_F(SplashTest, AMissingLightIsReportedOnceAndTheMenuStillLoads) {
    makeSplash(/*light1On=*/false, /*lights=*/1);
    runUntil(3.0);
    // Comparing the whole list proves the error is not repeated, though six blink steps, 0.05 to
    // 2.55, have passed.
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  "splash: loadinglight has no entry 1 (it holds 1); that light does not blink"});
    EXPECT_FALSE(light[0]->activeSelf());  // 2.55: light 0 off, as it should be
    runUntil(5.1);
    ASSERT_EQ(source.loads.size(), 1u);
}

}  // namespace
}  // namespace bl
