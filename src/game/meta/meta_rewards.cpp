/*
 * Pays rewards by reading the saved count, adding with saturation and writing the result back.
 */
#include "game/meta/meta_rewards.h"

#include "game/core/user_data.h"

void MetaRewards::AddCoins(int amount) {
    UserData::SetCoin(UserData::SaturatingAdd(UserData::Coin(), amount));
}

void MetaRewards::AddTool(Configs::TYPE_TOOL tool) {
    UserData::SetToolBoster(tool, UserData::SaturatingAdd(UserData::GetToolBoster(tool), 1));
}
