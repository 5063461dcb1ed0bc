#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// One thing a player did, as the platform (window, driver, replay) reports it before a frame.
// Positions are canvas points from the top left: 720 high, as wide as the window's shape.
struct InputEvent {
    enum class Kind : uint8_t {
        PointerDown,      // the primary pointer's button (mouse or first finger) goes down
        PointerUp,        // and up
        PointerMove,      // the pointer axes "Mouse X" / "Mouse Y" move by (x, y)
        PointerPosition,  // the primary pointer is at (x, y) on the canvas
        KeyDown,          // the key `key` (an SDL key name: "Up", "W", "Space") goes down
        KeyUp,
        TouchDown,  // finger `finger` touches the screen at (x, y)
        TouchMove,
        TouchUp,
        Tilt,  // the device leans `x` degrees to the screen's right (negative: left)
    };
    Kind kind = Kind::PointerDown;
    int32_t finger = 0;
    float x = 0, y = 0;
    std::string key;
};

// The input of a frame. Everything a player does reaches the world through this queue only, so a
// run can be recorded and replayed. Keys and fingers are kept from events, never polled.
class Input {
public:
    static constexpr std::size_t kMaxFingers = 10;
    // The ranges every event's numbers are clamped to as it is queued, whoever reports it (the
    // window, the page, a recording, a script): canvas positions, a pointer axis's movement,
    // the device's lean in degrees.
    static constexpr float kMaxPosition = 1e6f;
    static constexpr float kMaxPointerMove = 1e4f;
    static constexpr float kMaxTilt = 180.0f;
    // `event` with its numbers clamped to their ranges; false (and nothing queued) when one is
    // not a number at all.
    static bool settle(InputEvent& event);

    struct Finger {
        int32_t id = -1;  // -1: the slot is free
        float x = 0, y = 0;
        bool wentDown = false, wentUp = false;
    };

    // ---- what the game reads (sampled at the start of a frame's updates) ----
    bool pointerWentDown() const { return down_; }  // the primary button went down this frame
    bool pointerWentUp() const { return up_; }      // and up
    bool pointerHeld() const { return held_; }
    // The primary pointer's last known canvas position.
    float pointerX() const { return px_; }
    float pointerY() const { return py_; }
    // Whether the platform has reported the pointer's position at all.
    bool pointerPlaced() const { return placed_; }
    // "Mouse X" or "Mouse Y": the pointer's movement this frame; 0 for any other name.
    float axis(std::string_view name) const;

    bool keyHeld(std::string_view key) const;
    bool keyWentDown(std::string_view key) const;
    bool keyWentUp(std::string_view key) const;
    bool anyKeyWentDown() const;

    // The device's last reported left-right lean in degrees, for the screen as the player
    // holds it (positive: its right side lower); 0 until a device reports one.
    float tilt() const { return tilt_; }
    bool tiltReported() const { return tiltReported_; }

    // The fingers on the screen this frame (and those lifted this frame, with wentUp).
    const std::array<Finger, kMaxFingers>& fingers() const { return fingers_; }

    // ---- what the platform reports, before the next frame (settled: see settle()) ----
    void queue(InputEvent event);
    void queuePointerDown() { queue({InputEvent::Kind::PointerDown, 0, 0, 0, {}}); }
    void queuePointerUp() { queue({InputEvent::Kind::PointerUp, 0, 0, 0, {}}); }
    void queuePointerMove(float dx, float dy) {
        queue({InputEvent::Kind::PointerMove, 0, dx, dy, {}});
    }
    void queuePointerPosition(float x, float y) {
        queue({InputEvent::Kind::PointerPosition, 0, x, y, {}});
    }
    void queueKey(std::string_view key, bool down) {
        queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0,
               std::string(key)});
    }
    void queueTilt(float degrees) { queue({InputEvent::Kind::Tilt, 0, degrees, 0, {}}); }
    // Told of every event as it is queued (the recorder).
    void setListener(std::function<void(const InputEvent&)> listener) {
        listener_ = std::move(listener);
    }

    // Frame step: what was queued becomes this frame's input.
    void sample();

private:
    struct Key {
        std::string name;
        bool held = false, wentDown = false, wentUp = false;
    };
    Key* findKey(std::string_view name);
    const Key* findKey(std::string_view name) const;
    void apply(const InputEvent& e);

    bool down_ = false, up_ = false, held_ = false;
    float dx_ = 0, dy_ = 0;
    float px_ = 0, py_ = 0;
    bool placed_ = false;
    float tilt_ = 0;
    bool tiltReported_ = false;
    std::vector<Key> keys_;  // every key seen so far; a new key is the only allocation
    std::array<Finger, kMaxFingers> fingers_{};
    std::vector<InputEvent> pending_, batch_;
    std::function<void(const InputEvent&)> listener_;
};

}  // namespace bl
