/*
 * Runs the garage menu's controller in a small scene and checks what the player would see and what
 * is stored. The fixture builds the vehicles, bars, buttons and texts, wires them to the
 * controller and activates the scene; a test then sets preferences, steps the world or calls the
 * controller, and looks at active flags, fill amounts, preferences and log lines. The selected
 * vehicle, the controller instance, the current store and the log sink are global, so they are set
 * before each test and reset after it.
 */
#include "menu/PlayerSelectionController.h"

#include <gtest/gtest.h>

#include "FixtureAccess.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "prefs/PreferenceStore.h"

namespace bl {
namespace {

// The price list in SetUp is written out by hand and needs one entry for each vehicle counted
// here.
constexpr int32_t kVehicles = 3;
constexpr float kBarSeconds = 0.5f;

// A garage of three vehicles priced 0, 100 and 250 with two shared stat bars.
class GarageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::setCurrent(&store);
        PlayerSelectionController::currentPlayer = 0;
        PlayerSelectionController::_instance = nullptr;
        // The sink writes into this fixture's lines, so TearDown has to remove it before the
        // fixture goes. Whatever is not an error gets the info tag.
        Log::setSink([this](LogLevel level, std::string_view text) {
            lines.push_back((level == LogLevel::Error ? "[error] " : "[info] ") +
                            std::string(text));
        });

        SceneObject& root = world.createObject("Garage");
        garage = root.addComponent<PlayerSelectionController>();
        auto child = [&](const std::string& name) { return &world.createObject(name, &root); };
        for (int32_t i = 0; i < kVehicles; ++i) {
            // Vehicles, preference names, prices and stat records are parallel arrays: index 2
            // means Vehicle2, owned2, price 250 and Car2.
            garage->players.emplace_back(child("Vehicle" + std::to_string(i)));
            garage->CarPrefName.push_back("owned" + std::to_string(i));
        }
        garage->CarPrice = {0, 100, 250};
        for (int32_t b = 0; b < 2; ++b) {
            SceneObject* bar = child("Bar" + std::to_string(b));
            bars.push_back(bar->addComponent<Image>());
            auto* tween = bar->addComponent<TweenPlayer>();
            tween->duration = kBarSeconds;
            garage->Fillbar.emplace_back(tween);
        }
        for (int32_t i = 0; i < kVehicles; ++i) {
            CarStats record;
            record.CarName = "Car" + std::to_string(i);
            // Every record points at the same two images, so the bars show the stats of whichever
            // vehicle was filled in last.
            record.CarStatsFillImg = {bars[0], bars[1]};
            // Gives 0.2 and 0.5 for vehicle 0, 0.3 and 0.7 for vehicle 1, 0.4 and 0.9 for vehicle
            // 2; the tests below expect these numbers.
            record.Stats = {0.2f + 0.1f * static_cast<float>(i),
                            0.5f + 0.2f * static_cast<float>(i)};
            garage->_CarStats.push_back(record);
        }
        play = child("Play");
        buy = child("Buy");
        reward = child("Reward");
        notice = child("NotEnoughMoney");
        notice->setActive(false);
        garage->PlayButton = play;
        garage->BuyButton = buy;
        garage->rewardbutton = reward;
        garage->NotEnoughMoneyPanel = notice;
        garage->CarPriceText = child("Price")->addComponent<Text>();
        garage->totalCoins = child("Coins")->addComponent<Text>();
        // Activation comes last, when every reference of the controller has been filled in.
        world.activate(root);
    }
    void TearDown() override {
        Log::setSink({});
        PreferenceStore::setCurrent(nullptr);
        PlayerSelectionController::currentPlayer = 0;
        PlayerSelectionController::_instance = nullptr;
    }

    // The index must be written before the step, since the controller's start, run by the first
    // step, shows the vehicle it finds there.
    void startAt(int32_t vehicle) {
        PlayerSelectionController::currentPlayer = vehicle;
        world.step(1.0 / 60);
    }
    // In the order play, buy, reward, which the expected lists below follow.
    std::vector<bool> buttons() const {
        return {play->activeSelf(), buy->activeSelf(), reward->activeSelf()};
    }
    bool anyBarPlaying() const {
        for (const auto& tween : garage->Fillbar)
            if (the(tween).isPlaying()) return true;
        return false;
    }

    // Declared before the world and so destroyed after it: the scene's objects go while the store
    // still exists.
    PreferenceStore store{std::filesystem::path{}};
    World world;
    PlayerSelectionController* garage = nullptr;
    std::vector<Image*> bars;
    SceneObject *play = nullptr, *buy = nullptr, *reward = nullptr, *notice = nullptr;
    std::vector<std::string> lines;
};

TEST_F(GarageTest, StartOwnsTheFirstVehicleAndShowsTheCurrentOneWithoutAnimation) {
    store.setInt("money", 42);
    startAt(1);
    EXPECT_EQ(store.getInt("owned0"), 1);
    // Vehicle 1 has no stored flag here, which counts as not owned.
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(the(garage->players[0]).activeSelf());
    EXPECT_TRUE(the(garage->players[1]).activeSelf());
    EXPECT_EQ(the(garage->CarPriceText).text(), "100");
    EXPECT_EQ(the(garage->totalCoins).text(), "42");
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(bars[1]->fillAmount(), 0.7f);
    EXPECT_FALSE(anyBarPlaying());
    EXPECT_EQ(store.getInt("CurrentPlayer"), 1);
}

TEST_F(GarageTest, OwnedFlagPicksTheButtonSet) {
    struct Case {
        int32_t stored;
        std::vector<bool> playBuyReward;
    };
    // Any value but 0 and 1 leaves the buttons as they were (play and reward on, buy off here).
    for (const Case& c : {Case{1, {true, false, false}}, Case{0, {false, true, true}},
                          Case{5, {true, false, true}}}) {
        SCOPED_TRACE(c.stored);
        store.setInt("owned2", c.stored);
        play->setActive(true);
        buy->setActive(false);
        reward->setActive(true);
        garage->TurnOnPlayer(2);
        EXPECT_EQ(buttons(), c.playBuyReward);
        EXPECT_TRUE(the(garage->players[2]).activeSelf());
        EXPECT_FALSE(the(garage->players[1]).activeSelf());
    }
}

TEST_F(GarageTest, NextAndPrevStopAtTheEndsWithoutAnyEffect) {
    struct Case {
        int32_t vehicle;
        bool next;
    };
    for (const Case& c : {Case{kVehicles - 1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.vehicle);
        startAt(c.vehicle);
        // Taken after the start, which itself writes the owned flag of vehicle 0 and the current
        // vehicle; a difference can then only come from Next or Prev.
        const auto before = store.entries();
        const float fill = bars[0]->fillAmount();
        if (c.next)
            garage->Next();
        else
            garage->Prev();
        EXPECT_EQ(PlayerSelectionController::currentPlayer, c.vehicle);
        EXPECT_EQ(store.entries(), before);
        EXPECT_FALSE(anyBarPlaying());
        EXPECT_FLOAT_EQ(bars[0]->fillAmount(), fill);
    }
}

TEST_F(GarageTest, NextFillsTheBarsOfTheNewVehicleOverTheTweenTime) {
    startAt(0);
    garage->Next();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 1);
    EXPECT_TRUE(anyBarPlaying());
    // The bar stood at 0.5 for vehicle 0; the fill begins again from empty instead of going on
    // from there.
    EXPECT_FLOAT_EQ(bars[1]->fillAmount(), 0.0f);
    // The fill is linear: half of the tween time gives half of 0.7.
    world.step(kBarSeconds / 2);
    EXPECT_NEAR(bars[1]->fillAmount(), 0.35f, 1e-5);
    world.step(kBarSeconds / 2);
    EXPECT_FLOAT_EQ(bars[1]->fillAmount(), 0.7f);
    EXPECT_FALSE(anyBarPlaying());
    garage->Prev();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_EQ(store.getInt("CurrentPlayer"), 0);
}

TEST_F(GarageTest, PurchaseNeedsTheWholePrice) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t money;
        int32_t price;
        int32_t moneyAfter;
        bool bought;
    };
    startAt(2);
    // One coin short is refused and the exact price leaves 0. The lowest price is below any
    // balance used here, so even a debt of 5 buys: -5 + 2147483648 = 2147483643, which is kMax -
    // 4.
    for (const Case& c :
         {Case{249, 250, 249, false}, Case{250, 250, 0, true}, Case{1000, 250, 750, true},
          // A nonsense price that the balance cannot take away without saturating.
          Case{kMax - 5, std::numeric_limits<int32_t>::min(), kMax, true},
          // The same price taken from a debt fits without saturating and comes out exact.
          Case{-5, std::numeric_limits<int32_t>::min(), kMax - 4, true}}) {
        SCOPED_TRACE(c.money);
        garage->CarPrice[2] = c.price;
        store.setInt("money", c.money);
        store.setInt("owned2", 0);
        notice->setActive(false);
        // Puts the buttons back to the unowned set after a case that bought the vehicle. The log
        // is cleared only afterwards, so that it holds nothing but the lines of the purchase.
        garage->TurnOnPlayer(2);
        lines.clear();
        // Takes no index: it buys the current vehicle, which startAt set to 2.
        garage->PurchaseTruck();
        EXPECT_EQ(store.getInt("money"), c.moneyAfter);
        EXPECT_EQ(store.getInt("owned2"), c.bought ? 1 : 0);
        EXPECT_EQ(notice->activeSelf(), !c.bought);
        EXPECT_EQ(lines, c.bought ? std::vector<std::string>{}
                                  : std::vector<std::string>{"[info] Not able To Buy"});
        EXPECT_EQ(buttons(), c.bought ? (std::vector<bool>{true, false, false})
                                      : (std::vector<bool>{false, true, true}));
    }
}

TEST_F(GarageTest, VehicleIndexOutsideTheArraysIsReportedAndSkipped) {
    store.setInt("money", 1000);
    startAt(7);
    // The balance would cover any price in the list, so money left untouched shows that the index
    // stopped the purchase.
    garage->PurchaseTruck();
    EXPECT_EQ(store.getInt("money"), 1000);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "[error] PlayerSelectionController: CarPrefName[7] is out of range (3 entries)"),
        lines.end());
    for (const auto& vehicle : garage->players) EXPECT_FALSE(the(vehicle).activeSelf());
}

}  // namespace
}  // namespace bl
