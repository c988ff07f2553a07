#pragma once
// The gift of one of each booster: the three boosters on a panel and a claim button. Claiming
// adds one to each stock; the panel fades while an icon of each booster jumps from its place
// on the panel into its button in the HUD, and then the view closes and the HUD comes back
// showing the new stocks. Opened by the HUD (UIManager::ShowClaimToolView with the HUD buttons
// as the flight targets).
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

class ClaimToolView : public Popup, public ViewHandOver::ClaimToolView {
  public:
    static inline const char* PATH = "Popups/ClaimToolView";
    static constexpr float kJumpPower = 2.5f;  // interface world units (100 canvas units each)
    static constexpr float kJumpDuration = 0.5f;
    static constexpr float kCloseDelay = 0.5f;

    static engine::GameObject* Build();
    // The nodes the icons fly to, in tool order.
    void InitData(std::vector<engine::Transform*> listPos) override;
    void OnClickClaim();

    engine::ui::Button* BtnClaim() const { return _btnClaim.Get(); }
    engine::GameObject* IconPreview(int idTool) const;
    engine::ui::CanvasGroup* Cv() const { return _cv.Get(); }

  protected:
    void OnEnable() override;

  private:
    engine::Routine CloseAfterClaim();

    std::array<engine::Handle<engine::GameObject>, 3> _iconPreviews;
    std::vector<engine::Handle<engine::GameObject>> _listRemoves;
    engine::Handle<engine::ui::CanvasGroup> _cv;
    engine::Handle<engine::GameObject> _claim;
    engine::Handle<engine::ui::Button> _btnClaim;
};
