#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"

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
