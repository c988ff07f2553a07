#include "engine/anim/rig_library.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/process_memory.h"
#include "engine/platform/sdl_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/ui_overlay.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_library.h"
#include "game/app/board_session.h"
#include "game/app/game_app.h"
#include "game/app/script_vehicles.h"
#include "game/app/startup_trace.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/vehicle.h"
#include "game/core/game_layers.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/flow/game_manager.h"
#include "game/meta/store_link.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/start_scene.h"
#include "game/services/services_root.h"
#include "game/ui/localization.h"
#include "game/ui/ui_manager.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// The board is tuned for 60 frames a second; a long stall (a dragged window) is taken as one
// slow frame rather than a jump that would skip half a drive.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxFrame = 0.1;
// How often fonts no text has asked for are closed: three seconds at the board's rate.
constexpr int kFontSweepFrames = 180;

// Where a scripted tap lands, in window coordinates (origin top-left) as a mouse reports them.
bool TapPoint(const ScriptedTap& tap, const ScriptVehicles& vehicles, SDL_Window* window,
              glm::ivec2 drawable, glm::vec2& out) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (tap.vehicle < 0) {
        out = {tap.x, tap.y};
        return true;
    }
    engine::Camera* camera = engine::Camera::Main();
    Vehicle* vehicle = vehicles.At(tap.vehicle);
    if (!vehicle || !camera)
        return false;
    const glm::vec3 aim = BoardSession::TapAimOf(vehicle);
    const glm::vec3 p = camera->WorldToScreenPoint(aim);
    out = {p.x * w / drawable.x, (drawable.y - p.y) * h / drawable.y};
    return true;
}

// Rig pictures are rasterized at about the pixels this screen shows them at (the interface is
// laid out for 720 x 1280 and scaled to fit), with a quarter more for the bounces that enlarge
// them, rather than at a fixed two pixels a unit: on the default 540-wide window that is a
// quarter of the pixels, as sharp, and several MiB less held twice (pixels and texture).
float RigPixelsPerUnit(glm::ivec2 screen) {
    const float scale = std::max(screen.x / 720.0f, screen.y / 1280.0f);
    return std::clamp(scale * 1.25f, 1.0f, 2.0f);
}

// Whether the world stands still this frame: a view has stopped the game clock (the settings,
// an offer) and no scene is being changed beneath it. Its picture is then kept rather than
// drawn again every frame; on a software rasterizer that is most of the frame's cost.
bool WorldStandsStill() {
    const UIManager* ui = UIManager::Instance();
    const GameManager* root = GameManager::Instance();
    return engine::Time::TimeScale() == 0.0 && ui && ui->IsShowPopup() &&
           !(root && root->IsChangingScene());
}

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
    // With no display SDL falls back to its invisible offscreen driver: a window nobody could
    // see or click. Only a caller who asked for that driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen" && !(asked && std::string(asked) == driver)) {
        engine::Log::Error(
            "No display to open the game window on (set DISPLAY, or use --headless)");
        return 1;
    }
    auto renderer = engine::Renderer::Create(&error);
    if (!renderer) {
        engine::Log::Error("Cannot draw in the game window: {}", error);
        return 1;
    }
    if (options.level > 0) {
        // An explicit level plays on a scratch save so the player's progress stays as it was:
        // an empty one, or the copy of some saves its caller made current.
        if (!options.scratchFromSaves || engine::PreferenceStore::Current().IsPersistent())
            engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        UserData::SetCurrentLevel(options.level);
    }
    Utils::SetVibrator([p = platform.get()](int ms) { return p->Vibrate(ms); });
    StoreLink::SetOpener([p = platform.get()](const std::string& url) { return p->OpenUrl(url); });
    Localization::SetSystemLanguageSource([p = platform.get()] { return p->SystemLanguage(); });
    // Without a sound device the game plays on silent (the device says so once).
    engine::AudioDevice::Open();

    auto worldOwner = std::make_unique<engine::World>();
    engine::World& world = *worldOwner;
    const glm::ivec2 size = platform->DrawableSize();
    world.SetScreenSize(size.x, size.y);
    engine::RigLibrary::Shared().SetPixelsPerUnit(RigPixelsPerUnit(size));
    GameLayers::Register(world.Layers());
    // The interface: drawn over the cameras, and fed the pointer before the board's Update so
    // a press on it never reaches the board (Input::PointerOverUI).
    engine::UiOverlay* overlay = engine::AttachUi(*renderer, world);
    engine::ui::EventSystem::Of(world);
    // Every program the game draws with is built by now.
    engine::Shader::ReleaseCompiler();
    GameplayScene::Register(world);
    HomeScene::Register(world);
    QuillfenSDK::ServicesRoot::InstallInterface();
    // The start scene's root counts the session and loads the first scene: the board at once
    // for a run that names its level, the home screen for --home.
    GameManager::FirstScene first = GameManager::FirstScene::ByProgress;
    if (options.home)
        first = GameManager::FirstScene::Home;
    else if (options.level > 0)
        first = GameManager::FirstScene::Gameplay;
    StartScene::Register(world, first);
    world.Scenes().LoadScene(StartScene::BUILD_INDEX);
    SDL_GL_SetSwapInterval(engine::FrameSettings::Current().vSyncCount);
    engine::Log::Info("Window open at {}x{}, level {}", size.x, size.y, UserData::CurrentLevel());

    // Everything a frame uses lives here, on the heap: in a browser the page calls the frames
    // after this function has long returned.
    struct Session {
        GameOptions options;
        std::unique_ptr<engine::SdlPlatform> platform;
        std::unique_ptr<engine::Renderer> renderer;
        std::unique_ptr<engine::World> world;
        glm::ivec2 size;
        StartupTrace startup;
        // A scripted run (taps or a screenshot) steps exactly 1/60 s a frame so it repeats.
        bool scripted = false;
        std::vector<glm::vec2> presses;
        ScriptVehicles vehicles;
        int frame = 0;
        int exitCode = 0;
        double started = 0.0;
        double last = 0.0;
        // Frames that took longer than a 60 Hz frame to make (the first one builds the meshes).
        double slowest = 0.0;
        int late = 0, kept = 0;
        engine::UiOverlay* overlay = nullptr;
        std::FILE* frameLog = nullptr;
        // A frame's cost runs from the end of the last one (after its swap, before any pacing
        // wait) to the end of this one, the event pump included.
        double frameStart = 0.0;
    };
    auto s = std::make_shared<Session>();
    s->options = options;
    s->platform = std::move(platform);
    s->renderer = std::move(renderer);
    s->world = std::move(worldOwner);
    s->size = size;
    s->scripted = !options.screenshot.empty() || !options.taps.empty();
    s->presses.resize(options.taps.size());
    s->started = s->platform->Now();
    s->last = s->started;
    s->frameStart = s->started;
    s->overlay = overlay;
    if (!options.frameLog.empty()) {
        s->frameLog = std::fopen(options.frameLog.c_str(), "w");
        if (!s->frameLog)
            engine::Log::Error("--frame-log {}: cannot write there", options.frameLog);
    }
    auto frame = [s]() -> bool {
        const GameOptions& options = s->options;
        if (!s->platform->PumpEvents())
            return false;
        const double now = s->platform->Now();
        s->world->Step(s->scripted ? kFrame : std::clamp(now - s->last, 0.0, kMaxFrame));
        s->last = now;
        s->renderer->HoldWorldPicture(WorldStandsStill());
        // A frame that would show just what the window shows now is not drawn or presented
        // (a phone then sleeps through it), but the one a screenshot reads back always is.
        const bool shot =
            !options.screenshot.empty() && s->frame + 1 >= std::max(options.frames, 1);
        const bool drawn = s->renderer->Render(*s->world, !shot);
        s->startup.AfterFrame(s->frame);
        if (GameController* game = GameController::Instance())
            s->vehicles.Observe(game->CurrentLevel());
        for (size_t i = 0; i < options.taps.size(); ++i) {
            const ScriptedTap& tap = options.taps[i];
            if (tap.frame == s->frame &&
                TapPoint(tap, s->vehicles, s->platform->Window(), s->size, s->presses[i]))
                engine::SdlPlatform::InjectMouseButton(true, s->presses[i]);
            if (tap.frame + 1 == s->frame)
                engine::SdlPlatform::InjectMouseButton(false, s->presses[i]);
        }
        ++s->frame;
        // Changes a busy save file could not take are tried again about once a second, without
        // waiting, so a quiet spell of play does not leave them only in memory.
        if (s->frame % 60 == 0 && engine::PreferenceStore::Current().HasUnsavedChanges())
            engine::PreferenceStore::Current().Flush();
        // Fonts no text has asked for in the last three seconds or more are closed: the
        // texts they drew are in the atlas. What they held goes back to the system, so the
        // pictures a screen keeps later (a held world, a kept interface) take its place.
        if (s->frame % kFontSweepFrames == 0 && engine::ui::FontLibrary::Shared().CloseUnused() > 0)
            engine::ReturnFreedMemory();
        if (!options.screenshot.empty() && s->frame >= std::max(options.frames, 1)) {
            // Read back before the swap: the frame just drawn is still in the back buffer.
            s->exitCode = s->renderer->Screenshot(options.screenshot) ? 0 : 1;
            engine::Log::Info("Wrote {} from the window after {} frames", options.screenshot,
                              s->frame);
            return false;
        }
        if (drawn)
            s->platform->SwapBuffers();
        if (options.frames > 0 && s->frame >= options.frames)
            return false;
        const double spent = s->platform->Now() - s->frameStart;
        if (s->frameLog)
            std::fprintf(s->frameLog, "%d %.3f %d %d %lld %d\n", s->frame, spent * 1000.0,
                         drawn ? 1 : 0, s->renderer->ShowedHeldPicture() ? 1 : 0,
                         s->overlay ? s->overlay->Drawer().LastFrame().redrawnPixels : 0LL,
                         s->overlay ? s->overlay->Drawer().LastFrame().picturesDrawn : 0);
        s->kept += drawn ? 0 : 1;
        if (s->frame > 1) {
            s->slowest = std::max(s->slowest, spent);
            s->late += spent > kFrame ? 1 : 0;
        }
        // Paced to the root's frame rate (60: what the board is tuned for).
        const double target = 1.0 / std::max(1, engine::FrameSettings::Current().targetFrameRate);
        if (!s->scripted)
            engine::MainLoop::Pace(spent, target);
        s->frameStart = s->platform->Now();
        return true;
    };
    auto exitCode = std::make_shared<int>(0);
    auto finish = [s, exitCode]() mutable {
        if (s->frameLog)
            std::fclose(s->frameLog);
        const double seconds = s->platform->Now() - s->started;
        const engine::FrameStats& stats = s->renderer->LastFrame();
        engine::Log::Info(
            "Drew {} frames in {:.2f} s ({:.1f} a second, slowest {:.1f} ms, {} over 1/60 s, {} "
            "unchanged and not presented); last frame {} draws, {} triangles; peak memory {:.1f} "
            "MiB",
            s->frame, seconds, seconds > 0 ? s->frame / seconds : 0.0, s->slowest * 1000.0, s->late,
            s->kept, stats.drawCalls, stats.triangles,
            engine::PeakResidentBytes() / (1024.0 * 1024.0));
        *exitCode = s->exitCode;
        Utils::SetVibrator(nullptr);
        StoreLink::SetOpener(nullptr);
        Localization::SetSystemLanguageSource(nullptr);
        s->world->DestroyAllObjects();
        engine::AudioDevice::Close();
        // The world, the renderer and then the window go in the order they were made backwards.
        s->world.reset();
        s->renderer.reset();
        s->platform.reset();
        s.reset();
    };
    engine::MainLoop::Run(std::move(frame), std::move(finish));
    return *exitCode;
}
