/*
 * Plays press and pulse tweens on a button's scale. Attach adds the component and routes pointer
 * down and up to OnPress, while ScaleIn and ScaleOut go through Pulse, which SpamGuard limits. The
 * tweens share one handle, so a new one replaces the one before it.
 */
#include "game/ui/animate_button.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"

using engine::Ease;
using engine::Tweens;

AnimateButton* AnimateButton::Attach(engine::ui::Button* button, float spamDuration) {
    auto* animate = button->GameObject()->AddComponent<AnimateButton>();
    animate->SetSpamDuration(spamDuration);
    engine::Handle<AnimateButton> self(animate);
    button->onPointerDown.AddListener([self] {
        if (self)
            self->OnPress(true);
    });
    button->onPointerUp.AddListener([self] {
        if (self)
            self->OnPress(false);
    });
    return animate;
}

// The rest scale is read once, from x. Targets are computed from it and not from the current
// scale, so interrupted tweens can't make the button drift in size.
void AnimateButton::Awake() { _scale = Transform().LocalScale().x; }

void AnimateButton::StopScaleTweens() { _tween.Kill(); }

void AnimateButton::OnPress(bool isPress) {
    StopScaleTweens();
    const float to = isPress ? _scale - 0.1f : _scale;
    _tween = Tweens::Scale(Transform(), to, isPress ? 0.05f : 0.15f)
                 .SetEase(Ease::OutSine)
                 .SetUpdate(true);
}

void AnimateButton::ScaleIn() { Pulse(-0.2f); }

void AnimateButton::ScaleOut() { Pulse(0.2f); }

void AnimateButton::Pulse(float delta) {
    if (!_enable)
        return;
    _guard = StartRoutine(SpamGuard());
    StopScaleTweens();
    auto& sequence = Tweens::Sequence();
    sequence.Append(Tweens::Scale(Transform(), _scale + delta, 0.05f).SetEase(Ease::OutSine))
        .Append(Tweens::Scale(Transform(), _scale, 0.15f).SetEase(Ease::InSine))
        .SetUpdate(true);
    _tween = sequence;
}

engine::Routine AnimateButton::SpamGuard() {
    _enable = false;
    co_await engine::WaitRealtime(_spamDuration);
    _enable = true;
}

// Clears whatever an interrupted tween or guard left behind.
void AnimateButton::OnEnable() {
    _enable = true;
    StopScaleTweens();
    Transform().SetLocalScale(glm::vec3(_scale));
}

// The guard is stopped before it can set _enable back itself, so the flag is restored here by
// hand.
void AnimateButton::OnDisable() {
    _enable = true;
    StopScaleTweens();
    Transform().SetLocalScale(glm::vec3(_scale));
    StopRoutine(_guard);
}
