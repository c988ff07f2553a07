#include "game/app/game_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

int RunGame(const GameOptions& options) {
    engine::World world;
    if (!options.headless)
        engine::Log::Warn("The window is not built yet; running headless instead");
    engine::Log::Info("Tollberry headless run, seed {}", options.seed);
    world.RunFrames(options.frames > 0 ? options.frames : 60);
    engine::Log::Info("Ran {} frames ({:.2f} s of game time)", world.Clock().frameCount,
                      world.Clock().time);
    return 0;
}
