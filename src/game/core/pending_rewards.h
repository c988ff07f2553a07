#pragma once
// What the player has earned but a view has not paid yet: the won level's coins, a completed
// gift box, the lucky wheel's gift and a boarding slot an offer gave. Each is stored in the same
// transaction as what earns it (the level's advance, the box counters, the spin) and paid in the
// same transaction that clears it, so the game closing, killed or losing power at any moment in
// between leaves it owed exactly once. The next launch pays whatever is still owed, with a line
// each.
#include "game/core/configs.h"

#include <string>

class PendingRewards {
  public:
    static inline const char* LEVEL_KEY = "PendingLevel";
    static inline const char* LEVEL_COINS_KEY = "PendingLevelCoins";
    static inline const char* BOX_COINS_KEY = "PendingBoxCoins";
    static inline const char* BOX_TOOL_KEY = "PendingBoxTool";
    static inline const char* WHEEL_TYPE_KEY = "PendingWheelType";
    static inline const char* WHEEL_COUNT_KEY = "PendingWheelCount";
    static inline const char* SLOTS_KEY = "PendingSlots";
    // What a won level pays without a video.
    static constexpr int LEVEL_COINS = 100;

    // The won level owes its coins until the win view's claim.
    static void OweLevel(int level, int coins);
    static bool OwesLevel();
    // A video watched to its end for the claim: the level now owes at least `coins` (twice the
    // reward), so a close before the player's last tap still pays the doubled amount next launch.
    // Nothing happens when nothing is owed (already claimed).
    static void RaiseLevel(int coins);
    // The claim: pays `coins` (the owed reward, or twice it after a video) and clears the debt.
    static void PayLevel(int coins);

    // A completed box owes its coins and one booster until the box view is tapped.
    static void OweBox(int coins, int tool);
    static bool OwesBox();
    static void PayBox(int coins, int tool);

    // The wheel's gift, owed from the moment the spin is spent until it stops.
    static void OweWheelGift(Configs::TYPE_REWARD type, int count);
    static bool OwesWheelGift();
    // Grants a wheel gift: coins add `count`, a booster adds one whatever `count` says, a
    // ticket pays nothing; and clears what the wheel owed.
    static void PayWheelGift(Configs::TYPE_REWARD type, int count);

    // A boarding slot earned (an unlock or a continue, by video or coins) is owed until the
    // board opens it. A slot lives only as long as the level it opens on, so one a close left
    // owed opens at the next level start instead of at launch.
    static void OweSlot();
    static int OwedSlots();
    // The board opened one owed slot.
    static void PaySlot();

    // At launch: pays everything a view never paid, each with one line; true when it paid.
    static bool PayOutstanding();
};
