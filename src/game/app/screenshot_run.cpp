#include "engine/core/log.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_to_png.h"
#include "game/app/game_app.h"
#include "game/app/scripted_board.h"

int RunScreenshot(const GameOptions& options) {
    ScriptedBoard board(options);
    if (!board.Start())
        return 1;
    const int frames = options.frames > 0 ? options.frames : 60;
    while (board.Frame() < frames)
        board.StepFrame();
    // The picture is drawn in this context; without one RenderToPng makes its own and says why
    // it could not.
    auto context = engine::OffscreenContext::Create(64, 64);
    if (!engine::RenderToPng(board.Session().World(), options.screenshot, options.width,
                             options.height))
        return 1;
    engine::Log::Info("Wrote {} ({}x{}) after {} frames", options.screenshot, options.width,
                      options.height, frames);
    board.FinishServices();
    return 0;
}
