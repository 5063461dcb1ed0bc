/*
 * Drives a world by hand with fixed frame lengths and checks what its objects receive and in what
 * order. Probe components write a line to a shared journal for lifecycle steps, contacts and
 * delayed calls, and the tests compare that journal with the expected sequence. The usual path is
 * create an object, attach a probe, activate, queue something, then step, because contacts,
 * pauses, scene loads and destruction take effect inside a step. Waking is the exception: it
 * happens at once on activation. Small helper components and an in-code scene source provoke the
 * harder cases, such as objects destroyed or switched off while the world is delivering to them.
 */
#include "engine/World.h"

#include <gtest/gtest.h>

#include "EngineProbe.h"

namespace bl::test {
namespace {

// Shorter than the 0.02 s physics step, so a single frame of this length may run no physics at
// all. Tests that need a contact delivered step by 0.02 instead.
constexpr double kFrame = 1.0 / 60.0;

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::registerOnce();
        // The journal lives outside the fixture, so lines from an earlier test would otherwise
        // show up in this one.
        journal().clear();
    }

    // Call this before activating the object: waking is journaled during activation, and the line
    // begins with the label.
    Probe& probeOn(SceneObject& o, const std::string& label) {
        auto* p = o.addComponent<Probe>();
        p->label = label;
        return *p;
    }

    // The test framework builds a new fixture for each test, so objects, clock and leftover
    // physics time start fresh.
    World world;
};

TEST_F(WorldTest, LifecycleRunsInFrameOrder) {
    SceneObject& a = world.createObject("A");
    probeOn(a, "a");
    world.activate(a);
    // B is never passed to activate, yet the contact reaches A: a newly created object already
    // counts as active.
    world.queueContact(World::Contact::Trigger, a.id(), world.createObject("B").id());
    // Exactly one physics step fits in 0.02 s, so the contact falls between start and update of
    // this first frame.
    world.step(0.02);
    world.step(0.02);
    // The contact waits for the first physics step after the component has started.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a awake", "a start", "a trigger B", "a update",
                                                   "a late", "a update", "a late"}));
}

TEST_F(WorldTest, AwakeWaitsUntilFirstActiveInHierarchy) {
    SceneObject& parent = world.createObject("Parent");
    parent.setActive(false);
    SceneObject& child = world.createObject("Child", &parent);
    probeOn(child, "child");
    world.activate(parent);
    world.step(kFrame);
    EXPECT_TRUE(journal().empty());

    // Waking happens inside setActive, before any step; start still waits for the next frame.
    parent.setActive(true);
    EXPECT_EQ(journal(), std::vector<std::string>{"child awake"});
    world.step(kFrame);
    EXPECT_EQ(journal(), (std::vector<std::string>{"child awake", "child start", "child update",
                                                   "child late"}));
    // Switching off and on again must not wake the component a second time.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "child awake"), 1);
}

TEST_F(WorldTest, DisabledComponentStartsWhenEnabled) {
    SceneObject& a = world.createObject("A");
    Probe& p = probeOn(a, "a");
    // Disabling holds back start and updates but not waking, which depends only on the object
    // being active.
    p.setEnabled(false);
    world.activate(a);
    world.step(kFrame);
    EXPECT_EQ(journal(), std::vector<std::string>{"a awake"});
    p.setEnabled(true);
    world.step(kFrame);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a awake", "a start", "a update", "a late"}));
}

TEST_F(WorldTest, UpdatesFollowEnabledAndActiveFlags) {
    SceneObject& parent = world.createObject("Parent");
    SceneObject& child = world.createObject("Child", &parent);
    Probe& p = probeOn(child, "c");
    world.activate(parent);
    world.step(kFrame);
    auto updates = [] { return std::count(journal().begin(), journal().end(), "c update"); };
    // Any one of the three flags being off stops the update. The last row repeats the first to
    // show that updates resume once all are on again.
    const struct {
        bool enabled, parentActive, childActive;
        bool updates;
    } cases[] = {
        {true, true, true, true},   {false, true, true, false}, {true, false, true, false},
        {true, true, false, false}, {true, true, true, true},
    };
    for (const auto& c : cases) {
        p.setEnabled(c.enabled);
        parent.setActive(c.parentActive);
        child.setActive(c.childActive);
        // The journal keeps growing across the cases, so only the difference made by this one
        // frame counts.
        const auto before = updates();
        world.step(kFrame);
        EXPECT_EQ(updates() - before, c.updates ? 1 : 0)
            << c.enabled << c.parentActive << c.childActive;
    }
}

TEST_F(WorldTest, AppPauseReachesActiveComponents) {
    SceneObject& a = world.createObject("A");
    probeOn(a, "a");
    SceneObject& off = world.createObject("Off");
    probeOn(off, "off");
    world.activate(a);
    world.activate(off);
    // This object has already woken, so its silence below comes from being inactive, not from
    // never having been activated.
    off.setActive(false);
    journal().clear();
    // Both events are queued before one frame and arrive in order, ahead of start: a component
    // that is awake but not yet started still hears them.
    world.queueAppPause(true);
    world.queueAppPause(false);
    world.step(kFrame);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a background", "a return", "a start",
                                                   "a update", "a late"}));
}

TEST_F(WorldTest, TagIndexFollowsActivationAndDestruction) {
    SceneObject& group = world.createObject("Group");
    SceneObject& first = world.createObject("First", &group);
    SceneObject& second = world.createObject("Second", &group);
    first.setTag("Enemy");
    second.setTag("Enemy");
    EXPECT_EQ(world.findWithTag("Enemy"), &first);

    first.setActive(false);
    EXPECT_EQ(world.findWithTag("Enemy"), &second);
    // Switching off the parent hides Second too, although its own flag stays on. First stays off
    // by its own flag when the group returns.
    group.setActive(false);
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr);
    group.setActive(true);
    EXPECT_EQ(world.findWithTag("Enemy"), &second);
    first.setActive(true);
    EXPECT_EQ(world.findWithTag("Enemy"), &first);  // creation order, not activation order

    // Changing the tag moves Second out of the old group, which leaves First as the only Enemy for
    // the destruction check.
    second.setTag("Player");
    EXPECT_EQ(world.findWithTag("Player"), &second);
    world.destroy(first);
    EXPECT_EQ(world.findWithTag("Enemy"), &first);  // destroyed at the end of the frame
    world.step(kFrame);
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr);
}

TEST_F(WorldTest, DestroyedObjectsReadAsEmpty) {
    SceneObject& parent = world.createObject("Parent");
    SceneObject& child = world.createObject("Child", &parent);
    Probe& p = probeOn(child, "child");
    world.activate(parent);
    Ref<SceneObject> parentRef(&parent);
    Ref<Probe> probeRef(&p);
    world.destroy(parent);
    world.step(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probeRef);
    // A reference to a destroyed object reads as empty but still remembers that it was once set.
    EXPECT_TRUE(probeRef.assigned());
    EXPECT_EQ(journal().back(), "child destroy");
    EXPECT_EQ(world.findFirst<Probe>(), nullptr);
    // The slots are reused by the next objects; the old handles stay empty.
    SceneObject& next = world.createObject("Next");
    SceneObject& other = world.createObject("Other");
    // Parent and child freed two slots and the order of reuse is not fixed, so either new object
    // may hold the parent's index. An index alone therefore does not identify an object.
    EXPECT_TRUE(next.id().index == parentRef.objectId().index ||
                other.id().index == parentRef.objectId().index);
    EXPECT_FALSE(parentRef);
}

TEST_F(WorldTest, FindFirstPrefersSurvivorsThenCreationOrder) {
    SceneObject& a = world.createObject("A");
    Probe& pa = probeOn(a, "a");
    SceneObject& b = world.createObject("B");
    Probe& pb = probeOn(b, "b");
    EXPECT_EQ(world.findFirst<Probe>(), &pa);
    // B was created later, yet surviving scene changes puts it ahead of A.
    b.setSurvivesSceneChanges();
    EXPECT_EQ(world.findFirst<Probe>(), &pb);
    EXPECT_EQ(world.findByPath("/B"), &b);
    EXPECT_EQ(world.findByPath("/B/C"), nullptr);
}

// A scene source built in code: each scene is one object with a probe.
class CodeScenes : public SceneSource {
public:
    // Holds only the name; nothing enters the world until instantiate runs, so a failed prepare
    // leaves the current scene untouched.
    class Scene : public PreparedScene {
    public:
        explicit Scene(std::string n) : name(std::move(n)) {}
        void instantiate(World& w) override {
            // Scene "One" yields the root "OneRoot", which the tests look up as "/OneRoot".
            SceneObject& o = w.createObject(name + "Root");
            o.addComponent<Probe>()->label = name;
            w.activate(o);
        }
        std::string name;
    };
    // An unknown name gives null and fills the error text.
    std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string& error) override {
        if (name != "One" && name != "Two") {
            error = "no scene " + name;
            return nullptr;
        }
        return std::make_unique<Scene>(name);
    }
};

// Never finishes by itself, so it stops only when its owner goes. It keeps a reference to the
// counter, which must outlive every step that can resume it.
Routine forever(int& resumes) {
    for (;;) {
        co_await wait(0.1);
        ++resumes;
    }
}

TEST_F(WorldTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    CodeScenes scenes;
    world.setSceneSource(&scenes);
    std::vector<std::string> loaded;
    world.setSceneLoadedHook([&](const std::string& n) { loaded.push_back(n); });
    ASSERT_TRUE(world.loadSceneNow("One"));
    SceneObject& keeper = world.createObject("Keeper");
    keeper.setSurvivesSceneChanges();
    Probe& kept = probeOn(keeper, "kept");
    world.activate(keeper);

    SceneObject* oneRoot = world.findByPath("/OneRoot");
    ASSERT_NE(oneRoot, nullptr);
    int sceneResumes = 0, keptResumes = 0;
    oneRoot->startRoutine(forever(sceneResumes));
    keeper.startRoutine(forever(keptResumes));
    // Due after 0.05 s, while the scene is replaced in the next frame of about 0.017 s, so this
    // call must vanish with its owner.
    oneRoot->getComponent<Probe>()->invoke("ping", 0.05);
    kept.invoke("ping", 1.0);

    world.loadScene("Nowhere");  // unknown: an error line, nothing changes
    world.loadScene("Two");      // the last request wins
    world.step(kFrame);
    EXPECT_EQ(world.sceneName(), "Two");
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(world.findByPath("/OneRoot"), nullptr);
    EXPECT_NE(world.findByPath("/TwoRoot"), nullptr);
    // About 1.17 s: past the kept ping at 1.0 s and enough for roughly eleven resumes of the kept
    // routine, so the bound of 5 leaves room.
    for (int i = 0; i < 70; ++i) world.step(kFrame);
    EXPECT_EQ(sceneResumes, 0);
    EXPECT_GT(keptResumes, 5);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "One ping"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "kept ping"), 1);

    // Alone this time, with no valid request after it: a failed load must leave the running scene
    // in place.
    world.loadScene("Nowhere");
    world.step(kFrame);
    EXPECT_EQ(world.sceneName(), "Two");
    EXPECT_NE(world.findByPath("/TwoRoot"), nullptr);
}

TEST_F(WorldTest, UnloadKeepsSurvivorsInOrderAndTheirChildrenRight) {
    CodeScenes scenes;
    world.setSceneSource(&scenes);
    std::vector<SceneObject*> kept;
    for (int i = 0; i < 6; ++i) {
        SceneObject& root = world.createObject("R" + std::to_string(i));
        world.createObject("Child", &root);
        // R1, R3 and R5 survive; R0, R2 and R4 go, so the removals are interleaved with the roots
        // that must keep their order.
        if (i % 2 == 1) {
            root.setSurvivesSceneChanges();
            kept.push_back(&root);
        }
        world.activate(root);
    }
    SceneObject& group = *kept[0];
    std::vector<SceneObject*> members;
    for (int i = 0; i < 5; ++i)
        members.push_back(&world.createObject("M" + std::to_string(i), &group));
    // These destructions are still pending when the scene changes, so both kinds of removal meet
    // in one step.
    world.destroy(*members[1]);
    world.destroy(*members[3]);
    world.loadScene("One");
    world.step(kFrame);

    std::vector<std::string> roots;
    for (SceneObject* r : world.roots()) roots.push_back(r->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"R1", "R3", "R5", "OneRoot"}));
    std::vector<std::string> children;
    for (SceneObject* c : group.children()) children.push_back(c->name());
    EXPECT_EQ(children, (std::vector<std::string>{"Child", "M0", "M2", "M4"}));
    for (SceneObject* k : kept) EXPECT_EQ(k->children().front()->name(), "Child");
    EXPECT_EQ(world.findByPath("/R0"), nullptr);
    EXPECT_EQ(world.findByPath("/R3/Child"), kept[1]->children().front());
}

// Takes its parent down with it when it goes.
class TakesParentAlong : public Component {
public:
    void onDestroy() override {
        // Asks for the parent's destruction while the child's own is still under way; a root has
        // no parent to take along.
        if (object().parent()) world().destroy(*object().parent());
    }
};

TEST_F(WorldTest, ParentDestroyedFromAChildsDestroyStepLosesTheChildFirst) {
    SceneObject& parent = world.createObject("Parent");
    probeOn(parent, "parent");
    SceneObject& child = world.createObject("Child", &parent);
    child.addComponent<TakesParentAlong>();
    world.createObject("Other", &parent);
    world.activate(parent);
    world.step(kFrame);
    world.destroy(child);
    // One step is enough for both: a destruction requested during another is carried out in the
    // same step.
    world.step(kFrame);
    EXPECT_EQ(world.findByPath("/Parent"), nullptr);
    EXPECT_TRUE(world.roots().empty());
    EXPECT_EQ(journal().back(), "parent destroy");
}

TEST_F(WorldTest, DelayedCallsSurviveDeactivationEndWithDestroyAndCancelByName) {
    SceneObject& a = world.createObject("A");
    Probe& p = probeOn(a, "a");
    world.activate(a);
    world.step(kFrame);
    journal().clear();

    p.invoke("ping", 0.1);
    a.setActive(false);
    EXPECT_TRUE(p.isInvoking("ping"));
    // Six frames make up the 0.1 s delay. The journal then holds the ping and no updates, since
    // the object is inactive.
    for (int i = 0; i < 6; ++i) world.step(kFrame);
    EXPECT_EQ(journal(), std::vector<std::string>{"a ping"});

    p.invoke("ping", 0.1);
    p.invoke("ping", 0.2);
    // Cancelling by name drops both pending calls, not just the earliest.
    p.cancelInvoke("ping");
    EXPECT_FALSE(p.isInvoking("ping"));
    p.invoke("nothing", 0.1);  // no such operation: an error line, no call
    p.invoke("ping", 0.1);
    world.destroy(a);
    // A third of a second, past every delay used above, so the count of 1 is the ping from before
    // the destruction.
    for (int i = 0; i < 20; ++i) world.step(kFrame);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a ping"), 1);
}

TEST_F(WorldTest, TimeScaleFreezesGameTimeCalls) {
    SceneObject& a = world.createObject("A");
    Probe& p = probeOn(a, "a");
    world.activate(a);
    p.invoke("ping", 0.5);
    world.setTimeScale(0);
    for (int i = 0; i < 120; ++i) world.step(kFrame);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a ping"), 0);
    world.setTimeScale(1);
    // Thirty frames add up to just the 0.5 s delay. The two frozen seconds before must have
    // counted for nothing, and the call must not slip a frame late.
    for (int i = 0; i < 30; ++i) world.step(kFrame);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a ping"), 1);
}

// Switches an object off when it is touched: the party named by `target` of each contact.
class SwitchOff : public Component {
public:
    enum class Target { Self, Other };
    Target target = Target::Other;
    // Staying at 1 after two queued contacts shows that the second was withheld.
    int entries = 0;
    void onTriggerEnter(SceneObject& other) override {
        ++entries;
        (target == Target::Self ? object() : other).setActive(false);
    }
};

// Only probes write these lines; SwitchOff leaves none, so any match means a contact got through
// to a probe.
long contactsIn(const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" trigger ") != std::string::npos ||
               l.find(" collision ") != std::string::npos;
    });
}

TEST_F(WorldTest, ContactsOfPartiesSwitchedOffEarlierInTheStepAreNotDelivered) {
    // Two contacts of one pair queued in one physics step; the first handler switches one party
    // off, so the second contact, and any later component on the object, gets nothing.
    using Target = SwitchOff::Target;
    const struct {
        Target target;
        bool secondComponent;
    } cases[] = {
        {Target::Other, false}, {Target::Self, false}, {Target::Other, true}, {Target::Self, true}};
    for (const auto& c : cases) {
        journal().clear();
        SceneObject& car = world.createObject("Car");
        SceneObject& sensor = world.createObject("Sensor");
        // Added before the probe so that it handles the contact first and has switched a party off
        // by the time the probe's turn comes.
        auto* first = car.addComponent<SwitchOff>();
        first->target = c.target;
        if (c.secondComponent) probeOn(car, "car");
        world.activate(car);
        world.activate(sensor);
        // Contacts reach only started components, so start has to be over before they are queued.
        world.step(kFrame);  // started
        world.queueContact(World::Contact::Trigger, car.id(), sensor.id());
        world.queueContact(World::Contact::Trigger, car.id(), sensor.id());
        world.step(0.02);
        EXPECT_EQ(first->entries, 1) << static_cast<int>(c.target) << c.secondComponent;
        EXPECT_EQ(contactsIn(journal()), 0) << static_cast<int>(c.target) << c.secondComponent;
        world.destroy(car);
        world.destroy(sensor);
        world.step(kFrame);
    }
}

TEST_F(WorldTest, ContactWithAnInactiveOtherIsNotDelivered) {
    SceneObject& car = world.createObject("Car");
    probeOn(car, "car");
    SceneObject& parent = world.createObject("Parent");
    SceneObject& sensor = world.createObject("Sensor", &parent);
    world.activate(car);
    world.activate(parent);
    world.step(kFrame);
    journal().clear();
    world.queueContact(World::Contact::Trigger, car.id(), sensor.id());
    world.queueContact(World::Contact::Collision, car.id(), sensor.id());
    // Switched off after queueing: activity is judged at delivery, not when the contact was
    // reported.
    parent.setActive(false);  // the sensor is inactive in the hierarchy, though on by itself
    world.step(0.02);
    EXPECT_EQ(contactsIn(journal()), 0);
}

TEST_F(WorldTest, PhysicsRunsFixedStepsOfGameTime) {
    int steps = 0;
    world.setPhysicsHook([&](double) { ++steps; });
    for (int i = 0; i < 60; ++i) world.step(kFrame);
    // Sixty frames are one second, and 1 / 0.02 = 50.
    EXPECT_EQ(steps, 50);
    steps = 0;
    world.step(1.0);  // a long frame: at most 8 steps, the rest dropped
    // One second would need 50 steps; the 42 beyond the limit are not carried into later frames.
    EXPECT_EQ(steps, 8);
    steps = 0;
    world.setTimeScale(0);
    world.step(kFrame);
    EXPECT_EQ(steps, 0);
}

TEST_F(WorldTest, HugeGameTimeStepRunsTheMostStepsAndPhysicsGoesOn) {
    // Steps of game time far past what a step count can hold: one frame runs 8 steps and drops
    // the rest, and the next ordinary frame steps as usual.
    const struct {
        // 4.3e7 s / 0.02 s is 2.15e9 steps, just above the largest 32-bit signed integer,
        // 2147483647. The third row gets about as far through the time scale, and the others go
        // far beyond any integer type.
        double dt, timeScale;
    } cases[] = {{4.3e7, 1}, {1e300, 1}, {kFrame, 2.6e9}, {kFrame, 1e308}};
    for (const auto& c : cases) {
        World w;
        int steps = 0;
        w.setPhysicsHook([&](double) { ++steps; });
        w.setTimeScale(c.timeScale);
        w.step(c.dt);
        EXPECT_EQ(steps, 8) << c.dt << " s at " << c.timeScale;
        w.setTimeScale(1);
        steps = 0;
        w.step(0.02);
        w.step(0.02);
        // Two frames of 0.02 s give one step each. Time left over from the huge frame would raise
        // the count, and a stuck clock would lower it.
        EXPECT_EQ(steps, 2) << c.dt << " s at " << c.timeScale;
    }
}

}  // namespace
}  // namespace bl::test
