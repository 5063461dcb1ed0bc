/*
 * Gathers input events as they arrive and turns them into the state that a frame reads. queue
 * checks an event, tells the listener and adds it to the pending list; sample clears the last
 * frame's presses, releases and movement and then applies the whole batch. Queries therefore see a
 * new event only after the next sample. Held states carry over from frame to frame until a release
 * arrives.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

namespace bl {

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return dx_;
    if (name == "Mouse Y") return dy_;
    return 0.0f;
}

Input::Key* Input::findKey(std::string_view name) {
    for (Key& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

const Input::Key* Input::findKey(std::string_view name) const {
    for (const Key& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

bool Input::keyHeld(std::string_view key) const {
    // A key that has not been reported yet has no entry and counts as not held.
    const Key* k = findKey(key);
    return k && k->held;
}

bool Input::keyWentDown(std::string_view key) const {
    const Key* k = findKey(key);
    return k && k->wentDown;
}

bool Input::anyKeyWentDown() const {
    for (const Key& k : keys_)
        if (k.wentDown) return true;
    return false;
}

bool Input::keyWentUp(std::string_view key) const {
    const Key* k = findKey(key);
    return k && k->wentUp;
}

bool Input::settle(InputEvent& e) {
    using K = InputEvent::Kind;
    // Clamping would let a NaN through, so numbers that are not finite are refused outright.
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) return false;
    float limit = kMaxPosition;
    if (e.kind == K::PointerMove) limit = kMaxPointerMove;
    if (e.kind == K::Tilt) limit = kMaxTilt;
    e.x = std::clamp(e.x, -limit, limit);
    e.y = std::clamp(e.y, -limit, limit);
    return true;
}

void Input::queue(InputEvent event) {
    // Checked before the recorder hears it: a replay plays what the game saw.
    if (!settle(event)) return;
    // Must come before the push, which moves the event's contents away.
    if (listener_) listener_(event);
    pending_.push_back(std::move(event));
}

void Input::apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown:
            down_ = true;
            break;
        case K::PointerUp:
            up_ = true;
            break;
        case K::PointerMove:
            // Many moves in one frame still add up to a movement within range.
            dx_ = std::clamp(dx_ + e.x, -kMaxPointerMove, kMaxPointerMove);
            dy_ = std::clamp(dy_ + e.y, -kMaxPointerMove, kMaxPointerMove);
            break;
        case K::PointerPosition:
            px_ = e.x;
            py_ = e.y;
            placed_ = true;
            break;
        case K::KeyDown:
        case K::KeyUp: {
            Key* k = findKey(e.key);
            // A key gets its entry at its first event and keeps it, so later events find it by
            // name.
            if (!k) k = &keys_.emplace_back(Key{e.key});
            const bool down = e.kind == K::KeyDown;
            // A repeated KeyDown for a held key is no new press. A down and an up in one batch set
            // both edges and leave the key released.
            if (down && !k->held) k->wentDown = true;
            if (!down && k->held) k->wentUp = true;
            k->held = down;
            break;
        }
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp: {
            Finger* slot = nullptr;
            for (Finger& f : fingers_)
                if (f.id == e.finger) slot = &f;
            // Only a TouchDown may claim a slot, and a negative id marks a free one.
            if (!slot && e.kind == K::TouchDown)
                for (Finger& f : fingers_)
                    if (f.id < 0) {
                        slot = &f;
                        break;
                    }
            if (!slot) break;  // more fingers than we keep, or a move of one never seen
            slot->id = e.finger;
            slot->x = e.x;
            slot->y = e.y;
            if (e.kind == K::TouchDown) slot->wentDown = true;
            // The id stays until the next sample, so the frame of the lift still has the finger's
            // last position.
            if (e.kind == K::TouchUp) slot->wentUp = true;
            break;
        }
        case K::Tilt:
            tilt_ = e.x;
            tiltReported_ = true;
            break;
    }
}

void Input::sample() {
    down_ = up_ = false;
    dx_ = dy_ = 0;
    for (Key& k : keys_) k.wentDown = k.wentUp = false;
    for (Finger& f : fingers_) {
        if (f.wentUp) f.id = -1;  // lifted last frame: the slot is free again
        f.wentDown = f.wentUp = false;
    }
    // Swap, so events queued while this frame's are applied wait for the next frame.
    batch_.swap(pending_);
    for (const InputEvent& e : batch_) apply(e);
    batch_.clear();
    // The release is applied second, so a press and release within one frame end as not held, with
    // both edges set.
    if (down_) held_ = true;
    if (up_) held_ = false;
}

}  // namespace bl
