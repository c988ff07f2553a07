#pragma once
// The seven-day reward calendar on its home page: six days in a grid and the big seventh
// below, the claim buttons (one day, or two with a rewarded video) or the farewell panel when
// nothing can be claimed today.
#include "engine/object/handle.h"
#include "game/meta/data_daily_reward.h"
#include "game/ui/popup.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class ItemDailyReward;

class DailyRewardView : public Popup {
  public:
    static inline const char* PATH = "Popups/DailyRewardView";
    static engine::GameObject* Build();

    // Runs each time the view is enabled: days numbered and framed, the farewell panel when
    // the calendar is closed or today's claim is used, the calendar started on first showing.
    void InitData();
    void ActiveSeeYou(bool isActive);
    void SetTimeStamp();
    void Claim();
    // Pays a day with its effects: coins fly from pos to the counter.
    void ReceiveCoin(const DataDailyReward& data, engine::Transform* pos);
    void DoneClick();

    void OnCLickClaim();
    void OnCLickClaimX2();
    void OnClickClose();

    const std::vector<engine::Handle<ItemDailyReward>>& Items() const { return _listItem; }
    bool IsSeeYouShown() const;
    bool AreButtonsShown() const;

  protected:
    void OnEnable() override;

  private:
    // Set once the template has made every part: the component is enabled while it is still
    // being built, before there is anything to refresh.
    bool _ready = false;
    // Effects for the days the rules just paid.
    void Show(const std::vector<DataDailyReward>& granted);

    std::vector<engine::Handle<ItemDailyReward>> _listItem;
    engine::Handle<engine::GameObject> _frameButton;
    engine::Handle<engine::GameObject> _seeYou;
    std::vector<DataDailyReward> _days;
};
