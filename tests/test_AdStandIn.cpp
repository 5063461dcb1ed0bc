#include "standins/AdStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/World.h"
#include "prefs/PreferenceStore.h"
#include "services/AdNetwork.h"
#include "services/Consent.h"
#include "standins/ConsentStandIn.h"

namespace bl {
namespace {

constexpr Vec2 kCanvas{1280, 720};

// The ad stand-in's screens as the desktop's player and a script meet them.
class AdStandInTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Presence is static state shared by the whole process, so it is set before the run begins
        // and put back to false in TearDown for the tests that follow.
        AdOverlay::setPlayerPresent(GetParam());
        standIn.beginRun(world);
    }
    void TearDown() override {
        standIn.endRun();
        AdOverlay::setPlayerPresent(false);
    }
    void seconds(double s) {
        // The product is cut to whole frames: 3.5 seconds is 210 steps and 0.1 is 6.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.step(1.0 / 60);
    }
    AdOverlayView view() const {
        AdOverlayView v;
        AdOverlay::current()->view(kCanvas, v);
        return v;
    }
    std::shared_ptr<FullScreenAd> loadRewarded() {
        std::shared_ptr<FullScreenAd> ad;
        // The callback writes into a local by reference, so the answer has to arrive within the
        // second stepped below. A load that has not answered by then returns null, which the
        // callers assert on.
        AdNetwork::current().load(AdFormat::Rewarded, "unit", {},
                                  [&](std::shared_ptr<FullScreenAd> a, auto) { ad = a; });
        seconds(1);
        return ad;
    }

    World world;
    AdStandIn standIn;
};

TEST_P(AdStandInTest, ARewardedAdPaysOnlyWatchedToTheEndAndOnlyWithSomeoneWatching) {
    const bool watched = GetParam();
    auto ad = loadRewarded();
    ASSERT_TRUE(ad);
    int rewards = 0, closes = 0;
    ad->onClosed = [&] { ++closes; };
    ad->show([&](const AdReward&) { ++rewards; });
    seconds(2);
    AdOverlayView v = view();
    EXPECT_EQ(v.cover, AdOverlayView::Cover::Rewarded);
    EXPECT_NEAR(v.secondsLeft, 3, 0.1);
    EXPECT_EQ(rewards, 0);
    // Two seconds in, about three were left, so 5.5 seconds in total passes the end of the ad
    // before Close is pressed.
    seconds(3.5);
    // A script's rewards come from `ad reward` only; a person watching earns it by watching.
    EXPECT_EQ(rewards, watched ? 1 : 0);
    EXPECT_EQ(view().rewardEarned, watched);
    standIn.press(AdOverlayView::Control::Close);
    seconds(0.1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, watched ? 1 : 0);
    EXPECT_EQ(view().cover, AdOverlayView::Cover::None);
}

TEST_P(AdStandInTest, ARewardedAdClosedEarlyPaysNothing) {
    auto ad = loadRewarded();
    ASSERT_TRUE(ad);
    int rewards = 0, closes = 0;
    ad->onClosed = [&] { ++closes; };
    ad->show([&](const AdReward&) { ++rewards; });
    seconds(1);
    standIn.press(AdOverlayView::Control::Close);
    seconds(6);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_P(AdStandInTest, TheConsentFormWaitsForAPersonsChoiceAndAScriptsNextFrame) {
    const bool person = GetParam();
    ASSERT_EQ(standIn.command({"consent", "form", "shown"}, false), "");
    int answers = 0;
    // Starts out holding an error, so finding it empty at the end proves that the callback passed
    // no error.
    std::optional<FormError> error{FormError{}};
    Consent::current().loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) {
        ++answers;
        error = e;
    });
    EXPECT_EQ(view().cover, AdOverlayView::Cover::ConsentForm);
    seconds(1);
    EXPECT_EQ(answers, person ? 0 : 1);
    // In a script the form was answered during the second above, so this press must not produce a
    // second answer.
    standIn.press(AdOverlayView::Control::ConsentDecline);
    seconds(0.1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(error.has_value());
    EXPECT_EQ(view().cover, AdOverlayView::Cover::None);
}

// The player's choice is kept with the preferences, so the form is not asked again on the next
// start; the privacy choices show the form again and keep the new choice. A script's form,
// answered by nobody, keeps nothing.
TEST_P(AdStandInTest, ThePlayersChoiceIsKeptAndTheSettingsCanChangeIt) {
    const bool person = GetParam();
    PreferenceStore store{""};  // in memory
    PreferenceStore::setCurrent(&store);
    ASSERT_EQ(standIn.command({"consent", "form", "shown"}, false), "");
    EXPECT_FALSE(ConsentStandIn::answered(store));
    Consent::current().loadAndShowConsentFormIfRequired([](std::optional<FormError>) {});
    seconds(0.1);
    standIn.press(AdOverlayView::Control::ConsentAccept);
    seconds(0.1);
    // Accepting stores 1 and declining stores 2. In a script nothing is stored and getInt gives 0.
    EXPECT_EQ(store.getInt(ConsentStandIn::kChoiceKey), person ? 1 : 0);
    EXPECT_EQ(ConsentStandIn::answered(store), person);

    int answers = 0;
    Consent::current().showPrivacyOptionsForm([&](std::optional<FormError>) { ++answers; });
    EXPECT_EQ(view().cover, AdOverlayView::Cover::ConsentForm);
    seconds(0.1);
    standIn.press(AdOverlayView::Control::ConsentDecline);
    seconds(0.1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(view().cover, AdOverlayView::Cover::None);
    EXPECT_EQ(store.getInt(ConsentStandIn::kChoiceKey), person ? 2 : 0);
    // The current store is a local of this test, so it is cleared before that local goes away.
    PreferenceStore::setCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(PlayerPresent, AdStandInTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Player" : "Script"; });

}  // namespace
}  // namespace bl
