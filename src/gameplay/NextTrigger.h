#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "ui/Widgets.h"

namespace bl {

// A coin checkpoint: pays 5 money to the first "Player" through it, then removes itself.
class NextTrigger : public Component {
public:
    void start() override;
    void onTriggerEnter(SceneObject& other) override;

    static void registerClass(Registry& registry);

    Ref<SceneObject> Particle;
    Ref<SceneObject> Coins;
    Ref<AudioSource> Collect;

private:
    // The object goes only at the end of the frame; a second entry before then pays nothing.
    bool paid_ = false;
};

}  // namespace bl
