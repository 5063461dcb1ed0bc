/*
 * Checks what a sound player asks of its mixer channels, using a fake mixer that writes the
 * requests down as lines of text. A test puts audio sources under one root object, activates it,
 * changes something and calls update with the world, which is when the player speaks to the mixer.
 * Taking the log also empties it, so an expectation covers just the requests since the log was
 * last taken, in order. An empty expectation means that the player had nothing new to say.
 */
#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/SoundCues.h"
#include "ui/AdOverlay.h"
#include "ui/Widgets.h"

namespace bl {
namespace {

// Channels that only write down what was asked of them; a channel sounds until the test says
// its one-shot has ended.
class FakePort : public MixerPort {
public:
    int channelCount() const override { return 3; }
    void start(int channel, const SoundClip& clip, bool loop, PitchedLoop*) override {
        said.push_back("start " + std::to_string(channel) + " " + clip.name +
                       (loop ? " loop" : ""));
        busy_[channel] = true;
    }
    void stop(int channel) override {
        said.push_back("stop " + std::to_string(channel));
        busy_[channel] = false;
    }
    void setVolume(int channel, float volume) override {
        // Volumes are written as whole percents, and the 0.5 rounds to the nearest one, so 0.6f
        // reads 60 even if the float product lands a little under it.
        said.push_back("volume " + std::to_string(channel) + " " +
                       std::to_string(static_cast<int>(volume * 100 + 0.5f)));
    }
    bool busy(int channel) const override { return busy_[channel]; }
    void pauseAll(bool paused) override { said.push_back(paused ? "pause" : "resume"); }
    void ended(int channel) { busy_[channel] = false; }

    // What was said since the last call.
    std::vector<std::string> heard() { return std::exchange(said, {}); }

    std::vector<std::string> said;

private:
    // One flag for each of the three channels channelCount reports; the two must change together,
    // since the channel number is the index into this array.
    bool busy_[3] = {false, false, false};
};

using Lines = std::vector<std::string>;

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() {
        std::string error;
        const char* tone =
            R"({"length": 0.05, "tracks": [{"wave": "sine", "tones": [{"frequency": 440}]}]})";
        for (const char* clip :
             {"music", "shot", "sfx/button_click", "sfx/crash", "sfx/horn", "sfx/tyre_screech"})
            EXPECT_TRUE(bank.add(clip, tone, error)) << error;
        root = &world.createObject("Audio");
    }

    AudioSource& source(const char* name, const char* clip, bool loop, float volume = 1) {
        SceneObject& o = world.createObject(name, root);
        auto* s = o.addComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        // A loop starts by itself on activation, while a one-shot stays silent until the test
        // calls play(); sources are therefore made before world.activate(*root).
        s->playOnAwake = loop;
        s->setVolume(volume);
        return *s;
    }

    World world;
    SceneObject* root = nullptr;
    SoundBank bank;
    FakePort port;
};

TEST_F(SoundPlayerTest, ALoopThatPlaysOnAwakeStartsOnceAtItsVolume) {
    source("Music", "music", true, 0.5f);
    source("Quiet", "shot", false);  // not played: nothing
    world.activate(*root);
    SoundPlayer player(port, bank);
    // The two volumes multiply: 0.8 master times the source's 0.5 is 0.4, written as 40.
    player.setMasterVolume(0.8f);
    player.update(world);
    EXPECT_EQ(port.heard(), (Lines{"start 0 music loop", "volume 0 40"}));
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{});
}

TEST_F(SoundPlayerTest, EveryPlayOfAOneShotSoundsAgainFromItsStart) {
    AudioSource& shot = source("Gun", "shot", false, 0.6f);
    world.activate(*root);
    SoundPlayer player(port, bank);
    shot.play();
    player.update(world);
    EXPECT_EQ(port.heard(), (Lines{"start 0 shot", "volume 0 60"}));
    player.update(world);  // still "playing", not played again
    EXPECT_EQ(port.heard(), Lines{});
    // Played again while its channel still sounds, the shot restarts there: no stop comes first,
    // and the volume, being unchanged, is not sent again.
    shot.play();
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"start 0 shot"});
    port.ended(0);
    player.update(world);  // its channel is free again
    shot.play();
    player.update(world);
    // The log spans both updates since the shot ended: channel 0 is given up and then taken
    // afresh, so this time the volume is sent again.
    EXPECT_EQ(port.heard(), (Lines{"stop 0", "start 0 shot", "volume 0 60"}));
}

TEST_F(SoundPlayerTest, VolumeStopAndTheObjectSwitchedOffAreHeardAtOnce) {
    AudioSource& music = source("Music", "music", true, 0.5f);
    world.activate(*root);
    SoundPlayer player(port, bank);
    player.update(world);
    port.heard();
    music.setVolume(0);  // a cutscene
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"volume 0 0"});
    // No update falls between this and switching the object off, so the player sees both at once
    // and a stop is all it sends; the 0.5 shows up as 50 when the loop restarts.
    music.setVolume(0.5f);
    music.object().setActive(false);  // the sound setting off
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"stop 0"});
    music.object().setActive(true);  // and on again: the loop starts over
    player.update(world);
    EXPECT_EQ(port.heard(), (Lines{"start 0 music loop", "volume 0 50"}));
    music.stop();
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"stop 0"});
}

TEST_F(SoundPlayerTest, WhatIsDestroyedOrLeftInAnotherWorldStops) {
    AudioSource& music = source("Music", "music", true);
    // Looping, so that it still holds channel 1 when the music on channel 0 goes away.
    source("Siren", "shot", true);
    world.activate(*root);
    SoundPlayer player(port, bank);
    player.update(world);
    port.heard();
    world.destroy(music.object());
    world.step(1.0 / 60);  // it goes at the end of the frame
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"stop 0"});
    World next;  // the next scene's world holds none of these
    player.update(next);
    EXPECT_EQ(port.heard(), Lines{"stop 1"});
}

TEST_F(SoundPlayerTest, MoreSoundsThanChannelsTakeTheEndedOnesAndNeverStealALoop) {
    source("A", "music", true);
    source("B", "music", true);
    AudioSource& shot = source("Gun", "shot", false);
    AudioSource& other = source("Gun2", "shot", false);
    world.activate(*root);
    SoundPlayer player(port, bank);
    // The loops A and B hold channels 0 and 1, so this shot gets channel 2 and none of the three
    // is left.
    shot.play();
    player.update(world);
    port.heard();
    other.play();  // every channel sounds: not heard
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{});
    port.ended(2);
    other.play();
    player.update(world);
    EXPECT_EQ(port.heard(), (Lines{"stop 2", "start 2 shot", "volume 2 100"}));
}

TEST_F(SoundPlayerTest, APressOfAnyButtonClicks) {
    world.activate(*root);
    SoundPlayer player(port, bank);
    player.update(world);
    SceneObject& o = world.createObject("Button", root);
    auto* button = o.addComponent<Button>();
    world.activate(o);
    button->press();  // bound to nothing: says so, and still a press of the finger
    player.update(world);
    EXPECT_EQ(port.heard(), (Lines{"start 0 sfx/button_click", "volume 0 60"}));
    button->press();
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"start 0 sfx/button_click"});
}

TEST_F(SoundPlayerTest, TheAppInTheBackgroundHoldsEverySound) {
    AudioSource& music = source("Music", "music", true);
    world.activate(*root);
    SoundPlayer player(port, bank);
    player.update(world);
    port.heard();
    world.queueAppPause(true);
    world.step(1.0 / 60);
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"pause"});
    music.stop();  // meanwhile: not heard again on the return
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{});
    world.queueAppPause(false);
    world.step(1.0 / 60);
    player.update(world);
    // Stop comes before resume; the other way round, the stopped loop would sound for a moment on
    // the return.
    EXPECT_EQ(port.heard(), (Lines{"stop 0", "resume"}));
}

TEST_F(SoundPlayerTest, WhatTheSimulationAsksForIsHeardFainterFartherAway) {
    world.activate(*root);
    SoundPlayer player(port, bank);
    SoundCues& cues = SoundCues::of(world);
    cues.setListener(Vec3(0));
    cues.play(SoundCue::Crash, 0.9f, Vec3(0));  // asked for before the player was made
    // The first update passes over cues already asked for, so the 0.9 crash is not heard late.
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{});
    struct Case {
        float distance;
        Lines heard;
    };
    // At distance 5 the 0.8 is heard whole, at 41 it is halved to 40, and at 90 no channel is
    // taken. The crashes at 5 and 41 are not ended, so they keep channels 0 and 1 and the horn
    // below gets 2.
    for (const Case& c : {Case{5, {"start 0 sfx/crash", "volume 0 80"}},
                          Case{41, {"start 1 sfx/crash", "volume 1 40"}}, Case{90, {}}}) {
        cues.play(SoundCue::Crash, 0.8f, Vec3(c.distance, 0, 0));
        player.update(world);
        EXPECT_EQ(port.heard(), c.heard) << c.distance;
    }
    // A cue whose clip the bank lacks is not heard; the next that has one is.
    cues.play(SoundCue::Radio, 1.0f, Vec3(0));
    cues.play(SoundCue::Horn, 0.5f, Vec3(0));
    player.update(world);
    EXPECT_EQ(port.heard(), (Lines{"start 2 sfx/horn", "volume 2 50"}));
}

TEST_F(SoundPlayerTest, AHeldScreechLoopsWhileItIsHeldAndStopsWhenLetGo) {
    world.activate(*root);
    SoundPlayer player(port, bank);
    SoundCues& cues = SoundCues::of(world);
    player.update(world);
    world.step(1.0 / 60);
    cues.hold(SoundLoop::Screech, 0.3f, Vec3(0), world.clock().realTime);
    cues.hold(SoundLoop::Screech, 0.7f, Vec3(0), world.clock().realTime);  // the loudest wins
    player.update(world);
    EXPECT_EQ(port.heard(), (Lines{"start 0 sfx/tyre_screech loop", "volume 0 70"}));
    world.step(1.0 / 60);
    // Within one time stamp the larger of 0.3 and 0.7 counted, but a hold with a later time
    // replaces it, even with the lower 0.2.
    cues.hold(SoundLoop::Screech, 0.2f, Vec3(0), world.clock().realTime);  // a new frame
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"volume 0 20"});
    // The test makes no call to let go: a hold lapses once it is not renewed, and ten steps, about
    // 0.17 s, are enough for that.
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60);  // nobody holds it any more
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"stop 0"});
}

// A full-screen ad over the game: the game's sounds hold under it and go on after.
class CoveringAd : public AdOverlay {
public:
    void view(Vec2, AdOverlayView&) const override {}
    void press(AdOverlayView::Control) override {}
    bool coversGame() const override { return covering; }
    bool covering = false;
};

TEST_F(SoundPlayerTest, AFullScreenAdHoldsEverySoundUntilItCloses) {
    source("Music", "music", true);
    world.activate(*root);
    CoveringAd ad;
    // The current ad is set through a static call and this one lives on the stack, so it has to be
    // unset before the test returns, or a pointer to a dead object would stay behind.
    AdOverlay::setCurrent(&ad);
    SoundPlayer player(port, bank);
    player.update(world);
    port.heard();
    ad.covering = true;
    world.step(1.0 / 60);
    player.update(world);
    world.step(1.0 / 60);
    player.update(world);
    // Two updates ran under the ad, yet the pause is sent once.
    EXPECT_EQ(port.heard(), Lines{"pause"});
    ad.covering = false;
    world.step(1.0 / 60);
    player.update(world);
    EXPECT_EQ(port.heard(), Lines{"resume"});
    AdOverlay::setCurrent(nullptr);
}

}  // namespace
}  // namespace bl
