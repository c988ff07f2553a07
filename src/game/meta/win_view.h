#pragma once
// The level-complete view: the level's coins (100, or 200 with a rewarded video), the gift-box
// bar filling by one level, and the claim buttons. Its parts appear in turn (groups 0 to 3):
// the bar with the box at its end, the reward, the video claim (which then slides right) and
// the plain claim beside it. Winning the box's last level opens the reward box view before the
// buttons come. A claim pays, flies the coins into the counter and leads on: the next level in
// place, or the home screen after level 2.
//
// Opened by UIManager::ShowWinView while the saved level is still the level just won; the game
// controller advances it right after, so the claim sees the next level.
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/core/pending_rewards.h"
#include "game/core/reward_box_data.h"
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class RigGraphic;
class Text;
}  // namespace engine::ui
class CoinBurst;
class Language;
class RewardWinGame;

class WinView : public Popup, public ViewHandOver::InfoView {
  public:
    static inline const char* PATH = "Popups/WinView";
    static constexpr int kBaseReward = PendingRewards::LEVEL_COINS;
    static constexpr int kGroups = 4;
    static engine::GameObject* Build();

    void SetInfo() override;
    // The two claim buttons: 2 on the video button, 1 on the plain one.
    void OnClickClaim(int multiply);
    // Adds the reward to the coins (not bound to anything).
    void ClaimWhenShowWinGame();

    // The boxes the bar runs through (the shipped list unless a test gives its own).
    void SetLevelRewardData(std::vector<RewardBoxData> boxes) {
        _levelRewardData = std::move(boxes);
    }

    // --- read access for tests and tools ---
    engine::ui::Image* FillProgress() const { return _fillProgress.Get(); }
    engine::ui::Text* FillText() const { return _fillText.Get(); }
    engine::ui::Text* TextReward() const { return _textReward.Get(); }
    engine::ui::CanvasGroup* Group(int index) const;
    engine::ui::Button* BtnClaimX2() const { return _btnClaimX2.Get(); }
    engine::ui::Button* BtnClaim() const { return _btnClaim.Get(); }
    engine::ui::RectTransform* RectGift() const { return _rectGift.Get(); }
    Language* TxtLevelComplete() const { return _txtLevelComplete.Get(); }
    const RewardBoxData& CurrentRewardData() const { return _currentRewardData; }
    int CurrentReward() const { return _currentReward; }
    int CurrentLevel() const { return _currentLevel; }
    bool IsClaimed() const { return _isClaimed; }

  private:
    void SetFillInfo();
    engine::Routine FillSequence();
    void ViewGroup(int groupId, std::function<void()> callback);
    engine::Routine ResumeSquence();
    void ClaimCoin(int multiply);
    engine::Routine ProcessReward();

    engine::Handle<engine::ui::Image> _fillProgress;
    engine::Handle<engine::ui::Text> _fillText;
    engine::Handle<engine::ui::Text> _textReward;
    std::array<engine::Handle<engine::ui::CanvasGroup>, kGroups> _groups;
    engine::Handle<CoinBurst> _particle;
    engine::Handle<engine::ui::RectTransform> _rectGift;
    std::vector<RewardBoxData> _levelRewardData;
    engine::Handle<Language> _txtLevelComplete;
    engine::Handle<RewardWinGame> _rewardWinGame;
    engine::Handle<engine::ui::RigGraphic> _skeleton;
    engine::Handle<engine::GameObject> _light;
    engine::Handle<engine::ui::Button> _btnClaimX2;
    engine::Handle<engine::ui::Button> _btnClaim;
    RewardBoxData _currentRewardData;
    float _fillFrom = 0.0f;
    float _fillTo = 0.0f;
    bool _opensBox = false;
    int _currentReward = kBaseReward;
    int _currentLevel = 1;
    // A claim pays once: set by the first claim, and while a video for the double is showing.
    bool _isClaimed = false;
    bool _isWaitingVideo = false;
};
