/*
 * Pins down when the engine calls a behaviour back as objects are made, stepped, switched off,
 * moved and destroyed. Probes write their tag and the callback's name into one shared list, which
 * the tests compare with the order they expect. Awake and OnEnable come as soon as a component
 * joins an active object, Start and Update wait for a step of the world, and a destroyed object
 * goes at the end of the step. Further tests cover handles, layer names, routines and the services
 * a world owns.
 */
#include "engine/core/world.h"
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string> calls;

class Probe : public Behaviour {
  public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    // Counted apart from the shared list, so the number survives when a test clears or trims that
    // list.
    int updates = 0;

  protected:
    void Awake() override { calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls.push_back(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        calls.push_back(tag_ + ".Update");
    }
    void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }

  private:
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The list is global, so whatever the previous test left in it has to go first.
    void SetUp() override { calls.clear(); }
    // Objects are created without naming a world; they land in the current one, which is this
    // member while a test runs.
    World world;
};
}  // namespace

TEST_F(LifecycleTest, CallbacksRunInOrderAndInCreationOrder) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Probe>("a");
    auto* b = GameObject::Create("b");
    b->AddComponent<Probe>("b");
    world.Step(1.0 / 60);
    a->Destroy();
    world.Step(1.0 / 60);
    // Both objects wake before any step, and the first step runs every Start before the first
    // Update. Destroy is called before the second step, yet a still updates in it; its OnDisable
    // and OnDestroy come only after b's Update.
    std::vector<std::string> expected{"a.Awake",  "a.OnEnable", "b.Awake",     "b.OnEnable",
                                      "a.Start",  "b.Start",    "a.Update",    "b.Update",
                                      "a.Update", "b.Update",   "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationBeforeAwake) {
    auto* o = GameObject::Create("o");
    // Switched off before the component is added, since adding it to an active object would wake
    // it at once.
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>("p");
    world.Step(1.0 / 60);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenButKeepsTheirOwnFlag) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->Transform());
    child->AddComponent<Probe>("c");
    // Drops the Awake and OnEnable heard when the component was added, leaving only what the
    // parent causes.
    calls.clear();
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    // The child's own flag stayed on, so switching the parent on is enough to bring it back.
    parent->SetActive(true);
    EXPECT_EQ(calls.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateAndBalancesEnableCalls) {
    auto* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>("p");
    p->SetEnabled(false);
    // A repeat without a change must send nothing; the single OnDisable counted below depends on
    // it.
    p->SetEnabled(false);
    world.Step(1.0 / 60);
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.OnDisable"), 1);
    // One from adding the component and one from enabling it again.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.OnEnable"), 2);
}

TEST_F(LifecycleTest, HandleReadsEmptyOnlyAfterTheDeferredDestroy) {
    auto* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>("p");
    auto* child = GameObject::Create("child", &o->Transform());
    // Handles may be kept past the object's end: they then test false and give null, while the raw
    // pointers o, p and child must not be used after the step.
    Handle<GameObject> ho(o), hchild(child);
    Handle<Probe> hp(p);
    o->Destroy();
    EXPECT_TRUE(ho) << "destroy waits for the end of the frame";
    world.Step(1.0 / 60);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hchild) << "children go with their parent";
    EXPECT_EQ(hp.Get(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    auto* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>("p");
    o->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), p);
}

TEST_F(LifecycleTest, BehavioursWithoutUpdatesLeaveTheOthersUpdatingInOrder) {
    // The frame stops calling behaviours that have no Update or LateUpdate of their own; the
    // ones that have them keep their turns, also after others around them are removed.
    struct Plain : Behaviour {};
    struct Late : Behaviour {
        explicit Late(std::string tag) : tag(std::move(tag)) {}
        void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
        std::string tag;
    };
    // Takes part in both passes: Update is inherited from Probe and LateUpdate is its own.
    struct Both : Probe {
        Both() : Probe("both") {}
        void LateUpdate() override { calls.push_back("both.LateUpdate"); }
    };
    std::vector<GameObject*> plains;
    // The plain objects stand before, between and after the others, so dropping them from the
    // frame would show up if it disturbed a neighbour's turn.
    auto plain = [&] {
        plains.push_back(GameObject::Create("plain"));
        plains.back()->AddComponent<Plain>();
    };
    plain();
    GameObject::Create("a")->AddComponent<Probe>("a");
    plain();
    GameObject::Create("l")->AddComponent<Late>("l");
    plain();
    GameObject::Create("both")->AddComponent<Both>();
    plain();
    // All Updates run before any LateUpdate, so both.Update precedes l.LateUpdate although l was
    // made earlier.
    const std::vector<std::string> frame{"a.Update", "both.Update", "l.LateUpdate",
                                         "both.LateUpdate"};
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0 / 60);
        // Keeps the last four entries, one frame's worth. The first frame also holds Awake,
        // OnEnable and Start calls, which are cut away here.
        calls.erase(calls.begin(), calls.end() - static_cast<long>(frame.size()));
        EXPECT_EQ(calls, frame) << "frame " << i;
    }
    for (GameObject* o : plains)
        o->Destroy();
    world.Step(1.0 / 60);
    calls.clear();
    GameObject::Create("b")->AddComponent<Probe>("b");
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    // Two steps have run since b was made, and the first also carried its Start. The last five
    // entries are the second step alone.
    calls.erase(calls.begin(), calls.end() - 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "both.Update", "b.Update",
                                               "l.LateUpdate", "both.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void Update() override {
            // Spawns only once; otherwise the second step would add another object, whose waking
            // could end up last in the list.
            if (spawned)
                return;
            spawned = true;
            GameObject::Create("late")->AddComponent<Probe>("late");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    world.Step(1.0 / 60);
    // Made in the middle of a frame, the object wakes at once but gets neither Start nor Update
    // until the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(calls.back(), "late.Update");
}

TEST_F(LifecycleTest, LayersHaveNamesAndMasks) {
    world.Layers().SetName(6, "Vehicle");
    world.Layers().SetName(7, "Highlight");
    EXPECT_EQ(world.Layers().NameToLayer("Vehicle"), 6);
    EXPECT_EQ(world.Layers().NameToLayer("Nope"), -1);
    // An unknown name adds no bit, though NameToLayer gives -1 for it: layers 6 and 7 make 64 +
    // 128 = 192.
    EXPECT_EQ(world.Layers().GetMask({"Vehicle", "Highlight", "Nope"}), (1u << 6) | (1u << 7));
    EXPECT_EQ(world.Layers().LayerToName(0), "Default");
}

// Activity in the hierarchy changes by SetActive or by a new parent; either way the components
// below hear OnDisable/OnEnable once, parent before child, in component order.
TEST_F(LifecycleTest, ReparentingAcrossAnInactiveParentRunsTheEnableCallbacksOnce) {
    struct Case {
        const char* name;
        bool fromActive;  // the old parent is active (or there is none)
        bool toActive;    // the new parent is active (nullptr: made a root)
        bool toRoot;
        std::vector<std::string> expected;
    };
    // Callbacks are due only when the object's activity in the hierarchy changes. The last three
    // cases move it without such a change, so they expect silence.
    const std::vector<Case> cases{
        {"active to inactive", true, false, false, {"a.OnDisable", "a2.OnDisable", "c.OnDisable"}},
        {"inactive to active", false, true, false, {"a.OnEnable", "a2.OnEnable", "c.OnEnable"}},
        {"inactive to root", false, true, true, {"a.OnEnable", "a2.OnEnable", "c.OnEnable"}},
        {"active to active", true, true, false, {}},
        {"active to root", true, true, true, {}},
        {"inactive to inactive", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* from = GameObject::Create("from");
        auto* to = GameObject::Create("to");
        auto* moved = GameObject::Create("moved", &from->Transform());
        moved->AddComponent<Probe>("a");
        moved->AddComponent<Probe>("a2");
        GameObject::Create("child", &moved->Transform())->AddComponent<Probe>("c");
        // Woken up first, so only the move itself is heard below.
        world.Step(1.0 / 60);
        // Set after the step that woke the probes; the OnDisable calls this may cause are cleared
        // before the move.
        from->SetActive(c.fromActive);
        to->SetActive(c.toActive);
        calls.clear();
        moved->Transform().SetParent(c.toRoot ? nullptr : &to->Transform());
        std::erase_if(calls, [](const std::string& s) { return s.ends_with(".Update"); });
        EXPECT_EQ(calls, c.expected);
        // A root has no parent to hold it back, so the root cases set toActive as well.
        EXPECT_EQ(moved->ActiveInHierarchy(), c.toActive);
        // Moving back undoes it, again once.
        calls.clear();
        moved->Transform().SetParent(&from->Transform());
        // The way back sends the opposite callbacks, so only their number is compared: three
        // OnDisable calls turn into three OnEnable calls, and none stays none.
        EXPECT_EQ(calls.size(), c.expected.size());
        // Everything is removed and a step carries it out, so no probe of this case is heard in
        // the next.
        from->Destroy();
        to->Destroy();
        moved->Destroy();
        world.Step(1.0 / 60);
    }
}

TEST_F(LifecycleTest, AnObjectMovedUnderAnInactiveParentStopsItsRoutinesAndAwakesWhenMovedOut) {
    auto* shelf = GameObject::Create("shelf");
    shelf->SetActive(false);
    // Made on the inactive shelf: it has never woken.
    auto* o = GameObject::Create("o", &shelf->Transform());
    auto* p = o->AddComponent<Probe>("p");
    world.Step(1.0 / 60);
    EXPECT_TRUE(calls.empty());
    o->Transform().SetParent(nullptr);
    // The move itself wakes the component, with no step in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(calls.back(), "p.Update");

    int ticks = 0;
    // The counter is passed as a parameter because a coroutine keeps its parameters in its own
    // frame. A capture would live in the lambda, a temporary that is gone after this statement
    // while the routine runs on.
    p->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }(ticks));
    world.Step(1.0 / 60);
    const int before = ticks;
    o->Transform().SetParent(&shelf->Transform());
    EXPECT_EQ(calls.back(), "p.OnDisable");
    world.RunFrames(3, 1.0 / 60);
    EXPECT_EQ(ticks, before) << "a shelved object's routines end";
    // One update from the step after leaving the shelf and one from the step that ran the routine;
    // the three frames back on the shelf add none.
    EXPECT_EQ(p->updates, 2);
}

namespace {
// Notes, as it goes, whether it could still find itself and an older service of its world.
struct OlderService {
    int value = 0;
};
struct NewerService {
    // The answers go into static members because the service itself is gone by the time the test
    // reads them.
    ~NewerService() {
        foundSelfWhileGoing = World::Current().Find<NewerService>() != nullptr;
        foundOlderWhileGoing = World::Current().Find<OlderService>() != nullptr;
    }
    // Both flags start at the opposite of what the test expects, so a destructor that did not run
    // would fail it too.
    static inline bool foundSelfWhileGoing = true;
    static inline bool foundOlderWhileGoing = false;
};
}  // namespace

TEST_F(LifecycleTest, ServicesAreOnePerWorldAndGoNewestFirst) {
    EXPECT_EQ(world.Find<OlderService>(), nullptr) << "none until asked for";
    // Get makes the service on first use and gives the same object afterwards, as the next line
    // checks by address.
    world.Get<OlderService>().value = 7;
    EXPECT_EQ(world.Find<OlderService>(), &world.Get<OlderService>());
    {
        World other;  // current while it lives
        EXPECT_EQ(other.Find<OlderService>(), nullptr) << "another world has its own";
        EXPECT_EQ(other.Get<OlderService>().value, 0);
        // Made after the older service, so it is destroyed before it and can still reach it from
        // its destructor.
        other.Get<NewerService>();
    }
    EXPECT_FALSE(NewerService::foundSelfWhileGoing);
    EXPECT_TRUE(NewerService::foundOlderWhileGoing);
    EXPECT_EQ(world.Get<OlderService>().value, 7) << "the first world's is untouched";
}
