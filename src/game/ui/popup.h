#pragma once
// The base of every popup view: a full-screen dimming mask that catches the pointer (so the
// board and the views below ignore presses over it) and a panel that pops or fades in and out.
// Every tween here runs on unscaled time, so a view that stops game time still animates.
//
// A view's object holds the Popup (or a view derived from it) on a rectangle stretched over its
// layer, the mask image as a child and the panel (a canvas group with the view's content) above
// it. IsAllowClick is false while an open or close animation runs; the view's own buttons and
// the close operations act only while it is true.
#include "engine/object/handle.h"
#include "engine/tween/tween_handle.h"
#include "game/core/singleton.h"

#include <functional>
#include <vector>

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

class Popup : public engine::Behaviour {
  public:
    // The parts every view is made of (set once, when the view is built).
    void SetParts(engine::ui::RectTransform* rectTransform, engine::ui::Image* mask,
                  engine::ui::CanvasGroup* panel);
    void SetTargetAlpha(float alpha) { _targetAlpha = alpha; }
    void SetTargetScale(float scale) { _targetScale = scale; }
    // Whether game time stops while the view is open (chosen per view).
    void SetIsPause(bool isPause) { _isPause = isPause; }

    float TargetAlpha() const { return _targetAlpha; }
    float TargetScale() const { return _targetScale; }
    bool IsPause() const { return _isPause; }
    bool IsAllowClick() const { return _isAllowClick; }
    engine::ui::Image* Mask() const { return _mask.Get(); }
    engine::ui::CanvasGroup* Panel() const { return _panel.Get(); }
    engine::ui::RectTransform* Rect() const { return _rectTransform.Get(); }
    bool IsOpen() const;

    // --- the open and close animations (views may replace the first four) ---
    // Pop-in: the panel scales from 0 with a back-out ease while the mask darkens (0.4 s).
    virtual void OnShow();
    // Fade-in: the panel shrinks from 1.5 and fades in while the mask darkens (0.3 s).
    virtual void OnFadeIn();
    // The view's close button: restores game time for a pausing view, then fades out (isFade)
    // or shrinks out. Ignored while an animation runs.
    virtual void OnClickHide(bool isFade);
    // Fade-out: the panel grows to 1.5 and fades while the mask clears (0.3 s); then the view
    // is deactivated and callBack runs.
    virtual void OnFadeOut(std::function<void()> callBack);

    // Mask clear, panel at scale 0 and alpha 0, the view filling its layer.
    void Reset();
    // Shrink-out: the panel scales to 0 with a back-in ease while the mask clears (0.3 s); then
    // the view is deactivated, game time restored for a pausing view, and callBack runs.
    void OnHide(std::function<void()> callBack);
    // As OnHide, but the view's object is destroyed at the end.
    void OnHideAndDestroy(std::function<void()> callBack);

    // Stops the view's running open or close animation where it stands, without its
    // completion, and lets the view take clicks again. An entry point that reopens a view
    // mid-animation calls this, so the new open always plays whole.
    void StopAnimations();

    // Open animation lengths.
    static constexpr float kShowDuration = 0.4f;
    static constexpr float kFadeDuration = 0.3f;
    static constexpr float kHideDuration = 0.3f;
    static constexpr float kFadeScale = 1.5f;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    float MaskAlpha() const;
    void SetMaskAlpha(float alpha);
    void SetPanelScale(float scale);
    // Keeps a tween of this view so StopAnimations can find it.
    engine::Tween& Track(engine::Tween& tween);
    // Tracked fades of the mask, and of the panel (which must exist), to alpha `to`.
    engine::Tween& FadeMask(float to, float duration);
    engine::Tween& FadePanel(float to, float duration);

  private:
    // Runs done once every tracked tween of one animation has finished.
    std::function<void()> AfterAll(int count, std::function<void()> done);
    void Close(bool destroy, std::function<void()> callBack);

    engine::Handle<engine::ui::RectTransform> _rectTransform;
    engine::Handle<engine::ui::Image> _mask;
    engine::Handle<engine::ui::CanvasGroup> _panel;
    float _targetAlpha = 0.7f;
    float _targetScale = 1.0f;
    bool _isPause = false;
    bool _isAllowClick = true;
    std::vector<engine::TweenHandle> _tweens;
};
