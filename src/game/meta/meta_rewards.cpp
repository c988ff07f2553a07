#include "game/meta/meta_rewards.h"

#include "game/core/user_data.h"

#include <limits>

int MetaRewards::SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void MetaRewards::AddCoins(int amount) {
    UserData::SetCoin(SaturatingAdd(UserData::Coin(), amount));
}

void MetaRewards::AddTool(Configs::TYPE_TOOL tool) {
    UserData::SetToolBoster(tool, SaturatingAdd(UserData::GetToolBoster(tool), 1));
}
