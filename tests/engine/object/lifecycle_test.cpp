#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string> calls;

class Probe : public Behaviour {
  public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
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
    void SetUp() override { calls.clear(); }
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
    std::vector<std::string> expected{"a.Awake",  "a.OnEnable", "b.Awake",     "b.OnEnable",
                                      "a.Start",  "b.Start",    "a.Update",    "b.Update",
                                      "a.Update", "b.Update",   "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationBeforeAwake) {
    auto* o = GameObject::Create("o");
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
    calls.clear();
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(calls.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateAndBalancesEnableCalls) {
    auto* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>("p");
    p->SetEnabled(false);
    p->SetEnabled(false);
    world.Step(1.0 / 60);
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.OnDisable"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.OnEnable"), 2);
}

TEST_F(LifecycleTest, HandleReadsEmptyOnlyAfterTheDeferredDestroy) {
    auto* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>("p");
    auto* child = GameObject::Create("child", &o->Transform());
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

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void Update() override {
            if (spawned)
                return;
            spawned = true;
            GameObject::Create("late")->AddComponent<Probe>("late");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(calls.back(), "late.Update");
}

TEST_F(LifecycleTest, LayersHaveNamesAndMasks) {
    world.Layers().SetName(6, "Vehicle");
    world.Layers().SetName(7, "Highlight");
    EXPECT_EQ(world.Layers().NameToLayer("Vehicle"), 6);
    EXPECT_EQ(world.Layers().NameToLayer("Nope"), -1);
    EXPECT_EQ(world.Layers().GetMask({"Vehicle", "Highlight", "Nope"}), (1u << 6) | (1u << 7));
    EXPECT_EQ(world.Layers().LayerToName(0), "Default");
}
