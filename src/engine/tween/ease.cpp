/*
 * Turns linear progress into eased progress with one formula per Ease value. Evaluate settles both
 * ends before choosing a curve, so the formulas only see t strictly between 0 and 1. The power and
 * bounce families share helpers, and in-out forms squeeze two half-height curves together that
 * meet at 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four arcs of one parabola. The first climbs to 1 at t = 1/2.75, as 7.5625 is 2.75 squared; each
// later arc shifts t to its own centre and adds its lowest value. For t = 0.5 the second arc gives
// 7.5625 * 0.04545² + 0.75, about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The in-out form of a power curve: the in curve over the first half, mirrored over the second.
float InOutPow(float t, int power) {
    // With power 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1 - 0.125 / 2 =
    // 0.9375. Both halves reach 0.5 in the middle.
    if (t < 0.5f)
        return std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, power);
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(power)) / 2.0f;
}

}  // namespace

// The negated comparison below also sends NaN to 0. The parameter s matters to the three back
// curves alone.
float Evaluate(Ease ease, float t, float s) {
    // Every curve starts at exactly 0 and ends at exactly 1, so a finished tween sits on its
    // end value with no rounding left over.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The formula itself tends to 2^-10, about 0.001, at t = 0; the early return supplies the
        // exact 0. OutExpo misses 1 by the same amount at its end.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        // Negative while t < s / (s + 1), about 0.63 for the default s, with its lowest point near
        // -0.1. With s = 0 it is a plain cubic.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            // InBack mirrored through u, which runs from -1 to 0, so the swing goes past 1 instead
            // of below 0.
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so s is enlarged to keep the swing near 10 %.
            float s2 = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f)
                return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
            u -= 2.0f;
            return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
        }
        // Elastic: period 0.3 (0.45 for in-out), amplitude 1.
        case Ease::InElastic:
            // The phase offset puts the sine at -1 when t = 1, so the curve meets its end value:
            // (10 - 10.75) * 2π/3 = -π/2.
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) *
                       std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) +
                   1.0f;
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * kPi / 4.5f;
            // At t = 0.5 the angle is -1.125 * 2π/4.5 = -π/2, so both branches give 0.5.
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * c)) /
                                  2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * c)) /
                                      2.0f +
                                  1.0f;
        }
        // OutBounce played backwards and upside down: t = 0.5 gives 1 - 0.7656 = 0.2344.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached for a value outside the enumeration, which then acts as Linear.
    return t;
}

// Names are found by position, so the table must keep the order of the Ease enumerators. A value
// past the table yields "?".
const char* EaseName(Ease ease) {
    static const char* const names[] = {
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    auto i = static_cast<size_t>(ease);
    return i < std::size(names) ? names[i] : "?";
}

}  // namespace engine
