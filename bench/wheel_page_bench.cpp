// What the interface pass of the lucky wheel's home page costs on the offscreen GL context at
// 540x960 while the wheel spins: the real page (the dimming mask fading in and out, the panel,
// the wheel and its rim turning and swelling, the nav bar) built by the game headless, each
// iteration one 1/60 s frame of the five-second spin drawn and finished. The world under the
// page stands still and is held as one picture in the window, so it is left out here; the
// window's own figures are bench/window_bench.sh's wheel row. "pictures" counts the wheel's
// pictures drawn anew over the spin (the rest of the frames show them as they are).
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_target.h"
#include "engine/render/ui_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "game/app/board_session.h"
#include "game/core/user_data.h"
#include "game/meta/home_controller.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/scenes/home_scene.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Five seconds of spin, and the frames after it until the mask has faded.
constexpr int kSpinFrames = 300;

struct WheelPage {
    std::unique_ptr<BoardSession> session;
    LuckyWheelView* view = nullptr;
    engine::ui::UiDrawListBuilder builder;
    engine::ui::UiDrawList list;

    WheelPage() {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        session = std::make_unique<BoardSession>();
        UserData::SetCurrentLevel(6);
        UserData::SetLastLevel(6);
        session->World().Scenes().LoadScene(HomeScene::BUILD_INDEX);
        session->StepSeconds(1.7);  // past the splash and the set-up
        HomeController::Instance()->OnNavigateView(0);
        session->StepSeconds(0.5);
        view = session->World().FindObjectOfType<LuckyWheelView>();
    }
    // A spin from the start, whatever the last one left.
    bool Spin() {
        if (!view)
            return false;
        while (view->IsSpinning())
            session->StepSeconds(0.5);
        session->StepSeconds(1.0);
        UserData::SetLevelSpin(UserData::CurrentLevel());
        view->InitData();
        view->OnCLickRotate();
        return view->IsSpinning();
    }
    void Frame() {
        session->Step();
        builder.Build(session->World(), list);
    }
};

void BM_WheelPageSpinningInterface(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto context = engine::OffscreenContext::Create(64, 64, &error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        auto target = engine::RenderTarget::Create(540, 960, 0, &error);
        auto drawer = engine::UiRenderer::Create(&error);
        if (!target || !drawer) {
            state.SkipWithError(error.c_str());
            return;
        }
        WheelPage page;
        target->Bind();
        int frame = 0, pictures = 0, spins = 0;
        for (auto _ : state) {
            if (frame % kSpinFrames == 0) {
                state.PauseTiming();
                if (!page.Spin()) {
                    state.SkipWithError("the wheel did not spin");
                    break;
                }
                ++spins;
                state.ResumeTiming();
            }
            state.PauseTiming();
            page.Frame();
            state.ResumeTiming();
            glClear(GL_COLOR_BUFFER_BIT);
            drawer->Draw(page.list, 540, 960, frame / 60.0);
            glFinish();  // count the drawing, not just handing it to the driver
            pictures += drawer->LastFrame().picturesDrawn;
            ++frame;
        }
        state.counters["items"] = drawer->LastFrame().items;
        state.counters["draws"] = drawer->LastFrame().drawCalls;
        state.counters["pictures_a_spin"] = spins ? static_cast<double>(pictures) / spins : 0.0;
        state.SetLabel(context->Description());
    }
}
BENCHMARK(BM_WheelPageSpinningInterface)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
