// The connection watch and the no-connection view: from the level that needs a network, a
// device without one gets the view once; a retry without a network toasts and stays, with a
// network it closes; a network lost again opens it again. An offline run shows it too.
#include "game/flow/no_internet.h"
#include "engine/platform/network_reachability.h"
#include "game/app/board_session.h"
#include "game/app/scripted_board.h"
#include "game/core/configs.h"
#include "game/flow/game_manager.h"
#include "game/flow/internet_view.h"
#include "game/ui/localization.h"
#include "game/ui/text_id.h"
#include "game/ui/toast.h"
#include "game/ui/ui_manager.h"
#include "support/view_buttons.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace {

using engine::NetworkReachability;

BoardSession::Options Offline() {
    BoardSession::Options options;
    options.network = BoardSession::Options::Network::Down;
    return options;
}

// Counts the times its object is shown and hidden.
class ActivityCounter : public engine::Behaviour {
  public:
    void Count(int* enabled, int* disabled) {
        enabled_ = enabled;
        disabled_ = disabled;
    }

  protected:
    void OnEnable() override {
        if (enabled_)
            ++*enabled_;
    }
    void OnDisable() override {
        if (disabled_)
            ++*disabled_;
    }

  private:
    int* enabled_ = nullptr;
    int* disabled_ = nullptr;
};

bool ViewOpen(BoardSession& s) { return s.UI()->IsOpen(s.UI()->InternetView()); }

std::vector<std::string> ToastTexts(BoardSession& s) {
    std::vector<std::string> out;
    for (Toast* t : s.World().FindObjectsOfType<Toast>())
        out.push_back(t->Text()->GetText());
    return out;
}

TEST(NoInternetTest, OpensOnceFromTheRequiredLevelAndRetriesUntilTheNetworkIsBack) {
    BoardSession s(Offline());
    ASSERT_TRUE(s.LoadLevel(2));
    ASSERT_TRUE(ViewOpen(s));
    auto* view = dynamic_cast<InternetView*>(s.UI()->InternetView());
    ASSERT_NE(view, nullptr) << "the real view, not a stand-in";
    EXPECT_TRUE(NoInternet::Instance()->IsCheckShowNoInternet());
    EXPECT_FLOAT_EQ(view->TargetAlpha(), 0.7f);

    // Still offline: a toast, and the view stays.
    ASSERT_TRUE(ViewButtons::PressMain(s, view));
    s.StepSeconds(0.1);
    EXPECT_TRUE(ViewOpen(s));
    const std::string still = Localization::Get()->GetStr(TextId::TOAST_STILL_OFFLINE);
    EXPECT_EQ(ToastTexts(s), std::vector<std::string>{still});

    // Back online: the retry closes it and lets the interface go.
    NetworkReachability::SetOverride(true);
    ASSERT_TRUE(ViewButtons::PressMain(s, view));
    s.StepSeconds(0.5);
    EXPECT_FALSE(ViewOpen(s));
    EXPECT_FALSE(NoInternet::Instance()->IsCheckShowNoInternet());
    EXPECT_FALSE(s.UI()->IsShowPopup());

    // Lost again: the watch opens it on the next frame.
    NetworkReachability::SetOverride(false);
    s.Step(2);
    EXPECT_TRUE(ViewOpen(s));
    NetworkReachability::SetOverride(true);
}

TEST(NoInternetTest, NeverOpensBelowTheRequiredLevelOrWhenTheRequirementIsOff) {
    struct Case {
        const char* name;
        int level;
        int requireLevel;
        bool required;
        bool opens;
    } cases[] = {
        {"level 1 before any fetch", 1, 2, true, false},
        {"level 2 before any fetch", 2, 2, true, true},
        {"a fetched level 3 on level 2", 2, 3, true, false},
        {"the requirement off", 5, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSession s(Offline());
        GameManager* root = s.Root();
        ASSERT_NE(root, nullptr);
        root->Connection().RequireConnectLevel = c.requireLevel;
        root->Connection().Require_connection = c.required;
        ASSERT_TRUE(s.LoadLevel(c.level) || ViewOpen(s));
        s.StepSeconds(0.5);
        EXPECT_EQ(ViewOpen(s), c.opens);
    }
}

TEST(NoInternetTest, AfterASceneChangeTheWatchOpensTheViewAgainOverTheNewScene) {
    const struct {
        const char* name;
        Configs::SCENE_INDEX scene;
    } cases[] = {{"home", Configs::SCENE_INDEX::HOME},
                 {"the board again", Configs::SCENE_INDEX::GAMEPLAY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSession s(Offline());
        ASSERT_TRUE(s.LoadLevel(2) || ViewOpen(s));
        s.StepSeconds(0.2);
        ASSERT_TRUE(ViewOpen(s));
        // The arriving scene closes every view (within the frame it arrives in); the watch must
        // see that and open it again.
        int closed = 0, opened = 0;
        s.UI()->InternetView()->GameObject()->AddComponent<ActivityCounter>()->Count(&opened,
                                                                                     &closed);
        s.Root()->LoadScene(c.scene, false);
        ASSERT_TRUE(s.RunUntil([&] { return !s.Root()->IsChangingScene(); }, 10.0));
        s.StepSeconds(0.5);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(ViewOpen(s));
        EXPECT_TRUE(NoInternet::Instance()->IsCheckShowNoInternet());
    }
    NetworkReachability::SetOverride(true);
}

TEST(NoInternetTest, AnOfflineRunShowsTheViewOverTheBoard) {
    GameOptions options;
    options.level = 2;
    options.offline = true;
    ScriptedBoard board(options);
    ASSERT_TRUE(board.Start() || ViewOpen(board.Session()));
    for (int i = 0; i < 30; ++i)
        board.StepFrame();
    EXPECT_TRUE(ViewOpen(board.Session()));
    EXPECT_TRUE(board.Session().UI()->IsShowPopup());
    NetworkReachability::SetOverride(true);
}

}  // namespace
