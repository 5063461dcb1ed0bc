#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "ui/Widgets.h"

namespace bl {

// What the garage panel says about the shown vehicle beside the selection's own bars and price:
// its name, each rating as a number, and what the rewarded video pays here (the money, and
// whether that buys the vehicle), as the garage's rules pay it. Put on the garage panel beside
// its PlayerSelectionController; it only writes texts.
class GarageDisplay : public Component {
public:
    static void registerClass(Registry& registry);
    void lateUpdate() override;

    // The reward button's caption for a reward of `amount` towards a vehicle `name` at `price`
    // with `money` in hand.
    static std::string rewardCaption(int32_t amount, int64_t money, int32_t price,
                                     const std::string& name);
    // A rating (a bar's fill fraction) as a number out of 100.
    static std::string ratingText(float rating);

    Ref<Text> vehicleName;
    std::vector<Ref<Text>> ratings;  // one per stat bar, in the bars' order
    Ref<Text> rewardText;
};

}  // namespace bl
