#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"

namespace bl {

// A UI picture: a sprite by name, tinted by a colour, and a fill fraction kept within 0..1.
class Image : public Component {
public:
    const Colour& colour() const { return colour_; }
    void setColour(const Colour& colour) { colour_ = colour; }
    const Sprite& sprite() const { return sprite_; }
    void setSprite(const Sprite& sprite) { sprite_ = sprite; }
    float fillAmount() const { return fill_; }
    void setFillAmount(float fill);

    static void registerClass(Registry& registry);

private:
    Sprite sprite_;
    Colour colour_;
    float fill_ = 1.0f;
};

// Where a text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    static void registerClass(Registry& registry);

    // Its look: the size of its letters in canvas units, their colour, their place.
    int32_t fontSize = 36;
    Colour colour;
    TextAlignment alignment = TextAlignment::MiddleCenter;

private:
    std::string text_;
};

// A button bound in the data to a public operation of a component: its target object, the
// component's class, the operation and its argument.
class Button : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // A tap: runs the bound operation. False (and an error line) when the binding names
    // nothing that exists now.
    bool press();
    void pressOperation() { press(); }
    // Whether a tap reaches it: active in the hierarchy, enabled and interactable.
    bool canPress() const;
    // How many presses ran in this run of the program, of any button: what the sound of a
    // click follows.
    static uint64_t pressCount();

    static void registerClass(Registry& registry);

    Ref<SceneObject> target;
    std::string targetClass;
    std::string operation;
    int32_t argument = 0;
    // A key that presses the button too (an SDL key name: "E", "Escape"); empty for none.
    std::string key;

    // The tints of the button's image: as it rests, while held down, when not interactable.
    Colour normalColour;
    Colour pressedColour{0.78f, 0.78f, 0.78f, 1};
    Colour disabledColour{0.78f, 0.78f, 0.78f, 0.5f};

private:
    bool interactable_ = true;
};

class AudioSource : public Component {
public:
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v; }
    bool isPlaying() const { return playing_; }
    // Each play() counts: a one-shot sounds again from its start on every call.
    void play() {
        playing_ = true;
        ++plays_;
    }
    void stop() { playing_ = false; }
    uint32_t plays() const { return plays_; }

    void awake() override;
    static void registerClass(Registry& registry);

    std::string clip;
    bool playOnAwake = false;
    bool loop = false;

private:
    float volume_ = 1.0f;
    bool playing_ = false;
    uint32_t plays_ = 0;
};

}  // namespace bl
