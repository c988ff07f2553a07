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
    renderer.SetOverlay(
        [overlay](int width, int height) { overlay->Draw(width, height); },
        [overlay](int width, int height) { return overlay->Prepare(width, height); });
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

void UiOverlay::Draw(int width, int height) {
    if (!prepared_)
        Prepare(width, height);
    prepared_ = false;
    drawer_->Composite();
}

}  // namespace engine
