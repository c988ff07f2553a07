#pragma once
// The lost level: "Level N", a word of comfort, a free retry of the same level or the way home.
// Opened by UIManager::ShowLoseView when every slot is blocked and none is left to open, or when
// the player closes the continue offer.
#include "engine/object/handle.h"
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RigGraphic;
}  // namespace engine::ui
class Language;

class LoseView : public Popup, public ViewHandOver::InfoView {
  public:
    static inline const char* PATH = "Popups/LoseView";
    // Levels up to this one log their retries.
    static constexpr int kLastTrackedRetry = 20;
    static engine::GameObject* Build();

    void SetInfo() override;
    void OnCLickRetry();
    void OnClickHome();

    Language* TxtLevel() const { return _txtLevel.Get(); }
    engine::ui::RigGraphic* Skeleton() const { return _skeleton.Get(); }
    engine::ui::Button* BtnRetry() const { return _btnRetry.Get(); }
    engine::ui::Button* BtnHome() const { return _btnHome.Get(); }

  private:
    engine::Handle<Language> _txtLevel;
    engine::Handle<engine::ui::RigGraphic> _skeleton;
    engine::Handle<engine::ui::Button> _btnRetry;
    engine::Handle<engine::ui::Button> _btnHome;
};
