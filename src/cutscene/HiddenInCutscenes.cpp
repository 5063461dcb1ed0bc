#include "cutscene/HiddenInCutscenes.h"

#include "cutscene/Timeline.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

template <class Fn>
void eachInSubtree(SceneObject& object, Fn&& fn) {
    fn(object);
    for (SceneObject* child : object.children()) eachInSubtree(*child, fn);
}

// Only the drawing: the buttons stay pressable, as the rules may press them (a pause during a
// cutscene); the cutscene shows its own pause button.
bool drawn(const Component& c) {
    return dynamic_cast<const Image*>(&c) || dynamic_cast<const Text*>(&c);
}

}  // namespace

void HiddenInCutscenes::lateUpdate() {
    // Each frame of a cutscene: what the rules show during it steps aside too.
    if (Timeline::anyPlaying(world()))
        hide();
    else
        show();
}

void HiddenInCutscenes::hide() {
    hidden_ = true;
    eachInSubtree(object(), [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (c->enabled() && drawn(*c)) {
                c->setEnabled(false);
                stepped_.emplace_back(c.get());
            }
    });
}

void HiddenInCutscenes::show() {
    if (!hidden_) return;
    hidden_ = false;
    for (const Ref<Component>& c : stepped_)
        if (Component* component = c.get()) component->setEnabled(true);
    stepped_.clear();
}

void HiddenInCutscenes::registerClass(Registry& r) {
    r.addClass<HiddenInCutscenes>("HiddenInCutscenes");
}

}  // namespace bl
