#pragma once
// One short message: it pops, rises and fades, then destroys itself. Its tweens run on
// unscaled time, so a toast plays over a view that stopped the game.
#include "engine/object/handle.h"
#include "game/core/singleton.h"

#include <string>

namespace engine {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

class Toast : public engine::Behaviour {
  public:
    // The toast template: a dark rounded pill with bold white text, under parent.
    static Toast* Create(engine::Transform* parent);

    // Shows mess, rising height units over time seconds: pops to 1.3 in 0.25 s and settles
    // back over time - 1 s, fades out over 0.5 s from time - 1 s, and is gone at time.
    void ShowToast(const std::string& mess, float height, float time);

    float Duration() const { return _duration; }
    engine::ui::Text* Text() const { return _text.Get(); }
    engine::ui::CanvasGroup* Group() const { return _canvasGroup.Get(); }

  private:
    float _duration = 3.0f;
    engine::Handle<engine::ui::Text> _text;
    engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
};
