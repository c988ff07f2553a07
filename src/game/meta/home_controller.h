#pragma once
// The home screen: five pages side by side over a small 3D diorama, with the navigation bar
// along the bottom. Page 2 (the road, the play button and the level) shows first; page 0 holds
// the lucky wheel and page 4 the shop. Pressing a tab slides the pages over and tilts the
// diorama towards the side being shown. Coming back after a win, the bus drives on to the next
// level's sign before the play button shows. The diorama can be dragged down to tilt it, and
// the horn honks.
#include "engine/object/handle.h"
#include "engine/render/material.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_handle.h"
#include "game/core/singleton.h"
#include "game/meta/home_env_data.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
class HomeDrive;
class HomeSign;
class Language;
class NavButton;

class HomeController : public Singleton<HomeController> {
  public:
    // The level the road shows on arriving: the current one, or the one before it when a level
    // was won since the last visit (the drive then moves on to the current one).
    static int ShownLevel();

    static constexpr int START_SCENE_INDEX = 2;
    static constexpr int PAGE_COUNT = 5;
    static constexpr int WHEEL_PAGE = 0;
    static constexpr int SHOP_PAGE = 4;
    static constexpr float NAVBAR_HIDE_Y = -175.0f;
    static constexpr float ANIM_DURATION = 0.25f;
    static constexpr float NAVBAR_DURATION = 0.5f;
    static constexpr double SET_UP_DELAY = 0.2;
    static constexpr double SPLASH_DELAY = 1.5;
    static constexpr double DRIVE_LEAD = 1.0;
    static constexpr double DRIVE_DURATION = 2.0;
    static inline const glm::vec3 ENV_ROTATION{0.0f, 0.0f, 5.0f};
    static inline const glm::vec3 ENV_SCROLL_RANGE{-20.0f, 0.0f, 0.0f};

    // What the home scene hands the controller when it builds it.
    struct Wiring {
        std::vector<NavButton*> navButtons;
        engine::ui::RectTransform* scenesParent = nullptr;
        std::vector<engine::GameObject*> scenes;
        Language* textCurrentLevel = nullptr;
        engine::ui::RectTransform* navBar = nullptr;
        engine::GameObject* blockInput = nullptr;
        HomeDrive* homeENV = nullptr;
        engine::Transform* homeGround = nullptr;
        engine::Transform* homeBus = nullptr;
        std::vector<HomeENVData> envData;
        engine::ParticleSystem* trail = nullptr;
        std::array<engine::MaterialPtr, 2> signMaterial;
        std::vector<HomeSign*> homeSigns;
        engine::GameObject* btnPlay = nullptr;
        std::vector<engine::ui::RectTransform*> viewThemes;
        engine::ui::RectTransform* canvas = nullptr;
    };
    void Wire(const Wiring& wiring);

    // --- navigation ---
    void OnNavigateView(int sceneIndex);
    void RotateEnvSideWay(int sceneIndex);
    void SwitchView(bool isAnimate);
    // Only the shown page stays active, or every page while they slide.
    void ActiveScene(bool isActive);
    void ToggleInteractable(bool isEnable);
    void EnableNavBar(bool isEnable);

    // --- start and progression ---
    void SetHomeData();
    // Runs once per visit (a second call does nothing): plays the drive to the next sign when a
    // level was won since the last visit.
    void CheckLevelProgression();
    void SetHomeENVData(const HomeENVData& data, bool isAnimation);
    void SetUp();
    // Pins page frame index between horizontal offsets min and max (both edges moved alike).
    void SetUpThemes(int index, int min, int max);

    // --- buttons ---
    void OnClickPlay();
    void OnClickSetting();
    void OnClickRanking();
    void OnClickHorn();

    // --- drag ---
    void ReturnMapRotation();
    void UpdateMapRotation();

    // The diorama's target tilt for a move from page `from` to page `to`, or nothing when it
    // stays as it is (moving between pages on the same side).
    static std::optional<glm::vec3> SideTilt(int from, int to);
    // The drag tilt for a pointer moved dy pixels down, with sensitivity scale.
    static glm::vec3 DragTilt(float scaleIndex, float pressY, float pointerY);

    // --- state ---
    int SceneIndex() const { return _sceneIndex; }
    int EnvIndex() const { return _envIndex; }
    int WidthCv() const { return _widthCv; }
    const std::array<int, PAGE_COUNT>& ScenePos() const { return SCENE_POS; }
    bool IsInputBlocked() const;
    bool IsDragging() const { return _isDraging; }
    bool IsDriving() const { return _driving; }
    bool IsPlayShown() const;
    engine::ui::Button* PlayButton() const;
    bool IsCheckAnimation() const { return _isCheckAnimation; }
    float ScaleIndex() const { return _scaleIndex; }
    engine::Transform* Environment() const;
    engine::Transform* Bus() const;
    engine::Transform* Ground() const;
    engine::ui::RectTransform* ScenesParent() const { return _scenesParent.Get(); }
    engine::ui::RectTransform* NavBar() const { return _navBar.Get(); }
    engine::GameObject* Page(int index) const;
    const std::vector<engine::Handle<HomeSign>>& Signs() const { return _homeSigns; }
    const std::vector<engine::Handle<NavButton>>& NavButtons() const { return _navButtons; }
    const engine::MaterialPtr& SignMaterial(int index) const { return _signMaterial[index]; }

    // How the play button leaves for the board (the scene flow's loader when there is one).
    using SceneLoader = std::function<void(int buildIndex)>;
    static void SetSceneLoader(SceneLoader loader);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine DelaySetUp();
    engine::Routine DelaySplash();
    engine::Routine PlayHomeAnimation(std::string animState);
    void ApplyRecord(int index, bool isAnimation);

    std::vector<engine::Handle<NavButton>> _navButtons;
    engine::Handle<engine::ui::RectTransform> _scenesParent;
    std::vector<engine::Handle<engine::GameObject>> _scenes;
    engine::Handle<Language> _textCurrentLevel;
    engine::Handle<engine::ui::RectTransform> _navBar;
    engine::Handle<engine::GameObject> _blockInput;
    engine::Handle<HomeDrive> _homeENV;
    engine::Handle<engine::GameObject> _homeGround;
    engine::Handle<engine::GameObject> _homeBus;
    std::vector<HomeENVData> _envData;
    engine::Handle<engine::ParticleSystem> _trail;
    std::array<engine::MaterialPtr, 2> _signMaterial;
    std::vector<engine::Handle<HomeSign>> _homeSigns;
    engine::Handle<engine::GameObject> _btnPlay;
    std::vector<engine::Handle<engine::ui::RectTransform>> _viewThemes;
    engine::Handle<engine::ui::RectTransform> _canvas;

    int _widthCv = 720;
    bool _isDraging = false;
    bool _isCheckAnimation = false;
    bool _driving = false;
    glm::vec3 _touchPos{0.0f};
    int _sceneIndex = -1;
    std::array<int, PAGE_COUNT> SCENE_POS{1440, 720, 0, -720, -1440};
    float _scaleIndex = 0.0f;
    int _envIndex = 0;
    engine::TweenHandle _pageSlide;
    engine::TweenHandle _envRotate;
    engine::TweenHandle _navSlide;
};
