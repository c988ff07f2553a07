#include "engine/core/log.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_to_png.h"
#include "game/app/game_app.h"
#include "game/app/scripted_board.h"

#include <dlfcn.h>
#include <link.h>

namespace {

// The GL driver is loaded with the context and unloaded when it goes, keeping a few hundred
// bytes of its own bookkeeping that only its now-unmapped globals pointed to: the leak checker
// of a sanitizer build then reports them as our leak and the run exits 1. Keeping every library
// loaded now mapped until exit (RTLD_NODELETE) leaves that memory reachable where it belongs.
int KeepMapped(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && info->dlpi_name[0])
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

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
    if (context)
        dl_iterate_phdr(KeepMapped, nullptr);
    if (!engine::RenderToPng(board.Session().World(), options.screenshot, options.width,
                             options.height))
        return 1;
    engine::Log::Info("Wrote {} ({}x{}) after {} frames", options.screenshot, options.width,
                      options.height, frames);
    board.FinishServices();
    return 0;
}
