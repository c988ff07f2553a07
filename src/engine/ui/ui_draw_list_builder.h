#pragma once
// Fills a UiDrawList from the active canvases of a world: layout first, then every visible
// graphic in drawing order (see UiTree). Reuses the list's storage between frames.
#include "engine/ui/ui_draw_list.h"

namespace engine {
class World;
}

namespace engine::ui {

class UiDrawListBuilder {
  public:
    // renderText false leaves text items without bitmaps (layout checks, headless tools).
    explicit UiDrawListBuilder(bool renderText = true) : renderText_(renderText) {}

    void Build(World& world, UiDrawList& out);

  private:
    bool renderText_;
};

}  // namespace engine::ui
