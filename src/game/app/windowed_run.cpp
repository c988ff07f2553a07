#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/app/game_app.h"
#include "game/core/game_layers.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/scenes/gameplay_scene.h"

#include <SDL.h>

#include <algorithm>

namespace {
// The board is tuned for 60 frames a second; a long stall (a dragged window) is taken as one
// slow frame rather than a jump that would skip half a drive.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxFrame = 0.1;
}  // namespace

int RunWindowed(const GameOptions& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.vsync = false;
    std::string error;
    auto platform = engine::SdlPlatform::Create(windowOptions, &error);
    if (!platform) {
        engine::Log::Error("Cannot open the game window: {} (try --headless)", error);
        return 1;
    }
    auto renderer = engine::Renderer::Create(&error);
    if (!renderer) {
        engine::Log::Error("Cannot draw in the game window: {}", error);
        return 1;
    }
    if (options.level > 0) {
        // An explicit level plays on a scratch save so the player's progress stays as it was.
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        UserData::SetCurrentLevel(options.level);
    }
    UserData::SetSessionCount(UserData::SessionCount() + 1);
    Utils::SetVibrator([p = platform.get()](int ms) { return p->Vibrate(ms); });

    engine::World world;
    const glm::ivec2 size = platform->DrawableSize();
    world.SetScreenSize(size.x, size.y);
    GameLayers::Register(world.Layers());
    GameplayScene::Register(world);
    world.Scenes().LoadScene(GameplayScene::BUILD_INDEX);
    engine::Log::Info("Window open at {}x{}, level {}", size.x, size.y, UserData::CurrentLevel());

    double last = platform->Now();
    while (platform->PumpEvents()) {
        const double now = platform->Now();
        world.Step(std::clamp(now - last, 0.0, kMaxFrame));
        last = now;
        renderer->Render(world);
        platform->SwapBuffers();
        const double spent = platform->Now() - now;
        if (spent < kFrame)
            SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
    }
    Utils::SetVibrator(nullptr);
    world.DestroyAllObjects();
    return 0;
}
