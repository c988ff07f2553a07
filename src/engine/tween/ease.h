#pragma once
// Easing curves for tweens: the classic Penner equations. Each maps progress t in [0, 1] to an
// eased progress that starts at 0 and ends at 1 (back and elastic curves leave [0, 1] on the
// way; bounce stays inside it).
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How far the back eases swing past their ends (about 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot);

const char* EaseName(Ease ease);

}  // namespace engine
