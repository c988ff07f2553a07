/*
 * Carries the fill amount and the repeating value over to the clip and stripe rectangles in the
 * late update, so SetFloat only stores a number.
 */
#include "game/core/bar_material.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

void BarMaterial::Wire(engine::ui::Image* fill, engine::ui::RectTransform* clip,
                       engine::ui::RectTransform* stripes) {
    _fill = fill;
    _clip = clip;
    _stripes = stripes;
}

float BarMaterial::GetFloat(const std::string& name) const {
    return name == REPEATING ? _repeating : 0.0f;
}

void BarMaterial::SetFloat(const std::string& name, float value) {
    if (name == REPEATING)
        _repeating = value;
}

// Using floor keeps the fraction at 0 or above for negative values too: 2.25 gives 12, -0.25 gives
// 36.
float BarMaterial::StripeOffset() const { return (_repeating - std::floor(_repeating)) * kPeriod; }

void BarMaterial::LateUpdate() {
    // Only what changed is written: an unchanged rectangle keeps the interface's layout asleep.
    if (_clip && _fill) {
        const glm::vec2 max(_fill->FillAmount(), 1.0f);
        if (_clip->AnchorMax() != max)
            _clip->SetAnchorMax(max);
    }
    if (_stripes) {
        // Runs from -48 up towards 0, so the wrap jumps back by one stripe period and the row
        // looks unbroken.
        const glm::vec2 at(StripeOffset() - kPeriod, 0.0f);
        if (_stripes->AnchoredPosition() != at)
            _stripes->SetAnchoredPosition(at);
    }
}
