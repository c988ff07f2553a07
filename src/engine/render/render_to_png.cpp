/*
 * Draws one frame of a world into an offscreen target and hands the pixels to the PNG writer. The
 * checks come first, then a GL context is found or made, then a target and a renderer that serve
 * this one call. Each step that fails logs its reason and returns false.
 */
#include "engine/render/render_to_png.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_overlay.h"

#include <SDL.h>

namespace engine {

bool RenderToPng(World& world, const std::string& path, int width, int height) {
    if (!World::HasCurrent() || &World::Current() != &world) {
        Log::Error("Cannot write {}: the world to draw is not the current one", path);
        return false;
    }
    if (width <= 0 || height <= 0) {
        Log::Error("Cannot write {}: picture size {}x{} is not positive", path, width, height);
        return false;
    }
    // Declared before the target and the renderer, so on every return it is destroyed after them
    // and their GL objects go while the context still exists.
    std::unique_ptr<OffscreenContext> own;
    if (!SDL_GL_GetCurrentContext()) {
        std::string why;
        // 64 x 64 does not limit the picture, which is drawn into the target's own framebuffer.
        own = OffscreenContext::Create(64, 64, &why);
        if (!own) {
            Log::Error("Cannot write {}: no OpenGL context ({})", path, why);
            return false;
        }
    }
    std::string why;
    std::unique_ptr<RenderTarget> target = RenderTarget::Create(width, height, 4, &why);
    if (!target) {
        Log::Error("Cannot write {}: {}", path, why);
        return false;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create(&why);
    if (!renderer) {
        RenderTarget::BindDefault();
        Log::Error("Cannot write {}: {}", path, why);
        return false;
    }
    // The world's interface, if it has any, is part of the picture.
    AttachUi(*renderer, world);
    // Cameras size their view from the world's screen; draw at the picture's size and put
    // the screen back after.
    const int oldW = world.ScreenWidth(), oldH = world.ScreenHeight();
    world.SetScreenSize(width, height);
    target->Bind();
    renderer->Render(world);
    std::vector<uint8_t> pixels = target->ReadPixels();
    // Restored before the write, so a failed write cannot leave the world at the picture's size.
    world.SetScreenSize(oldW, oldH);
    renderer.reset();
    target.reset();
    RenderTarget::BindDefault();
    return WritePng(path, width, height, pixels);
}

}  // namespace engine
