#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// Each time its object is shown, shows `target` too: a display that belongs with a phase of the
// level without being a child of it (the radar that comes with a level's route arrows). It
// never hides the target; whoever hides it shows it again.
class AlsoShows : public Component {
public:
    static void registerClass(Registry& registry);
    void onEnable() override;

    Ref<SceneObject> target;
};

}  // namespace bl
