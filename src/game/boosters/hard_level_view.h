#pragma once
// The announcement of a hard level (every fifth level), over the board on the interface's
// hard-level layer: the purple ribbon, the hard-level badge playing its animation and a hint.
// It fades in, holds for 3 s on real time, fades its panel out in 0.25 s and closes itself; it
// has no buttons. Closing clears the manager's popup-shown flag, so the board's buttons that
// wait for no popup work again.
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RigGraphic;
}

class HardLevelView : public Popup, public ViewHandOver::HardLevelView {
  public:
    static inline const char* PATH = "Popups/HardLevelView";
    static constexpr float kHold = 3.0f;
    static constexpr float kFadeOut = 0.25f;

    static engine::GameObject* Build();
    // Runs the announcement: panel shown, the animation, the hold, the fade, then the close.
    void InitData() override;

    engine::ui::RigGraphic* Skeleton() const { return _skeleton.Get(); }

  private:
    engine::Handle<engine::ui::RigGraphic> _skeleton;
};
