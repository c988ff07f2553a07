#pragma once
// Runs one level of play: loads the layout, owns the boarding slots and the VIP slot, turns taps
// into vehicle moves, drives the boarding chain from the head of the queue into the parked
// vehicles, decides win and loss, and plays the win, lose and portal sequences.
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/board/level_solver.h"
#include "game/board/object_template.h"
#include "game/core/data_tool.h"
#include "game/core/singleton.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class BoardingSlot;
class EventTimeLevel;
class LevelController;
class QueueController;
class Tutorial;
class Vehicle;

class GameController : public Singleton<GameController> {
  public:
    // Added to a position to place the portal.
    static inline const glm::vec3 PORTAL_OFFSET{0.0f, 0.15f, 0.0f};
    // Slots open at level start.
    static constexpr int DEF_UNLOCK_SLOTS = 4;

    // Starts (or restarts) the current level. A fresh level not made yet is first made over the
    // next frames (the board standing as it is, taps off), then started.
    void LoadLevel();
    // Shows the environment of the stored theme.
    void LoadCurrentTheme();

    // A vehicle became ready at a slot / left its slot.
    void RegisterVehicle(Vehicle* vehicle);
    void UnregisterVehicle(Vehicle* vehicle);
    // Recomputes the few-free-slots warning and whether taps are accepted.
    void CheckWarning();
    // The first open slot without a vehicle, in order; nullptr when none.
    BoardingSlot* GetEmptySlot() const;

    // VIP booster: arm (false when the VIP slot is taken) and disarm with a refund.
    bool UseVipSlot();
    void CancelUsingTool(int toolIndex);

    // Opens the first locked (or not ready) slot.
    void OpenNewSlot();
    // Every slot unlocked and ready.
    bool IsOpenFullSlot() const;

    // Tutorial focus; while masked, only target accepts a tap.
    void HighlightTarget(Vehicle* target, bool isMasked);
    // Crash feedback at p: sound, effect, vibration.
    void ShowImpactEffect(glm::vec3 p);
    // Taps accepted again (the win or lose view opened).
    void SetEnableClickBtn();
    // Leaves the level for the home scene.
    void OnGoToHome();

    // One step of the boarding chain.
    void CheckBoardingProgress();

    // --- read by other parts ---
    // The vehicle now taking passengers, or nullptr.
    Vehicle* BoardingVehicle() const;
    // Vehicles parked and ready, in the order they became ready.
    std::vector<Vehicle*> ListBoarding() const;
    BoardingSlot* VipSlot() const;
    std::vector<BoardingSlot*> BoardingSlots() const;
    LevelController* CurrentLevel() const;
    bool IsPlaying() const { return _isPlaying; }
    bool IsBoarding() const { return _isBoarding; }
    bool Interactable() const { return _interactable; }
    bool IsUseVipSlot() const { return _isUseVipSlot; }
    bool IsPortalRunning() const { return _isPortalRunning; }
    int BoardingIndex() const { return _boardingIndex; }
    int CurrentTheme() const { return _currentTheme; }
    Vehicle* HighlightedTarget() const;
    Vehicle* SelectVehicle() const;
    engine::Transform* Portal() const;
    engine::GameObject* Warning() const;
    engine::GameObject* TextWarning() const;
    const DataTool& DataLose() const { return _dataLose; }

    // --- scene authoring (the gameplay scene wires these before the first frame) ---
    struct Wiring {
        std::vector<BoardingSlot*> boardingSlots;
        QueueController* queueControler = nullptr;
        ObjectTemplate explodeEffect;
        BoardingSlot* vipSlot = nullptr;
        engine::GameObject* portal = nullptr;
        std::vector<engine::GameObject*> envMeshs;
        DataTool dataLose;
        Tutorial* tutorial = nullptr;
        engine::ParticleSystem* fxWinGame = nullptr;
        engine::GameObject* warning = nullptr;
        engine::GameObject* textWarning = nullptr;
        EventTimeLevel* eventTimeLevel = nullptr;
    };
    void Wire(const Wiring& wiring);

  protected:
    // Creation: frame settings, camera, theme, start-up routine. The scene wires the
    // controller before its object is first activated.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ResetLevel();
    void LogStartLevel();
    void LogWinLevel();
    void CheckShowRating();
    void OnCheckQueue();
    bool CheckValidPassenger() const;
    void CheckRemainBoardingVehicle();
    void CheckGameProgression();
    void TeleportVehicle(Vehicle* vehicle);
    void Revive();
    // Opens the slots an earlier level or run earned but never opened (a video closed by a
    // kill on its last frame): they are the player's, so the level starts with them.
    void OpenOwedSlots();
    Vehicle* VehicleUnderPointer() const;

    engine::Routine StartUp();
    // Gives the current level's making a slice per frame until it is made.
    engine::Routine MakeFreshLevel();
    engine::Routine MakeFreshThenLoad();
    // Starts the current level, its layout at hand.
    void LoadLevelNow();
    LevelSolver::Timing BoardTiming() const;
    engine::Routine WinSequence();
    engine::Routine LoseSequence();
    engine::Routine PortalSequence();

    // Wired in the scene.
    std::vector<engine::Handle<BoardingSlot>> _boardingSlots;
    engine::Handle<QueueController> _queueControler;
    ObjectTemplate _explodeEffect;
    engine::Handle<BoardingSlot> _vipSlot;
    engine::Handle<engine::GameObject> _portal;
    std::vector<engine::Handle<engine::GameObject>> _envMeshs;
    DataTool _dataLose;
    engine::Handle<Tutorial> _tutorial;
    engine::Handle<engine::ParticleSystem> _fxWinGame;
    engine::Handle<engine::GameObject> _warning;
    engine::Handle<engine::GameObject> _textWarning;
    engine::Handle<EventTimeLevel> _eventTimeLevel;

    // State.
    engine::Handle<LevelController> _currentLevel;
    std::vector<engine::Handle<Vehicle>> _listBoarding;
    int _boardingIndex = 0;
    bool _isBoarding = false;
    bool _isPlaying = false;
    bool _interactable = false;
    // A LoadLevel waiting for its fresh level to be made.
    engine::RoutineHandle _freshPending;
    engine::Handle<engine::Camera> _camera;
    engine::Handle<Vehicle> _selectVehicle;
    bool _isUseVipSlot = false;
    // From the teleport tap until the portal has closed at the VIP slot.
    bool _isPortalRunning = false;
    int _currentTheme = 0;
    engine::Handle<Vehicle> _highlightTarget;
    bool _listening = false;
};
