// An object's component properties (`/Car.kinematic`, `/Title.fill`) are the class registry's
// fields under another name: read and written through the same description, with its rules.
#include <gtest/gtest.h>

#include <sstream>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "driver/ScriptRunner.h"
#include "engine/World.h"
#include "ui/Widgets.h"

namespace bl {
namespace {

struct Played {
    std::ostringstream out, err;
    int status = 0;
    int plays = 0;  // of the fixture's music, at the end
};

// Plays `script` after booting the driver's fixture scene.
void play(const std::string& script, Played& run) {
    Transcript transcript(run.out);
    GameApp app({BL_TEST_DIR "/driver", "", 1}, transcript);
    ScriptRunner runner(app, transcript, run.err);
    std::istringstream in("boot Fixture\n" + script);
    run.status = runner.run(in);
    if (app.world())
        if (auto* music = app.world()->findByPath("/Music"))
            run.plays = static_cast<int>(music->getComponent<AudioSource>()->plays());
}

TEST(ComponentProperties, AreTheirFieldsBothWays) {
    struct Case {
        const char* property;
        const char* field;
        const char* one;
        const char* other;
    };
    const Case cases[] = {
        {"/Canvas/Title.sprite", "Image.sprite", "star", "none"},
        {"/Canvas/Title.fill", "Image.fillAmount", "0.25", "0.75"},
        {"/Canvas/Play.interactable", "Button.interactable", "false", "true"},
        {"/Music.volume", "AudioSource.volume", "0.5", "0.125"},
        {"/PoliceCar.kinematic", "RigidBody.isKinematic", "true", "false"},
        {"/PoliceCar.drag", "RigidBody.drag", "2", "0.5"},
        {"/PoliceCar.freezeRotation", "RigidBody.freezeRotation", "true", "false"},
        {"/PoliceCar.velocity", "RigidBody.velocity", "(1, 2, 3)", "(0, 0, -4)"},
        {"/PoliceCar.engineRunning", "VehicleController.engineRunning", "true", "false"},
    };
    for (const Case& c : cases) {
        const std::string p = c.property, f = c.field;
        Played run;
        play("set " + p + " " + c.one + "\nexpect " + f + " " + c.one + "\nexpect " + p + " @" + f +
                 "\nset " + f + " " + c.other + "\nexpect " + p + " " + c.other + "\n",
             run);
        EXPECT_EQ(run.status, 0) << p << "\n" << run.out.str() << run.err.str();
    }
}

TEST(ComponentProperties, KeepTheRulesOfTheirFields) {
    struct Case {
        const char* script;
        int plays;
    };
    const Case cases[] = {
        // The fill stays within 0..1 however it is written.
        {"set /Canvas/Title.fill 1.5\nexpect Image.fillAmount 1\n"
         "set Image.fillAmount -2\nexpect /Canvas/Title.fill 0\n",
         0},
        // Set playing is a play each time, as the property or as the field.
        {"set /Music.playing true\nset AudioSource.playing true\nexpect /Music.playing true\n"
         "set /Music.playing false\nexpect AudioSource.playing false\n",
         2},
        // Health reads 0 once dead, however far below the kit took it.
        {"set ShooterPlayer.health -30\nexpect /OnFoot.health 0\nexpect ShooterPlayer.health -30\n",
         0},
    };
    for (const Case& c : cases) {
        Played run;
        play(c.script, run);
        EXPECT_EQ(run.status, 0) << c.script << "\n" << run.out.str() << run.err.str();
        EXPECT_EQ(run.plays, c.plays) << c.script;
    }
}

TEST(ComponentProperties, SayWhatIsWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"set /OnFoot.health 5", "health is the kit's to change"},
        {"get /Music.kinematic", "/Music (Music) has no RigidBody for .kinematic"},
        {"get /Music.health", "has no ShooterPlayer or ShooterEnemy for .health"},
        {"get /PoliceCar.velocity.x", "nothing follows .velocity"},
        {"set /PoliceCar.drag fast", "'fast' is not a float"},
    };
    for (const Case& c : cases) {
        Played run;
        play(c.script, run);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.str().find(c.error), std::string::npos)
            << c.script << "\n  gave: " << run.err.str();
    }
}

}  // namespace
}  // namespace bl
