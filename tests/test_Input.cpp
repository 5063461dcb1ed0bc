#include "engine/Input.h"

#include <gtest/gtest.h>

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
    for (const auto& f : input.fingers())
        if (f.id >= 0) down += f.wentDown;
    EXPECT_EQ(down, 2);

    input.queue({InputEvent::Kind::TouchMove, 7, 15, 25, {}});
    input.queue({InputEvent::Kind::TouchUp, 9, 500, 600, {}});
    input.queue({InputEvent::Kind::TouchMove, 42, 1, 1, {}});  // a finger never seen: ignored
    input.sample();
    const auto& fs = input.fingers();
    EXPECT_EQ(fs[0].id, 7);
    EXPECT_FLOAT_EQ(fs[0].x, 15);
    EXPECT_TRUE(fs[1].wentUp);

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

}  // namespace
}  // namespace bl
