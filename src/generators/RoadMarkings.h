#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// The markings where the roads under its object meet: when first active it finds each junction
// of three roads or more (not a bend where two roads join end to end) and, on every road
// leading into it that is long enough, lays plain asphalt over the junction itself (so that no
// road's lines run across another), a zebra crossing just outside it and a stop line across
// the lane coming in (traffic keeps right). Each arm is one object of flat parts, with no
// collider: a car drives over them.
class RoadMarkings : public Component {
public:
    void awake() override;
    static void registerClass(Registry& registry);

    bool crossings = true;  // zebra crossings; false: stop lines alone
    float gap = 1.0f;       // metres between the junction's edge and the crossing

    // How many arms it marked (0 until it is first active).
    int32_t marked() const { return marked_; }

    static constexpr int kMaxArms = 400;  // the most it makes, whatever the roads

private:
    int32_t marked_ = 0;
};

}  // namespace bl
