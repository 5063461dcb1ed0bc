/*
 * Drives AdmobAdManager through its ad formats against a scripted ad network, so that loads,
 * answers and ad events happen when a test says so. The fixture installs the fake network,
 * services and preference store and collects the log; a test then builds a manager in its World,
 * completes the SDK's initialisation and answers loads with fill or noFill. Stepping the World
 * passes time, and the fake ads' event methods call the handlers the manager set on them. Statics
 * of the manager and the garage outlive a World, so they are reset before and after each test.
 */
#include "ads/AdmobAdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "menu/PlayerSelectionController.h"
#include "prefs/PreferenceStore.h"
#include "services/AppServices.h"
#include "startup/PreferenceKeys.h"

namespace bl {
void registerAdsClasses(Registry& registry);
}  // namespace bl

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::string kTestBanner = AdmobAdManager::kTestBannerId;
const std::string kTestInterstitial = AdmobAdManager::kTestInterstitialId;
const std::string kTestAppOpen = AdmobAdManager::kTestAppOpenId;
const std::string kTestRewardedInterstitial = AdmobAdManager::kTestRewardedInterstitialId;
const std::string kTestRewarded = AdmobAdManager::kTestRewardedId;

// ---- a scripted ad SDK: nothing answers until the test says so ----

struct FakeBanner : BannerAd {
    int32_t slot = 0;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    int loads = 0;
    bool visible = true;  // a banner is on screen once loaded, until hidden
    bool destroyed = false;

    // Counts the request and nothing more. A test plays the outcome itself by calling onLoaded or
    // onLoadFailed.
    void load(const AdRequest&) override { ++loads; }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    void destroy() override { destroyed = true; }
};

// A full-screen ad that does nothing by itself: showing it counts the call and keeps the reward
// callback, and the test then fires the events in the order it wants. Destroying it sets a flag,
// so a test holding the pointer can still check it afterwards.
struct FakeAd : FullScreenAd {
    AdFormat kind = AdFormat::Interstitial;
    // Set to false to play an ad that has expired since it loaded.
    bool showable = true;
    int shows = 0;
    bool destroyed = false;
    std::function<void(const AdReward&)> reward;

    AdFormat format() const override { return kind; }
    // An ad can be shown once. From the moment it is on screen it no longer counts as ready, which
    // matters when a second request arrives while it is still up.
    bool canShowAd() const override { return showable && !destroyed && shows == 0; }
    void show(std::function<void(const AdReward&)> onReward) override {
        ++shows;
        reward = std::move(onReward);
    }
    void destroy() override { destroyed = true; }
    std::string responseInfo() const override { return "fake-response"; }

    // Events go through a copy: a handler may replace or destroy this very ad.
    void opened() { call(onOpened); }
    void closed() { call(onClosed); }
    void impression() { call(onImpressionRecorded); }
    void clicked() { call(onClicked); }
    void paid(int64_t micros) {
        auto fn = onPaid;
        if (fn) fn(AdValue{micros, "USD"});
    }
    void failToOpen(const std::string& message) {
        auto fn = onFailedToOpen;
        if (fn) fn(AdError{message});
    }
    void earn(double amount) {
        auto fn = reward;
        if (fn) fn(AdReward{"coins", amount});
    }

private:
    static void call(const std::function<void()>& handler) {
        auto fn = handler;
        if (fn) fn();
    }
};

// One full-screen load request. It stays in the network's list after it is answered, so counting
// entries gives the number of loads ever asked for, but its callback is moved out by the answer
// and must not be used again.
struct PendingLoad {
    AdFormat format;
    std::string unitId;
    AdRequest request;
    AdNetwork::LoadCallback answer;
};

class FakeAdNetwork : public AdNetwork {
public:
    std::vector<std::function<void()>> initCalls;
    std::vector<std::shared_ptr<FakeBanner>> banners;  // every banner made, in order
    std::vector<PendingLoad> loads;                    // every full-screen load asked for

    void initialize(std::function<void()> onComplete) override {
        initCalls.push_back(std::move(onComplete));
    }
    std::shared_ptr<BannerAd> createBanner(int32_t slot, const std::string& unitId,
                                           const AdSize& size, AdPosition position) override {
        auto b = std::make_shared<FakeBanner>();
        b->slot = slot;
        b->unitId = unitId;
        b->size = size;
        b->position = position;
        banners.push_back(b);
        return b;
    }
    void load(AdFormat format, const std::string& unitId, const AdRequest& request,
              LoadCallback onResult) override {
        loads.push_back({format, unitId, request, std::move(onResult)});
    }

    void completeInit() {
        // The list is moved out before the calls run, so each callback runs once, and an
        // initialize made from inside one is kept for the next completion.
        auto calls = std::move(initCalls);
        for (auto& fn : calls) fn();
    }
    // The pointers lead into the loads vector and stop being valid as soon as another load is
    // added, so they are for immediate use.
    std::vector<PendingLoad*> loadsOf(AdFormat format) {
        std::vector<PendingLoad*> out;
        for (auto& l : loads)
            if (l.format == format) out.push_back(&l);
        return out;
    }
    // Answers the latest load of the format with a new ad.
    std::shared_ptr<FakeAd> fill(AdFormat format) {
        auto ad = std::make_shared<FakeAd>();
        ad->kind = format;
        // The format must have been asked for at least once, because back() needs a non-empty
        // list.
        PendingLoad* load = loadsOf(format).back();
        // The callback is taken out of the entry before it is called: a manager that loads again
        // from inside the answer grows the vector and would leave this pointer dangling.
        auto answer = std::move(load->answer);
        answer(ad, std::nullopt);
        return ad;
    }
    void noFill(AdFormat format) {
        PendingLoad* load = loadsOf(format).back();
        auto answer = std::move(load->answer);
        answer(nullptr, AdError{"No fill."});
    }
    // The latest banner made for the slot.
    FakeBanner& banner(int32_t slot) {
        for (auto it = banners.rbegin(); it != banners.rend(); ++it)
            if ((*it)->slot == slot) return **it;
        // Throwing ends the test with a message when the manager made no banner for that slot,
        // where a reference could not express the absence.
        throw std::logic_error("no banner for the slot");
    }
};

// Connectivity as a switch: the banner retry test turns it off to see that a failed load is left
// alone.
class SwitchableServices : public AppServices {
public:
    bool online = true;
    bool networkReachable() const override { return online; }
    void openUrl(const std::string&) override {}
    void quit() override {}
};

class AdmobAdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry& r = Registry::instance();
        // The registry is shared by the whole process while SetUp runs for each test, so the
        // classes are registered the first time and found after that.
        if (!r.findClass("AdmobAdManager")) registerAdsClasses(r);
        // What a reward pays, as the garage's registration hands it to the ad manager.
        AdmobAdManager::payReward = &PlayerSelectionController::payReward;
        PreferenceStore::setCurrent(&store);
        AdNetwork::setCurrent(&network);
        AppServices::setCurrent(&services);
        // Levels other than Error are all recorded with the info prefix, so expected lines in the
        // tests carry one of two prefixes.
        Log::setSink([this](LogLevel level, std::string_view text) {
            log.push_back((level == LogLevel::Error ? "[error] " : "[info] ") + std::string(text));
        });
        resetStatics();
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is removed before the fixture is
        // destroyed.
        Log::setSink({});
        AdNetwork::setCurrent(nullptr);
        AppServices::setCurrent(nullptr);
        PreferenceStore::setCurrent(nullptr);
        resetStatics();
    }
    // A leftover instance would point at a manager from another world, and a reward_count left at
    // 1 would stop rewards from being paid, so each test and some loop rounds start from these
    // values.
    static void resetStatics() {
        AdmobAdManager::instance = {};
        PlayerSelectionController::_instance = {};
        PlayerSelectionController::currentPlayer = 0;
        PlayerSelectionController::reward_count = 0;
    }

    // The manager as a shipping scene sets it up: its panels under it, slot 0 at the top and
    // slot 1 at the bottom left, every format wanted. `configure` runs before its set-up.
    AdmobAdManager& makeManager(const std::function<void(AdmobAdManager&)>& configure = {}) {
        SceneObject& root = world.createObject("AdmobAdManager");
        loadingPanel = &world.createObject("LoadingAdPanel", &root);
        rewardPanel = &world.createObject("RewardGarentedPanel", &root);
        failPanel = &world.createObject("FailToLoadAdPanel", &root);
        blackScreen = &world.createObject("BlackScreen", &root);
        // The panels start hidden, so a test that finds one active knows the manager, or the test
        // itself, turned it on.
        for (SceneObject* panel : {loadingPanel, rewardPanel, failPanel, blackScreen})
            panel->setActive(false);
        auto* m = root.addComponent<AdmobAdManager>();
        m->loadingAdPanel = loadingPanel;
        m->rewardGarentedPanel = rewardPanel;
        m->failToLoadAdPanel = failPanel;
        m->blackScreen = blackScreen;
        m->showLoadingAdsPanel = true;
        m->wantToShowVideoAd = true;
        m->wantToShowRewardedInterstitialAd = true;
        m->showAppOpenAd = true;
        // The slot keeps its default size, which the set-up test expects to come out as 320 by 50.
        bannerView top;
        top.BannerPosition = AdPosition::Top;
        bannerView bottomLeft;
        bottomLeft.BannerPosition = AdPosition::BottomLeft;
        bottomLeft.adSize = BannerAdSize::MediumRectangle;
        m->banner = {top, bottomLeft};
        // Runs after all the defaults above, so a test can override any of them, and before
        // activation, so the manager's set-up sees the changed values.
        if (configure) configure(*m);
        // Activation is what makes the manager set itself up and ask the network to initialise.
        // Fields changed after this point are too late for that step.
        world.activate(root);
        return *m;
    }
    // Set up and initialised, every first load still unanswered.
    AdmobAdManager& readyManager(const std::function<void(AdmobAdManager&)>& configure = {}) {
        AdmobAdManager& m = makeManager(configure);
        network.completeInit();
        return m;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    void seconds(double s) {
        // Measured on real time, so it ends even at a time scale of 0. The small tolerance absorbs
        // rounding in the summed frame times, which could otherwise cost one frame too many.
        const double until = world.clock().realTime + s;
        while (world.clock().realTime < until - 1e-9) world.step(kFrame);
    }
    // The whole line must match, prefix included; a fragment of a line is not found.
    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    std::size_t countLoads(AdFormat format) { return network.loadsOf(format).size(); }

    // Members are destroyed in reverse order, so the world and its objects go before the services,
    // network and store declared above it.
    PreferenceStore store{""};
    FakeAdNetwork network;
    SwitchableServices services;
    World world;
    std::vector<std::string> log;
    SceneObject* loadingPanel = nullptr;
    SceneObject* rewardPanel = nullptr;
    SceneObject* failPanel = nullptr;
    SceneObject* blackScreen = nullptr;
};

// ---- set-up and loading ----

TEST_F(AdmobAdManagerTest, TheFirstManagerRegistersSurvivesAndInitialisesOnce) {
    AdmobAdManager& first = makeManager();
    AdmobAdManager& second = makeManager();
    EXPECT_EQ(AdmobAdManager::instance.get(), &first);
    EXPECT_TRUE(first.object().survivesSceneChanges());
    EXPECT_TRUE(second.object().survivesSceneChanges());
    // One request from each manager: the second does not replace the registered instance, yet it
    // still initialises for itself.
    EXPECT_EQ(network.initCalls.size(), 2u);
    EXPECT_TRUE(network.banners.empty()) << "nothing is created before the SDK is ready";
}

TEST_F(AdmobAdManagerTest, CompletionLogsThenCreatesEverySlotThenLoadsEachFormatInOrder) {
    readyManager();
    // The full log is compared, so an extra line anywhere fails the test. The numbers read as slot
    // index plus slot count, and a size line appears for slot 0 but not for the medium rectangle
    // of slot 1. The app-open load writes no line, which is why the order of loads is checked
    // separately below.
    const std::vector<std::string> expected = {"[info] startInit",
                                               "[info] 0 + 2",
                                               "[info] Creating Banner With Index0",
                                               "[info] 320x50",
                                               "[info] 1 + 2",
                                               "[info] Creating Banner With Index1",
                                               "[info] loading intersitial ad",
                                               "[info] Loading the rewarded interstitial ad.",
                                               "[info] Loading the rewarded ad."};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(network.banners.size(), 2u);
    EXPECT_EQ(network.banner(0).size, AdSize::fixed(320, 50));
    EXPECT_EQ(network.banner(1).size, AdSize::fixed(300, 250));
    EXPECT_EQ(network.banner(1).position, AdPosition::BottomLeft);
    EXPECT_EQ(network.banner(0).loads, 1);
    std::vector<AdFormat> order;
    for (auto& l : network.loads) order.push_back(l.format);
    EXPECT_EQ(order, (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::AppOpen,
                                            AdFormat::RewardedInterstitial, AdFormat::Rewarded}));
    // The keyword belongs to the rewarded interstitial alone of the two rewarded formats; the
    // plain rewarded request goes out without any.
    EXPECT_EQ(network.loadsOf(AdFormat::RewardedInterstitial)[0]->request.keywords,
              std::set<std::string>{AdmobAdManager::kRewardedInterstitialKeyword});
    EXPECT_TRUE(network.loadsOf(AdFormat::Rewarded)[0]->request.keywords.empty());
}

TEST_F(AdmobAdManagerTest, FallbackRuleUsesTestUnitsForEmptyIdsOrWhenTestAdsAreOn) {
    struct Case {
        bool showTestAds;
        std::string configured;  // every unit of the case
        bool expectTest;
    };
    // An empty id falls back to the test unit, a configured id is used as it is, and with test ads
    // on the test unit wins even over a configured id.
    for (const Case& c : {Case{false, "", true}, Case{false, "ca-app-pub-1/2", false},
                          Case{true, "ca-app-pub-1/2", true}}) {
        // A fresh network makes index 0 below mean this round's first load, and the reset lets
        // this round's manager register in place of the previous one.
        network = FakeAdNetwork();
        resetStatics();
        AdmobAdManager& m = readyManager([&](AdmobAdManager& a) {
            a.ShowTestAds = c.showTestAds;
            for (auto& slot : a.banner) slot.BannerId = c.configured;
            a.interstitialAdID = a.appOpenAdID = a.RewardeInterstitialAdID = a.rewardedVideoID =
                c.configured;
        });
        auto unit = [&](const std::string& test) { return c.expectTest ? test : c.configured; };
        SCOPED_TRACE("ShowTestAds " + std::to_string(c.showTestAds) + " id '" + c.configured + "'");
        EXPECT_EQ(network.banner(0).unitId, unit(kTestBanner));
        EXPECT_EQ(network.banner(1).unitId, unit(kTestBanner));
        EXPECT_EQ(network.loadsOf(AdFormat::Interstitial)[0]->unitId, unit(kTestInterstitial));
        EXPECT_EQ(network.loadsOf(AdFormat::AppOpen)[0]->unitId, unit(kTestAppOpen));
        EXPECT_EQ(network.loadsOf(AdFormat::RewardedInterstitial)[0]->unitId,
                  unit(kTestRewardedInterstitial));
        EXPECT_EQ(network.loadsOf(AdFormat::Rewarded)[0]->unitId, unit(kTestRewarded));
        // The manager writes the chosen unit back into its own field, so after set-up the field no
        // longer shows the empty or overridden id.
        EXPECT_EQ(m.interstitialAdID, unit(kTestInterstitial)) << "the field keeps the unit";
    }
}

TEST_F(AdmobAdManagerTest, StopShowingAdsStopsEverythingButTheRewardedInterstitialLoad) {
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.stopShowingAds = true; });
    EXPECT_TRUE(network.banners.empty());
    ASSERT_EQ(network.loads.size(), 1u);
    EXPECT_EQ(network.loads[0].format, AdFormat::RewardedInterstitial);
    // With an ad ready, the show requests below cannot come to nothing merely for lack of one; it
    // has to be the stop flag that holds them back.
    network.fill(AdFormat::RewardedInterstitial);

    m.ShowAdmobInterstitialAd();
    m.ShowRewardedVideoAd();
    m.ShowRewardedInterstitialAd();
    m.showBannerAd(0);
    m.hideBanner(0);
    m.showAdmobAppOpenAd();
    world.queueAppPause(true);
    world.queueAppPause(false);
    // Longer than both the two-second notice and the app-open delay, so a show that had been
    // started would have come to light by now.
    seconds(3);
    EXPECT_EQ(network.loads.size(), 1u);
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_FALSE(m.wentToBackground);
    EXPECT_FALSE(m.isInvoking("DelayInAppOpen"));
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
}

TEST_F(AdmobAdManagerTest, InterstitialLoadingFlagBlocksLoadsUntilTheAdOpens) {
    // Without the loading notice a show happens inside the request itself, so this test needs no
    // stepping of time.
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showLoadingAdsPanel = false; });
    EXPECT_TRUE(m.isLoadingIntersitialAd);
    log.clear();
    m.LoadInterstitialAd();
    EXPECT_TRUE(log.empty()) << "not even its log line";

    auto ad = network.fill(AdFormat::Interstitial);
    EXPECT_TRUE(logged("[info] Interstitial ad loaded with response : fake-response"));
    EXPECT_TRUE(m.isLoadingIntersitialAd) << "a loaded ad not yet opened still blocks";
    m.LoadInterstitialAd();
    EXPECT_EQ(countLoads(AdFormat::Interstitial), 1u);

    m.ShowAdmobInterstitialAd();
    EXPECT_EQ(ad->shows, 1);
    // Opening is what frees the flag. The close that follows can therefore load the next ad at
    // once, which sets the flag again.
    ad->opened();
    EXPECT_FALSE(m.isLoadingIntersitialAd);
    ad->closed();
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(countLoads(AdFormat::Interstitial), 2u);
    EXPECT_TRUE(m.isLoadingIntersitialAd);

    // A failed load clears the flag too; otherwise no interstitial could be asked for again.
    network.noFill(AdFormat::Interstitial);
    EXPECT_FALSE(m.isLoadingIntersitialAd);
    EXPECT_TRUE(logged("[info] interstitial ad failed to load an ad with error : No fill."));
}

TEST_F(AdmobAdManagerTest, AnExpiredInterstitialIsReplacedByTheNextShowRequest) {
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showLoadingAdsPanel = false; });
    auto ad = network.fill(AdFormat::Interstitial);
    // This ad has loaded but never opened, so the loading flag is still set. The show request has
    // to get past that flag to throw the ad away and ask for a new one.
    ad->showable = false;
    m.ShowAdmobInterstitialAd();
    EXPECT_EQ(ad->shows, 0);
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(countLoads(AdFormat::Interstitial), 2u);
    EXPECT_FALSE(m.showInProgress());
}

TEST_F(AdmobAdManagerTest, ShowWithoutTheNoticeLeavesTheTimeScaleAndRestoresTheCapturedOne) {
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showLoadingAdsPanel = false; });
    auto ad = network.fill(AdFormat::Interstitial);
    m.ShowAdmobInterstitialAd();
    EXPECT_EQ(ad->shows, 1) << "at once, inside the request";
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(loadingPanel->activeSelf());
    // The scale in force at the request, 1, was captured then. The close goes back to that value
    // and not to the 50 set here, and it logs the value it restores.
    Time::setTimeScale(50);  // the skip of a cutscene while the ad is up
    ad->opened();
    ad->closed();
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(logged("[info] 1"));
}

TEST_F(AdmobAdManagerTest, ShowWithTheNoticeFreezesForTwoRealSecondsThenShows) {
    AdmobAdManager& m = readyManager();
    auto ad = network.fill(AdFormat::Interstitial);
    // An unusual scale shows that the close restores the captured value rather than simply setting
    // 1.
    Time::setTimeScale(0.5);
    m.ShowAdmobInterstitialAd();
    EXPECT_DOUBLE_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(loadingPanel->activeSelf());
    // At 60 frames a second this runs 119 frames, and the single frame below is the 120th, which
    // pins the show to the exact end of the two seconds. They must be real seconds, since the
    // game's own time is frozen.
    seconds(2 - kFrame);
    EXPECT_EQ(ad->shows, 0);
    frames(1);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 0) << "frozen while the ad is on screen";
    EXPECT_TRUE(loadingPanel->activeSelf());
    ad->closed();
    EXPECT_DOUBLE_EQ(Time::timeScale(), 0.5);
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_TRUE(logged("[info] 0.5"));
}

TEST_F(AdmobAdManagerTest, NoInterstitialReadyResumesAfterTheNoticeWithoutAnyOtherNotice) {
    AdmobAdManager& m = readyManager();
    // The first load is still unanswered, so there is nothing to show when the notice ends. An
    // interstitial fails quietly, whereas the rewarded formats bring up the failure panel because
    // the player asked for something.
    m.ShowAdmobInterstitialAd();
    seconds(2);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_FALSE(failPanel->activeSelf());
    EXPECT_FALSE(m.showInProgress());
}

TEST_F(AdmobAdManagerTest, AShowRequestedWhilePausedCapturesZeroAndStaysPaused) {
    AdmobAdManager& m = readyManager();
    auto ad = network.fill(AdFormat::Interstitial);
    // A game that was already paused has to stay paused after the ad, so 0 is a legitimate scale
    // to capture and restore.
    Time::setTimeScale(0);
    m.ShowAdmobInterstitialAd();
    seconds(2);
    ad->closed();
    EXPECT_FLOAT_EQ(m.currentTimeScale, 0);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(logged("[info] 0"));
}

TEST_F(AdmobAdManagerTest, ARequestDuringAShowIsIgnoredSoTheFirstCaptureIsRestored) {
    AdmobAdManager& m = readyManager();
    auto interstitial = network.fill(AdFormat::Interstitial);
    auto rewarded = network.fill(AdFormat::Rewarded);
    m.ShowAdmobInterstitialAd();  // captures 1, holds 0
    // Were this request served, its close would restore the 0 held by the first show and leave the
    // game frozen.
    m.ShowRewardedVideoAd();      // would capture 0
    seconds(2);
    EXPECT_EQ(interstitial->shows, 1);
    m.ShowRewardedVideoAd();  // still on screen
    EXPECT_EQ(rewarded->shows, 0);
    interstitial->closed();
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);

    m.ShowRewardedVideoAd();  // a new request after the close is served
    seconds(2);
    EXPECT_EQ(rewarded->shows, 1);
}

// ---- rewarded formats ----

TEST_F(AdmobAdManagerTest, ARewardedRequestWithNoAdShowsTheFailureNoticeAndLoadsAgain) {
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showLoadingAdsPanel = false; });
    network.noFill(AdFormat::Rewarded);
    // A failed rewarded load is logged as an error, whereas a failed interstitial load is logged
    // as plain information.
    EXPECT_TRUE(logged("[error] Rewarded ad failed to load an ad with error : No fill."));
    m.ShowRewardedVideoAd();
    EXPECT_TRUE(failPanel->activeSelf());
    EXPECT_FALSE(rewardPanel->activeSelf());
    EXPECT_EQ(countLoads(AdFormat::Rewarded), 2u);
}

TEST_F(AdmobAdManagerTest, RewardedVideosAreOffWhileNotWanted) {
    // The flag acts at set-up as well as at the request: no rewarded load is made at all, and a
    // request neither logs nor shows a panel.
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.wantToShowVideoAd = false; });
    EXPECT_EQ(countLoads(AdFormat::Rewarded), 0u);
    log.clear();
    m.ShowRewardedVideoAd();
    seconds(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_FALSE(failPanel->activeSelf());
}

TEST_F(AdmobAdManagerTest, ARewardedVideoPaysShowsTheNoticeAndReloadsWhenClosed) {
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showLoadingAdsPanel = false; });
    PlayerSelectionController::currentPlayer = 2;
    auto ad = network.fill(AdFormat::Rewarded);
    // Turned on by hand to show that granting a reward also takes down a failure notice left from
    // an earlier attempt.
    failPanel->setActive(true);
    m.ShowRewardedVideoAd();
    // The SDK's amount of 10 ends up in the log line only. The money paid comes from the selected
    // vehicle, and index 2 gives 2000.
    ad->earn(10);
    EXPECT_EQ(readPref(PrefKey::money), 2000);
    EXPECT_TRUE(rewardPanel->activeSelf());
    EXPECT_FALSE(failPanel->activeSelf());
    EXPECT_TRUE(logged("[info] Rewarded ad rewarded the user. Type: coins, amount: 10."));
    ad->closed();
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(countLoads(AdFormat::Rewarded), 2u);
}

TEST_F(AdmobAdManagerTest, NoRewardedInterstitialReadyReloadsOneSecondOfGameTimeLater) {
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showLoadingAdsPanel = false; });
    network.noFill(AdFormat::RewardedInterstitial);
    m.ShowRewardedInterstitialAd();
    EXPECT_TRUE(failPanel->activeSelf());
    EXPECT_TRUE(m.isInvoking("LoadRewardedInterstitialAd"));
    // The reload is scheduled in game time, so two real seconds at scale 0 do not bring it nearer.
    // Once the scale is 1 again, one second and a frame are enough.
    Time::setTimeScale(0);
    seconds(2);
    EXPECT_EQ(countLoads(AdFormat::RewardedInterstitial), 1u) << "game time stands still";
    Time::setTimeScale(1);
    seconds(1 + kFrame);
    ASSERT_EQ(countLoads(AdFormat::RewardedInterstitial), 2u);
    EXPECT_EQ(network.loadsOf(AdFormat::RewardedInterstitial)[1]->request.keywords.count(
                  AdmobAdManager::kRewardedInterstitialKeyword),
              1u);
}

TEST_F(AdmobAdManagerTest, RewardedInterstitialImpressionRestoresTimeAndAnEarlyCloseGrantsNothing) {
    AdmobAdManager& m = readyManager();
    auto ad = network.fill(AdFormat::RewardedInterstitial);
    // This format has no reload on close, so callers ask for the next ad themselves; asking while
    // one is ready must not discard it.
    m.LoadRewardedInterstitialAd();
    EXPECT_EQ(countLoads(AdFormat::RewardedInterstitial), 1u) << "a ready one is kept";
    m.ShowRewardedInterstitialAd();
    seconds(2);
    ASSERT_EQ(ad->shows, 1);
    ad->opened();
    EXPECT_DOUBLE_EQ(Time::timeScale(), 0);
    // For this format the impression already ends the freeze, before the ad closes. Opening it
    // does not.
    ad->impression();
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
    ad->closed();  // early, without the reward
    EXPECT_FALSE(rewardPanel->activeSelf()) << "no reward was granted, so none is announced";
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_EQ(readPref(PrefKey::money), 0);
    EXPECT_FALSE(m.isLoadedRewardedIntersitialAd);
    EXPECT_FALSE(m.showInProgress());
    EXPECT_EQ(countLoads(AdFormat::RewardedInterstitial), 1u) << "its closed handler loads none";
}

TEST_F(AdmobAdManagerTest, OnlyARewardedInterstitialThatPaysAnnouncesTheReward) {
    AdmobAdManager& m = readyManager();
    PlayerSelectionController::currentPlayer = 1;
    // A show that earned its reward, then one on the next ad that is closed early: the earlier
    // reward must not make the second pass for a granted one.
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned ? "earned" : "closed early");
        rewardPanel->setActive(false);
        const int32_t before = readPref(PrefKey::money);
        // In the second round this is what requests the next ad, because closing the first one did
        // not. Without it fill would answer a load that had already been answered.
        m.LoadRewardedInterstitialAd();  // the first is already loading
        auto ad = network.fill(AdFormat::RewardedInterstitial);
        m.ShowRewardedInterstitialAd();
        seconds(2);
        ASSERT_EQ(ad->shows, 1);
        ad->opened();
        if (earned) ad->earn(10);
        ad->closed();
        EXPECT_EQ(rewardPanel->activeSelf(), earned);
        // Vehicle 1 pays 1000, so money goes from 0 to 1000 in the first round and stays at 1000
        // in the second.
        EXPECT_EQ(readPref(PrefKey::money), before + (earned ? 1000 : 0));
        EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
    }
}

TEST_F(AdmobAdManagerTest, TheReloadOfAFailedShowLeavesTheNextRewardedInterstitialOnScreen) {
    AdmobAdManager& m = readyManager();
    // When the notice ends with nothing to show, a reload is scheduled for one second of game time
    // later. The tests below depend on that reload still being due when the ad finally arrives.
    m.ShowRewardedInterstitialAd();  // its first load has not answered yet
    seconds(2);
    ASSERT_TRUE(m.isInvoking("LoadRewardedInterstitialAd"));
    auto ad = network.fill(AdFormat::RewardedInterstitial);
    // The new show freezes game time at once, so the pending reload waits through the whole notice
    // and comes due only after the impression has started time again.
    m.ShowRewardedInterstitialAd();  // before the reload comes due
    seconds(2);
    ASSERT_EQ(ad->shows, 1);
    ad->opened();
    ad->impression();  // game time runs again, and the reload comes due
    // More than the reload's one second. It does run, as the cleared invoke shows, but it must
    // neither destroy the ad on screen nor request another.
    seconds(1.5);
    EXPECT_FALSE(m.isInvoking("LoadRewardedInterstitialAd"));
    EXPECT_FALSE(ad->destroyed);
    EXPECT_EQ(countLoads(AdFormat::RewardedInterstitial), 1u);

    ad->closed();
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_FALSE(m.showInProgress());
    m.LoadRewardedInterstitialAd();  // once it has closed, the used ad is replaced
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(countLoads(AdFormat::RewardedInterstitial), 2u);
}

TEST_F(AdmobAdManagerTest, GotRewardPaysByVehicleIndexAndBuysWithAGarage) {
    struct Case {
        int32_t vehicle;
        int32_t paid;
    };
    // Indexes 1 to 4 pay 1000 times the index. Index 0, the index past 4 and the negative one pay
    // nothing.
    const std::vector<Case> cases = {{0, 0},    {1, 1000}, {2, 2000}, {3, 3000},
                                     {4, 4000}, {5, 0},    {-1, 0}};
    for (bool withGarage : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("vehicle " + std::to_string(c.vehicle) +
                         (withGarage ? " with" : " without") + " a garage");
            // Each case gets its own world and preferences, so money and bought vehicles from one
            // case do not reach the next.
            World local;
            PreferenceStore prefs("");
            PreferenceStore::setCurrent(&prefs);
            resetStatics();
            SceneObject& root = local.createObject("Ads");
            auto* m = root.addComponent<AdmobAdManager>();
            local.activate(root);
            if (withGarage) {
                SceneObject& g = local.createObject("Garage");
                auto* garage = g.addComponent<PlayerSelectionController>();
                // Vehicle i costs 1000 * i: the reward alone pays for it.
                for (int32_t i = 0; i < 6; ++i) {
                    garage->CarPrice.push_back(1000 * i);
                    garage->CarPrefName.push_back("car" + std::to_string(i));
                }
                local.activate(g);
            }
            PlayerSelectionController::currentPlayer = c.vehicle;
            log.clear();
            m->gotReward();
            // With a garage the reward is spent at once: vehicle 3 pays 3000, costs 3000, and
            // leaves money at 0 with car3 set to 1. Without one the 3000 stays as money. Vehicle 0
            // costs nothing, yet it is not bought, because no reward was paid.
            const bool bought = withGarage && c.paid > 0;
            EXPECT_EQ(readPref(PrefKey::money), bought ? 0 : c.paid);
            // A negative index has no vehicle name to look up, so only the money is checked for
            // it.
            if (c.vehicle >= 0) {
                EXPECT_EQ(readPref("car" + std::to_string(c.vehicle)), bought ? 1 : 0);
            }
            EXPECT_EQ(log.back(), "[info] Rewarding User");
            // Locals go in reverse order, so prefs is destroyed before the world. The fixture's
            // store has to be current again by then.
            PreferenceStore::setCurrent(&store);
        }
    }
}

TEST_F(AdmobAdManagerTest, GotRewardPaysNothingOnceTheGarageGateIsClosed) {
    AdmobAdManager& m = makeManager();
    PlayerSelectionController::currentPlayer = 3;
    // A count of 1 closes the gate. Vehicle 3 would otherwise pay 3000, and the log line is
    // written either way.
    PlayerSelectionController::reward_count = 1;
    m.gotReward();
    EXPECT_EQ(readPref(PrefKey::money), 0);
    EXPECT_EQ(log.back(), "[info] Rewarding User");
}

// ---- banners ----

TEST_F(AdmobAdManagerTest, BannerShowAndHideFollowTheirRulesAndLogLines) {
    AdmobAdManager& m = makeManager();
    m.showBannerAd(0);  // before the SDK is ready: nothing
    EXPECT_TRUE(log.empty());
    network.completeInit();
    FakeBanner& top = network.banner(0);

    // Creation already made one load, so this request brings the count to 2. It is not remembered
    // as a wish to show, which is why the load that completes below hides the banner.
    m.showBannerAd(0);  // not loaded yet: a load, nothing shown
    EXPECT_EQ(top.loads, 2);
    EXPECT_FALSE(m.banner[0].isAlreadyShowing);
    top.onLoaded();
    EXPECT_FALSE(top.visible) << "hidden on load unless meant to be showing";
    EXPECT_TRUE(logged("[info] Banner ad loaded: 0"));

    log.clear();
    m.showBannerAd(0);
    // Showing a banner that is already up is skipped without a log line, while hiding one twice
    // logs twice.
    m.showBannerAd(0);
    EXPECT_TRUE(top.visible);
    EXPECT_EQ(log, std::vector<std::string>{"[info] Banner Showing: 0"});
    m.hideBanner(0);
    m.hideBanner(0);
    EXPECT_FALSE(top.visible);
    EXPECT_EQ(log, (std::vector<std::string>{"[info] Banner Showing: 0", "[info] Banner Hidden: 0",
                                             "[info] Banner Hidden: 0"}));

    log.clear();
    // An index outside the two slots, above or below, is reported as an error and touches no
    // banner.
    m.showBannerAd(2);
    m.hideBanner(-1);
    EXPECT_EQ(log, (std::vector<std::string>{"[error] AdmobAdManager.banner has no slot 2",
                                             "[error] AdmobAdManager.banner has no slot -1"}));
}

TEST_F(AdmobAdManagerTest, AnAlwaysShowingSlotStaysOnScreenWhenItLoads) {
    AdmobAdManager& m =
        readyManager([](AdmobAdManager& a) { a.banner[1].isAlwaysShowingAd = true; });
    network.banner(1).onLoaded();
    EXPECT_TRUE(m.banner[1].isAlreadyShowing);
    EXPECT_TRUE(network.banner(1).visible);
    // The amount is logged in the raw micros of the SDK, without the currency.
    network.banner(1).onPaid(AdValue{1500, "EUR"});
    EXPECT_TRUE(logged("[info] admob Banner 1 paid 1500."));
}

TEST_F(AdmobAdManagerTest, AFailedBannerRetriesAfterABackoffInRealTimeOnlyWhileOnline) {
    AdmobAdManager& m = readyManager();
    FakeBanner& top = network.banner(0);
    Time::setTimeScale(0);  // the backoff runs in real time
    // The wait doubles with each failure in a row: 1, 2, then 4 seconds. Each round checks that
    // nothing has been loaded one frame before the wait ends and that one load follows on the next
    // frame.
    for (double wait : {1.0, 2.0, 4.0}) {
        SCOPED_TRACE("wait " + std::to_string(wait));
        const int loads = top.loads;
        top.onLoadFailed(AdError{"No fill."});
        EXPECT_FALSE(m.banner[0].bannerLoaded);
        seconds(wait - kFrame);
        EXPECT_EQ(top.loads, loads);
        frames(1);
        EXPECT_EQ(top.loads, loads + 1);
    }
    EXPECT_TRUE(logged("[error] fail to load banner: 0No fill."));

    // The count stands at 4, one first load and three retries. Without the reset the next wait
    // would be longer than one second, and the fifth load would not be there yet.
    top.onLoaded();  // a success resets the backoff
    top.onLoadFailed(AdError{"No fill."});
    seconds(1);
    EXPECT_EQ(top.loads, 5);

    services.online = false;
    log.clear();
    top.onLoadFailed(AdError{"Network error."});
    // Far longer than the waits above, so a retry that was merely late would still be caught.
    // While offline not even the failure itself is logged.
    seconds(70);
    EXPECT_EQ(top.loads, 5);
    EXPECT_TRUE(log.empty());
}

// ---- app-open on return from the background ----

TEST_F(AdmobAdManagerTest, AnAppOpenAdHidesTheShowingBannersBehindTheCoverUntilItCloses) {
    AdmobAdManager& m = readyManager();
    network.banner(0).onLoaded();
    // Slot 1 is loaded but never shown, so it can reveal a close that brings back every loaded
    // banner instead of those that were up.
    network.banner(1).onLoaded();
    m.showBannerAd(0);
    auto ad = network.fill(AdFormat::AppOpen);
    world.queueAppPause(true);
    world.queueAppPause(false);
    frames(1);
    EXPECT_TRUE(m.wentToBackground);
    seconds(0.15);
    ASSERT_EQ(ad->shows, 1);
    EXPECT_TRUE(blackScreen->activeSelf());
    ad->opened();
    EXPECT_FALSE(network.banner(0).visible);
    // The slot keeps its showing mark while the banner itself is hidden, which is how the close
    // can tell it from slot 1.
    EXPECT_TRUE(m.banner[0].isAlreadyShowing);
    ad->closed();
    EXPECT_TRUE(network.banner(0).visible);
    EXPECT_FALSE(network.banner(1).visible) << "a hidden slot stays hidden";
    EXPECT_FALSE(blackScreen->activeSelf());
    EXPECT_FALSE(m.wentToBackground);
    EXPECT_EQ(countLoads(AdFormat::AppOpen), 2u);
}

TEST_F(AdmobAdManagerTest, AReturnWhileTheAppOpenAdIsUpLeavesThatAdAndItsCoverAlone) {
    AdmobAdManager& m = readyManager();
    network.banner(0).onLoaded();
    m.showBannerAd(0);
    auto ad = network.fill(AdFormat::AppOpen);
    world.queueAppPause(true);
    world.queueAppPause(false);
    seconds(0.2);
    ASSERT_EQ(ad->shows, 1);
    ad->opened();

    world.queueAppPause(true);  // the player leaves again with the ad up, and comes back
    world.queueAppPause(false);
    // An ad already on screen reports that it cannot be shown. Treated as a normal return, this
    // one would find the ad not ready, destroy it and load another while the player is still
    // looking at it.
    seconds(0.5);
    EXPECT_FALSE(ad->destroyed) << "the ad on screen is kept";
    EXPECT_EQ(countLoads(AdFormat::AppOpen), 1u);
    EXPECT_FALSE(logged("[info] App open ad is not ready yet."));
    EXPECT_TRUE(blackScreen->activeSelf());

    ad->closed();
    EXPECT_FALSE(blackScreen->activeSelf());
    EXPECT_TRUE(network.banner(0).visible);
    EXPECT_FALSE(m.wentToBackground);
    EXPECT_EQ(countLoads(AdFormat::AppOpen), 2u);

    // The next trip shows the next ad as usual.
    auto next = network.fill(AdFormat::AppOpen);
    world.queueAppPause(true);
    world.queueAppPause(false);
    seconds(0.2);
    EXPECT_EQ(next->shows, 1);
    // After a failed show the following return must be handled as a normal one again. It finds
    // this ad used up and writes the not-ready line, which was checked to be missing earlier.
    next->failToOpen("x");
    world.queueAppPause(true);
    world.queueAppPause(false);
    seconds(0.2);
    EXPECT_TRUE(logged("[info] App open ad is not ready yet.")) << "a failed show ends it too";
}

TEST_F(AdmobAdManagerTest, TwoReturnsWithinTheDelayShowTheAppOpenAdOnce) {
    AdmobAdManager& m = readyManager();
    auto first = network.fill(AdFormat::AppOpen);
    world.queueAppPause(true);
    world.queueAppPause(false);
    frames(1);
    seconds(0.1);
    world.queueAppPause(true);
    world.queueAppPause(false);
    frames(1);
    // The second return comes about 0.1 seconds after the first and starts the 0.15 second delay
    // again, so the ad is due 0.15 seconds from here. The loop gives up after one second, so an ad
    // that never shows fails the check instead of hanging the test.
    const double secondReturn = world.clock().gameTime;
    while (first->shows == 0 && world.clock().gameTime < secondReturn + 1) frames(1);
    EXPECT_NEAR(world.clock().gameTime - secondReturn, 0.15, kFrame);
    first->failToOpen("boom");
    EXPECT_TRUE(m.wentToBackground) << "a failure does not clear the flag";
    // Time enough for a leftover call from the first return to appear as a second show.
    seconds(1);
    EXPECT_EQ(first->shows, 1);
    EXPECT_TRUE(logged("[info] App open ad failed to open full screen content with error : boom"));
}

TEST_F(AdmobAdManagerTest, NoAppOpenAdReadyLogsAndLoadsWithTheFlagStillSet) {
    AdmobAdManager& m = readyManager();
    m.wentToBackground = true;
    // The first app-open load has not been answered, and a second is still made: a pending load
    // does not block this format the way it blocks the interstitial.
    m.DelayInAppOpen();
    EXPECT_TRUE(logged("[info] App open ad is not ready yet."));
    EXPECT_EQ(countLoads(AdFormat::AppOpen), 2u);
    EXPECT_TRUE(m.wentToBackground);
}

TEST_F(AdmobAdManagerTest, WentToBackgroundIsClearedOnlyByTheHandlersThatSaySo) {
    struct Case {
        const char* what;
        AdFormat format;
        std::function<void(FakeAd&)> event;
        bool clears;
    };
    // All three interstitial events clear the flag. For the rewarded interstitial all but the
    // click do, for the rewarded video only closing and failing do, and for app-open only closing
    // does.
    const std::vector<Case> cases = {
        {"interstitial opened", AdFormat::Interstitial, [](FakeAd& a) { a.opened(); }, true},
        {"interstitial closed", AdFormat::Interstitial, [](FakeAd& a) { a.closed(); }, true},
        {"interstitial failed", AdFormat::Interstitial, [](FakeAd& a) { a.failToOpen("x"); }, true},
        {"rewarded interstitial paid", AdFormat::RewardedInterstitial, [](FakeAd& a) { a.paid(5); },
         true},
        {"rewarded interstitial impression", AdFormat::RewardedInterstitial,
         [](FakeAd& a) { a.impression(); }, true},
        {"rewarded interstitial clicked", AdFormat::RewardedInterstitial,
         [](FakeAd& a) { a.clicked(); }, false},
        {"rewarded interstitial opened", AdFormat::RewardedInterstitial,
         [](FakeAd& a) { a.opened(); }, true},
        {"rewarded interstitial closed", AdFormat::RewardedInterstitial,
         [](FakeAd& a) { a.closed(); }, true},
        {"rewarded interstitial failed", AdFormat::RewardedInterstitial,
         [](FakeAd& a) { a.failToOpen("x"); }, true},
        {"rewarded paid", AdFormat::Rewarded, [](FakeAd& a) { a.paid(5); }, false},
        {"rewarded impression", AdFormat::Rewarded, [](FakeAd& a) { a.impression(); }, false},
        {"rewarded clicked", AdFormat::Rewarded, [](FakeAd& a) { a.clicked(); }, false},
        {"rewarded opened", AdFormat::Rewarded, [](FakeAd& a) { a.opened(); }, false},
        {"rewarded reward", AdFormat::Rewarded, [](FakeAd& a) { a.earn(10); }, false},
        {"rewarded closed", AdFormat::Rewarded, [](FakeAd& a) { a.closed(); }, true},
        {"rewarded failed", AdFormat::Rewarded, [](FakeAd& a) { a.failToOpen("x"); }, true},
        {"app-open opened", AdFormat::AppOpen, [](FakeAd& a) { a.opened(); }, false},
        {"app-open closed", AdFormat::AppOpen, [](FakeAd& a) { a.closed(); }, true},
        {"app-open failed", AdFormat::AppOpen, [](FakeAd& a) { a.failToOpen("x"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        network = FakeAdNetwork();
        resetStatics();
        // With the notice off the show happens within the request, so the ad is up before the
        // event is fired, without stepping the world.
        AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showLoadingAdsPanel = false; });
        auto ad = network.fill(c.format);
        switch (c.format) {
            case AdFormat::Interstitial:
                m.ShowAdmobInterstitialAd();
                break;
            case AdFormat::Rewarded:
                m.ShowRewardedVideoAd();
                break;
            case AdFormat::RewardedInterstitial:
                m.ShowRewardedInterstitialAd();
                break;
            default:
                m.showAdmobAppOpenAd();
                break;
        }
        ASSERT_EQ(ad->shows, 1);
        // Set after the show, so that the event fired next is the one thing that can clear it.
        m.wentToBackground = true;  // the player left while the ad was up
        c.event(*ad);
        EXPECT_EQ(m.wentToBackground, !c.clears);
    }
}

TEST_F(AdmobAdManagerTest, TheAppOpenBehaviourIsOffWithoutShowAppOpenAd) {
    AdmobAdManager& m = readyManager([](AdmobAdManager& a) { a.showAppOpenAd = false; });
    // The app-open ad is loaded even with the feature off, so one is ready here and its absence
    // from the screen is due to the flag.
    network.fill(AdFormat::AppOpen);
    world.queueAppPause(true);
    world.queueAppPause(false);
    seconds(1);
    EXPECT_FALSE(m.wentToBackground);
    EXPECT_FALSE(blackScreen->activeSelf());
}

}  // namespace
}  // namespace bl
