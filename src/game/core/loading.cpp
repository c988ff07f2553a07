/*
 * Runs the loading screen as a chain of tweens, each step started by the completion of the one
 * before. The first fill, begun by Awake or cut short by ForceDoneInit, leads to EndOfLoad, which
 * fades the backdrop, plays the hide clip and may run the home check. Later requests enter through
 * ShowLoading and go through PlayClip to OnShow or OnHide, which run the stored callback. The flag
 * _isLoadDone decides which requests are let in. Completions hold a handle to the screen and stop
 * when it is gone.
 */
#include "game/core/loading.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/device_info.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rig_graphic.h"
#include "game/core/bar_material.h"
#include "game/core/configs.h"

void Loading::SetParts(const Parts& parts) {
    _screen = parts.screen;
    _loadingProgress = parts.loadingProgress;
    _material = parts.barMaterial;
    _blur = parts.blur;
    _logo = parts.logo;
}

// Kept in a static, so it is shared by all loading screens and outlives each of them; an empty
// function removes the check.
void Loading::SetHomeProgressionCheck(std::function<void()> check) {
    homeProgressionCheck_ = std::move(check);
}

void Loading::Awake() {
    StartBarAnimation();
    if (_logo)
        _logo->SetAnimation(0, LOGO_ANIMATION, false);
    if (!_loadingProgress) {
        // A screen without a bar has nothing to wait for.
        _isLoadDone = true;
        return;
    }
    engine::ui::Image* bar = _loadingProgress.Get();
    bar->SetFillAmount(0.0f);
    engine::Handle<Loading> self(this);
    engine::Tweens::Fill(
        bar, [bar] { return bar->FillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 1.0f,
        static_cast<float>(MAX_LOAD_TIME))
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([self] {
            if (!self)
                return;
            self->EndOfLoad();
            self->_isLoadDone = true;
        });
}

// Slides the stripes from 0 to kRepeatTo, which is 5 periods in 10 seconds or one every 2 seconds.
// The slide does not loop: a screen that stays up longer shows still stripes until the next show
// restarts them.
void Loading::StartBarAnimation() {
    BarMaterial* material = _material.Get();
    if (!material)
        return;
    engine::Tweens::KillAll(material);
    material->SetFloat(BarMaterial::REPEATING, 0.0f);
    engine::Tweens::To([material] { return material->GetFloat(BarMaterial::REPEATING); },
                       [material](float v) { material->SetFloat(BarMaterial::REPEATING, v); },
                       kRepeatTo, static_cast<float>(kRepeatTime), material)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
}

void Loading::StopBarAnimation() {
    if (_material)
        engine::Tweens::KillAll(_material.Get());
}

void Loading::ForceDoneInit() {
    if (_isLoadDone)
        return;
    // Set before the short fill starts, not after it, so a second call does nothing and
    // ShowLoading accepts requests from this moment on.
    _isLoadDone = true;
    engine::ui::Image* bar = _loadingProgress.Get();
    // The long fill from Awake must go first, or two tweens would drive the same bar.
    engine::Tweens::KillAll(bar);
    engine::Handle<Loading> self(this);
    engine::Tweens::Fill(
        bar, [bar] { return bar->FillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 1.0f,
        kForcedFillTime)
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([self] {
            if (self)
                self->EndOfLoad();
        });
}

void Loading::EndOfLoad() {
    engine::Handle<Loading> self(this);
    auto after = [self] {
        if (!self)
            return;
        // The object may have been switched off during the backdrop's fade, and then there is
        // nothing left to hide.
        if (self->GameObject()->ActiveInHierarchy())
            self->PlayClip(false);
        // The scene is looked up now, after the fade, because it may have changed since the fill
        // began. The check does not wait for the hide clip to end.
        const engine::Scene* scene = engine::World::Current().ActiveScene();
        if (scene && scene->BuildIndex() == static_cast<int>(Configs::SCENE_INDEX::HOME) &&
            homeProgressionCheck_)
            homeProgressionCheck_();
    };
    engine::ui::CanvasGroup* blur = _blur.Get();
    if (!blur) {
        after();
        return;
    }
    engine::Tweens::Fade(
        blur, [blur] { return blur->Alpha(); }, [blur](float a) { blur->SetAlpha(a); }, 0.0f,
        kBlurFadeTime)
        .SetUpdate(true)
        .OnComplete(after);
}

void Loading::ShowLoading(bool isShow, std::function<void()> callback) {
    if (!_isLoadDone) {
        // Only a hide leaves a trace here; a show is dropped entirely. In both cases the callback
        // is never run.
        if (!isShow) {
            _hideAskedDuringFill = true;
            if (_hideAskedListener)
                _hideAskedListener();
        }
        return;
    }
    _callback = std::move(callback);
    // Activated for a hide as well, since the clip plays on this object and OnHide switches it off
    // again.
    GameObject()->SetActive(true);
    if (isShow) {
        StartBarAnimation();
        if (_logo)
            _logo->SetAnimation(0, LOGO_ANIMATION, false);
    }
    PlayClip(isShow);
}

void Loading::PlayClip(bool show) {
    engine::ui::CanvasGroup* screen = _screen.Get();
    if (!screen) {
        // With no group to fade the clip ends at once, so the caller's callback runs before
        // ShowLoading returns.
        show ? OnShow() : OnHide();
        return;
    }
    // A clip asked for while the other runs takes over from where the screen stands.
    engine::Tweens::KillAll(screen);
    engine::Handle<Loading> self(this);
    engine::Tweens::Fade(
        screen, [screen] { return screen->Alpha(); }, [screen](float a) { screen->SetAlpha(a); },
        show ? 1.0f : 0.0f, show ? kShowTime : kHideTime)
        .SetEase(show ? engine::Ease::OutQuad : engine::Ease::InQuad)
        .SetUpdate(true)
        .OnComplete([self, show] {
            if (!self)
                return;
            show ? self->OnShow() : self->OnHide();
        });
}

void Loading::OnShow() {
    // Only the launch animates the bar; on later scene changes it simply stands full.
    if (_loadingProgress)
        _loadingProgress->SetFillAmount(1.0f);
    RunCallback();
}

void Loading::OnHide() {
    StopBarAnimation();
    GameObject()->SetActive(false);
    if (!_hiddenOnce) {
        _hiddenOnce = true;
        _firstHideAt = engine::DeviceInfo::SecondsSinceProcessStart();
        engine::Log::Info("Start-up: the loading screen closed {:.0f} ms after the process started",
                          _firstHideAt * 1000.0);
    }
    // Comes after the object is switched off, so a callback that asks for a new show is not undone
    // by this hide.
    RunCallback();
}

void Loading::RunCallback() {
    // Cleared before it runs: the callback may ask for the next show or hide.
    std::function<void()> callback = std::move(_callback);
    // A moved-from function may still hold something, so it is emptied explicitly.
    _callback = nullptr;
    if (callback)
        callback();
}

bool Loading::IsShowing() const { return GameObject()->ActiveInHierarchy(); }

// Without a bar the load counts as complete, in line with Awake.
float Loading::Fill() const { return _loadingProgress ? _loadingProgress->FillAmount() : 1.0f; }

float Loading::BlurAlpha() const { return _blur ? _blur->Alpha() : 0.0f; }
