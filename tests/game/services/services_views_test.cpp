// The services' two views in the real interface: the privacy question before any ad, answered
// by a tap, and the test ad with its countdown and close button. With TOLLBERRY_SHOTS_DIR set,
// each is rendered to a PNG there (docs/ holds copies); the GL driver that takes is left out of
// the ordinary run.
#include "engine/render/render_to_png.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/boosters/game_ui.h"
#include "game/core/user_data.h"
#include "game/scenes/gameplay_scene.h"
#include "game/services/consent_view.h"
#include "game/services/mediation_manager.h"
#include "game/services/meta_services.h"
#include "game/services/services_root.h"
#include "game/services/test_ad_provider.h"
#include "game/services/test_ad_view.h"
#include "game/ui/setting_view.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/event_log.h"
#include "support/services_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuillfenSDK {
namespace {

namespace fs = std::filesystem;

class ServicesViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ServicesSettings s;
        s.adLoadMs = 50;
        ServicesSettings::SetCurrent(s);
        ServicesRoot::InstallInterface();
        board = std::make_unique<BoardHarness>();
    }
    void TearDown() override {
        board.reset();
        ConsentManager::SetFormFactory(nullptr);
        TestAdProvider::SetPlayerView(nullptr);
        ServicesSettings::SetCurrent({});
    }
    BoardSession& S() { return board->Session(); }
    template <class V>
    V* OpenView() {
        for (V* v : engine::World::Current().FindObjectsOfType<V>())
            if (v->IsOpen())
                return v;
        return nullptr;
    }
    void Tap(engine::ui::Button* button) {
        const glm::vec2 at =
            engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
        S().Drag(at, at);
    }
    // Real time passes for the services' workers while the board steps.
    bool StepUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 3000 && !pred(); ++i) {
            S().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
    void Shot(const std::string& name) {
        const char* shots = std::getenv("TOLLBERRY_SHOTS_DIR");
        if (!shots)
            return;
        const fs::path dir = shots;
        fs::create_directories(dir);
        EXPECT_TRUE(engine::RenderToPng(S().World(), (dir / name).string(), 540, 960));
    }
    std::unique_ptr<BoardHarness> board;
};

TEST_F(ServicesViewsTest, ThePrivacyQuestionComesFirstThenATestAdEarnsItsReward) {
    // The level loads while the services start; the question opens once the first fetch is
    // told, holding the game wherever the load has got to.
    board->WriteLevel(1, BoardHarness::Lot({BoardHarness::Car(7, 0, -3)}));
    UserData::SetCurrentLevel(1);
    ASSERT_TRUE(S().World().Scenes().LoadScene(GameplayScene::BUILD_INDEX));
    ASSERT_TRUE(StepUntil([&] { return OpenView<ConsentView>() != nullptr; }));
    ConsentView* consent = OpenView<ConsentView>();
    EXPECT_EQ(S().World().Clock().timeScale, 0.0);
    auto* provider = static_cast<TestAdProvider*>(MediationManager::Instance()->Provider());
    EXPECT_EQ(provider->RequestCount(), 0);
    // The launch's loading screen goes first: the question waits for the player behind it.
    ASSERT_TRUE(StepUntil([&] { return consent->IsAllowClick() && !S().LoadingShowing(); }));
    Shot("consent_form.png");
    Tap(consent->AcceptButton());
    EXPECT_EQ(ConsentManager::StoredAnswer(), true);
    EXPECT_EQ(S().World().Clock().timeScale, 1.0);
    ASSERT_TRUE(S().WaitUntilReady());
    ASSERT_TRUE(StepUntil([&] { return provider->IsRewardedVideoAvailable(); }));
    EXPECT_TRUE(provider->Consent());

    std::vector<bool> answers;
    MediationManager::Instance()->ShowRewarded([&](bool earned) { answers.push_back(earned); });
    TestAdView* ad = OpenView<TestAdView>();
    ASSERT_NE(ad, nullptr);
    S().StepSeconds(2.2);
    EXPECT_EQ(ad->Countdown()->GetText(), "3");
    Shot("test_ad.png");
    S().StepSeconds(TestAdProvider::VIDEO_SECONDS);
    EXPECT_TRUE(provider->Earned());
    Tap(ad->CloseButton());
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_TRUE(S().RunUntil([&] { return !ad->IsOpen(); }, 2.0));
    EXPECT_FALSE(MediationManager::IsShowingAds());

    // The settings' privacy entry asks again; the new answer goes to the provider.
    UIManager* ui = S().UI();
    ui->ShowSetting();
    auto* settings = dynamic_cast<SettingView*>(ui->SettingView());
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(StepUntil([&] { return settings->IsAllowClick(); }));
    Tap(settings->ButtonObject("Privacy")->GetComponent<engine::ui::Button>());
    ConsentView* again = OpenView<ConsentView>();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(StepUntil([&] { return again->IsAllowClick(); }));
    Tap(again->DeclineButton());
    EXPECT_EQ(ConsentManager::StoredAnswer(), false);
    EXPECT_FALSE(provider->Consent());
}

// A view's video reward (the win view's double, a booster, the daily double) is handed over
// when the player closes the finished video, not while it still covers the screen: what it pays
// for plays in view. A video closed early pays nothing, at once.
TEST_F(ServicesViewsTest, AViewsVideoRewardArrivesWhenTheFinishedVideoIsClosed) {
    board->WriteLevel(2, BoardHarness::Lot({BoardHarness::Car(7, 0, -3)}));
    UserData::SetCurrentLevel(2);
    ASSERT_TRUE(S().World().Scenes().LoadScene(GameplayScene::BUILD_INDEX));
    ASSERT_TRUE(StepUntil([&] { return OpenView<ConsentView>() != nullptr; }));
    ConsentView* consent = OpenView<ConsentView>();
    ASSERT_TRUE(StepUntil([&] { return consent->IsAllowClick() && !S().LoadingShowing(); }));
    Tap(consent->AcceptButton());
    auto* provider = static_cast<TestAdProvider*>(MediationManager::Instance()->Provider());
    ASSERT_TRUE(StepUntil([&] { return provider->IsRewardedVideoAvailable(); }));

    std::vector<bool> answers;
    int ends = 0;  // the moment the reward is earned, told while the video is still up
    MetaServices::ShowRewarded([&](bool earned) { answers.push_back(earned); }, [&] { ++ends; });
    TestAdView* ad = OpenView<TestAdView>();
    ASSERT_NE(ad, nullptr);
    S().StepSeconds(TestAdProvider::VIDEO_SECONDS + 0.5);
    EXPECT_TRUE(provider->Earned());
    S().StepSeconds(3.0);  // the player lingers on "Reward earned!"
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(ends, 1);
    Tap(ad->CloseButton());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(S().RunUntil([&] { return !ad->IsOpen(); }, 2.0));
    S().StepSeconds(1.0);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "paid once";

    // Closed before its end: nothing, told at the close.
    ASSERT_TRUE(StepUntil([&] { return provider->IsRewardedVideoAvailable(); }));
    answers.clear();
    ends = 0;
    MetaServices::ShowRewarded([&](bool earned) { answers.push_back(earned); }, [&] { ++ends; });
    ad = OpenView<TestAdView>();
    ASSERT_NE(ad, nullptr);
    S().StepSeconds(1.0);
    ASSERT_TRUE(StepUntil([&] { return ad->CloseButton() && ad->IsAllowClick(); }));
    Tap(ad->CloseButton());
    ASSERT_FALSE(answers.empty());
    EXPECT_FALSE(answers.front());
    EXPECT_EQ(ends, 0) << "a video closed early earns nothing";
}

// The question at a first launch holds the level's start: behind it the board shows no HUD
// and no counters yet (the level decides them when it starts: none on level 1).
TEST_F(ServicesViewsTest, BehindTheFirstLaunchsPrivacyQuestionTheBoardShowsNoHud) {
    struct Case {
        int level;
        bool hudAfterTheAnswer;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        board.reset();  // one harness at a time: each case is a first launch of its own
        board = std::make_unique<BoardHarness>();
        board->WriteLevel(c.level, BoardHarness::Lot({BoardHarness::Car(7, 0, -3)}));
        UserData::SetCurrentLevel(c.level);
        ASSERT_TRUE(S().World().Scenes().LoadScene(GameplayScene::BUILD_INDEX));
        ASSERT_TRUE(StepUntil([&] { return OpenView<ConsentView>() != nullptr; }));
        ConsentView* consent = OpenView<ConsentView>();
        ASSERT_TRUE(StepUntil([&] { return consent->IsAllowClick() && !S().LoadingShowing(); }));
        GameUI* hud = S().World().FindObjectOfType<GameUI>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->IngameElements()->Alpha(), 0.0f);
        EXPECT_FALSE(hud->IngameElements()->BlocksRaycasts());
        EXPECT_FALSE(S().UI()->CurrencyOverlayState());

        Tap(consent->AcceptButton());
        ASSERT_TRUE(S().WaitUntilReady());
        EXPECT_EQ(hud->IngameElements()->Alpha(), c.hudAfterTheAnswer ? 1.0f : 0.0f);
        EXPECT_EQ(S().UI()->CurrencyOverlayState(), c.hudAfterTheAnswer);
    }
}

}  // namespace
}  // namespace QuillfenSDK
