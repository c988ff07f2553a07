#pragma once
// A small preview of what a gift box holds: one picture (coins, tickets or a booster) and "+N".
// Coins when the box has coins, else tickets, else the first booster marked above 0; without a
// box, five coins.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "game/core/configs.h"
#include "game/core/reward_box_data.h"

#include <array>
#include <optional>

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

class RewardWinGame : public engine::Behaviour {
  public:
    static constexpr int kTypes = 5;
    // Builds the widget in rect: the pictures of every reward kind and the count under them.
    static RewardWinGame* Build(engine::ui::RectTransform* rect);

    void SetData(const RewardBoxData& boxData);
    void SetDataReward();

    Configs::TYPE_REWARD TypeReward() const { return _typeReward; }
    int Count() const { return _count; }
    engine::ui::Text* TxtCount() const { return _txtCount.Get(); }

  private:
    Configs::TYPE_REWARD _typeReward = Configs::TYPE_REWARD::COIN;
    int _count = 0;
    std::optional<RewardBoxData> _boxData;
    engine::Handle<engine::ui::Text> _txtCount;
    // The pictures by TYPE_REWARD; the one of the type shown is active.
    std::array<engine::Handle<engine::ui::RectTransform>, kTypes> _listSpriteItems;
};
