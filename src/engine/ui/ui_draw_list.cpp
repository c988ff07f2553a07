/*
 * Small geometric rules that work on the draw list's plain data: how many pixels a bitmap inks,
 * which part of a filled quad shows, and whether a quad can be left out. They read only their
 * arguments and change nothing.
 */
#include "engine/ui/ui_draw_list.h"

#include <cmath>
#include <numbers>

namespace engine::ui {

int TextBitmap::InkPixels() const {
    int n = 0;
    // Starts at byte 3 and steps by 4 to visit just the alpha of each pixel.
    for (size_t i = 3; i < rgba.size(); i += 4)
        n += rgba[i] > 0 ? 1 : 0;
    return n;
}

bool UiFillCovers(const UiDrawItem& item, glm::vec2 uv) {
    if (item.fill == UiFill::None || item.fillAmount >= 1.0f)
        return true;
    if (item.fillAmount <= 0.0f)
        return false;
    float a = item.fillAmount;
    switch (item.fill) {
        // An amount of 0.25 covers u from 0 to 0.25, or from 0.75 to 1 when filling from the
        // right.
        case UiFill::Horizontal: return item.fillOrigin == 1 ? uv.x >= 1.0f - a : uv.x <= a;
        case UiFill::Vertical: return item.fillOrigin == 1 ? uv.y >= 1.0f - a : uv.y <= a;
        case UiFill::Radial360: {
            glm::vec2 p = uv - glm::vec2(0.5f);
            // The centre has no direction to compare, so it counts as covered for any amount above
            // zero.
            if (p == glm::vec2(0.0f))
                return true;
            // Counter-clockwise angle of the start direction: bottom, right, top, left.
            constexpr float kPi = std::numbers::pi_v<float>;
            const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
            // Wraps any origin into 0 to 3, negatives included: -1 becomes 3 and 5 becomes 1.
            float start = starts[((item.fillOrigin % 4) + 4) % 4];
            float angle = std::atan2(p.y, p.x) - start;
            if (item.fillClockwise)
                angle = -angle;
            angle = std::fmod(angle, 2.0f * kPi);
            // fmod keeps the sign, so a negative angle is brought into one turn. Clockwise from
            // the bottom at 0.25, the bottom-left corner comes to an eighth of a turn and is
            // covered, while the bottom-right comes to seven eighths and is not.
            if (angle < 0.0f)
                angle += 2.0f * kPi;
            return angle <= a * 2.0f * kPi;
        }
        case UiFill::None: break;
    }
    return true;
}

bool UiSpanOutside(float lo, float hi, float viewMin, float viewMax) {
    constexpr float kSlackPx = 1.0f;
    // For a view starting at 0, a span ending at -0.5 is kept and one ending at -1.5 is outside.
    return hi < viewMin - kSlackPx || lo > viewMax + kSlackPx;
}

bool UiQuadOutside(const std::array<glm::vec2, 4>& corners, const UiClip& view) {
    if (!view.enabled)
        return false;
    // Tests the upright box around the corners, so a rotated quad near a corner of the view may be
    // kept needlessly but is not dropped while it touches the view.
    glm::vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    glm::vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    return UiSpanOutside(lo.x, hi.x, view.min.x, view.max.x) ||
           UiSpanOutside(lo.y, hi.y, view.min.y, view.max.y);
}

}  // namespace engine::ui
