// What the interface pass costs on the offscreen GL context at 540x960: a HUD-like draw list of
// rounded panels with shadows, filled bars and labels, drawn over a cleared frame. The labels'
// bitmaps are on the atlas after the first frame, so this is the steady cost of a frame; the
// second case changes one label every frame (a counting coin display).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/offscreen_context.h"
#include "engine/render/render_target.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/text_rasterizer.h"

namespace {

using namespace engine;
using namespace engine::ui;

UiDrawItem Quad(glm::vec2 min, glm::vec2 size, glm::vec4 color, float radius) {
    UiDrawItem item;
    item.corners = {min, min + glm::vec2(0, size.y), min + size, min + glm::vec2(size.x, 0)};
    item.sizePx = size;
    item.color = color;
    item.cornerRadiusPx = radius;
    return item;
}

UiDrawItem Label(const std::string& text, glm::vec2 at) {
    TextStyle style;
    style.sizePx = 28;
    style.bold = true;
    style.outlinePx = 3;
    auto bitmap = TextRasterizer::Shared().Render(text, style);
    UiDrawItem item =
        Quad(at, bitmap ? glm::vec2(bitmap->width, bitmap->height) : glm::vec2(1), {1, 1, 1, 1}, 0);
    item.kind = UiDrawKind::Text;
    item.bitmap = bitmap;
    return item;
}

// 24 panels (each with a soft shadow), 8 progress bars and 24 labels.
UiDrawList Hud(int frame, bool counting) {
    UiDrawList list;
    for (int i = 0; i < 24; ++i) {
        const glm::vec2 at(20.0f + (i % 4) * 130.0f, 40.0f + (i / 4) * 150.0f);
        UiDrawItem shadow = Quad(at + glm::vec2(-12, -20), {144, 124}, {0, 0, 0, 0.3f}, 30);
        shadow.softnessPx = 12;
        list.items.push_back(shadow);
        list.items.push_back(Quad(at, {120, 100}, {0.24f, 0.71f, 0.29f, 1}, 18));
        if (i % 3 == 0) {
            UiDrawItem bar = Quad(at + glm::vec2(10, 10), {100, 16}, {1, 0.8f, 0.2f, 1}, 8);
            bar.fill = UiFill::Horizontal;
            bar.fillAmount = 0.6f;
            list.items.push_back(bar);
        }
        const int shown = counting && i == 0 ? 1000 + frame : 100 + i;
        list.items.push_back(Label(std::to_string(shown), at + glm::vec2(20, 40)));
    }
    return list;
}

// Arg: 1 when one label changes every frame.
void BM_UiHud540x960(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto context = OffscreenContext::Create(64, 64, &error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        auto target = RenderTarget::Create(540, 960, 0, &error);
        auto drawer = UiRenderer::Create(&error);
        if (!target || !drawer) {
            state.SkipWithError(error.c_str());
            return;
        }
        const bool counting = state.range(0) != 0;
        target->Bind();
        int frame = 0;
        UiDrawList list = Hud(frame, counting);
        drawer->Draw(list, 540, 960, 0.0);
        glFinish();
        for (auto _ : state) {
            ++frame;
            if (counting)
                list = Hud(frame, true);
            glClear(GL_COLOR_BUFFER_BIT);
            drawer->Draw(list, 540, 960, frame / 60.0);
            glFinish();  // count the drawing, not just handing it to the driver
        }
        state.counters["items"] = drawer->LastFrame().items;
        state.counters["draws"] = drawer->LastFrame().drawCalls;
        state.counters["pages"] = static_cast<double>(drawer->Atlas().Pages());
        state.SetLabel(context->Description());
    }
}
BENCHMARK(BM_UiHud540x960)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
