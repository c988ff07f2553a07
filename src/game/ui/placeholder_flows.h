#pragma once
// What the stand-in views do when the manager opens them: each main button does what the
// real view's main button does (the next level, a retry, the offer taken...), so the game can
// be played through while the real views are being built.
#include "game/boosters/data_tool.h"
#include "game/meta/reward_box_data.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {
class Transform;
}
class PlaceholderView;

class PlaceholderFlows {
  public:
    // Coins the level-complete stand-in pays.
    static constexpr int kWinReward = 100;

    // Pays the level's coins with the flying coins, then loads the next level (the home scene
    // when the level counter has just become 3 and the home scene exists).
    static void Win(PlaceholderView* view);
    // Retries the same level.
    static void Lose(PlaceholderView* view);
    static void Rate(PlaceholderView* view);
    static void Setting(PlaceholderView* view, bool isGamePlay);
    static void Rank(PlaceholderView* view);
    static void Internet(PlaceholderView* view);
    // Grants the box's coins and tool, closes, then runs callback.
    static void Reward(PlaceholderView* view, glm::vec3 posgift, const RewardBoxData& data,
                       std::function<void()> callback);
    static void Shop(PlaceholderView* view);
};
