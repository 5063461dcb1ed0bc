/*
 * Animates an image's fill from empty to a target. play() takes the current fill as that target
 * and empties the bar. update() then raises it in proportion to elapsed game time until the
 * duration is up.
 */
#include "packages/tween/TweenPlayer.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "ui/Widgets.h"

namespace bl {

Image* TweenPlayer::bar() const {
    return object().getComponent<Image>();
}

void TweenPlayer::play() {
    Image* image = bar();
    if (!image) {
        Log::error("TweenPlayer on " + object().path() + " has no Image to fill");
        return;
    }
    // The bar holds the value it was just given; a play during a play starts over towards it.
    target_ = image->fillAmount();
    elapsed_ = 0.0f;
    // Finishing here also keeps update() from dividing by a zero duration.
    if (duration <= 0.0f) {
        image->setFillAmount(target_);
        playing_ = false;
        return;
    }
    image->setFillAmount(0.0f);
    playing_ = true;
}

void TweenPlayer::update() {
    if (!playing_) return;
    Image* image = bar();
    if (!image) {
        playing_ = false;
        return;
    }
    elapsed_ += static_cast<float>(Time::deltaTime());
    // With duration 0.5 and target 0.8, 0.2 s elapsed gives u = 0.4 and a fill of 0.32; the clamp
    // stops a long frame from overshooting.
    const float u = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    image->setFillAmount(target_ * u);
    if (u >= 1.0f) playing_ = false;
}

void TweenPlayer::registerClass(Registry& r) {
    r.addClass<TweenPlayer>("TweenPlayer")
        .field("duration", &TweenPlayer::duration)
        .op("play", &TweenPlayer::play);
}

}  // namespace bl
