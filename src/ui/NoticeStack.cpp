/*
 * Keeps a parent's messages in one column by rewriting their offsets. The first lateUpdate records
 * each child's own offset; every pass then puts that offset back, measures the rectangle it gives
 * and shifts it to the running top edge, so shifts never add up from frame to frame.
 */
#include "ui/NoticeStack.h"

#include "engine/World.h"
#include "ui/RectTransform.h"
#include "ui/UiCanvas.h"
#include "ui/Widgets.h"

namespace bl {

bool NoticeStack::drawn(const SceneObject& message) {
    if (!message.activeInHierarchy()) return false;
    const auto* image = message.getComponent<Image>();
    const auto* text = message.getComponent<Text>();
    return (image && image->enabled()) || (text && text->enabled() && !text->text().empty());
}

void NoticeStack::remember() {
    for (SceneObject* child : object().children())
        if (const auto* own = child->getComponent<RectTransform>())
            homes_.push_back({Ref<SceneObject>(child), own->offset});
}

void NoticeStack::lateUpdate() {
    if (homes_.empty()) remember();
    const UiCanvas& canvas = world().canvas();
    bool started = false;
    float next = 0;  // the top of the next message drawn
    for (const Home& home : homes_) {
        SceneObject* message = home.object.get();
        if (!message) continue;
        auto* own = message->getComponent<RectTransform>();
        if (!own) continue;
        own->offset = home.offset;
        const auto rect = canvas.rectOf(*message);
        if (!rect) continue;
        // The first message with a rectangle sets the top even when it is not drawn.
        if (!started) {
            next = rect->y;
            started = true;
        }
        if (!drawn(*message)) continue;
        // Two drawn messages at y 100, each 40 high, gap 8: the first stays, the second moves by
        // 148 - 100 = 48.
        own->offset.y += next - rect->y;
        next += rect->h + gap;
    }
}

void NoticeStack::registerClass(Registry& r) {
    r.addClass<NoticeStack>("NoticeStack").field("gap", &NoticeStack::gap);
}

}  // namespace bl
