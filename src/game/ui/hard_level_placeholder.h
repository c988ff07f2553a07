#pragma once
// Stand-in for the hard-level announcement until its animated view lands: a banner under the
// hard-level layer that fades in, holds for 3 s, fades its panel out in 0.25 s and closes
// itself. It has no buttons; closing clears the manager's popup-shown flag, so the board's
// buttons that wait for no popup work again.
#include "game/ui/popup.h"

namespace engine {
class GameObject;
}

class HardLevelPlaceholder : public Popup {
  public:
    static constexpr float kHold = 3.0f;
    static constexpr float kFadeOut = 0.25f;

    static engine::GameObject* Build();
    // Runs the announcement: panel shown, the hold, the fade, then the view closes.
    void InitData();
};
