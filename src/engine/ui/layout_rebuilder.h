#pragma once
// Runs the interface's automatic layout: content size fitters and layout groups. The event
// system runs it for every canvas at the start of each frame and the draw list builder before
// it draws, so layouts follow their content by themselves; call ForceRebuildLayoutImmediate
// when code must read the new sizes in the same step (a toast measuring itself).
//
// Widths are settled before heights (a wrapped text's height depends on its width): for each
// axis, sizes are gathered from the bottom up and applied from the top down.
#include "engine/ui/rect_transform.h"

namespace engine {
class World;
}

namespace engine::ui {

// How many fitters and layout groups of a world are awake and not yet destroyed. Only they
// change anything in a layout pass, and most screens have none, so the pass then skips its two
// walks over the whole interface.
struct LayoutDriverCount {
    int awake = 0;
};

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void RebuildAll(World& world);
    // For fitters and layout groups: one more awake (in Awake), one fewer (in OnDestroy).
    static void DriverAwake(World& world, int change);

    // What an element offers its parent's layout group on an axis: its LayoutElement's
    // overrides, else its own layout group's totals, else a text's measured size, else 0.
    // preferred is never below min.
    static LayoutSizes SizesOf(RectTransform* rt, int axis);
};

}  // namespace engine::ui
