#pragma once
// Arranges the active children of its element in a column (Vertical) or a row (Horizontal),
// top to bottom or left to right, with padding around and spacing between them.
//
// Along the arrangement each child gets its preferred size; extra room goes to children with
// a flexible size (force expand makes every child flexible), and when there is less room than
// preferred, sizes shrink toward their minimums. With no flexible child, the row as a whole is
// placed by childAlignment. Across, a child takes its preferred size (or all the room when it
// is flexible or force expanded) and is aligned by childAlignment.
//
// With childControl off on an axis the group leaves the child's size on that axis alone and
// only positions it. The group drives its children's anchors (top left), sizes and positions;
// set those through the group's settings, not on the children.
#include "engine/object/component.h"
#include "engine/ui/text.h"

#include <vector>

namespace engine::ui {

class RectTransform;

struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class LayoutDirection { Vertical, Horizontal };

class LayoutGroup : public Behaviour {
  public:
    LayoutDirection direction = LayoutDirection::Vertical;
    LayoutPadding padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    // The group's own layout sizes on an axis (0 horizontal, 1 vertical), from its children.
    void TotalSizes(int axis, float& min, float& preferred, float& flexible) const;
    // Sizes and places the children along one axis, from the group's current rectangle.
    void SetChildrenAlongAxis(int axis);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<RectTransform*> Children() const;
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                    float& flexible) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    float Alignment(int axis) const;
    bool Vertical() const { return direction == LayoutDirection::Vertical; }
};

}  // namespace engine::ui
