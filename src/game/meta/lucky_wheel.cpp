/*
 * Decides a wheel spin and pays its gift. StartSpin checks the progress, rolls, and fixes slot and
 * angle before the wheel turns; WheelAngleAt only shows that result, and ClaimGift pays the gift
 * its caller passes in.
 */
#include "game/meta/lucky_wheel.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"

std::string LuckyWheel::Progress::Text() const {
    return std::to_string(played) + "/" + std::to_string(PLAY_COUNT);
}

LuckyWheel::Progress LuckyWheel::ProgressAt(int level, int levelSpin) {
    Progress p;
    if (level < levelSpin) {
        // One level short gives PLAY_COUNT - 1. A full PLAY_COUNT short leaves remainder 0, which
        // would read as complete, so the next line turns it into 0.
        int x = PLAY_COUNT - (levelSpin - level) % PLAY_COUNT;
        p.played = x == PLAY_COUNT ? 0 : x;
        p.allowed = false;
    } else {
        p.played = PLAY_COUNT;
        p.allowed = true;
    }
    return p;
}

LuckyWheel::Progress LuckyWheel::CurrentProgress() {
    return ProgressAt(UserData::CurrentLevel(), UserData::LevelSpin());
}

// Each bound belongs to the lower slot: 30 gives 0, 31 gives 1, 90 gives 4 and 91 gives 5. The
// tests must stay in falling order, or a high roll would stop at a lower slot.
int LuckyWheel::CheckRatioRange(int roll) {
    if (roll > 90)
        return 5;
    if (roll > 75)
        return 4;
    if (roll > 65)
        return 3;
    if (roll > 45)
        return 2;
    if (roll > 30)
        return 1;
    return 0;
}

float LuckyWheel::WheelAngleAt(const SpinCurve& curve, float target, double elapsed) {
    return target * static_cast<float>(curve.Evaluate(elapsed / TIME_ROTATE));
}

std::optional<LuckyWheel::Spin> LuckyWheel::StartSpin(engine::Random& random) {
    if (!CurrentProgress().allowed)
        return std::nullopt;
    Spin spin;
    // The flag is a plain integer of its own, read as "exactly 1".
    auto& store = engine::PreferenceStore::Current();
    if (store.GetInt(FIRST_CLAIM_KEY, 0) == 1) {
        spin.eventName = "Claim_wheel";
    } else {
        store.SetInt(FIRST_CLAIM_KEY, 1);
        spin.eventName = "First_claim_wheel";
    }
    // Moves the gate PLAY_COUNT levels past the current one as the spin starts, so a second
    // StartSpin at this level is refused.
    UserData::SetLevelSpin(UserData::SaturatingAdd(UserData::CurrentLevel(), PLAY_COUNT));
    spin.roll = random.Range(0, 101);
    spin.slot = CheckRatioRange(spin.roll);
    spin.targetAngle = TargetAngle(spin.slot);
    engine::Log::Info("index of gift {}", spin.slot);
    engine::Log::Info("target angle {}", spin.targetAngle);
    return spin;
}

void LuckyWheel::ClaimGift(const DataGiftWheel& gift) {
    engine::Log::Info("{}  {}", WheelData::RewardName(gift.TypeReward), gift.Count);
    // Granted with the end of the spin's debt, in one transaction.
    PendingRewards::PayWheelGift(gift.TypeReward, gift.Count);
}
