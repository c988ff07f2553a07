// Pictures of the level-end views over a level, for the docs and for a look in every language:
//
//   level_end_shot --view win --level 5 --out docs/win_view_bar.png     the win view of level 5
//                                                                        with its gift-box bar
//   level_end_shot --view reward --level 7 --out docs/reward_box.png    the gift box of the box
//                                                                        level 7 completes, open
//   level_end_shot --view lose --level 8 --out docs/lose_view.png       the lose view
//
// Options: --language 0..4, --width/--height (pixels). The box progress is the one a fresh
// player has when reaching the level by the shipped box list.
#include "engine/core/log.h"
#include "engine/render/render_to_png.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/interface_art.h"
#include "game/app/game_app.h"
#include "game/app/scripted_board.h"
#include "game/core/user_data.h"
#include "game/meta/reward_box_list.h"
#include "game/meta/reward_view.h"
#include "game/meta/win_view.h"
#include "game/ui/localization.h"
#include "game/ui/ui_manager.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace {
// The box count and the level that opened the last box, for a player arriving at level.
void ProgressBefore(int level) {
    const auto& boxes = RewardBoxList::Shared();
    int count = 0;
    int last = 2;
    for (;;) {
        RewardBoxData box = RewardBoxList::BoxAt(boxes, count, last);
        if (box.LevelRange().y >= level)
            break;
        last = box.LevelRange().y;
        ++count;
    }
    UserData::SetRewardBoxCount(count);
    UserData::SetLastLevelReceiveReward(last);
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Renders a level-end view over a level to a PNG"};
    GameOptions options;
    options.level = 5;
    std::string view = "win";
    std::string out = "level_end.png";
    int language = 0;
    cli.add_option("--view", view, "win, reward or lose")
        ->check(CLI::IsMember({"win", "reward", "lose"}));
    cli.add_option("--out", out, "PNG to write");
    cli.add_option("--language", language, "Interface language id (0 English .. 4 Portuguese)")
        ->check(CLI::Range(0, 4));
    cli.add_option("--level", options.level, "The level won or lost")->check(CLI::Range(1, 999));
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
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        engine::Log::Error("No interface in the gameplay scene");
        return 1;
    }
    // Past any hard-level banner.
    for (int i = 0; i < 240; ++i)
        board.StepFrame();
    ProgressBefore(options.level);
    UserData::SetCoin(1240);
    ui->UpdateCoin(false, false);
    ui->EnableCurrencyOverlay(true);
    if (view == "lose") {
        ui->ShowLoseView();
        for (int i = 0; i < 60; ++i)
            board.StepFrame();
    } else {
        ui->ShowWinView();
        auto* win = dynamic_cast<WinView*>(ui->WinView());
        if (!win) {
            engine::Log::Error("Popups/WinView is not the win view");
            return 1;
        }
        auto box = [&] { return dynamic_cast<RewardView*>(ui->RewardView()); };
        for (int i = 0; i < 60 * 8; ++i) {
            board.StepFrame();
            if (view == "win" && win->BtnClaim() && win->Group(3) && win->Group(3)->Interactable())
                break;
            if (view == "reward" && box() && box()->IsOpen() && box()->IsClickClose())
                break;
        }
        if (view == "reward" && !(box() && box()->IsOpen())) {
            engine::Log::Error("Level {} completes no gift box", options.level);
            return 1;
        }
    }
    if (!engine::RenderToPng(board.Session().World(), out, options.width, options.height))
        return 1;
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
