#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// The settings' button for how well the 3D view is drawn: each press steps automatic, low,
// medium, high and round again, and keeps the choice as a preference. The window reads that
// preference (a scripted run keeps its fixed quality, so that its pictures do not depend on
// the machine).
class QualityChoice : public Component {
public:
    void start() override;
    void NextQuality();

    static void registerClass(Registry& registry);

    Ref<SceneObject> label;  // the Text on the button that names the choice
    int32_t choice = 0;      // the choice shown (QualityValue)

private:
    void show();
};

}  // namespace bl
