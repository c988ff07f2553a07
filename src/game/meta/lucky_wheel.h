#pragma once
// The lucky wheel's rules: one free spin every five levels, a gift picked by fixed weights, a
// five-second turn along the authored curve that ends with that gift at the top, and the grant.
//
// Spin availability lives only in the saved LevelSpin, the level from which the next spin is
// allowed (6 on a fresh save); a spin moves it to the current level + 5 as it starts.
#include "engine/core/random.h"
#include "game/meta/wheel_data.h"

#include <optional>
#include <string>

class LuckyWheel {
  public:
    static constexpr int NUM_OF_GIFT = WheelData::GIFTS;
    static constexpr float TIME_ROTATE = 5.0f;  // seconds
    static constexpr int NUM_CIRCLE_ROTATE = 10;
    static constexpr int CIRCLE = 360;
    static constexpr int PLAY_COUNT = 5;  // levels between spins
    // Text id of the toast shown when the spin button is pressed too early.
    static constexpr int LOCKED_TEXT_ID = 64;

    // The progress bar: levels played of the five since the last spin.
    struct Progress {
        int played = 0;  // 0..5
        bool allowed = false;
        float Fill() const { return played * 0.2f; }
        std::string Text() const;  // "3/5"
    };
    static Progress ProgressAt(int level, int levelSpin);
    // From the saved level and LevelSpin.
    static Progress CurrentProgress();

    // Gift position of a roll 0..100: 0 up to 30, 1 up to 45, 2 up to 65, 3 up to 75, 4 up to
    // 90, 5 above.
    static int CheckRatioRange(int roll);

    static constexpr float AngleOfOneGift() { return static_cast<float>(CIRCLE) / NUM_OF_GIFT; }
    // Where gift slot i sits on the wheel: i sectors clockwise from the top.
    static float SlotAngle(int slot) { return -AngleOfOneGift() * slot; }
    // Where the wheel stops so that slot k is at the top: ten turns and k sectors.
    static float TargetAngle(int slot) {
        return NUM_CIRCLE_ROTATE * static_cast<float>(CIRCLE) + AngleOfOneGift() * slot;
    }
    // The wheel's angle `elapsed` seconds into a spin aiming at `target`.
    static float WheelAngleAt(const SpinCurve& curve, float target, double elapsed);

    struct Spin {
        int roll = 0;
        int slot = 0;
        float targetAngle = 0;
        // The analytics event of this spin: "First_claim_wheel" for an installation's first,
        // "Claim_wheel" after.
        std::string eventName;
    };
    // The spin button: empty when no spin is allowed (the caller shows LOCKED_TEXT_ID).
    // Otherwise the next spin moves five levels on, the gift is rolled and the first-spin flag
    // is set.
    static std::optional<Spin> StartSpin(engine::Random& random);

    // Pays a gift: coins add Count; a booster gift adds one of it whatever Count says; a
    // ticket gift pays nothing (the authored wheel has none).
    static void ClaimGift(const DataGiftWheel& gift);

    static inline const char* FIRST_CLAIM_KEY = "First_claim_wheel";
};
