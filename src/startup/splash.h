#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace bl {

// The launch screen: blinks its two loading lights and, 5 s of game time after the scene
// starts, loads the main menu.
class splash : public Component {
public:
    void start() override;

    void lightload();  // starts another blink beside the running one
    void loadscene();  // starts another timer to the main menu

    Routine lightloading();  // the two lights alternate every 0.5 s, light 0 first
    Routine loadmain();      // 5 s of game time, then "Mainmenu"

    static void registerClass(Registry& registry);

    Ref<SceneObject> loading;  // left as the scene sets it
    std::vector<Ref<SceneObject>> loadinglight;

private:
    void setLight(std::size_t index, bool on);

    bool reportedMissingLight_ = false;
};

}  // namespace bl
