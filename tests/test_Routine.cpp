/*
 * Steps a World by hand and checks when routines, coroutines started on a scene object, run their
 * stages. Each test starts routines that note a frame number, an id or a counter around a wait,
 * steps the world and compares the notes. A routine runs up to its first wait inside startRoutine,
 * its later stages run from World::step, and it ends when the object it was started on goes
 * inactive. The routines hold references to the tests' locals, which therefore have to live until
 * the last step.
 */
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "EngineProbe.h"

namespace bl::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Trace {
    std::vector<uint64_t> frames;  // the frame in which each stage after a wait ran
};

// Marks once before the wait and once after it, so a second entry means that the routine resumed,
// and its value tells when.
Routine waitThenMark(World& w, Trace& t, double seconds, bool realtime = false) {
    t.frames.push_back(w.clock().frame);
    if (realtime)
        co_await wait_realtime(seconds);
    else
        co_await wait(seconds);
    t.frames.push_back(w.clock().frame);
}

class RoutineTest : public ::testing::Test {
protected:
    SceneObject& object(const std::string& name) {
        SceneObject& o = world.createObject(name);
        o.addComponent<Holder>();
        world.activate(o);
        return o;
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    World world;
};

TEST_F(RoutineTest, FirstStageRunsInsideStart) {
    SceneObject& o = object("O");
    Trace t;
    o.startRoutine(waitThenMark(world, t, 1.0));
    EXPECT_EQ(t.frames, std::vector<uint64_t>{0});
}

TEST_F(RoutineTest, WaitsResumeOnTheFrameTheyAreDue) {
    struct Case {
        double seconds;
        double timeScale;
        bool realtime;
        uint64_t resumeFrame;
    };
    // At 50x a frame of 1/60 s passes 0.833 s of game time, so 29 s need 34.8 frames and the wait
    // ends on the 35th.
    const Case cases[] = {
        {0.0, 1, false, 1},     // a wait of 0 resumes on the next frame
        {0.5, 1, false, 30},    // 30 frames of 1/60 s are 0.5 s
        {29.0, 50, false, 35},  // 29 s at 50x pass in 35 frames (0.58 s of real time)
        {0.5, 0, true, 30},     // real-time waits ignore a frozen time scale
        {0.0, 0, false, 1},     // so does the next frame
    };
    for (const Case& c : cases) {
        World w;
        SceneObject& o = w.createObject("O");
        w.activate(o);
        w.setTimeScale(c.timeScale);
        Trace t;
        o.startRoutine(waitThenMark(w, t, c.seconds, c.realtime));
        // The second mark ends the loop early; the limit of 100 frames turns a wait that fails to
        // end into a failed assertion instead of an endless loop.
        for (int i = 0; i < 100 && t.frames.size() < 2; ++i) w.step(kFrame);
        ASSERT_EQ(t.frames.size(), 2u) << c.seconds << " s at " << c.timeScale;
        EXPECT_EQ(t.frames[1], c.resumeFrame) << c.seconds << " s at " << c.timeScale;
    }
}

TEST_F(RoutineTest, FrozenTimeScaleHoldsGameTimeWaits) {
    SceneObject& o = object("O");
    Trace t;
    world.setTimeScale(0);
    o.startRoutine(waitThenMark(world, t, 0.1));
    frames(300);
    EXPECT_EQ(t.frames.size(), 1u);
    world.setTimeScale(1);
    // Six frames of 1/60 s make up the whole 0.1 s, so the wait ends here just as if the 300
    // frozen frames had not been.
    frames(6);
    EXPECT_EQ(t.frames.size(), 2u);
}

TEST_F(RoutineTest, DeactivatedObjectEndsItsRoutinesForGood) {
    SceneObject& o = object("O");
    Trace t;
    o.startRoutine(waitThenMark(world, t, 0.1));
    o.setActive(false);
    o.setActive(true);
    // 30 frames are 0.5 s, well past the due time, so a routine that was merely paused would show
    // a second mark.
    frames(30);
    EXPECT_EQ(t.frames.size(), 1u);
}

TEST_F(RoutineTest, DeactivatingTheParentEndsTheChildsRoutines) {
    SceneObject& parent = object("Parent");
    SceneObject& child = world.createObject("Child", &parent);
    world.activate(child);
    Trace t;
    child.startRoutine(waitThenMark(world, t, 0.1));
    parent.setActive(false);
    parent.setActive(true);
    frames(30);
    EXPECT_EQ(t.frames.size(), 1u);
}

// A routine of one component started on another object belongs to that object.
class Maker : public Component {
public:
    Routine later(int& stages) {
        ++stages;
        co_await wait(0.1);
        ++stages;
    }
};

TEST_F(RoutineTest, RoutineBelongsToTheObjectThatRunsIt) {
    SceneObject& makerObject = object("Maker");
    Maker* maker = makerObject.addComponent<Maker>();
    SceneObject& runner = object("Runner");
    int stages = 0;
    runner.startRoutine(maker->later(stages));
    makerObject.setActive(false);  // the maker's object going away does not end it
    // 10 frames are 0.167 s, longer than the wait of 0.1 s, so the second stage is due within
    // them.
    frames(10);
    EXPECT_EQ(stages, 2);

    makerObject.setActive(true);
    runner.startRoutine(maker->later(stages));
    runner.setActive(false);  // the runner's object does
    frames(10);
    // The 3 comes from the first stage, run inside startRoutine; the stage after the wait would
    // have made it 4.
    EXPECT_EQ(stages, 3);
}

Routine deactivateSelf(SceneObject& self, int& after) {
    self.setActive(false);
    ++after;  // the stage still finishes
    co_await next_frame();
    ++after;  // but nothing after the wait runs
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectEnds) {
    SceneObject& o = object("O");
    int after = 0;
    o.startRoutine(deactivateSelf(o, after));
    frames(3);
    EXPECT_EQ(after, 1);
}

// With 2 links it marks frame 0, resumes on 1 and starts the next, which marks 1 at once; that one
// resumes on 2 and starts the last, which marks 2. The last resumes with no links left and starts
// nothing.
Routine chain(World& w, std::vector<uint64_t>& frames, int links) {
    frames.push_back(w.clock().frame);
    co_await wait(0);
    if (links > 0) w.findByPath("/O")->startRoutine(chain(w, frames, links - 1));
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsItsFirstStageAtOnce) {
    object("O");
    std::vector<uint64_t> seen;
    world.findByPath("/O")->startRoutine(chain(world, seen, 2));
    frames(5);
    EXPECT_EQ(seen, (std::vector<uint64_t>{0, 1, 2}));
}

Routine ordered(std::vector<int>& order, int id, double seconds) {
    co_await wait(seconds);
    order.push_back(id);
}

TEST_F(RoutineTest, DueWaitsRunByDueTimeThenStartOrder) {
    SceneObject& o = object("O");
    std::vector<int> order;
    o.startRoutine(ordered(order, 1, 0.2));
    o.startRoutine(ordered(order, 2, 0.1));
    o.startRoutine(ordered(order, 3, 0.2));
    // One step of 0.5 s makes all three due in the same frame, so the order comes from the pass
    // over due routines and not from separate frames.
    world.step(0.5);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

Routine throws(int& before) {
    ++before;
    co_await next_frame();
    throw std::runtime_error("broken step");
}

TEST_F(RoutineTest, ErrorInARoutineEndsOnlyThatRoutine) {
    SceneObject& o = object("O");
    int before = 0;
    o.startRoutine(throws(before));
    // The error is thrown in the stage after the wait, thus inside World::step, which has to keep
    // it from its caller.
    EXPECT_NO_THROW(frames(2));
    EXPECT_EQ(before, 1);
}

// Runs `onUpdate` in its update step.
class UpdateHook : public Component {
public:
    std::function<void()> onUpdate;
    void update() override {
        if (onUpdate) onUpdate();
    }
};

TEST_F(RoutineTest, AWaitNeverEndsInTheFrameThatBeganIt) {
    // Routines started inside a frame, before its pass over due routines (from a contact in a
    // physics step, from an update), with waits shorter than a frame: each resumes on the next.
    enum class Where { Physics, Update };
    const struct {
        Where where;
        double seconds;
        bool realtime;
    } cases[] = {
        {Where::Physics, 0.0, false}, {Where::Physics, 1e-7, false}, {Where::Physics, 0.001, false},
        {Where::Physics, 0.0, true},  {Where::Update, 0.0, false},   {Where::Update, 1e-7, false},
        {Where::Update, 0.0, true},   {Where::Update, 1e-7, true},
    };
    for (const auto& c : cases) {
        World w;
        SceneObject& o = w.createObject("O");
        auto* hook = o.addComponent<UpdateHook>();
        w.activate(o);
        Trace t;
        auto begin = [&] {
            // The hook calls this again in later steps; the first mark, made inside startRoutine,
            // keeps it to one routine.
            if (t.frames.empty()) o.startRoutine(waitThenMark(w, t, c.seconds, c.realtime));
        };
        if (c.where == Where::Physics)
            w.setPhysicsHook([&](double) { begin(); });
        else
            hook->onUpdate = begin;
        for (int i = 0; i < 10 && t.frames.size() < 2; ++i) w.step(0.02);
        ASSERT_EQ(t.frames.size(), 2u);
        EXPECT_EQ(t.frames[1], t.frames[0] + 1)
            << (c.where == Where::Physics ? "physics " : "update ") << c.seconds << " s"
            << (c.realtime ? " real" : "");
    }
}

TEST_F(RoutineTest, DelayedCallOfNoDelayRunsOnTheNextFrame) {
    Probe::registerOnce();
    journal().clear();
    SceneObject& o = object("O");
    auto* probe = o.addComponent<Probe>();
    world.activate(o);
    frames(1);
    uint64_t asked = 0;
    world.setPhysicsHook([&](double) {
        // 0 stands for not asked yet, which works because the frame stepped above has already
        // moved the clock past 0.
        if (asked) return;
        asked = world.clock().frame;
        probe->invoke("ping", 0.0);
    });
    std::vector<uint64_t> pinged;
    for (int i = 0; i < 4; ++i) {
        world.step(0.02);
        if (std::count(journal().begin(), journal().end(), "probe ping")) {
            pinged.push_back(world.clock().frame);
            journal().clear();
        }
    }
    // A single entry: the call runs once, in the frame after the request.
    EXPECT_EQ(pinged, std::vector<uint64_t>{asked + 1});
}

TEST_F(RoutineTest, InactiveObjectRefusesToStartRoutines) {
    SceneObject& o = object("O");
    o.setActive(false);
    Trace t;
    // Not even the first stage may run, so calling the coroutine only creates it and startRoutine
    // is what would set it going.
    EXPECT_FALSE(o.startRoutine(waitThenMark(world, t, 0.1)));
    EXPECT_TRUE(t.frames.empty());
}

}  // namespace
}  // namespace bl::test
