#pragma once

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

class Image;

// The tween package's player on a stat bar: play() fills the bar's image from empty up to the
// fill it had when play was asked, over `duration` seconds of game time.
class TweenPlayer : public Component {
public:
    void update() override;

    void play();
    bool isPlaying() const { return playing_; }

    static void registerClass(Registry& registry);

    float duration = 0.5f;  // seconds of game time; 0 or less sets the full value at once

private:
    Image* bar() const;

    float target_ = 0.0f;
    float elapsed_ = 0.0f;
    bool playing_ = false;
};

}  // namespace bl
