/*
 * Registers the UI and sound components by name and runs a button's binding. Button::press()
 * follows the target reference, looks the class up by name, finds that component on the target and
 * passes operation and argument to World::callOperation. It does not ask canPress() itself: input
 * code must do so first, while a direct call works on a disabled button too.
 */
#include "ui/Widgets.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace bl {

void Image::setFillAmount(float fill) {
    fill_ = std::clamp(fill, 0.0f, 1.0f);
}

void Image::registerClass(Registry& r) {
    // The registry is given the field itself, not the setter, so the hook sends the value through
    // setFillAmount() again: a written 1.7 ends as 1.
    r.addClass<Image>("Image")
        .field("sprite", &Image::sprite_)
        .field("colour", &Image::colour_)
        .field("fillAmount", &Image::fill_)
        .afterWrite([](Image& image) { image.setFillAmount(image.fill_); });
}

void Text::registerClass(Registry& r) {
    using A = TextAlignment;
    r.addEnum<A>("TextAlignment", {{"UpperLeft", A::UpperLeft},
                                   {"UpperCenter", A::UpperCenter},
                                   {"UpperRight", A::UpperRight},
                                   {"MiddleLeft", A::MiddleLeft},
                                   {"MiddleCenter", A::MiddleCenter},
                                   {"MiddleRight", A::MiddleRight},
                                   {"LowerLeft", A::LowerLeft},
                                   {"LowerCenter", A::LowerCenter},
                                   {"LowerRight", A::LowerRight}});
    r.addClass<Text>("Text")
        .field("text", &Text::text_)
        .field("fontSize", &Text::fontSize)
        .field("colour", &Text::colour)
        .field("alignment", &Text::alignment);
}

bool Button::canPress() const {
    // All three are needed: a component can be enabled on an inactive object, and a button that is
    // shown may still be not interactable.
    return object().activeInHierarchy() && enabled() && interactable_;
}

namespace {
// Shared by all buttons and only ever raised, so a listener can compare it with the value it saw
// last.
uint64_t g_presses = 0;
}  // namespace

uint64_t Button::pressCount() {
    return g_presses;
}

bool Button::press() {
    // Counted before the binding is resolved, so a press that fails below counts as well.
    ++g_presses;
    SceneObject* targetObject = target.get();
    if (!targetObject) {
        Log::error("Button " + object().path() + " is bound to no object");
        return false;
    }
    const ClassInfo* info = Registry::instance().findClass(targetClass);
    // An unknown class name and a target without that component end alike: a null component, the
    // error line and false.
    Component* component = info ? targetObject->getComponent(info->type) : nullptr;
    if (!component) {
        Log::error("Button " + object().path() + ": " + targetObject->path() + " has no " +
                   targetClass);
        return false;
    }
    return World::callOperation(*component, operation, argument);
}

void Button::registerClass(Registry& r) {
    r.addClass<Button>("Button")
        .field("interactable", &Button::interactable_)
        .field("target", &Button::target)
        .field("targetClass", &Button::targetClass)
        .field("operation", &Button::operation)
        .field("argument", &Button::argument)
        .field("key", &Button::key)
        .field("normalColour", &Button::normalColour)
        .field("pressedColour", &Button::pressedColour)
        .field("disabledColour", &Button::disabledColour)
        .op("press", &Button::pressOperation);
}

// Going through play() raises plays_ too, so a sound started here counts like any other.
void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::registerClass(Registry& r) {
    r.addClass<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume_)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("playing", &AudioSource::playing_)
        // Set playing is a play: a one-shot sounds again from its start.
        .afterWrite([](AudioSource& audio) {
            // The write alone sets the flag but leaves plays_ as it was. Writing true to a source
            // already playing therefore still counts as a new play, while false only clears the
            // flag.
            if (audio.playing_) audio.play();
        })
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

}  // namespace bl
