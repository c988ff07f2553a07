#pragma once
// A number display that counts to a new value over one second of game time, one step a frame,
// each step rounded up. Shows "0" for zero and the short form (1.5K, 2.3M) for the rest, written
// the way the player's language writes it (1,5K, 2,3М), and again when the language changes. The
// coin and ticket counters are AnimateTexts.
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/core/singleton.h"

#include <cstdint>

namespace engine::ui {
class Text;
}

class AnimateText : public engine::Behaviour {
  public:
    static constexpr double DURATION = 1.0;

    // The text element on the same object, found on first use.
    engine::ui::Text* MyTex();
    int CurrentValue() const { return _currentValue; }
    bool IsCounting() const { return _count.IsRunning(); }

    // Shows value, counting to it when isAnimate and the display is shown; at once otherwise.
    void SetText(int value, bool isAnimate);

    static std::string Format(int64_t value);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnLanguage();
    void Show(int value);
    engine::Routine Count(int value);

    engine::Handle<engine::ui::Text> _text;
    int _currentValue = 0;
    engine::RoutineHandle _count;
    bool _listening = false;
    bool _shown = false;  // a value has been written (not only the authored text)
};
