/*
 * Turns an image's settings into at most two draw items: the shadow, then the picture itself. Both
 * go through the same matrix and take clip, alpha and sort order from the context, so they move
 * and fade together. An element with zero width or height adds nothing to the list.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetShadow(const glm::vec4& color, glm::vec2 offset, float softness) {
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowSoftness_ = softness < 0 ? 0 : softness;
}

void Image::BuildDrawItems(UiDrawContext& ctx) {
    const UiRect& r = ctx.rect;
    if (r.Width() == 0.0f || r.Height() == 0.0f)
        return;
    const glm::mat4& m = ctx.toScreen;
    // Pixels per unit along the element's width, for radii given in units.
    float pxPerUnit = glm::length(glm::vec2(m[0]));

    if (shadowColor_.a * ctx.alpha > 0.0f) {
        UiDrawItem& s = ctx.list->items.emplace_back();
        UiRect sr{r.min + shadowOffset_ - glm::vec2(shadowSoftness_),
                  r.max + shadowOffset_ + glm::vec2(shadowSoftness_)};
        PlaceQuad(s, m, sr);
        s.color = shadowColor_ * glm::vec4(1, 1, 1, ctx.alpha);
        // The corner grows with the rectangle: radius 10 and softness 12 give 22 units before the
        // scaling to pixels.
        s.cornerRadiusPx = (cornerRadius_ + shadowSoftness_) * pxPerUnit;
        s.softnessPx = shadowSoftness_ * pxPerUnit;
        s.clip = ctx.clip;
        s.canvasSortOrder = ctx.sortOrder;
    }

    glm::vec4 color = Color() * glm::vec4(1, 1, 1, ctx.alpha);
    // The shadow is already in the list by now, so a fully transparent picture, or one filled to
    // 0, can still cast one.
    if (color.a <= 0.0f)
        return;
    if (type_ == ImageType::Filled && fillAmount_ <= 0.0f)
        return;
    UiDrawItem& item = ctx.list->items.emplace_back();
    PlaceQuad(item, m, r);
    item.color = color;
    item.sprite = sprite_;
    item.cornerRadiusPx = cornerRadius_ * pxPerUnit;
    item.clip = ctx.clip;
    item.canvasSortOrder = ctx.sortOrder;
    if (type_ == ImageType::Filled) {
        item.fill = fillMethod_ == FillMethod::Horizontal ? UiFill::Horizontal
                    : fillMethod_ == FillMethod::Vertical ? UiFill::Vertical
                                                          : UiFill::Radial360;
        item.fillOrigin = fillOrigin_;
        item.fillClockwise = fillClockwise_;
        item.fillAmount = fillAmount_;
    }
}

}  // namespace engine::ui
