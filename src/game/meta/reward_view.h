#pragma once
// The gift box opening: the box flies from the bar's end to the middle of the screen and grows,
// bursts open, and shows what it holds: its coins and one booster. A tap anywhere, once the
// opening has finished, takes the gift (coins and one of the booster), closes the view and runs
// the callback the win view gave.
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/core/reward_box_data.h"
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"

#include <array>
#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
class RigGraphic;
class Text;
}  // namespace engine::ui
class CoinBurst;

class RewardView : public Popup, public ViewHandOver::RewardView {
  public:
    static inline const char* PATH = "Popups/RewardView";
    static engine::GameObject* Build();

    void SetInfo(glm::vec3 posOfGift, const RewardBoxData& boxData,
                 std::function<void()> callback) override;
    // The full-screen tap area.
    void OnClickClose();
    // The box's booster (a TYPE_TOOL value): the first mark that is exactly 1, shuffle when
    // none is. Shows its picture on the booster item.
    int GetImageTool();

    // --- read access for tests and tools ---
    bool IsClickClose() const { return isClickClose; }
    int Type() const { return _type; }
    engine::ui::Button* TapArea() const { return _tapArea.Get(); }
    engine::ui::Text* TextCountCoin() const { return _textCountCoin.Get(); }
    engine::GameObject* TapToContinue() const { return _tapToContinue.Get(); }
    engine::ui::RectTransform* Gift() const { return _gift.Get(); }

  private:
    engine::Routine Opening();
    void ClaimReward();

    bool _isClick = false;
    bool isClickClose = false;
    RewardBoxData _boxData;
    int _type = 0;
    engine::Handle<engine::ui::RectTransform> _gift;
    glm::vec3 _posOfGift{0.0f};
    engine::Handle<engine::GameObject> _title;
    engine::Handle<engine::GameObject> _frameReward;
    engine::Handle<engine::GameObject> _light;
    // The booster pictures in TYPE_TOOL order; the granted one is shown.
    std::array<engine::Handle<engine::GameObject>, 3> _rewardSprites;
    engine::Handle<engine::GameObject> _frameRewardItem;
    engine::Handle<engine::ui::Text> _textCountCoin;
    engine::Handle<engine::ui::Text> _textTool;
    std::array<engine::Handle<engine::GameObject>, 2> _itemRewards;
    std::function<void()> _callback;
    engine::Handle<engine::GameObject> _tapToContinue;
    engine::Handle<engine::ui::RigGraphic> _skeleton;
    engine::Handle<CoinBurst> _effect;
    engine::Handle<engine::ui::RectTransform> _posOrigin;
    engine::Handle<engine::ui::Button> _tapArea;
};
