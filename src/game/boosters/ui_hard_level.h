#pragma once
// The hard-level banner inside the level's HUD: the hard-level badge plays its animation, holds
// for 3.5 s on real time, fades out in 0.25 s and the banner hides again. Run by the HUD when the
// bus raises HARD_LEVEL; the hard-level view over the board is the one a hard level opens.
#include "engine/object/component.h"
#include "engine/object/handle.h"

namespace engine::ui {
class CanvasGroup;
class RigGraphic;
}  // namespace engine::ui

class UIHardLevel : public engine::Behaviour {
  public:
    static constexpr float kHold = 3.5f;
    static constexpr float kFadeOut = 0.25f;
    // The rig both hard-level banners play ("animation").
    static inline const char* RIG = "hard_level";

    void SetParts(engine::ui::RigGraphic* skeleton, engine::ui::CanvasGroup* cv);
    // Shown, the animation, the hold, the fade; then the banner hides itself.
    void InitData();

    engine::ui::RigGraphic* Skeleton() const { return _skeleton.Get(); }
    engine::ui::CanvasGroup* Cv() const { return _cv.Get(); }

  private:
    engine::Handle<engine::ui::RigGraphic> _skeleton;
    engine::Handle<engine::ui::CanvasGroup> _cv;
};
