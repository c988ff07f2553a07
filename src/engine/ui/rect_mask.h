#pragma once
// Clips everything below this element to its rectangle, for drawing and for pointer hits alike
// (the viewport of a scrolling list). Masks inside masks clip to the overlap. The clip is the
// upright screen rectangle around the element, exact while the element is not rotated.
#include "engine/object/component.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class RectMask : public Behaviour {
  protected:
    void Awake() override { RectTransform::Of(GameObject())->UiParts().mask = this; }
};

}  // namespace engine::ui
