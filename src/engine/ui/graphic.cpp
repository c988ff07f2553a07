/*
 * Supplies what drawn elements share: finding and caching their rectangle, registering with it on
 * Awake, and turning it into a screen quad.
 */
#include "engine/ui/graphic.h"

#include "engine/object/game_object.h"

namespace engine::ui {

RectTransform* Graphic::Rect() const {
    if (!rect_)
        rect_ = RectTransform::Of(GameObject());
    return rect_.Get();
}

void Graphic::Awake() { Rect()->UiParts().graphics.emplace_back(this); }

void Graphic::PlaceQuad(UiDrawItem& item, const glm::mat4& toScreen, const UiRect& r) {
    glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    for (int i = 0; i < 4; ++i)
        item.corners[i] = glm::vec2(toScreen * glm::vec4(local[i], 0.0f, 1.0f));
    // Corners run min, top left, max, bottom right, so edges 0-3 and 0-1 give width and height
    // even when rotated.
    item.sizePx = glm::vec2(glm::length(item.corners[3] - item.corners[0]),
                            glm::length(item.corners[1] - item.corners[0]));
}

}  // namespace engine::ui
