#pragma once
// A headless board to drive from code: its own world and in-memory saves, the gameplay scene
// built, a level loaded, taps injected through the camera ray and time stepped at a fixed
// 1/60 s. Tests, the level checker and replays all play the board through this.
#include "engine/core/random.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class World;
}
class GameController;
class GameManager;
class LevelController;
class QueueController;
class UIManager;
class Vehicle;

class BoardSession {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    struct Options {
        uint64_t seed = engine::Random::kDefaultSeed;
        // Starts from an empty in-memory save (a fresh install); false keeps the current store.
        bool freshStore = true;
        int screenWidth = 540;
        int screenHeight = 960;
        // What the connection watch finds: a network (the default, so no run depends on the
        // machine's), none, or whatever the machine has.
        enum class Network { Up, Down, System };
        Network network = Network::Up;
    };

    BoardSession();
    explicit BoardSession(const Options& options);
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    engine::World& World() { return *world_; }

    // Stores level as the current level, loads the gameplay scene the way the game changes
    // scenes (through the persistent root, behind the loading screen) and steps until the level
    // is in play, its queue has finished filling and the loading screen is gone. False when that
    // does not happen within maxSeconds of game time.
    bool LoadLevel(int level, double maxSeconds = 10.0);
    // Steps until the level is in play with the queue filled and every vehicle grown in.
    bool WaitUntilReady(double maxSeconds = 10.0);

    // --- time ---
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until pred holds (checked before each frame); false after maxSeconds.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);
    // Runs after every frame this session steps (nothing to stop watching).
    void SetFrameWatch(std::function<void()> watch) { watch_ = std::move(watch); }
    // Hears every press as the frame that delivers it begins (a recorder of a run's taps).
    void SetPressWatch(std::function<void(glm::vec2 at)> watch) { pressWatch_ = std::move(watch); }

    // --- pointer ---
    // Screen pixel (origin bottom-left) under which the main camera sees a world point.
    glm::vec2 ScreenPointOf(glm::vec3 world) const;
    // Where a tap on the vehicle aims: just inside the top of its body box.
    glm::vec2 TapPointOf(const Vehicle* vehicle) const;
    // The same aim as a world point, for callers that project it with their own camera.
    static glm::vec3 TapAimOf(const Vehicle* vehicle);
    // A press in one frame and its release in the next, both at the vehicle.
    void TapVehicle(const Vehicle* vehicle);
    // A press at one pixel and a release at another, one frame apart.
    void Drag(glm::vec2 pressAt, glm::vec2 releaseAt);
    // Injected into the next frame's input.
    void Press(glm::vec2 at);
    void Release(glm::vec2 at);

    // --- state ---
    GameController* Game() const;
    QueueController* Queue() const;
    LevelController* Level() const;
    UIManager* UI() const;
    // The persistent root the session's start scene made.
    GameManager* Root() const;
    // The loading screen stands over the game.
    bool LoadingShowing() const;
    // Vehicles of the level still on the board (lot, tunnels, slots), in the level's order.
    std::vector<Vehicle*> Vehicles() const;
    // Vehicles a tap could send now: on the lot (not in a tunnel, not sent), accepting taps.
    std::vector<Vehicle*> LotVehicles() const;
    int Coins() const;
    // Passengers that have left the queue for a vehicle.
    int PassengersBoarded() const;
    bool IsPlaying() const;

  private:
    struct PointerEvent {
        bool press;
        glm::vec2 at;
    };

    std::unique_ptr<engine::World> world_;
    GameManager* root_ = nullptr;  // lives as long as world_ (persistent)
    std::vector<PointerEvent> pending_;
    std::function<void()> watch_;
    std::function<void(glm::vec2)> pressWatch_;
};
