// CPU cost a frame of the level-complete view over a busy board (level 20 with its passengers
// waiting): the world step (board, tweens, routines, the view's sequences) plus the interface
// draw list the renderer is handed. Two moments: the view coming in (its parts appearing in
// turn, the gift-box bar filling), and the claim (the coin burst and ten coins flying into the
// counter as it counts up). Each iteration is one 1/60 s frame of the moment; the frames
// between moments are stepped untimed.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "game/app/board_session.h"
#include "game/core/user_data.h"
#include "game/meta/win_view.h"
#include "game/ui/ui_manager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The claim's frames before it loads the next level (1.75 s in): the coin flight and counting.
constexpr int kClaimFrames = 100;
// The view's opening until both buttons are up.
constexpr int kOpenFrames = 270;

struct Board {
    std::unique_ptr<BoardSession> session;
    engine::ui::UiDrawListBuilder builder;
    engine::ui::UiDrawList list;
    WinView* win = nullptr;

    Board() {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        session = std::make_unique<BoardSession>();
        session->LoadLevel(20);
        session->StepSeconds(4.0);  // past the hard-level banner
        // Warm: the view built, its text bitmaps cached.
        Open();
        Frames(kOpenFrames);
        UI()->HideAllViews();
        Frames(2);
    }
    UIManager* UI() { return session->UI(); }
    void Open() {
        UI()->ShowWinView();
        win = dynamic_cast<WinView*>(UI()->WinView());
    }
    void Frame() {
        session->Step();
        builder.Build(session->World(), list);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
};

void BM_WinViewOpeningFrame(benchmark::State& state) {
    Board b;
    int frame = 0;
    for (auto _ : state) {
        if (frame % kOpenFrames == 0) {
            state.PauseTiming();
            b.UI()->HideAllViews();
            b.Frames(2);
            b.Open();
            state.ResumeTiming();
        }
        b.Frame();
        ++frame;
    }
    state.counters["items"] = static_cast<double>(b.list.items.size());
}
BENCHMARK(BM_WinViewOpeningFrame)->Unit(benchmark::kMicrosecond);

void BM_WinViewCoinFlightFrame(benchmark::State& state) {
    Board b;
    int frame = 0;
    for (auto _ : state) {
        if (frame % kClaimFrames == 0) {
            state.PauseTiming();
            b.UI()->HideAllViews();
            b.Frames(2);
            b.Open();
            b.Frames(kOpenFrames);
            UserData::SetCurrentLevel(20);
            b.win->OnClickClaim(1);
            state.ResumeTiming();
        }
        b.Frame();
        ++frame;
    }
    state.counters["items"] = static_cast<double>(b.list.items.size());
}
BENCHMARK(BM_WinViewCoinFlightFrame)->Unit(benchmark::kMicrosecond);

// The same board with no view, for comparison.
void BM_BoardBehindFrame(benchmark::State& state) {
    Board b;
    for (auto _ : state)
        b.Frame();
    state.counters["items"] = static_cast<double>(b.list.items.size());
}
BENCHMARK(BM_BoardBehindFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
