#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// Put on the parent of the level's messages: the ones drawn at the same time stand in a column,
// each below the one before, so two notices never draw over each other. The column starts at
// the top of the first message's own place; a message drawn alone takes that top place, and one
// that stops drawing goes back to its own place and leaves the column closed up.
class NoticeStack : public Component {
public:
    static void registerClass(Registry& registry);
    void lateUpdate() override;

    float gap = 8;  // canvas units between two messages

private:
    struct Home {
        Ref<SceneObject> object;
        Vec2 offset;  // its RectTransform's own offset, as the scene data set it
    };
    void remember();
    static bool drawn(const SceneObject& message);

    std::vector<Home> homes_;
};

}  // namespace bl
