/*
 * Samples the easing curves through Evaluate and checks them against fixed values and against
 * properties that whole groups must share. The property tests walk either the full list of eases
 * or the ten In, Out and InOut families, reached by arithmetic on the enum. A wrong constant may
 * pass one test yet show in another: at the ends, at the middle, in the mirror image or as a jump.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
// Kept by hand: an ease left out here escapes the end-point and continuity tests.
constexpr Ease kAll[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,    Ease::InOutSine,
                         Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,
                         Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
                         Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,   Ease::InOutQuint,
                         Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
                         Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,
                         Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
                         Ease::InBounce,   Ease::OutBounce,  Ease::InOutBounce};

// In, Out and InOut of each family, in enum order after Linear.
constexpr int kFamilies = 10;
// Relies on Linear being 0 and on each family holding three consecutive values. Family(1, 2) is 1
// + 3 + 2 = 6, which is InOutQuad.
Ease Family(int family, int member) { return static_cast<Ease>(1 + family * 3 + member); }
}  // namespace

// The expected numbers follow from the formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InExpo
// at 0.5 is 2^-5 = 0.03125, and InBounce at 0.5 is 1 - 0.765625, the mirror of OutBounce.
TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        // s = 1.70158: t^2 ((s + 1) t - s) at one half.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.0f + std::pow(2.0f, -5.0f) * std::sin(4.25f * 2.0944f)},
    };
    for (auto c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAll) {
        // Exact equality is meant. The bare exponential formula gives 2^-10, about 0.001, at zero,
        // so the ends have to be pinned rather than computed.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        // Without clamping, a quadratic would return 9 here.
        EXPECT_EQ(Evaluate(e, 3.0f), 1.0f) << EaseName(e);
    }
}

// The two halves are point-symmetric about (0.5, 0.5), so values at t and 1 - t add up to 1:
// InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
TEST(EaseTest, InOutCurvesPassTheMiddleAndMirror) {
    for (int f = 0; f < kFamilies; ++f) {
        Ease inOut = Family(f, 2);
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << EaseName(inOut);
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
            EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1.0f - t), 1.0f, 1e-4f)
                << EaseName(inOut) << " at " << t;
    }
}

// Out(t) = 1 - In(1 - t). For the quadratic at 0.2 that is 1 - 0.8^2 = 0.36.
TEST(EaseTest, OutIsInPlayedBackwards) {
    for (int f = 0; f < kFamilies; ++f) {
        Ease in = Family(f, 0), out = Family(f, 1);
        for (float t = 0.0f; t <= 1.0f; t += 0.05f)
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-4f)
                << EaseName(out) << " at " << t;
    }
}

TEST(EaseTest, CurvesAreContinuous) {
    // A wrong constant in one piece of a piecewise curve shows up as a jump. (The steepest
    // true curve, the circular one at its vertical end, moves about 0.03 in the last step.)
    for (Ease e : kAll) {
        float prev = Evaluate(e, 0.0f);
        for (int i = 1; i <= 2000; ++i) {
            float v = Evaluate(e, i / 2000.0f);
            // The assertion ends the whole test at the first jump, so later eases are not looked
            // at until that one passes.
            ASSERT_LT(std::fabs(v - prev), 0.05f) << EaseName(e) << " at " << i / 2000.0f;
            prev = v;
        }
    }
}

TEST(EaseTest, BackAndElasticOvershootBounceStaysInside) {
    auto range = [](Ease e) {
        // Starting from 0 and 1 means a curve that stays inside reports exactly that range, and
        // only an overshoot widens it.
        float lo = 0, hi = 1;
        for (int i = 0; i <= 1000; ++i) {
            float v = Evaluate(e, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_LT(range(Ease::InBack).first, -0.09f);  // about 10 % below the start
    EXPECT_GT(range(Ease::OutBack).second, 1.09f);
    // Each half is drawn at half height, so the plain overshoot constant would dip only about 5 %.
    // Passing takes a stronger constant in this curve.
    EXPECT_LT(range(Ease::InOutBack).first, -0.09f);
    EXPECT_LT(range(Ease::InElastic).first, 0.0f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.0f);
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        auto [lo, hi] = range(e);
        EXPECT_GE(lo, 0.0f) << EaseName(e);
        // The small slack allows for float rounding at the top of a bounce.
        EXPECT_LE(hi, 1.0f + 1e-6f) << EaseName(e);
    }
    // A stronger overshoot dips further.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 3.0f), Evaluate(Ease::InBack, 0.3f));
}
