/*
 * Keeps the player's unpaid rewards as records in the preference store. An Owe method writes a
 * record, and the matching Pay method grants the reward and deletes the record inside one batch,
 * so neither half is stored alone. Level, box and wheel hold one record each, and the presence of
 * a key, not its value, marks the debt; slots are a plain counter. PayOutstanding goes through the
 * first three at launch and uses the same Pay methods as the views.
 */
#include "game/core/pending_rewards.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/core/user_data.h"

#include <algorithm>

namespace {

engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

void AddCoins(int amount) {
    // A zero or negative amount is skipped, so a damaged record cannot take coins away.
    if (amount > 0)
        UserData::SetCoin(UserData::SaturatingAdd(UserData::Coin(), amount));
}

void AddTool(int tool) {
    UserData::SetToolBoster(tool, UserData::SaturatingAdd(UserData::GetToolBoster(tool), 1));
}

// A record another program wrote by hand could name any tool; the box grants a real one.
int ValidTool(int tool) { return tool >= 0 && tool <= 2 ? tool : 0; }

}  // namespace

void PendingRewards::OweLevel(int level, int coins) {
    engine::PreferenceStore::Batch batch;
    // A debt still open (it cannot be, the claim leads on) is added to, never overwritten.
    Store().SetInt(LEVEL_KEY, level);
    // The coins add up while the level number is replaced: 100 owed for level 4 and then 100 for
    // level 5 leaves 200 under level 5.
    Store().SetInt(LEVEL_COINS_KEY,
                   UserData::SaturatingAdd(Store().GetInt(LEVEL_COINS_KEY), coins));
}

// A debt of 0 coins still counts as owed, because only the key is tested.
bool PendingRewards::OwesLevel() { return Store().HasKey(LEVEL_COINS_KEY); }

void PendingRewards::RaiseLevel(int coins) {
    if (!OwesLevel())
        return;
    // Raises to the larger amount instead of adding, so repeating the call changes nothing: 100
    // raised to 200 stays 200 the second time.
    if (Store().GetInt(LEVEL_COINS_KEY) < coins)
        Store().SetInt(LEVEL_COINS_KEY, coins);
}

// Pays the amount passed in and does not compare it with the stored one.
void PendingRewards::PayLevel(int coins) {
    engine::PreferenceStore::Batch batch;
    AddCoins(coins);
    Store().DeleteKey(LEVEL_KEY);
    Store().DeleteKey(LEVEL_COINS_KEY);
}

void PendingRewards::OweBox(int coins, int tool) {
    engine::PreferenceStore::Batch batch;
    // One box at a time: one still owed is paid before the next is recorded.
    if (OwesBox())
        PayBox(Store().GetInt(BOX_COINS_KEY), ValidTool(Store().GetInt(BOX_TOOL_KEY)));
    // Written after the old box is paid, since PayBox deletes these same two keys.
    Store().SetInt(BOX_COINS_KEY, coins);
    Store().SetInt(BOX_TOOL_KEY, tool);
}

bool PendingRewards::OwesBox() { return Store().HasKey(BOX_COINS_KEY); }

void PendingRewards::PayBox(int coins, int tool) {
    engine::PreferenceStore::Batch batch;
    AddCoins(coins);
    AddTool(ValidTool(tool));
    Store().DeleteKey(BOX_COINS_KEY);
    Store().DeleteKey(BOX_TOOL_KEY);
}

// Follows the rule of OweBox: a gift still owed is granted before the new one takes its place.
void PendingRewards::OweWheelGift(Configs::TYPE_REWARD type, int count) {
    engine::PreferenceStore::Batch batch;
    if (OwesWheelGift())
        PayWheelGift(static_cast<Configs::TYPE_REWARD>(Store().GetInt(WHEEL_TYPE_KEY)),
                     Store().GetInt(WHEEL_COUNT_KEY));
    Store().SetInt(WHEEL_TYPE_KEY, static_cast<int>(type));
    Store().SetInt(WHEEL_COUNT_KEY, count);
}

bool PendingRewards::OwesWheelGift() { return Store().HasKey(WHEEL_TYPE_KEY); }

void PendingRewards::PayWheelGift(Configs::TYPE_REWARD type, int count) {
    engine::PreferenceStore::Batch batch;
    // A stored number that matches no case grants nothing, yet the record is still cleared below,
    // so it does not come back at each launch.
    switch (type) {
        case Configs::TYPE_REWARD::COIN: AddCoins(count); break;
        case Configs::TYPE_REWARD::SHUFFLE:
            AddTool(static_cast<int>(Configs::TYPE_TOOL::SHUFFLE));
            break;
        case Configs::TYPE_REWARD::SORT: AddTool(static_cast<int>(Configs::TYPE_TOOL::SORT)); break;
        case Configs::TYPE_REWARD::VIP_SLOT:
            AddTool(static_cast<int>(Configs::TYPE_TOOL::VIP_SLOT));
            break;
        case Configs::TYPE_REWARD::TICKET: break;
    }
    Store().DeleteKey(WHEEL_TYPE_KEY);
    Store().DeleteKey(WHEEL_COUNT_KEY);
}

void PendingRewards::OweSlot() {
    Store().SetInt(SLOTS_KEY, UserData::SaturatingAdd(OwedSlots(), 1));
}

// A negative stored count reads as none.
int PendingRewards::OwedSlots() { return std::max(0, Store().GetInt(SLOTS_KEY)); }

void PendingRewards::PaySlot() {
    // With two slots owed the count drops to 1; with one or none the key is removed.
    const int left = OwedSlots() - 1;
    if (left > 0)
        Store().SetInt(SLOTS_KEY, left);
    else
        Store().DeleteKey(SLOTS_KEY);
}

bool PendingRewards::PayOutstanding() {
    // Spans all the payments below; the Pay methods open their own batches within it.
    engine::PreferenceStore::Batch batch;
    // Taken before paying, because paying deletes the keys it looks at. Owed slots are neither
    // paid nor counted here.
    const bool owed = OwesLevel() || OwesBox() || OwesWheelGift();
    if (OwesLevel()) {
        const int coins = std::max(0, Store().GetInt(LEVEL_COINS_KEY));
        engine::Log::Info(
            "The reward of level {} was not claimed when the game last closed: "
            "paid {} coins now",
            Store().GetInt(LEVEL_KEY), coins);
        // Called after the log line, which still needs the stored level number.
        PayLevel(coins);
    }
    if (OwesBox()) {
        const int coins = std::max(0, Store().GetInt(BOX_COINS_KEY));
        const int tool = ValidTool(Store().GetInt(BOX_TOOL_KEY));
        engine::Log::Info(
            "A gift box was not opened when the game last closed: paid its {} "
            "coins and booster {} now",
            coins, tool);
        PayBox(coins, tool);
    }
    if (OwesWheelGift()) {
        const int type = Store().GetInt(WHEEL_TYPE_KEY);
        const int count = Store().GetInt(WHEEL_COUNT_KEY);
        engine::Log::Info(
            "The lucky wheel's gift (kind {}, {}) was not granted when the game "
            "last closed: granted now",
            type, count);
        PayWheelGift(static_cast<Configs::TYPE_REWARD>(type), count);
    }
    return owed;
}
