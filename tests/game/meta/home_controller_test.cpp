// The home screen in its scene: the road and the bus for the shown level, the drive to the next
// sign after a win (once per visit), the pager with its tilts and slides, the first-visit
// events of the wheel and shop pages, the drag tilt and its return, and the buttons.
#include "game/meta/home_controller.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/board_session.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/flow/game_manager.h"
#include "game/meta/home_sign.h"
#include "game/meta/shop_view.h"
#include "game/scenes/home_scene.h"
#include "game/services/meta_services.h"
#include "game/ui/language.h"
#include "game/ui/nav_button.h"
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class HomeControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MetaServices::SetTracker([this](const std::string& name) { events.push_back(name); });
        HomeController::SetSceneLoader([this](int index) { loaded.push_back(index); });
    }
    void TearDown() override {
        MetaServices::SetTracker(nullptr);
        HomeController::SetSceneLoader(nullptr);
        Utils::SetVibrator(nullptr);
    }
    // The player on `level`, having last seen the home screen on `last`.
    HomeController* Enter(int level, int last) {
        UserData::SetCurrentLevel(level);
        UserData::SetLastLevel(last);
        // The launch's loading screen is put away first and left out: these tests watch the
        // home screen on its own, its timings from the scene's arrival (the screen's part in a
        // visit is the scene-flow tests').
        if (GameManager* root = GameManager::Instance())
            root->ForceDoneLoad();
        EXPECT_TRUE(s.RunUntil([this] { return !s.LoadingShowing(); }, 3.0));
        if (UIManager* ui = UIManager::Instance())
            ui->SetLoadingScreen(nullptr);
        EXPECT_TRUE(s.World().Scenes().LoadScene(HomeScene::BUILD_INDEX));
        s.Step();
        return HomeController::Instance();
    }
    std::string SignText(HomeController* home, int i) {
        return home->Signs()[i]->TextLevel()->GetText();
    }
    bool SignStands(HomeController* home, int i) {
        return home->Signs()[i]->Pole()->GameObject()->ActiveInHierarchy();
    }
    bool Reached(HomeController* home, int i) {
        return home->Signs()[i]->SignMaterial() == home->SignMaterial(1);
    }
    float Tilt(HomeController* home) { return home->Environment()->LocalEulerAngles().z; }

    BoardSession s;
    std::vector<std::string> events;
    std::vector<int> loaded;
};

TEST_F(HomeControllerTest, FirstVisitShowsTheRoadAtOnceWithoutADrive) {
    HomeController* home = Enter(1, 1);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->SceneIndex(), 2);
    EXPECT_TRUE(home->IsPlayShown());
    // Level 1 is odd: the odd record, the bus at the second stop.
    EXPECT_EQ(home->EnvIndex(), 1);
    EXPECT_EQ(SignText(home, 0), "");  // the authored sign behind the bus
    // Before level 1 there is no level: its stop is a pad on the road with no sign standing.
    EXPECT_FALSE(SignStands(home, 0));
    EXPECT_TRUE(SignStands(home, 1));
    EXPECT_EQ(SignText(home, 1), "1");
    EXPECT_TRUE(Reached(home, 1));
    EXPECT_EQ(SignText(home, 2), "2");
    EXPECT_EQ(SignText(home, 5), "5");
    EXPECT_FALSE(Reached(home, 2));
    s.StepSeconds(1.6);  // the splash delay, then the progression check
    EXPECT_TRUE(home->IsCheckAnimation());
    EXPECT_FALSE(home->IsDriving());
    EXPECT_FALSE(home->IsInputBlocked());
    EXPECT_EQ(UserData::LastLevel(), 1);
    EXPECT_NEAR(glm::distance(home->Bus()->LocalPosition(), HomeScene::Stops()[1]), 0.0f, 1e-4f);
}

// On an odd level with no drive, the sign behind the bus keeps its authored text, which is the
// number of the level before: no blank plate on the road.
TEST_F(HomeControllerTest, TheSignBehindTheBusShowsTheLevelBefore) {
    HomeController* home = Enter(7, 7);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->EnvIndex(), 1);
    EXPECT_EQ(SignText(home, 0), "6");
    EXPECT_TRUE(SignStands(home, 0));
    EXPECT_EQ(SignText(home, 1), "7");
    EXPECT_TRUE(Reached(home, 1));
    EXPECT_EQ(SignText(home, 2), "8");
}

TEST_F(HomeControllerTest, AfterAWinTheBusDrivesFromSignNToNPlusOne) {
    HomeController* home = Enter(5, 4);
    ASSERT_NE(home, nullptr);
    // The road still shows the won level 4, on the even record; the play button waits.
    EXPECT_EQ(home->EnvIndex(), 0);
    EXPECT_EQ(SignText(home, 0), "4");
    EXPECT_TRUE(Reached(home, 0));
    EXPECT_EQ(SignText(home, 1), "5");
    EXPECT_FALSE(Reached(home, 1));
    EXPECT_FALSE(home->IsPlayShown());
    EXPECT_NEAR(glm::distance(home->Bus()->LocalPosition(), HomeScene::Stops()[0]), 0.0f, 1e-4f);

    s.StepSeconds(1.55);  // splash over: the check runs and the bar goes down
    EXPECT_EQ(UserData::LastLevel(), 5);
    EXPECT_TRUE(home->IsDriving());
    EXPECT_TRUE(home->IsInputBlocked());
    // A tab pressed meanwhile does nothing.
    home->OnNavigateView(4);
    EXPECT_EQ(home->SceneIndex(), 2);
    s.StepSeconds(0.5);
    EXPECT_NEAR(home->NavBar()->AnchoredPosition().y, HomeController::NAVBAR_HIDE_Y, 1e-3f);
    s.StepSeconds(1.5);  // a second into the drive: the bus is between the signs
    const glm::vec3 mid = home->Bus()->LocalPosition();
    EXPECT_GT(glm::distance(mid, HomeScene::Stops()[0]), 0.5f);
    EXPECT_GT(glm::distance(mid, HomeScene::Stops()[1]), 0.5f);
    EXPECT_FALSE(Reached(home, 1));
    s.StepSeconds(1.05);  // the drive is over: sign 5 lit, bouncing on its pole
    EXPECT_TRUE(Reached(home, 1));
    EXPECT_GT(home->Signs()[1]->Pole()->LocalScale().y, 1.0f);
    EXPECT_NEAR(glm::distance(home->Bus()->LocalPosition(), HomeScene::Stops()[1]), 0.0f, 0.05f);
    EXPECT_TRUE(home->IsPlayShown());
    EXPECT_FALSE(home->IsInputBlocked());
    EXPECT_FALSE(home->IsDriving());
    s.StepSeconds(0.6);
    EXPECT_NEAR(home->NavBar()->AnchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(home->Signs()[1]->Pole()->LocalScale().y, 1.0f, 1e-3f);

    // The check runs once per visit: a second call plays nothing.
    home->CheckLevelProgression();
    s.Step();
    EXPECT_FALSE(home->IsDriving());
}

TEST_F(HomeControllerTest, ThreeWinsInARowPlayOneDrive) {
    HomeController* home = Enter(8, 5);
    ASSERT_NE(home, nullptr);
    // The shown level is 7 (odd record), and the drive goes on to the sign of 8.
    EXPECT_EQ(home->EnvIndex(), 1);
    EXPECT_EQ(SignText(home, 1), "7");
    EXPECT_EQ(SignText(home, 2), "8");
    s.StepSeconds(5.0);
    EXPECT_TRUE(Reached(home, 2));
    EXPECT_EQ(UserData::LastLevel(), 8);
    EXPECT_TRUE(home->IsPlayShown());
}

TEST_F(HomeControllerTest, TabsSlideThePagesAndTiltTheDioramaTowardsTheirSide) {
    HomeController* home = Enter(3, 3);
    ASSERT_NE(home, nullptr);
    s.StepSeconds(1.6);
    const auto& pos = home->ScenePos();
    struct Case {
        int to;
        float tilt;
    };
    // 2 -> 4 tilts right, 4 -> 3 stays on the same side, 3 -> 1 tilts left, 1 -> 0 stays, and
    // back home levels it.
    for (const Case& c :
         {Case{4, 5.0f}, Case{3, 5.0f}, Case{1, -5.0f}, Case{0, -5.0f}, Case{2, 0.0f}}) {
        SCOPED_TRACE(c.to);
        const int from = home->SceneIndex();
        home->OnNavigateView(c.to);
        s.Step();
        // While the pages slide every page is active.
        for (int i = 0; i < HomeController::PAGE_COUNT; ++i)
            EXPECT_TRUE(home->Page(i)->ActiveSelf());
        EXPECT_TRUE(home->NavButtons()[c.to]->IsSelected());
        EXPECT_FALSE(home->NavButtons()[from]->IsSelected());
        s.StepSeconds(0.3);
        EXPECT_NEAR(home->ScenesParent()->AnchoredPosition().x, static_cast<float>(pos[c.to]),
                    1e-3f);
        EXPECT_NEAR(Tilt(home) > 180.0f ? Tilt(home) - 360.0f : Tilt(home), c.tilt, 1e-3f);
        for (int i = 0; i < HomeController::PAGE_COUNT; ++i)
            EXPECT_EQ(home->Page(i)->ActiveSelf(), i == c.to);
    }
    // The page already shown: nothing moves.
    home->OnNavigateView(2);
    s.Step();
    EXPECT_FALSE(home->Page(4)->ActiveSelf());
}

TEST_F(HomeControllerTest, ThePagerAndTheTabBarSlideWhileGameTimeIsStopped) {
    // A popup that stops game time (time scale 0) must not freeze the interface's slides.
    HomeController* home = Enter(3, 3);
    ASSERT_NE(home, nullptr);
    s.StepSeconds(1.6);
    const auto& pos = home->ScenePos();
    engine::Time::SetTimeScale(0.0);
    home->OnNavigateView(4);
    s.StepSeconds(HomeController::ANIM_DURATION + 0.05);
    EXPECT_NEAR(home->ScenesParent()->AnchoredPosition().x, static_cast<float>(pos[4]), 1e-3f);
    EXPECT_FALSE(home->Page(2)->ActiveSelf()) << "the slide's end leaves one page on";
    home->EnableNavBar(false);
    s.StepSeconds(HomeController::NAVBAR_DURATION + 0.05);
    EXPECT_NEAR(home->NavBar()->AnchoredPosition().y, HomeController::NAVBAR_HIDE_Y, 1e-3f);
    home->EnableNavBar(true);
    s.StepSeconds(HomeController::NAVBAR_DURATION + 0.05);
    EXPECT_NEAR(home->NavBar()->AnchoredPosition().y, 0.0f, 1e-3f);
    engine::Time::SetTimeScale(1.0);
}

TEST_F(HomeControllerTest, SideTiltRules) {
    struct Case {
        int from, to;
        std::optional<float> z;
    };
    for (const Case& c :
         {Case{2, 4, 5.0f}, Case{1, 3, 5.0f}, Case{4, 3, std::nullopt}, Case{3, 1, -5.0f},
          Case{2, 0, -5.0f}, Case{0, 1, std::nullopt}, Case{4, 2, 0.0f}, Case{-1, 2, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        std::optional<glm::vec3> tilt = HomeController::SideTilt(c.from, c.to);
        ASSERT_EQ(tilt.has_value(), c.z.has_value());
        if (tilt) {
            EXPECT_EQ(*tilt, glm::vec3(0.0f, 0.0f, *c.z));
        }
    }
}

TEST_F(HomeControllerTest, TheWheelAndShopPagesLogTheirFirstVisit) {
    HomeController* home = Enter(3, 3);
    ASSERT_NE(home, nullptr);
    s.StepSeconds(1.6);
    for (int page : {0, 2, 0, 4, 2, 4, 2, 4}) {
        home->OnNavigateView(page);
        s.StepSeconds(0.3);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"First_wheel", "First_shop", "Return_shop",
                                                "Return_shop"}));
    // The shop popup keeps the same key: a player who saw the shop page returns to it.
    events.clear();
    s.UI()->ShowShopView();
    EXPECT_EQ(events, std::vector<std::string>{"Return_shop"});
}

TEST_F(HomeControllerTest, TheCurrencyCounterAndTheShopsBackButtonMoveThePager) {
    HomeController* home = Enter(3, 3);
    ASSERT_NE(home, nullptr);
    s.StepSeconds(1.6);
    s.UI()->OnClickCurrency();
    s.StepSeconds(0.6);
    EXPECT_EQ(home->SceneIndex(), HomeController::SHOP_PAGE);
    EXPECT_FALSE(s.UI()->IsOpen(s.UI()->ShopView()));  // the page, not the popup
    auto* shop = home->Page(4)->GetComponentInChildren<ShopView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsStatic());
    shop->OnClickBack();
    s.StepSeconds(0.3);
    EXPECT_EQ(home->SceneIndex(), ShopView::BACK_PAGE);
}

// The tab bar runs from edge to edge on a phone and on a squarer tablet (wider than the design
// width), with every tab on the screen.
TEST(HomeLayoutTest, TheTabBarSpansTheScreenAndItsTabsStayOnIt) {
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(720, 960)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        BoardSession::Options options;
        options.screenWidth = screen.x;
        options.screenHeight = screen.y;
        BoardSession s(options);
        UserData::SetCurrentLevel(3);
        UserData::SetLastLevel(3);
        ASSERT_TRUE(s.World().Scenes().LoadScene(HomeScene::BUILD_INDEX));
        s.Step();
        HomeController* home = HomeController::Instance();
        ASSERT_NE(home, nullptr);
        const engine::ui::UiRect bar = home->NavBar()->ScreenRect();
        EXPECT_LE(bar.min.x, 0.0f);
        EXPECT_GE(bar.max.x, static_cast<float>(screen.x));
        for (const auto& tab : home->NavButtons()) {
            const engine::ui::UiRect r =
                engine::ui::RectTransform::Of(tab->GameObject())->ScreenRect();
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_LE(r.max.x, static_cast<float>(screen.x));
        }
    }
}

TEST_F(HomeControllerTest, DraggingDownTiltsTheDioramaAndReleasingLevelsIt) {
    HomeController* home = Enter(3, 3);
    ASSERT_NE(home, nullptr);
    s.StepSeconds(1.6);
    auto frame = [&](auto input) {
        engine::Input::BeginFrame();
        input();
        s.World().Step(BoardSession::kStep);
    };
    // Over the road, away from every button.
    const glm::vec2 press(200.0f, 520.0f);
    frame([&] { engine::Input::Press(press); });
    EXPECT_TRUE(home->IsDragging());
    frame([&] { engine::Input::Move(press - glm::vec2(0.0f, 200.0f)); });
    // 0.75 / 960 per pixel: 200 pixels down is a pull of 0.156, so -3.125 degrees about x.
    float x = home->Environment()->LocalEulerAngles().x;
    EXPECT_NEAR(x > 180.0f ? x - 360.0f : x, -20.0f * 0.75f / 960.0f * 200.0f, 1e-2f);
    frame([&] { engine::Input::Release(press - glm::vec2(0.0f, 200.0f)); });
    EXPECT_FALSE(home->IsDragging());
    s.StepSeconds(0.3);
    x = home->Environment()->LocalEulerAngles().x;
    EXPECT_NEAR(x > 180.0f ? x - 360.0f : x, 0.0f, 1e-3f);

    // The pull is clamped: a long drag tilts 20 degrees at most, and pulling up none.
    EXPECT_EQ(HomeController::DragTilt(0.75f / 960.0f, 900.0f, -500.0f), glm::vec3(-20, 0, 0));
    EXPECT_EQ(HomeController::DragTilt(0.75f / 960.0f, 100.0f, 600.0f), glm::vec3(0.0f));
}

TEST_F(HomeControllerTest, PlayLeavesForTheBoardAndTheHornHonks) {
    HomeController* home = Enter(3, 3);
    ASSERT_NE(home, nullptr);
    s.StepSeconds(1.6);
    std::vector<int> buzzes;
    Utils::SetVibrator([&](int ms) {
        buzzes.push_back(ms);
        return true;
    });
    home->OnClickHorn();
    EXPECT_EQ(buzzes, std::vector<int>{100});
    home->OnClickPlay();
    EXPECT_EQ(loaded, std::vector<int>{2});
    EXPECT_TRUE(home->IsInputBlocked());
    home->OnNavigateView(0);
    EXPECT_EQ(home->SceneIndex(), 2);
}

TEST_F(HomeControllerTest, TheLevelLabelReadsTheCurrentLevel) {
    HomeController* home = Enter(12, 12);
    ASSERT_NE(home, nullptr);
    auto* play = home->Page(2)->FindChild("BtnPlay");
    ASSERT_NE(play, nullptr);
    auto* label = play->GetComponentInChildren<Language>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->AddOnValue(), " 12");
    EXPECT_EQ(label->TextElement()->GetText(), "Level 12");
}

}  // namespace
