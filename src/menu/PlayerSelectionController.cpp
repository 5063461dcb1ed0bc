/*
 * Steps through the garage's vehicles, shows each one with its stats, price and buttons, and sells
 * them for stored money. The static currentPlayer is the index into the parallel lists of
 * vehicles, stats, prices and ownership keys; Next and Prev move it, then run showStats and
 * TurnOnPlayer so that the display follows. Buying goes through PurchaseTruck, also after a
 * rewarded video. For the video, reward_player asks the ad manager to show it, and the manager's
 * payReward hook, set in registerClass, pays the money and tries the purchase.
 */
#include "menu/PlayerSelectionController.h"

#include <string>

#include "ads/AdmobAdManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "menu/FieldCheck.h"
#include "menu/Mainmenu.h"
#include "startup/PreferenceKeys.h"

namespace bl {

namespace {
constexpr const char* kOwner = "PlayerSelectionController";
// Stored under a vehicle's CarPrefName key. TurnOnPlayer acts on these two values alone and leaves
// the buttons as they are for another.
constexpr int32_t kOwned = 1;
constexpr int32_t kNotOwned = 0;
}  // namespace

PlayerSelectionController* PlayerSelectionController::Instance() {
    if (PlayerSelectionController* garage = _instance.get()) return garage;
    if (!World::hasCurrent()) return nullptr;
    _instance = World::current().findFirst<PlayerSelectionController>();
    return _instance.get();
}

void PlayerSelectionController::setActive(const Ref<SceneObject>& target, bool active,
                                          const char* field) const {
    FieldCheck::setActive(target, active, kOwner, field);
}

void PlayerSelectionController::start() {
    setActive(PlayButton, false, "PlayButton");
    setActive(rewardbutton, false, "rewardbutton");
    for (std::size_t i = 0; i < players.size(); ++i)
        FieldCheck::setActiveAt(players, static_cast<int64_t>(i), false, kOwner, "players");
    showStats(currentPlayer, false);
    // The first vehicle is given to the player at every start. This must come before TurnOnPlayer
    // reads the ownership, or vehicle 0 could be shown as still for sale.
    if (const std::string* firstKey = FieldCheck::value(CarPrefName, 0, kOwner, "CarPrefName"))
        writePref(*firstKey, kOwned);
    if (Text* coins = FieldCheck::get(totalCoins, kOwner, "totalCoins"))
        coins->setText(std::to_string(readPref(PrefKey::money)));
    TurnOnPlayer(currentPlayer);
}

void PlayerSelectionController::showStats(int32_t index, bool animate) {
    const CarStats* record = FieldCheck::value(_CarStats, index, kOwner, "_CarStats");
    if (!record) return;
    // Puts the record's index into the field names, so a report points at the exact list, such as
    // _CarStats[2].Stats.
    const std::string field = "_CarStats[" + std::to_string(index) + "]";
    for (std::size_t i = 0; i < record->CarStatsFillImg.size(); ++i) {
        const auto bar = static_cast<int64_t>(i);
        Image* image =
            FieldCheck::at(record->CarStatsFillImg, bar, kOwner, field + ".CarStatsFillImg");
        const float* rating = FieldCheck::value(record->Stats, bar, kOwner, field + ".Stats");
        if (image && rating) image->setFillAmount(*rating);
        if (!animate) continue;
        if (TweenPlayer* tween = FieldCheck::at(Fillbar, bar, kOwner, "Fillbar")) tween->play();
    }
}

void PlayerSelectionController::TurnOnPlayer(int32_t index) {
    // Each list is checked by itself, so a missing key, vehicle or price does not stop the other
    // parts from being updated.
    if (const std::string* key = FieldCheck::value(CarPrefName, index, kOwner, "CarPrefName")) {
        const int32_t owned = readPref(*key);
        if (owned == kOwned) {
            setActive(PlayButton, true, "PlayButton");
            setActive(BuyButton, false, "BuyButton");
            setActive(rewardbutton, false, "rewardbutton");
        } else if (owned == kNotOwned) {
            setActive(PlayButton, false, "PlayButton");
            setActive(BuyButton, true, "BuyButton");
            setActive(rewardbutton, true, "rewardbutton");
        }
    }
    // Without this check an index outside the list would match no entry and the loop would hide
    // every vehicle.
    if (FieldCheck::inRange(kOwner, "players", index, players.size())) {
        for (std::size_t i = 0; i < players.size(); ++i)
            FieldCheck::setActiveAt(players, static_cast<int64_t>(i),
                                    i == static_cast<std::size_t>(index), kOwner, "players");
    }
    if (const int32_t* price = FieldCheck::value(CarPrice, index, kOwner, "CarPrice")) {
        if (Text* text = FieldCheck::get(CarPriceText, kOwner, "CarPriceText"))
            text->setText(std::to_string(*price));
    }
    writePref(PrefKey::currentPlayer, index);
}

void PlayerSelectionController::Next() {
    // The size is made signed before the subtraction: an empty list gives -1 and returns, where an
    // unsigned 0 - 1 would wrap to a huge limit and let the index grow.
    if (int64_t{currentPlayer} >= static_cast<int64_t>(players.size()) - 1) return;
    ++currentPlayer;
    showStats(currentPlayer, true);
    TurnOnPlayer(currentPlayer);
}

void PlayerSelectionController::Prev() {
    if (currentPlayer <= 0) return;
    --currentPlayer;
    showStats(currentPlayer, true);
    TurnOnPlayer(currentPlayer);
}

void PlayerSelectionController::PurchaseTruck() {
    const int32_t* price = FieldCheck::value(CarPrice, currentPlayer, kOwner, "CarPrice");
    const std::string* key = FieldCheck::value(CarPrefName, currentPlayer, kOwner, "CarPrefName");
    // Both are needed before money moves, so a vehicle with no price or no key is not charged for.
    if (!price || !key) return;
    if (readPref(PrefKey::money) < *price) {
        setActive(NotEnoughMoneyPanel, true, "NotEnoughMoneyPanel");
        Log::info("Not able To Buy");
        return;
    }
    // Negated in 64 bits: the lowest 32-bit price has no 32-bit negation.
    changeMoney(-int64_t{*price});
    writePref(*key, kOwned);
    if (Mainmenu* menu = Mainmenu::Instance()) menu->update();
    setActive(BuyButton, false, "BuyButton");
    setActive(rewardbutton, false, "rewardbutton");
    setActive(PlayButton, true, "PlayButton");
}

void PlayerSelectionController::SelectVehicle() {
    Time::setTimeScale(1);
    if (Mainmenu* menu = Mainmenu::Instance())
        menu->garagenext();
    else
        Log::error(std::string(kOwner) + ": no Mainmenu in the loaded scenes");
}

void PlayerSelectionController::reward_player() {
    // payReward pays only while this is 0, so it is cleared before the video is asked for.
    reward_count = 0;
    if (AdmobAdManager* manager = AdmobAdManager::instance.get()) manager->ShowRewardedVideoAd();
}

void PlayerSelectionController::closeNotEnoughMoney() {
    setActive(NotEnoughMoneyPanel, false, "NotEnoughMoneyPanel");
}

// The rewarded video in the garage pays the picked vehicle's price in money and buys it.
void PlayerSelectionController::payReward() {
    if (reward_count != 0) return;
    const int32_t amount = rewardFor(currentPlayer);
    if (amount == 0) return;
    changeMoney(amount);
    // The purchase makes its own balance check. For vehicle 2 with 500 in hand, the payout of 2000
    // gives 2500: at a price of 2500 it is bought, while at 3000 the money stays and the
    // not-enough panel opens. With no garage found, only the money is paid.
    if (PlayerSelectionController* garage = Instance()) garage->PurchaseTruck();
}

int32_t PlayerSelectionController::rewardFor(int32_t vehicle) {
    // Vehicles 1 to 4 pay 1000 to 4000; other indexes give 0, which payReward takes as nothing to
    // pay and GarageDisplay shows as no reward.
    return vehicle >= 1 && vehicle <= 4 ? 1000 * vehicle : 0;
}

void PlayerSelectionController::registerClass(Registry& r) {
    // The hook is a static function with no garage bound to it, which is why payReward has to look
    // the garage up through Instance.
    AdmobAdManager::payReward = &PlayerSelectionController::payReward;
    r.addRecord<CarStats>("CarStats")
        .field("CarName", &CarStats::CarName)
        .field("CarStatsFillImg", &CarStats::CarStatsFillImg)
        .field("Stats", &CarStats::Stats);
    r.addClass<PlayerSelectionController>("PlayerSelectionController")
        .field("_CarStats", &PlayerSelectionController::_CarStats)
        .field("players", &PlayerSelectionController::players)
        .field("Fillbar", &PlayerSelectionController::Fillbar)
        .field("CarPrice", &PlayerSelectionController::CarPrice)
        .field("CarPrefName", &PlayerSelectionController::CarPrefName)
        .field("PlayButton", &PlayerSelectionController::PlayButton)
        .field("CarPriceText", &PlayerSelectionController::CarPriceText)
        .field("totalCoins", &PlayerSelectionController::totalCoins)
        .field("BuyButton", &PlayerSelectionController::BuyButton)
        .field("NotEnoughMoneyPanel", &PlayerSelectionController::NotEnoughMoneyPanel)
        .field("rewardbutton", &PlayerSelectionController::rewardbutton)
        .staticField("currentPlayer", &PlayerSelectionController::currentPlayer)
        .staticField("reward_count", &PlayerSelectionController::reward_count)
        .op("Next", &PlayerSelectionController::Next)
        .op("Prev", &PlayerSelectionController::Prev)
        .op("PurchaseTruck", &PlayerSelectionController::PurchaseTruck)
        .op("SelectVehicle", &PlayerSelectionController::SelectVehicle)
        .op("reward_player", &PlayerSelectionController::reward_player)
        .op("closeNotEnoughMoney", &PlayerSelectionController::closeNotEnoughMoney)
        .onReset([] { _instance = nullptr; });
}

}  // namespace bl
