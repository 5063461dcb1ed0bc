#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"

namespace bl {

// Put on a HUD's root: while a cutscene plays, the pictures and texts of its subtree stop
// drawing, and they come back when it ends; its buttons stay as they are. The objects keep the
// active flags the level's rules give them (the rules keep the HUD on through some cutscenes);
// only the drawing steps aside, as a TimedNotice does.
class HiddenInCutscenes : public Component {
public:
    static void registerClass(Registry& registry);
    void lateUpdate() override;
    void onDisable() override { show(); }

private:
    void hide();
    void show();

    bool hidden_ = false;
    std::vector<Ref<Component>> stepped_;  // what it switched off, to switch on again
};

}  // namespace bl
