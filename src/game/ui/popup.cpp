/*
 * Runs the opening and closing of a view as tweens on its panel and mask, with _isAllowClick as
 * the gate between them. An open resets the look, starts the tweens and lifts the gate when the
 * panel has finished scaling. A close shares one counted callback among its tweens, and the last
 * to finish deactivates or destroys the object. Each tween goes through Track, so StopAnimations
 * can kill what is running. SetParts has to come before the first open, or there is nothing to
 * animate.
 */
#include "game/ui/popup.h"

#include "engine/core/time.h"
#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_manager.h"

#include <memory>

using engine::Ease;
using engine::Tweens;

void Popup::SetParts(engine::ui::RectTransform* rectTransform, engine::ui::Image* mask,
                     engine::ui::CanvasGroup* panel) {
    _rectTransform = rectTransform;
    _mask = mask;
    _panel = panel;
}

bool Popup::IsOpen() const { return GameObject()->ActiveInHierarchy(); }

float Popup::MaskAlpha() const { return _mask ? _mask->Alpha() : 0.0f; }

void Popup::SetMaskAlpha(float alpha) {
    if (_mask)
        _mask->SetAlpha(alpha);
}

void Popup::SetPanelScale(float scale) {
    if (_panel)
        _panel->Transform().SetLocalScale(glm::vec3(scale));
}

// Finished tweens are dropped here, so the list doesn't grow with each open and close. The tween
// comes back by reference for the caller to add its ease and completion.
engine::Tween& Popup::Track(engine::Tween& tween) {
    std::erase_if(_tweens, [](const engine::TweenHandle& h) { return !h.IsActive(); });
    _tweens.emplace_back(tween);
    return tween.SetUpdate(true);
}

// Copies of the returned function share one counter. With count 3 the finishes take it to 2, 1 and
// 0, and done runs on the last. The count must equal the number of tweens given the function: with
// one too many, or a killed tween, done never runs.
std::function<void()> Popup::AfterAll(int count, std::function<void()> done) {
    auto left = std::make_shared<int>(count);
    return [left, done = std::move(done)] {
        if (--*left == 0 && done)
            done();
    };
}

void Popup::StopAnimations() {
    for (engine::TweenHandle& tween : _tweens)
        tween.Kill();
    _tweens.clear();
    // A killed tween doesn't reach the completion that would lift the gate.
    _isAllowClick = true;
}

void Popup::Reset() {
    SetMaskAlpha(0.0f);
    if (_panel) {
        _panel->SetAlpha(0.0f);
        SetPanelScale(0.0f);
    }
    Transform().SetLocalScale(glm::vec3(1.0f));
    Transform().SetLocalPosition(glm::vec3(0.0f));
    if (_rectTransform) {
        _rectTransform->SetOffsetMin(glm::vec2(0.0f));
        _rectTransform->SetOffsetMax(glm::vec2(0.0f));
    }
}

void Popup::OnShow() {
    if (!_isAllowClick)
        return;
    _isAllowClick = false;
    Reset();
    Transform().SetAsLastSibling();
    // Reset left the panel at alpha 0, and this opening animates only its scale.
    if (_panel)
        _panel->SetAlpha(1.0f);
    engine::Handle<Popup> self(this);
    if (_panel)
        Track(Tweens::Scale(_panel->Transform(), _targetScale, kShowDuration))
            .SetEase(Ease::OutBack)
            .OnComplete([self] {
                if (self)
                    self->_isAllowClick = true;
            });
    else
        _isAllowClick = true;
    FadeMask(_targetAlpha, kShowDuration);
}

void Popup::OnFadeIn() {
    if (!_isAllowClick)
        return;
    _isAllowClick = false;
    Reset();
    SetPanelScale(kFadeScale);
    engine::Handle<Popup> self(this);
    if (_panel) {
        engine::ui::CanvasGroup* panel = _panel.Get();
        Track(Tweens::Scale(panel->Transform(), _targetScale, kFadeDuration))
            .SetEase(Ease::OutSine)
            .OnComplete([self] {
                if (self)
                    self->_isAllowClick = true;
            });
        FadePanel(1.0f, kFadeDuration);
    } else {
        // With no panel there is no tween to lift the gate, so it opens at once.
        _isAllowClick = true;
    }
    FadeMask(_targetAlpha, kFadeDuration);
}

void Popup::OnClickHide(bool isFade) {
    if (!_isAllowClick)
        return;
    // OnFadeOut leaves the time scale alone, so a pausing view restores it here before either way
    // of closing.
    if (_isPause)
        engine::Time::SetTimeScale(1.0);
    if (isFade)
        OnFadeOut([] {});
    else
        OnHide([] {});
}

void Popup::OnHide(std::function<void()> callBack) { Close(false, std::move(callBack)); }

void Popup::OnHideAndDestroy(std::function<void()> callBack) { Close(true, std::move(callBack)); }

void Popup::Close(bool destroy, std::function<void()> callBack) {
    _isAllowClick = false;
    engine::Handle<Popup> self(this);
    // Two tweens with a panel, its scale and the mask, otherwise the mask alone. If the view is
    // destroyed first, callBack is dropped with the rest.
    auto done = AfterAll(_panel ? 2 : 1, [self, destroy, callBack = std::move(callBack)] {
        if (!self)
            return;
        self->_isAllowClick = true;
        if (destroy)
            self->GameObject()->Destroy();
        else
            self->GameObject()->SetActive(false);
        if (self->_isPause)
            engine::Time::SetTimeScale(1.0);
        if (callBack)
            callBack();
    });
    if (_panel)
        Track(Tweens::Scale(_panel->Transform(), 0.0f, kHideDuration))
            .SetEase(Ease::InBack)
            .OnComplete(done);
    FadeMask(0.0f, kHideDuration).OnComplete(done);
}

void Popup::OnFadeOut(std::function<void()> callBack) {
    _isAllowClick = false;
    engine::Handle<Popup> self(this);
    // Scale, panel alpha and mask make three.
    auto done = AfterAll(_panel ? 3 : 1, [self, callBack = std::move(callBack)] {
        if (!self)
            return;
        self->_isAllowClick = true;
        self->GameObject()->SetActive(false);
        if (callBack)
            callBack();
    });
    if (_panel) {
        engine::ui::CanvasGroup* panel = _panel.Get();
        Track(Tweens::Scale(panel->Transform(), kFadeScale, kFadeDuration))
            .SetEase(Ease::OutSine)
            .OnComplete(done);
        FadePanel(0.0f, kFadeDuration).OnComplete(done);
    }
    FadeMask(0.0f, kFadeDuration).OnComplete(done);
}

// Runs without a mask too: the alpha reads as 0 and writes go nowhere, but the tween still
// completes, which both closings count on.
engine::Tween& Popup::FadeMask(float to, float duration) {
    engine::Handle<Popup> self(this);
    return Track(Tweens::Fade(
        this, [self] { return self ? self->MaskAlpha() : 0.0f; },
        [self](float a) {
            if (self)
                self->SetMaskAlpha(a);
        },
        to, duration));
}

engine::Tween& Popup::FadePanel(float to, float duration) {
    engine::ui::CanvasGroup* panel = _panel.Get();
    return Track(Tweens::Fade(
        panel, [panel] { return panel->Alpha(); }, [panel](float a) { panel->SetAlpha(a); }, to,
        duration));
}

void Popup::OnEnable() {
    if (UIManager* ui = UIManager::Instance())
        ui->SetIsShowPopup(true);
    // Read at activation, so SetIsPause has to be called before the object is activated for the
    // view to stop time.
    if (_isPause)
        engine::Time::SetTimeScale(0.0);
}

void Popup::OnDisable() {
    // A view torn down with the manager leaves the flag alone.
    if (UIManager::IsValid())
        if (UIManager* ui = UIManager::Instance())
            ui->SetIsShowPopup(false);
}
