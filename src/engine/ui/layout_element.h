#pragma once
// Overrides the sizes an element offers to the layout group it is in. A negative value leaves
// that size to the element itself (a text's measured size, a nested group's total, or 0).
// ignoreLayout takes the element out of its parent group's arrangement altogether.
#include "engine/object/component.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class LayoutElement : public Behaviour {
  public:
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    bool ignoreLayout = false;

  protected:
    void Awake() override { RectTransform::Of(GameObject())->UiParts().layoutElement = this; }
};

}  // namespace engine::ui
