/*
 * Runs the home screen: it switches pages, sets the road up for the player's level, plays the
 * drive after a win and turns pointer drags into a tilt of the diorama. Wire supplies the scene's
 * parts as handles. Awake shows the start page and sets the road, then a delayed SetUp fits the
 * page positions to the canvas width. CheckLevelProgression, reached from two loading paths,
 * decides whether the bus drives. Page changes and drags share _envRotate for the diorama's
 * rotation, and the blocking object makes OnNavigateView refuse page changes during the drive.
 */
#include "game/meta/home_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/input.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/configs.h"
#include "game/core/loading.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/flow/game_manager.h"
#include "game/meta/home_drive.h"
#include "game/meta/home_sign.h"
#include "game/meta/meta_look.h"
#include "game/services/meta_services.h"
#include "game/ui/language.h"
#include "game/ui/nav_button.h"
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cmath>

using engine::Tweens;

namespace {
// Empty until SetSceneLoader fills it; OnClickPlay tests for that and otherwise goes through the
// game root.
HomeController::SceneLoader& InstalledLoader() {
    static HomeController::SceneLoader loader;
    return loader;
}
constexpr int kHornIntensity = 100;
}  // namespace

void HomeController::SetSceneLoader(SceneLoader loader) { InstalledLoader() = std::move(loader); }

void HomeController::Wire(const Wiring& w) {
    _navButtons.assign(w.navButtons.begin(), w.navButtons.end());
    _scenesParent = w.scenesParent;
    _scenes.assign(w.scenes.begin(), w.scenes.end());
    _textCurrentLevel = w.textCurrentLevel;
    _navBar = w.navBar;
    _blockInput = w.blockInput;
    _homeENV = w.homeENV;
    _homeGround = w.homeGround ? w.homeGround->GameObject() : nullptr;
    _homeBus = w.homeBus ? w.homeBus->GameObject() : nullptr;
    _envData = w.envData;
    _trail = w.trail;
    _signMaterial = w.signMaterial;
    _homeSigns.assign(w.homeSigns.begin(), w.homeSigns.end());
    _btnPlay = w.btnPlay;
    _viewThemes.assign(w.viewThemes.begin(), w.viewThemes.end());
    _canvas = w.canvas;
    for (size_t i = 0; i < _navButtons.size(); ++i) {
        if (!_navButtons[i])
            continue;
        _navButtons[i]->SetIndex(static_cast<int>(i));
        // The button keeps this callback, so it holds a handle rather than a bare this: a press
        // after the controller is gone does nothing.
        engine::Handle<HomeController> self(this);
        _navButtons[i]->SetNavigator([self](int index) {
            if (self)
                self->OnNavigateView(index);
        });
    }
}

// --- lifecycle ---

void HomeController::Awake() {
    Singleton<HomeController>::Awake();
    // The launch's loading screen, ending over this scene, asks for the progression check too
    // (the check runs once, whichever comes first).
    Loading::SetHomeProgressionCheck([] {
        if (HomeController* home = HomeController::Instance())
            home->CheckLevelProgression();
    });
    // _sceneIndex is still -1 here, so this counts as the first view: no tab is deselected and the
    // page is placed at once instead of sliding.
    OnNavigateView(START_SCENE_INDEX);
    if (_homeENV)
        _homeENV->SetEnabled(false);
    // Makes the drag independent of resolution: a pull over the full screen height gives 0.75 of
    // the tilt range, which is 15 of the 20 degrees. A height of zero turns the drag off instead
    // of dividing by it.
    const int height = engine::World::Current().ScreenHeight();
    _scaleIndex = height > 0 ? 0.75f / static_cast<float>(height) : 0.0f;
    SetHomeData();
}

void HomeController::Start() { StartRoutine(DelaySetUp()); }

void HomeController::OnDestroy() {
    Loading::SetHomeProgressionCheck(nullptr);
    Singleton<HomeController>::OnDestroy();
}

// Until the wait ends, _widthCv and SCENE_POS keep their defaults for a canvas 720 wide.
engine::Routine HomeController::DelaySetUp() {
    co_await engine::Wait(SET_UP_DELAY);
    SetUp();
}

// Page i's frame sits at (i - 2) * w and SCENE_POS[i] is the opposite shift of the parent, so the
// two cancel for the shown page. With w = 800, page 4 lies at 1600 and the parent moves to -1600.
// Change both together.
void HomeController::SetUp() {
    if (_canvas)
        _widthCv = static_cast<int>(_canvas->Rect().Width());
    const int w = _widthCv;
    SCENE_POS = {2 * w, w, 0, -w, -2 * w};
    for (int i = 0; i < static_cast<int>(_viewThemes.size()) && i < PAGE_COUNT; ++i)
        SetUpThemes(i, (i - 2) * w, (i - 2) * w);
    // The shown page stays in view at the new width.
    if (_scenesParent && _sceneIndex >= 0 && !_pageSlide.IsActive())
        _scenesParent->SetAnchoredPosition(glm::vec2(static_cast<float>(SCENE_POS[_sceneIndex]),
                                                     _scenesParent->AnchoredPosition().y));
}

void HomeController::SetUpThemes(int index, int min, int max) {
    if (index < 0 || index >= static_cast<int>(_viewThemes.size()) || !_viewThemes[index])
        return;
    // Callers pass the same value for min and max, which shifts the frame sideways without
    // changing its width. The vertical offsets are kept.
    engine::ui::RectTransform* frame = _viewThemes[index].Get();
    frame->SetOffsetMin(glm::vec2(static_cast<float>(min), frame->OffsetMin().y));
    frame->SetOffsetMax(glm::vec2(static_cast<float>(max), frame->OffsetMax().y));
}

// --- home data and the drive ---

int HomeController::ShownLevel() {
    // With current level 8 and last level 7 this gives 7. Once CheckLevelProgression has stored 8
    // as the last level, it gives 8, so the answer changes during a visit.
    const int level = UserData::CurrentLevel();
    // A level won since the last visit: the road still shows the one before until the drive.
    return level != UserData::LastLevel() ? level - 1 : level;
}

void HomeController::SetHomeData() {
    const int level = UserData::CurrentLevel();
    const int last = UserData::LastLevel();
    if (_textCurrentLevel)
        _textCurrentLevel->SetAddOnValue(" " + std::to_string(level));
    // Odd and even levels use different records. The extra + 2 and % 2 keep the index at 0 or 1
    // even for a negative level, as C++ gives -1 % 2 = -1.
    const int shown = ShownLevel();
    _envIndex = ((shown % 2) + 2) % 2;
    // Hidden while a won level waits for its drive; PlayHomeAnimation shows it again at the end.
    if (_btnPlay)
        _btnPlay->SetActive(level == last);
    ApplyRecord(_envIndex, false);
    // The sign at _envIndex carries the shown level and later signs count on from it. For shown
    // level 7, sign 1 reads 7 with material 1 and sign 2 reads 8 with material 0; sign 0 is left
    // untouched.
    for (int i = _envIndex; i < static_cast<int>(_homeSigns.size()); ++i)
        if (_homeSigns[i])
            _homeSigns[i]->SetInfo(shown + i - _envIndex, _signMaterial[i == _envIndex ? 1 : 0]);
    StartRoutine(DelaySplash());
}

engine::Routine HomeController::DelaySplash() {
    co_await engine::Wait(SPLASH_DELAY);
    // The callback runs from the UI manager, possibly after this scene has gone, so it checks a
    // handle before touching the controller.
    engine::Handle<HomeController> self(this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowLoading(false, [self] {
            if (self)
                self->CheckLevelProgression();
        });
    else
        CheckLevelProgression();
}

void HomeController::ApplyRecord(int index, bool isAnimation) {
    if (index >= 0 && index < static_cast<int>(_envData.size()))
        SetHomeENVData(_envData[index], isAnimation);
}

// The pose is applied before the routine starts, so the bus already stands at the record's
// starting place during the lead time before the drive.
void HomeController::SetHomeENVData(const HomeENVData& data, bool isAnimation) {
    if (_homeGround)
        _homeGround->Transform().SetLocalEulerAngles(data.GroundRotation);
    if (_homeBus) {
        _homeBus->Transform().SetLocalEulerAngles(data.BusRotation);
        _homeBus->Transform().SetLocalPosition(data.BusPosition);
    }
    if (isAnimation)
        StartRoutine(PlayHomeAnimation(data.Animation));
}

// Both levels are read before SetLastLevel makes them equal. Storing the level before the drive,
// not after it, means a visit cut short does not replay the drive. Level + 1 has the same parity
// as level - 1: for level 8, 9 % 2 and 7 % 2 both pick record 1, matching the _envIndex set by
// SetHomeData.
void HomeController::CheckLevelProgression() {
    if (_isCheckAnimation)
        return;
    _isCheckAnimation = true;
    const int level = UserData::CurrentLevel();
    const int last = UserData::LastLevel();
    UserData::SetLastLevel(level);
    if (level == last) {
        ApplyRecord(((level % 2) + 2) % 2, false);
        return;
    }
    // The record of the shown level (level - 1), with its drive.
    ApplyRecord((((level + 1) % 2) + 2) % 2, true);
}

// The state name is taken by value because the routine outlives the call that starts it, and a
// reference could dangle across the waits. Input stays blocked for the 1 second lead and the 2
// seconds of driving.
engine::Routine HomeController::PlayHomeAnimation(std::string animState) {
    _driving = true;
    EnableNavBar(false);
    co_await engine::Wait(DRIVE_LEAD);
    if (_homeENV) {
        _homeENV->SetEnabled(true);
        _homeENV->Play(animState);
    }
    if (_trail)
        _trail->Play();
    MetaLook::PlaySound(Configs::SOUND_INDEX::VEHICLE_MOVE);
    co_await engine::Wait(DRIVE_DURATION);
    // The sign after the shown one belongs to the level just reached, so it takes the unlocked
    // material only when the drive is over. With _envIndex 1 that is sign 2.
    const int next = _envIndex + 1;
    if (next < static_cast<int>(_homeSigns.size()) && _homeSigns[next])
        _homeSigns[next]->SetUnlock(_signMaterial[1]);
    if (_trail)
        _trail->Stop();
    if (_btnPlay)
        _btnPlay->SetActive(true);
    EnableNavBar(true);
    _driving = false;
}

// --- navigation ---

bool HomeController::IsInputBlocked() const { return _blockInput && _blockInput->ActiveSelf(); }

bool HomeController::IsPlayShown() const { return _btnPlay && _btnPlay->ActiveSelf(); }

engine::ui::Button* HomeController::PlayButton() const {
    return _btnPlay ? _btnPlay->GetComponent<engine::ui::Button>() : nullptr;
}

engine::GameObject* HomeController::Page(int index) const {
    return index >= 0 && index < static_cast<int>(_scenes.size()) ? _scenes[index].Get() : nullptr;
}

engine::Transform* HomeController::Environment() const {
    return _homeENV ? &_homeENV->Transform() : nullptr;
}
engine::Transform* HomeController::Bus() const {
    return _homeBus ? &_homeBus->Transform() : nullptr;
}
engine::Transform* HomeController::Ground() const {
    return _homeGround ? &_homeGround->Transform() : nullptr;
}

// The blocker check also covers calls from code, not only tab presses. Asking for the page already
// shown does nothing, so its events are not sent again.
void HomeController::OnNavigateView(int sceneIndex) {
    if (IsInputBlocked() || sceneIndex == _sceneIndex || sceneIndex < 0 || sceneIndex >= PAGE_COUNT)
        return;
    const bool first = _sceneIndex < 0;
    if (!first && _sceneIndex < static_cast<int>(_navButtons.size()) && _navButtons[_sceneIndex])
        _navButtons[_sceneIndex]->ToggleSelect(false);
    // Must run before _sceneIndex changes, because it reads the old page from there to choose the
    // tilt. SwitchView below needs the new value, so it comes after.
    RotateEnvSideWay(sceneIndex);
    _sceneIndex = sceneIndex;
    if (sceneIndex < static_cast<int>(_navButtons.size()) && _navButtons[sceneIndex])
        _navButtons[sceneIndex]->ToggleSelect(true);
    SwitchView(!first);
    // Each once-only flag is set after its event is stored, so a quit between the two can
    // repeat the event but never lose it.
    if (sceneIndex == WHEEL_PAGE && !UserData::CheckUniqueKey("First_wheel")) {
        MetaServices::Track("First_wheel");
        UserData::SetUniqueKey("First_wheel");
    } else if (sceneIndex == SHOP_PAGE) {
        // The first visit to the shop sends First_shop, and each later one sends Return_shop.
        if (UserData::CheckUniqueKey("First_shop")) {
            MetaServices::Track("Return_shop");
        } else {
            MetaServices::Track("First_shop");
            UserData::SetUniqueKey("First_shop");
        }
    }
}

// Only crossing the middle page changes the side: 2 to 4 or 0 to 3 gives +5 degrees about z, 3 to
// 1 gives -5, and 3 to 4 gives nothing. Returning to page 2 levels the diorama.
std::optional<glm::vec3> HomeController::SideTilt(int from, int to) {
    if (to == START_SCENE_INDEX)
        return glm::vec3(0.0f);
    if (to > START_SCENE_INDEX && from <= START_SCENE_INDEX)
        return ENV_ROTATION;
    if (to < START_SCENE_INDEX && from >= START_SCENE_INDEX)
        return -ENV_ROTATION;
    return std::nullopt;
}

void HomeController::RotateEnvSideWay(int sceneIndex) {
    if (!_homeENV)
        return;
    engine::Transform& env = _homeENV->Transform();
    _envRotate.Kill();
    if (std::optional<glm::vec3> tilt = SideTilt(_sceneIndex, sceneIndex))
        _envRotate = Tweens::LocalRotate(env, *tilt, ANIM_DURATION);
}

void HomeController::ActiveScene(bool isActive) {
    for (int i = 0; i < static_cast<int>(_scenes.size()); ++i)
        if (_scenes[i])
            _scenes[i]->SetActive(isActive || i == _sceneIndex);
}

// Without animation the parent jumps to the page's position and the other pages are switched off
// at once.
void HomeController::SwitchView(bool isAnimate) {
    if (!isAnimate || !_scenesParent) {
        if (_scenesParent && _sceneIndex >= 0)
            _scenesParent->SetAnchoredPosition(glm::vec2(static_cast<float>(SCENE_POS[_sceneIndex]),
                                                         _scenesParent->AnchoredPosition().y));
        ActiveScene(false);
        return;
    }
    // The old slide is stopped first so that two tweens do not pull the parent at once. The new
    // one starts from the parent's present position, so a quick second tab press does not make the
    // pages jump.
    _pageSlide.Kill();
    // Every page is active during the slide because the move can pass over pages in between, as
    // from 0 to 4. The completion callback leaves only the shown one on.
    ActiveScene(true);
    engine::ui::RectTransform* parent = _scenesParent.Get();
    engine::Handle<HomeController> self(this);
    _pageSlide =
        Tweens::To([parent] { return parent->AnchoredPosition().x; },
                   [parent](float x) {
                       parent->SetAnchoredPosition(glm::vec2(x, parent->AnchoredPosition().y));
                   },
                   static_cast<float>(SCENE_POS[_sceneIndex]), ANIM_DURATION, parent)
            .SetUpdate(true)  // interface motion: it keeps going while a popup stops game time
            .OnComplete([self] {
                if (self)
                    self->ActiveScene(false);
            });
}

// The flag is reversed on its way to the object: input is enabled when the blocker is inactive.
void HomeController::ToggleInteractable(bool isEnable) {
    if (_blockInput)
        _blockInput->SetActive(!isEnable);
}

// Input is blocked or freed at once, while the bar takes half a second to slide between y = 0 and
// y = -175. Stopping the previous slide lets a reversal start from wherever the bar is.
void HomeController::EnableNavBar(bool isEnable) {
    ToggleInteractable(isEnable);
    if (!_navBar)
        return;
    _navSlide.Kill();
    engine::ui::RectTransform* bar = _navBar.Get();
    _navSlide = Tweens::To([bar] { return bar->AnchoredPosition().y; },
                           [bar](float y) {
                               bar->SetAnchoredPosition(glm::vec2(bar->AnchoredPosition().x, y));
                           },
                           isEnable ? 0.0f : NAVBAR_HIDE_Y, NAVBAR_DURATION, bar)
                    .SetUpdate(true);
}

// --- buttons ---

void HomeController::OnClickPlay() {
    MetaLook::PlayButtonSound();
    // Blocks input before the load begins, so the page cannot change while the scene is on its way
    // out.
    ToggleInteractable(false);
    const int gameplay = static_cast<int>(Configs::SCENE_INDEX::GAMEPLAY);
    if (InstalledLoader()) {
        InstalledLoader()(gameplay);
        return;
    }
    // Scene changes go through the game root, behind its loading screen.
    GameManager* root = GameManager::Instance();
    if (root && engine::World::Current().Scenes().IsRegistered(gameplay))
        root->LoadScene(Configs::SCENE_INDEX::GAMEPLAY, false);
    else
        engine::Log::Warn("Home: no gameplay scene to play in");
}

void HomeController::OnClickSetting() {
    MetaLook::PlayButtonSound();
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSetting();
}

void HomeController::OnClickRanking() {
    MetaLook::PlayButtonSound();
    if (UIManager* ui = UIManager::Instance())
        ui->ShowRankView();
}

void HomeController::OnClickHorn() {
    MetaLook::PlaySound(Configs::SOUND_INDEX::HORN);
    Utils::Vibrate(kHornIntensity);
}

// --- dragging the diorama ---

glm::vec3 HomeController::DragTilt(float scaleIndex, float pressY, float pointerY) {
    // Screen y grows upwards: a pointer moved down gives a positive pull.
    const float t = std::clamp(scaleIndex * (pressY - pointerY), 0.0f, 1.0f);
    // On a screen 1000 high the scale is 0.00075, so a pull of 400 pixels down gives t = 0.3 and a
    // tilt of -6 degrees about x. An upward pull is clamped to 0.
    return t * ENV_SCROLL_RANGE;
}

// The release is handled first: it clears _isDraging, so UpdateMapRotation cannot write a drag
// tilt over the return tween in the same frame.
void HomeController::Update() {
    ReturnMapRotation();
    UpdateMapRotation();
}

void HomeController::UpdateMapRotation() {
    if (!_homeENV)
        return;
    // A drag begins only on a press outside the interface and while no rotation tween is running,
    // so the drag and a tween do not both set the angles. A press refused here stays refused until
    // the next one.
    if (engine::Input::PointerDown()) {
        if (_envRotate.IsActive() || engine::Input::PointerOverUI())
            return;
        _isDraging = true;
        const glm::vec2 p = engine::Input::PointerPosition();
        _touchPos = glm::vec3(p, 0.0f);
        return;
    }
    if (_isDraging && engine::Input::PointerHeld()) {
        const float y = engine::Input::PointerPosition().y;
        _homeENV->Transform().SetLocalEulerAngles(DragTilt(_scaleIndex, _touchPos.y, y));
    }
}

// Only a release that ends an accepted drag starts the return to level; other releases leave a
// page tilt alone.
void HomeController::ReturnMapRotation() {
    if (!_isDraging || !engine::Input::PointerUp() || !_homeENV)
        return;
    _isDraging = false;
    _touchPos = glm::vec3(0.0f);
    _envRotate.Kill();
    _envRotate = Tweens::LocalRotate(_homeENV->Transform(), glm::vec3(0.0f), ANIM_DURATION);
}
