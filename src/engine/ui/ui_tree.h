#pragma once
// Walks the interface the way it is drawn: active root canvases by sort order (ties in the
// order they were made), and in each, depth first with parents before children and siblings in
// order. Drawing, hit testing and the pointer's "over the interface" answer all walk it, so
// what is on top for the eye is on top for the finger.
//
// Along the way it carries what the ancestors decide: the canvas groups' combined state and
// the clip of the masks above.
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class Graphic;

struct UiVisit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    GroupState group;
    UiClip clip;
    const glm::mat4* toScreen = nullptr;  // the graphic's local units to screen pixels
    UiRect rect;                          // its rectangle in local units
    // The element drawn as one picture this graphic is part of (0: none) and that element's
    // local units to screen pixels.
    uint64_t picture = 0;
    const glm::mat4* pictureToScreen = nullptr;
    // How many times its present size that element is growing to (0: it has not said), and
    // its rectangle in its own units.
    float pictureGrowsBy = 0.0f;
    UiRect pictureRect;
};

class UiTree {
  public:
    static std::vector<Canvas*> RootCanvases(World& world);
    // Every active, enabled graphic, first drawn first.
    static void ForEachGraphic(World& world, const std::function<void(const UiVisit&)>& visit);
    static void ForEachGraphic(Canvas& canvas, const std::function<void(const UiVisit&)>& visit);
    static UiClip Intersect(const UiClip& clip, glm::vec2 min, glm::vec2 max);
};

}  // namespace engine::ui
