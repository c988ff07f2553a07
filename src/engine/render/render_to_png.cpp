/*
 * Draws one picture of a world with a renderer and framebuffer made just for the call, then writes
 * it as a PNG or hands back the pixels. Both entry points go through Draw, which checks its
 * inputs, borrows or makes a GL context, renders and tears its own objects down again. An empty
 * pixel vector is the sign of failure, and the reason string travels beside it to the caller's log
 * line.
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

#include <algorithm>

namespace engine {

namespace {
// Draws the picture; what went wrong goes into why.
std::vector<uint8_t> Draw(World& world, int width, int height, std::string& why) {
    if (!World::HasCurrent() || &World::Current() != &world) {
        why = "the world to draw is not the current one";
        return {};
    }
    if (width <= 0 || height <= 0) {
        why = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
              " is not positive";
        return {};
    }
    // Declared before target and renderer so that it is destroyed after them on every return:
    // their GL objects need a live context to be deleted in.
    std::unique_ptr<OffscreenContext> own;
    if (!SDL_GL_GetCurrentContext()) {
        std::string contextWhy;
        own = OffscreenContext::Create(64, 64, &contextWhy);
        if (!own) {
            why = "no OpenGL context (" + contextWhy + ")";
            return {};
        }
    }
    std::unique_ptr<RenderTarget> target = RenderTarget::Create(width, height, 4, &why);
    if (!target)
        return {};
    std::unique_ptr<Renderer> renderer = Renderer::Create(&why);
    if (!renderer) {
        RenderTarget::BindDefault();
        return {};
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
    world.SetScreenSize(oldW, oldH);
    // Deleting by hand puts the default framebuffer bind last, after the target's own names are
    // gone.
    renderer.reset();
    target.reset();
    RenderTarget::BindDefault();
    return pixels;
}
}  // namespace

bool RenderToPng(World& world, const std::string& path, int width, int height) {
    std::string why;
    std::vector<uint8_t> pixels = Draw(world, width, height, why);
    if (pixels.empty()) {
        Log::Error("Cannot write {}: {}", path, why);
        return false;
    }
    return WritePng(path, width, height, pixels);
}

std::vector<uint8_t> RenderToPixels(World& world, int width, int height) {
    std::string why;
    std::vector<uint8_t> pixels = Draw(world, width, height, why);
    if (pixels.empty()) {
        Log::Error("Cannot draw the picture: {}", why);
        return pixels;
    }
    // GL reads the bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    // Rows swap in pairs from the outside in: with height 5, 0 trades with 4 and 1 with 3, and the
    // middle row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height - 1 - y) * row);
    return pixels;
}

}  // namespace engine
