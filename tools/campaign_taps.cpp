// Plays levels 1 to N from a fresh save headless, as campaign_run does (the privacy question,
// each level won by its winning order, the win view's plain Claim, home and Play where the game
// goes there), and writes down every press the run makes and the game's own log lines around
// them, each stamped with the game's clock. A browser replays the file on the page's canvas
// (bench/web_campaign.mjs): the presses are shares of the screen, so any portrait screen of
// the same 9:16 shape takes them where the game draws the things pressed.
//
//   campaign_taps [--levels 20] --out FILE.json
//
// Exits 1 when the run failed, naming the level and the step (nothing is written then).
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/app/board_session.h"
#include "game/app/campaign_run.h"
#include "game/services/services_settings.h"
#include "game/ui/popup.h"
#include "game/ui/ui_manager.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <regex>

namespace {

engine::GameObject* FindBelow(engine::GameObject* root, const std::string& name) {
    for (engine::Transform* child : root->Transform().Children()) {
        if (child->GameObject()->Name() == name)
            return child->GameObject();
        if (engine::GameObject* found = FindBelow(child->GameObject(), name))
            return found;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Records the presses of a campaign played from a fresh save"};
    CampaignRun::Plan plan;
    plan.levels = 20;
    std::string out;
    cli.add_option("--levels", plan.levels, "Play levels 1 to this one")->check(CLI::Range(1, 60));
    cli.add_option("--out", out, "The JSON file to write")->required();
    CLI11_PARSE(cli, argc, argv);
    // The plainest player: every reward claimed as it is, no locked slot bought.
    plan.doubleByVideo = [](int) { return false; };
    plan.unlockSlotAtLevel = 0;
    QuillfenSDK::ServicesSettings::SetCurrent(QuillfenSDK::ServicesSettings::Load());

    nlohmann::json events = nlohmann::json::array();
    BoardSession* board = nullptr;
    auto now = [&] {
        return board ? board->World().Clock().frameCount * BoardSession::kStep : 0.0;
    };
    // The lines a page logs the same way: the levels' events, the privacy answer, each scene.
    const std::regex kept("^Analytics event |Privacy answer|^Load Scene done");
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    const int listener = engine::Log::AddListener([&](engine::LogLevel, const std::string& line) {
        if (std::regex_search(line, kept))
            events.push_back({{"t", now()}, {"log", line}});
    });
    bool ratingTapped = false;
    plan.onSession = [&](BoardSession& session) {
        board = &session;
        const float w = static_cast<float>(session.World().ScreenWidth());
        const float h = static_cast<float>(session.World().ScreenHeight());
        auto press = [&events, &now, w, h](glm::vec2 at, const char* what) {
            // Stored from the top-left, as a page's pointer reports it.
            events.push_back({{"t", now()}, {"tap", {at.x / w, 1.0f - at.y / h}}, {"what", what}});
        };
        session.SetPressWatch([press](glm::vec2 at) { press(at, "press"); });
        // The headless run closes the rating prompt from code; a page's player presses its
        // Later button, as soon as the prompt takes presses.
        session.SetFrameWatch([&ratingTapped, press] {
            UIManager* ui = UIManager::Instance();
            Popup* rate = ui ? ui->RateView() : nullptr;
            if (ratingTapped || !rate || !rate->IsOpen() || !rate->IsAllowClick())
                return;
            if (engine::GameObject* later = FindBelow(rate->GameObject(), "BtnLater"))
                if (auto* r = engine::ui::RectTransform::Of(later)) {
                    press(r->ScreenRect().Center(), "rating: later");
                    ratingTapped = true;
                }
        });
    };
    const CampaignRun::Outcome outcome = CampaignRun::Play(plan);
    engine::Log::RemoveListener(listener);
    if (!outcome.ok) {
        std::fprintf(stderr, "campaign_taps: failed %s\n", outcome.failure.c_str());
        return 1;
    }
    std::ofstream file(out);
    file << nlohmann::json{{"levels", plan.levels}, {"events", events}}.dump(1) << '\n';
    if (!file) {
        std::fprintf(stderr, "campaign_taps: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("campaign_taps: %d levels, %zu events in %s\n", outcome.levelsWon, events.size(),
                out.c_str());
    return 0;
}
