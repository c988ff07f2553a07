// CPU cost a frame of the interface shell: a popup opening and closing over and over (the
// frame step with its tweens plus the draw list the renderer is handed), the same interface
// idle for comparison, and the HUD counters counting.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "game/core/user_data.h"
#include "game/ui/interface_root.h"
#include "game/ui/popup.h"
#include "game/ui/ui_manager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kStep = 1.0 / 60.0;

struct Shell {
    std::unique_ptr<engine::World> world;
    UIManager* ui = nullptr;
    engine::ui::UiDrawListBuilder builder;
    engine::ui::UiDrawList list;

    Shell() {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        world = std::make_unique<engine::World>();
        world->SetScreenSize(540, 960);
        ui = InterfaceRoot::Ensure();
        // Warm: the view built, the text bitmaps cached.
        ui->ShowWinView();
        Frames(60);
        ui->HideAllViews();
        Frames(2);
    }
    void Frame() {
        world->Step(kStep);
        builder.Build(*world, list);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
};

// Opens the view (0.4 s pop-in), closes it (0.3 s shrink-out), again: every frame animates.
void BM_PopupOpenCloseFrame(benchmark::State& state) {
    Shell s;
    int frame = 0;
    for (auto _ : state) {
        const int phase = frame % 42;
        if (phase == 0)
            s.ui->ShowRateView();
        else if (phase == 25)
            s.ui->RateView()->OnClickHide(false);
        s.Frame();
        ++frame;
    }
    state.counters["items"] = static_cast<double>(s.list.items.size());
}
BENCHMARK(BM_PopupOpenCloseFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleShellFrame(benchmark::State& state) {
    Shell s;
    for (auto _ : state)
        s.Frame();
    state.counters["items"] = static_cast<double>(s.list.items.size());
}
BENCHMARK(BM_IdleShellFrame)->Unit(benchmark::kMicrosecond);

// Both counters counting to a new amount every second, with coins flying in.
void BM_HudCountersCountingFrame(benchmark::State& state) {
    Shell s;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 60 == 0) {
            UserData::SetCoin(frame % 120 == 0 ? 125000 : 980);
            UserData::SetTicket(frame % 120 == 0 ? 40 : 7);
            s.ui->UpdateCoin(true, frame % 120 == 0);
            s.ui->UpdateTickets(true, false);
            s.ui->ShowRewardAnimation(glm::vec3(270.0f, 400.0f, 0.0f), 0, 10);
        }
        s.Frame();
        ++frame;
    }
}
BENCHMARK(BM_HudCountersCountingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
