#pragma once
// Scenes by build index. Each index has a registered builder that creates the scene's objects;
// loading is single mode: every object outside the persistent scene is destroyed first.
#include "engine/scene/scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// Progress of an asynchronous load. The new scene becomes active on a later frame than the
// request, never inside the caller's own frame.
struct SceneLoad {
    int buildIndex = -1;
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
    std::vector<std::function<void()>> completed;
};

// How soon an asynchronous load switches scenes: after one frame of progress (so the frame
// before the switch still shows what stood on screen, a loading screen in motion), or on the
// very next frame (a launch, with no picture yet to keep up).
enum class SceneSwitch { AfterAFrame, NextFrame };

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world)
        : world_(world), active_(std::make_unique<Scene>(-1, "Untitled")) {}
    Scene* Active() const { return active_.get(); }
    void Register(int buildIndex, std::string name, Builder builder);
    bool IsRegistered(int buildIndex) const { return entries_.count(buildIndex) > 0; }
    std::string NameOf(int buildIndex) const;

    // Starts loading; the switch happens over the next frames.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex,
                                              SceneSwitch when = SceneSwitch::AfterAFrame);
    // Switches now (start-up and tests).
    bool LoadScene(int buildIndex);
    bool IsLoading() const { return pending_ != nullptr; }
    // How many scenes have been switched to so far: tells "the same scene" from "a new load of
    // a scene with the same index", for state that must be rebuilt per load.
    int LoadCount() const { return loadCount_; }

    // Driven by the world once per frame.
    void Advance();

  private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    bool Switch(int buildIndex);

    World& world_;
    std::map<int, Entry> entries_;
    std::unique_ptr<Scene> active_;
    std::shared_ptr<SceneLoad> pending_;
    int pendingFrames_ = 0;
    SceneSwitch pendingWhen_ = SceneSwitch::AfterAFrame;
    int loadCount_ = 0;
};

}  // namespace engine
