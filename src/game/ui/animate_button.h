#pragma once
// Makes a button feel alive: a quick squash while pressed and short scale pulses, the pulses
// ignored for a spam interval after each one. Every tween acts on the button's own uniform
// scale and runs on unscaled time, so buttons answer while game time is stopped.
#include "engine/routine/routine.h"
#include "engine/tween/tween_handle.h"
#include "game/core/singleton.h"

namespace engine::ui {
class Button;
}

class AnimateButton : public engine::Behaviour {
  public:
    // Adds the component to the button's object with press and release bound to OnPress.
    static AnimateButton* Attach(engine::ui::Button* button, float spamDuration);

    void SetSpamDuration(float seconds) { _spamDuration = seconds; }
    float SpamDuration() const { return _spamDuration; }
    bool IsEnable() const { return _enable; }
    float RestScale() const { return _scale; }

    // Pressed (true): down to the rest scale less 0.1 in 0.05 s; released: back in 0.15 s.
    void OnPress(bool isPress);
    // Pulses (ignored during the spam interval): a dip of 0.2 (ScaleIn) or a swell of 0.2
    // (ScaleOut) in 0.05 s, back to rest in 0.15 s.
    void ScaleIn();
    void ScaleOut();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Pulse(float delta);
    void StopScaleTweens();
    engine::Routine SpamGuard();

    float _spamDuration = 0.2f;
    bool _enable = true;
    float _scale = 1.0f;
    engine::TweenHandle _tween;
    engine::RoutineHandle _guard;
};
