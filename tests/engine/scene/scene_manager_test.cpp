/*
 * Checks switching between scenes by build index, at once with LoadScene and over several frames
 * with LoadSceneAsync. Each registered callback creates a root object with its own name, so
 * looking that name up shows whether the scene was built or torn down. A test steps the world by
 * hand and reads the load's progress from the request object it got back.
 */
#include "engine/scene/scene_manager.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SceneManagerTest, AsyncLoadKeepsSurvivorsAndDestroysTheRest) {
    World world;
    world.Scenes().Register(1, "Home", [](Scene&) { GameObject::Create("home-root"); });
    world.Scenes().Register(2, "Main", [](Scene&) { GameObject::Create("main-root"); });
    ASSERT_TRUE(world.Scenes().LoadScene(1));
    auto* survivor = GameObject::Create("survivor");
    auto* survivorChild = GameObject::Create("child", &survivor->Transform());
    // Only the parent is marked; keepChild checks below that its child is carried along with it.
    world.DontDestroyOnLoad(survivor);
    // Handles are used because the load destroys home-root: a handle then tests false, where a raw
    // pointer would dangle.
    Handle<GameObject> home(world.Find("home-root")), keep(survivor), keepChild(survivorChild);

    auto load = world.Scenes().LoadSceneAsync(2);
    bool completed = false;
    load->completed.push_back([&] { completed = true; });
    EXPECT_FALSE(load->isDone);
    world.Step(1.0 / 60);
    EXPECT_FALSE(load->isDone) << "a load takes more than one frame";
    // The old scene stays whole while the load is under way and goes in the frame that completes
    // it.
    EXPECT_TRUE(home);
    world.Step(1.0 / 60);
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(home);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(keepChild);
    EXPECT_NE(world.Find("main-root"), nullptr);
    EXPECT_EQ(world.ActiveScene()->Name(), "Main");
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 2);
}

// A load that need not keep a picture in motion (a launch) switches on the next frame; asked
// again while in flight, the newer request's own timing holds.
TEST(SceneManagerTest, ANextFrameLoadSwitchesOnTheFirstFrame) {
    World world;
    world.Scenes().Register(1, "Load", [](Scene&) { GameObject::Create("start-root"); });
    world.Scenes().Register(2, "Main", [](Scene&) { GameObject::Create("main-root"); });
    world.Scenes().Register(3, "Home", [](Scene&) { GameObject::Create("home-root"); });
    ASSERT_TRUE(world.Scenes().LoadScene(1));
    auto load = world.Scenes().LoadSceneAsync(2, SceneSwitch::NextFrame);
    EXPECT_FALSE(load->isDone);
    world.Step(1.0 / 60);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(world.ActiveScene()->Name(), "Main");
    // The old scene's object is already gone after the same single step that finished the load.
    EXPECT_EQ(world.Find("start-root"), nullptr);

    // Both requests are in flight before any frame runs. Had the first one's NextFrame timing
    // carried over to the second, slow would be done after one step instead of two.
    auto fast = world.Scenes().LoadSceneAsync(1, SceneSwitch::NextFrame);
    auto slow = world.Scenes().LoadSceneAsync(3);
    world.Step(1.0 / 60);
    EXPECT_FALSE(slow->isDone) << "the newer request takes its frame of progress";
    world.Step(1.0 / 60);
    EXPECT_TRUE(slow->isDone);
    // Its isDone stays false even after the switch to Home, so code polling that flag alone would
    // wait forever.
    EXPECT_FALSE(fast->isDone) << "the replaced request never completes";
    EXPECT_EQ(world.ActiveScene()->Name(), "Home");
}

TEST(SceneManagerTest, UnknownIndexFailsAndStays) {
    World world;
    world.Scenes().Register(1, "Home", [](Scene&) { GameObject::Create("home-root"); });
    world.Scenes().LoadScene(1);
    auto load = world.Scenes().LoadSceneAsync(9);
    // The failure can be read as soon as the call returns, before any frame has run.
    EXPECT_TRUE(load->failed);
    // Three frames are more than the two an ordinary asynchronous load takes above, so a late
    // switch would show up as a lost home-root.
    world.RunFrames(3);
    EXPECT_NE(world.Find("home-root"), nullptr);
}
