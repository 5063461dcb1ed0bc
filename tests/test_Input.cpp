/*
 * Pins down how Input turns queued events into the state of a frame. The queue calls collect
 * events, sample() applies them and begins the next frame, and held keys, edges, pointer and
 * fingers are read after it. The listener is a separate path: it hears an event while it is being
 * queued, already clamped, with no sample() needed.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace bl {
namespace {

TEST(InputTest, KeysAreKeptFromEventsAndEdgesLastOneFrame) {
    Input input;
    input.queueKey("W", true);
    input.sample();
    EXPECT_TRUE(input.keyHeld("W"));
    EXPECT_TRUE(input.keyWentDown("W"));
    EXPECT_FALSE(input.keyHeld("S"));

    input.sample();  // nothing new: still held, the edge is gone
    EXPECT_TRUE(input.keyHeld("W"));
    EXPECT_FALSE(input.keyWentDown("W"));

    input.queueKey("W", true);  // a repeat of a held key is no new press
    input.sample();
    EXPECT_FALSE(input.keyWentDown("W"));

    input.queueKey("W", false);
    input.sample();
    EXPECT_FALSE(input.keyHeld("W"));
    EXPECT_TRUE(input.keyWentUp("W"));
}

TEST(InputTest, APressAndReleaseInOneFrameAreBothSeen) {
    Input input;
    input.queuePointerPosition(100, 200);
    input.queuePointerDown();
    input.queuePointerUp();
    input.queueKey("Space", true);
    input.queueKey("Space", false);
    // A single sample() takes all five events. Both edges are reported although the key and
    // pointer end up released, so a tap shorter than a frame is not lost.
    input.sample();
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_TRUE(input.pointerWentUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FLOAT_EQ(input.pointerX(), 100);
    EXPECT_FLOAT_EQ(input.pointerY(), 200);
    EXPECT_TRUE(input.keyWentDown("Space"));
    EXPECT_TRUE(input.keyWentUp("Space"));
    EXPECT_FALSE(input.keyHeld("Space"));
}

TEST(InputTest, FingersTakeFreeSlotsAndLeaveTheFrameAfterLifting) {
    Input input;
    input.queue({InputEvent::Kind::TouchDown, 7, 10, 20, {}});
    input.queue({InputEvent::Kind::TouchDown, 9, 500, 600, {}});
    input.sample();
    int down = 0;
    // An id of -1 marks a free slot; wentDown counts as 0 or 1 in the sum.
    for (const auto& f : input.fingers())
        if (f.id >= 0) down += f.wentDown;
    EXPECT_EQ(down, 2);

    input.queue({InputEvent::Kind::TouchMove, 7, 15, 25, {}});
    input.queue({InputEvent::Kind::TouchUp, 9, 500, 600, {}});
    input.queue({InputEvent::Kind::TouchMove, 42, 1, 1, {}});  // a finger never seen: ignored
    input.sample();
    // This has to refer to the live slots, not a copy, because the checks after the next sample()
    // read the new state through it.
    const auto& fs = input.fingers();
    EXPECT_EQ(fs[0].id, 7);
    EXPECT_FLOAT_EQ(fs[0].x, 15);
    EXPECT_TRUE(fs[1].wentUp);

    // The lifted finger keeps its slot for the one frame that reports wentUp; this sample() frees
    // it. Finger 7 stays in slot 0, as slots are not shifted to close the gap.
    input.sample();
    EXPECT_EQ(fs[1].id, -1);
    EXPECT_EQ(fs[0].id, 7);
}

TEST(InputTest, EveryQueuedEventReachesTheListenerInOrder) {
    Input input;
    std::vector<InputEvent::Kind> seen;
    input.setListener([&](const InputEvent& e) { seen.push_back(e.kind); });
    input.queuePointerMove(1, 2);
    input.queueKey("E", true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], InputEvent::Kind::PointerMove);
    EXPECT_EQ(seen[1], InputEvent::Kind::KeyDown);
}

TEST(InputTest, NumbersFromOutsideAreClampedToTheirRangesOrDropped) {
    using K = InputEvent::Kind;
    // Just below the largest float, so one value is finite but two added together overflow to
    // infinity.
    constexpr float kHuge = 3.4e38f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        InputEvent event;
        bool kept;
        float x, y;
    };
    // Finite values beyond a limit are moved to that limit, while a NaN or infinite coordinate
    // drops the whole event. For kept events, x and y are what the listener must hear.
    const Case cases[] = {
        {{K::PointerMove, 0, -kHuge, kHuge, {}},
         true,
         -Input::kMaxPointerMove,
         Input::kMaxPointerMove},
        {{K::PointerMove, 0, 2.5f, -1, {}}, true, 2.5f, -1},
        {{K::PointerPosition, 0, kHuge, -kHuge, {}},
         true,
         Input::kMaxPosition,
         -Input::kMaxPosition},
        {{K::TouchDown, 3, 640, kHuge, {}}, true, 640, Input::kMaxPosition},
        {{K::Tilt, 0, -1e30f, 0, {}}, true, -Input::kMaxTilt, 0},
        {{K::Tilt, 0, 12.5f, 0, {}}, true, 12.5f, 0},
        {{K::PointerMove, 0, nan, 0, {}}, false, 0, 0},
        {{K::PointerPosition, 0, 0, inf, {}}, false, 0, 0},
        {{K::Tilt, 0, -inf, 0, {}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        Input input;
        std::vector<InputEvent> heard;
        input.setListener([&](const InputEvent& e) { heard.push_back(e); });
        input.queue(c.event);
        // Stops here on a wrong count, since heard[0] is read below.
        ASSERT_EQ(heard.size(), c.kept ? 1u : 0u) << c.event.x;
        if (!c.kept) continue;
        EXPECT_EQ(heard[0].x, c.x);
        EXPECT_EQ(heard[0].y, c.y);
    }
    // Many moves in one frame add up to a movement within range, never to infinity.
    Input input;
    // Clamping each move alone would leave ten times the limit, so the running total has to be
    // clamped as well.
    for (int i = 0; i < 10; ++i) input.queuePointerMove(-kHuge, 0);
    input.sample();
    EXPECT_EQ(input.axis("Mouse X"), -Input::kMaxPointerMove);
}

}  // namespace
}  // namespace bl
