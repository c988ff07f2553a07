#pragma once
// The interface drawn over a world's 3D view: each frame, after every camera, the world's
// anchored labels are placed for the frame's screen size, the active canvases are turned into
// a draw list and the list is drawn by a UiRenderer. Attach it once per renderer:
//
//   auto renderer = engine::Renderer::Create();
//   engine::AttachUi(*renderer, world);   // renderer->Render(world) now draws the interface
//
// The interface is kept as a picture drawn again only where it changed (UiRenderer's layered
// drawing); the renderer asks first whether it changed, so a frame where neither the world nor
// the interface did need not be drawn at all.
//
// The renderer owns the overlay (it lives in the renderer's overlay callback and goes with the
// renderer, or when another overlay replaces it). A world with no canvas costs next to nothing.
#include "engine/render/ui_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_draw_list_builder.h"

#include <chrono>
#include <memory>

namespace engine {

class Renderer;
class World;

class UiOverlay {
  public:
    // Needs the renderer's GL context current. Null (and the reason logged) when the interface
    // shader does not build; the renderer then draws the 3D view alone.
    static UiOverlay* Attach(Renderer& renderer, World& world);

    explicit UiOverlay(World& world, std::unique_ptr<UiRenderer> drawer);

    // This frame's interface, worked out: whether any of its pixels changed.
    bool Prepare(int width, int height);
    // One frame of interface over a framebuffer of width x height (Prepare first, or it is
    // called here). Kept as a picture only over a world that stands still (`overWorldHeld`):
    // over a world drawn anew each frame, laying a screen-sized picture over it costs a
    // software rasterizer about what drawing the interface does, and holds more memory.
    void Draw(int width, int height, bool overWorldHeld = true);

    UiRenderer& Drawer() { return *drawer_; }
    // What the last frame drew.
    const ui::UiDrawList& LastList() const { return list_; }

  private:
    World* world_;
    std::unique_ptr<UiRenderer> drawer_;
    ui::UiDrawListBuilder builder_;
    ui::UiDrawList list_;
    bool prepared_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The same as UiOverlay::Attach.
inline UiOverlay* AttachUi(Renderer& renderer, World& world) {
    return UiOverlay::Attach(renderer, world);
}

}  // namespace engine
