// Pictures of the home screen for the docs and for checking its look: the home scene built
// headless on a scratch save, a page shown, optionally the drive after a win under way, then
// one PNG.
//
//   home_shot --out docs/home_road.png [--level 5] [--won] [--page 0..4] [--seconds 3]
//             [--language 0..4] [--theme 0..2] [--spin] [--width 540 --height 960]
//
// --won stores the level before as the last one seen, so the bus drives on to the level's
// sign; --spin starts the lucky wheel (allowed at once) and --seconds places the picture in it.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_to_png.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/interface_art.h"
#include "game/core/event_manager.h"
#include "game/core/game_layers.h"
#include "game/core/user_data.h"
#include "game/meta/home_controller.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/scenes/game_views.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/home_scene.h"
#include "game/ui/localization.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App cli{"Renders the home screen to a PNG"};
    std::string out = "home.png";
    int level = 5, page = HomeController::START_SCENE_INDEX, language = 0, theme = 0;
    int width = 540, height = 960;
    double seconds = 3.0;
    bool won = false, spin = false;
    cli.add_option("--out", out, "PNG to write");
    cli.add_option("--level", level, "The player's level")->check(CLI::Range(1, 100000));
    cli.add_flag("--won", won, "The level before was just won: the bus drives on");
    cli.add_option("--page", page, "Page shown (0 wheel .. 4 shop)")->check(CLI::Range(0, 4));
    cli.add_option("--seconds", seconds, "Game time before the picture")
        ->check(CLI::Range(0.0, 60.0));
    cli.add_option("--language", language, "Interface language id (0 English .. 4 Portuguese)")
        ->check(CLI::Range(0, 4));
    cli.add_option("--theme", theme, "Theme of the diorama (0 meadow, 1 snow, 2 desert)")
        ->check(CLI::Range(0, 2));
    cli.add_flag("--spin", spin, "Spin the lucky wheel (shown on page 0)");
    cli.add_option("--width", width, "Picture width")->check(CLI::Range(64, 4096));
    cli.add_option("--height", height, "Picture height")->check(CLI::Range(64, 4096));
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Warn);

    engine::ui::PrepareInterfaceArt();
    // The pages' views (the wheel, the daily reward) are opened by name; a home scene built
    // without the start scene has them registered here.
    GameViews::Install();
    engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
    EventManager::ClearAllForTests();
    engine::Random::SeedGlobal(7);
    UserData::SetCurrentLevel(level);
    UserData::SetLastLevel(won ? level - 1 : level);
    UserData::SetCurrentTheme(theme);
    if (spin)
        UserData::SetLevelSpin(level);
    {
        engine::World world;
        world.SetScreenSize(width, height);
        GameLayers::Register(world.Layers());
        GameplayScene::Register(world);
        HomeScene::Register(world);
        if (Localization* localization = Localization::Ensure())
            localization->ChangeLanguage(language);
        if (!world.Scenes().LoadScene(HomeScene::BUILD_INDEX)) {
            engine::Log::Error("The home scene did not build");
            return 1;
        }
        const double step = 1.0 / 60.0;
        auto run = [&](double s) {
            for (int i = 0; i < static_cast<int>(s / step + 0.5); ++i) {
                engine::Input::BeginFrame();
                world.Step(step);
            }
        };
        HomeController* home = HomeController::Instance();
        if (!home) {
            engine::Log::Error("The home scene has no HomeController");
            return 1;
        }
        double left = seconds;
        if (page != HomeController::START_SCENE_INDEX) {
            // Past the splash and any drive, so the tabs take the press.
            run(won ? 4.6 : 1.6);
            home->OnNavigateView(page);
            run(0.6);
            left = std::max(0.0, seconds - 0.6);
        }
        if (spin) {
            if (auto* wheel = home->Page(0)
                                  ? home->Page(0)->GetComponentInChildren<LuckyWheelView>()
                                  : nullptr)
                wheel->OnCLickRotate();
        }
        run(left);
        auto context = engine::OffscreenContext::Create(64, 64);
        if (!engine::RenderToPng(world, out, width, height))
            return 1;
        std::printf("wrote %s\n", out.c_str());
        world.DestroyAllObjects();
    }
    EventManager::ClearAllForTests();
    return 0;
}
