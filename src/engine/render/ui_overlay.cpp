/*
 * Joins a world's interface to a renderer through two callbacks: one works the frame out and
 * reports whether its pixels changed, the other draws it. Prepare places the anchored labels,
 * rebuilds the draw list and hands it to the drawer. Draw lays down what was prepared, and
 * prepares first when that has not happened.
 */
#include "engine/render/ui_overlay.h"

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/world_anchor.h"

namespace engine {

UiOverlay* UiOverlay::Attach(Renderer& renderer, World& world) {
    std::unique_ptr<UiRenderer> drawer = UiRenderer::Create();
    if (!drawer)
        return nullptr;
    auto overlay = std::make_shared<UiOverlay>(world, std::move(drawer));
    UiOverlay* raw = overlay.get();
    // The renderer owns the callbacks, so it outlives them.
    Renderer* drawnOver = &renderer;
    renderer.SetOverlay(
        [overlay, drawnOver](int width, int height) {
            overlay->Draw(width, height, drawnOver->ShowedHeldPicture());
        },
        [overlay, drawnOver](int width, int height) {
            const bool changed = overlay->Prepare(width, height);
            drawnOver->SetHiddenByOverlay(overlay->Drawer().OpaqueCovers());
            return changed;
        });
    return raw;
}

UiOverlay::UiOverlay(World& world, std::unique_ptr<UiRenderer> drawer)
    : world_(&world), drawer_(std::move(drawer)) {}

bool UiOverlay::Prepare(int width, int height) {
    ui::WorldAnchor::PlaceAll(*world_);
    builder_.Build(*world_, list_);
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    prepared_ = true;
    return drawer_->Prepare(list_, width, height, now);
}

void UiOverlay::Draw(int width, int height, bool overWorldHeld) {
    if (!prepared_)
        Prepare(width, height);
    // Spent with each draw, so a second Draw without a Prepare between them works the interface
    // out again.
    prepared_ = false;
    drawer_->Composite(overWorldHeld);
}

}  // namespace engine
