#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// A level instruction that speaks of one stage of the level: once the player has moved on, it
// steps aside (through the TimedNotice on its object) instead of telling them to do what they
// have done. Every instruction steps aside when a cutscene begins after it was shown; `until`
// names the stage that also ends it: "driving" (the police car's engine runs: the walk to the
// car is over) or "fight" (the officer is out on foot with the gang), or "" for none.
class StageNotice : public Component {
public:
    static void registerClass(Registry& registry);
    void onEnable() override;
    void lateUpdate() override;

    std::string until;

private:
    bool stageOver() const;

    bool sawCutscene_ = false;  // a cutscene was playing when the notice was shown
};

}  // namespace bl
