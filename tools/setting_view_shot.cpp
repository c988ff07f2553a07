// Pictures of the settings view over a level, for the docs and for checking its look in every
// language: the view as it opens in the gameplay scene, optionally with the language picker up;
// or, with --toast, a toast of one text over the level instead.
//
//   setting_view_shot --out docs/settings_en.png [--language 0..4] [--picker] [--level 3]
//                     [--width 540 --height 960] [--toast TEXT_ID]
#include "engine/core/log.h"
#include "engine/render/render_to_png.h"
#include "engine/ui/interface_art.h"
#include "game/app/game_app.h"
#include "game/app/scripted_board.h"
#include "game/core/user_data.h"
#include "game/ui/localization.h"
#include "game/ui/setting_view.h"
#include "game/ui/ui_manager.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App cli{"Renders the settings view over a level to a PNG"};
    GameOptions options;
    options.level = 3;
    std::string out = "settings.png";
    int language = 0;
    bool picker = false;
    int toast = -1;
    cli.add_option("--out", out, "PNG to write");
    cli.add_option("--language", language, "Interface language id (0 English .. 4 Portuguese)")
        ->check(CLI::Range(0, 4));
    cli.add_flag("--picker", picker, "Open the language picker");
    cli.add_option("--toast", toast, "Show a toast of this text id instead of the settings")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--level", options.level, "Level behind the view")->check(CLI::PositiveNumber);
    cli.add_option("--width", options.width, "Picture width")->check(CLI::Range(64, 4096));
    cli.add_option("--height", options.height, "Picture height")->check(CLI::Range(64, 4096));
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Warn);

    engine::ui::PrepareInterfaceArt();
    ScriptedBoard board(options);
    if (!board.Start())
        return 1;
    if (Localization* localization = Localization::Get())
        localization->ChangeLanguage(language);
    for (int i = 0; i < 30; ++i)
        board.StepFrame();
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        engine::Log::Error("No interface in the gameplay scene");
        return 1;
    }
    if (toast >= 0) {
        ui->ShowToast(Localization::Get() ? Localization::Get()->GetStr(toast) : "");
        for (int i = 0; i < 30; ++i)
            board.StepFrame();
        if (!engine::RenderToPng(board.Session().World(), out, options.width, options.height))
            return 1;
        std::printf("wrote %s\n", out.c_str());
        return 0;
    }
    ui->ShowSetting();
    auto* view = dynamic_cast<SettingView*>(ui->SettingView());
    if (!view) {
        engine::Log::Error("Popups/SettingView is not the settings view");
        return 1;
    }
    for (int i = 0; i < 40; ++i)
        board.StepFrame();
    if (picker)
        view->OnClickLanguage();
    for (int i = 0; i < 10; ++i)
        board.StepFrame();
    if (!engine::RenderToPng(board.Session().World(), out, options.width, options.height))
        return 1;
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
