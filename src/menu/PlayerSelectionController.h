#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "packages/tween/TweenPlayer.h"
#include "ui/Widgets.h"

namespace bl {

// One garage vehicle's name and ratings; each rating is a bar's fill fraction.
struct CarStats {
    std::string CarName;
    std::vector<Ref<Image>> CarStatsFillImg;
    std::vector<float> Stats;
};

// The garage screen: steps through the vehicles, buys the shown one with money or a rewarded
// video, and hands the chosen vehicle index on to the gameplay scene.
class PlayerSelectionController : public Component {
public:
    void start() override;

    void Next();
    void Prev();
    void PurchaseTruck();
    void SelectVehicle();
    void reward_player();
    // The notice's own close button.
    void closeNotEnoughMoney();
    // Shows vehicle `index` with its button set and price.
    void TurnOnPlayer(int32_t index);

    // The garage of the loaded scenes, or nullptr when there is none.
    static PlayerSelectionController* Instance();
    // What a rewarded video's reward pays in the garage.
    static void payReward();
    // The money that reward pays while vehicle `vehicle` is shown: 1000 x its index for
    // vehicles 1 to 4, nothing for any other.
    static int32_t rewardFor(int32_t vehicle);
    static void registerClass(Registry& registry);

    std::vector<CarStats> _CarStats;
    std::vector<Ref<SceneObject>> players;
    std::vector<Ref<TweenPlayer>> Fillbar;
    std::vector<int32_t> CarPrice;
    std::vector<std::string> CarPrefName;
    Ref<SceneObject> PlayButton;
    Ref<Text> CarPriceText;
    Ref<Text> totalCoins;
    Ref<SceneObject> BuyButton;
    Ref<SceneObject> NotEnoughMoneyPanel;
    Ref<SceneObject> rewardbutton;

    // The chosen vehicle: lives for the run of the app, across scene changes.
    static inline int32_t currentPlayer = 0;
    // The ad manager pays the garage reward only while this is 0.
    static inline int32_t reward_count = 0;
    static inline Ref<PlayerSelectionController> _instance;

private:
    void showStats(int32_t index, bool animate);
    void setActive(const Ref<SceneObject>& target, bool active, const char* field) const;
};

}  // namespace bl
