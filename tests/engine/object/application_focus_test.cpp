#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string> heard;

class Listener : public Behaviour {
  public:
    explicit Listener(std::string tag) : tag_(std::move(tag)) {}
    // Run by this listener when it hears anything (once).
    std::function<void()> onHear;

  protected:
    void OnApplicationFocus(bool hasFocus) override {
        heard.push_back(tag_ + (hasFocus ? ".focus" : ".blur"));
        Hear();
    }
    void OnApplicationPause(bool paused) override {
        heard.push_back(tag_ + (paused ? ".pause" : ".resume"));
        Hear();
    }

  private:
    void Hear() {
        if (auto fn = std::move(onHear))
            fn();
        onHear = nullptr;
    }
    std::string tag_;
};

class ApplicationFocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        heard.clear();
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }
    World world;
    HeadlessPlatform platform;
};
}  // namespace

TEST_F(ApplicationFocusTest, ThePumpTellsAwakeActiveBehavioursInCreationOrderAndOnlyOnChange) {
    GameObject::Create("a")->AddComponent<Listener>("a");
    auto* off = GameObject::Create("off");
    off->AddComponent<Listener>("off");
    off->SetActive(false);
    GameObject::Create("disabled")->AddComponent<Listener>("disabled")->SetEnabled(false);
    world.Step(1.0 / 60);
    // Made after the last frame: awake but not started, and it hears it all the same.
    GameObject::Create("b")->AddComponent<Listener>("b");

    platform.QueueFocus(false);
    platform.QueuePause(true);
    EXPECT_TRUE(heard.empty()) << "nothing arrives before the pump";
    EXPECT_TRUE(world.ApplicationHasFocus());
    platform.PumpEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"a.blur", "b.blur", "a.pause", "b.pause"}));
    EXPECT_FALSE(world.ApplicationHasFocus());
    EXPECT_TRUE(world.ApplicationPaused());

    // A window reports the same state twice (minimized while already in the background).
    heard.clear();
    platform.QueuePause(true);
    platform.QueueFocus(false);
    platform.PumpEvents();
    EXPECT_TRUE(heard.empty());

    platform.QueuePause(false);
    platform.QueueFocus(true);
    platform.PumpEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"a.resume", "b.resume", "a.focus", "b.focus"}));
    EXPECT_TRUE(world.ApplicationHasFocus());
    EXPECT_FALSE(world.ApplicationPaused());
}

TEST_F(ApplicationFocusTest, AReceiverMayMakeAndDestroyObjects) {
    auto* a = GameObject::Create("a")->AddComponent<Listener>("a");
    auto* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Listener>("doomed");
    a->onHear = [&] {
        GameObject::Create("late")->AddComponent<Listener>("late");
        doomed->Destroy();
    };
    world.Step(1.0 / 60);
    world.NotifyApplicationFocus(false);
    // The object made during the notification hears the next one; the one a receiver
    // destroyed is on its way out and hears nothing more, though it is freed only at the end of
    // the frame.
    EXPECT_TRUE(doomed->IsAlive());
    world.Step(1.0 / 60);
    world.NotifyApplicationFocus(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a.blur", "a.focus", "late.focus"}));
}
