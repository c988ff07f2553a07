// The launch and the scene flow: the first scene the persistent root chooses, the loading
// screen's first fill and its request rules, the root's early end of the fill once the first
// scene is ready, scene changes behind the fully shown screen, and the canvas scaling rule.
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/network_reachability.h"
#include "engine/prefs/preference_store.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/board/game_controller.h"
#include "game/core/event_manager.h"
#include "game/core/game_layers.h"
#include "game/core/loading.h"
#include "game/core/ui_scaler.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/start_scene.h"
#include "game/services/remote_services_manager.h"
#include "game/services/services_root.h"
#include "game/ui/interface_root.h"
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Scene = Configs::SCENE_INDEX;
constexpr int kHome = static_cast<int>(Scene::HOME);

// Stands in for the home screen: waits 1.5 s, then asks for the loading screen to go with its
// progression check as the callback, as the real one does.
class HomeStub : public engine::Behaviour {
  public:
    static inline int hideCallbacks = 0;

  protected:
    void Awake() override { StartRoutine(Splash()); }

  private:
    engine::Routine Splash() {
        co_await engine::Wait(1.5);
        if (UIManager* ui = UIManager::Instance())
            ui->ShowLoading(false, [] { ++hideCallbacks; });
    }
};

// A launch in a world of its own: in-memory saves at `level`, the board (and the stand-in home
// when asked) registered, the start scene built.
struct Launch {
    explicit Launch(int level, bool withHome = false,
                    GameManager::FirstScene first = GameManager::FirstScene::ByProgress) {
        EventManager::ClearAllForTests();
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        UserData::SetCurrentLevel(level);
        engine::NetworkReachability::SetOverride(true);
        QuillfenSDK::ServicesRoot::ResetForNewRun(true);
        HomeStub::hideCallbacks = 0;
        world = std::make_unique<engine::World>();
        GameLayers::Register(world->Layers());
        GameplayScene::Register(*world);
        if (withHome)
            world->Scenes().Register(kHome, "Home", [](engine::Scene&) {
                engine::World::Current().CreateObject("HomeScreen")->AddComponent<HomeStub>();
            });
        StartScene::Register(*world, first);
        world->Scenes().LoadScene(StartScene::BUILD_INDEX);
        root = world->FindObjectOfType<GameManager>();
        loading = root ? root->GetLoading() : nullptr;
    }
    ~Launch() {
        Loading::SetHomeProgressionCheck(nullptr);
        world->DestroyAllObjects();
        world.reset();
        EventManager::ClearAllForTests();
    }
    void Seconds(double s) { world->RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
    std::string SceneName() const { return world->ActiveScene()->Name(); }
    float ScreenAlpha() const {
        return loading->GameObject()->GetComponent<engine::ui::CanvasGroup>()->Alpha();
    }

    std::unique_ptr<engine::World> world;
    GameManager* root = nullptr;
    Loading* loading = nullptr;
};

TEST(SceneFlowTest, FirstSceneIsTheBoardOnLevelOneAndHomeAfter) {
    struct Case {
        int level;
        bool withHome;
        const char* scene;
    } cases[] = {
        {0, true, "Main"},
        {1, true, "Main"},
        {2, true, "Home"},
        {20, true, "Home"},
        // A build without the home scene sends a later player to the board instead.
        {2, false, "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.withHome ? "" : " no home"));
        EXPECT_EQ(GameManager::FirstSceneFor(c.level),
                  c.level <= 1 ? Scene::GAMEPLAY : Scene::HOME);
        Launch launch(c.level, c.withHome);
        ASSERT_NE(launch.root, nullptr);
        EXPECT_EQ(launch.SceneName(), "Load");
        launch.world->RunFrames(3);
        EXPECT_EQ(launch.SceneName(), c.scene);
        EXPECT_EQ(UserData::SessionCount(), 1) << "the launch counts one session";
        // The root and its screen outlived the start scene.
        EXPECT_EQ(GameManager::Instance(), launch.root);
        EXPECT_TRUE(launch.loading->IsShowing());
    }
    // A run that names its level goes to the board whatever the level.
    Launch named(7, true, GameManager::FirstScene::Gameplay);
    named.world->RunFrames(3);
    EXPECT_EQ(named.SceneName(), "Main");
}

TEST(SceneFlowTest, FirstFillLastsTenSecondsAndIgnoresEveryRequest) {
    Launch launch(1, false, GameManager::FirstScene::None);
    Loading* loading = launch.loading;
    ASSERT_NE(loading, nullptr);
    int ran = 0;
    loading->ShowLoading(true, [&] { ++ran; });
    launch.Seconds(1.5);
    loading->ShowLoading(false, [&] { ++ran; });
    EXPECT_TRUE(loading->HideAskedDuringFill());
    launch.Seconds(8.3);  // 9.8 s
    EXPECT_FALSE(loading->IsLoadDone());
    EXPECT_TRUE(loading->IsShowing()) << "a hide at 1.5 s does not close it early";
    EXPECT_GT(loading->Fill(), 0.9f);
    EXPECT_LT(loading->Fill(), 1.0f);
    launch.Seconds(0.3);  // past 10 s
    EXPECT_TRUE(loading->IsLoadDone());
    EXPECT_FLOAT_EQ(loading->Fill(), 1.0f);
    // The end of the fill: the backdrop fades (0.5 s), then the screen hides (0.35 s).
    EXPECT_TRUE(loading->IsShowing());
    launch.Seconds(Loading::kBlurFadeTime + Loading::kHideTime + 0.1);
    EXPECT_FLOAT_EQ(loading->BlurAlpha(), 0.0f);
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_EQ(ran, 0) << "requests made during the fill never call back";
}

TEST(SceneFlowTest, ForceDoneLoadEndsTheFillOnceAndNotAfterIt) {
    Launch launch(1, false, GameManager::FirstScene::None);
    Loading* loading = launch.loading;
    launch.Seconds(2.0);
    const float before = loading->Fill();
    launch.root->ForceDoneLoad();
    EXPECT_TRUE(loading->IsLoadDone()) << "done at once";
    launch.Seconds(0.1);
    launch.root->ForceDoneLoad();  // a second call changes nothing
    launch.Seconds(0.3);
    EXPECT_GT(loading->Fill(), before);
    EXPECT_LT(loading->Fill(), 1.0f) << "the forced fill still runs: it was not restarted";
    launch.Seconds(0.15);
    EXPECT_FLOAT_EQ(loading->Fill(), 1.0f);
    EXPECT_TRUE(loading->IsShowing());
    launch.Seconds(Loading::kBlurFadeTime + Loading::kHideTime + 0.1);
    EXPECT_FALSE(loading->IsShowing());

    // After the fill: nothing.
    launch.root->ForceDoneLoad();
    launch.Seconds(1.0);
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_TRUE(loading->IsLoadDone());
}

TEST(SceneFlowTest, AfterTheFillOneCallbackWaitsAndRunsAtTheClipsEnd) {
    Launch launch(1, false, GameManager::FirstScene::None);
    Loading* loading = launch.loading;
    launch.root->ForceDoneLoad();
    launch.Seconds(2.0);
    ASSERT_FALSE(loading->IsShowing());

    int first = 0, second = 0, hidden = 0;
    loading->ShowLoading(true, [&] { ++first; });
    EXPECT_TRUE(loading->IsShowing());
    launch.Seconds(Loading::kShowTime * 0.5);
    loading->ShowLoading(true, [&] { ++second; });  // replaces the waiting callback
    launch.Seconds(Loading::kShowTime + 0.05);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(launch.ScreenAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(loading->Fill(), 1.0f);

    loading->ShowLoading(false, [&] {
        ++hidden;
        EXPECT_FALSE(loading->GameObject()->ActiveSelf()) << "hidden before the callback";
    });
    launch.Seconds(Loading::kHideTime * 0.5);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(loading->IsShowing());
    launch.Seconds(Loading::kHideTime);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(loading->IsShowing());
    launch.Seconds(1.0);
    EXPECT_EQ(second + hidden, 2) << "each callback ran once";
}

TEST(SceneFlowTest, ALaunchToTheBoardEndsTheFillAsSoonAsTheLevelIsReady) {
    Launch launch(1);
    // The board loads its level at 0.25 s and asks the screen to go at 0.5 s; the root then
    // ends the fill: 0.5 s fill, 0.5 s backdrop, the hide.
    const double expected =
        0.5 + Loading::kForcedFillTime + Loading::kBlurFadeTime + Loading::kHideTime;
    launch.Seconds(expected - 0.2);
    EXPECT_TRUE(launch.loading->IsShowing());
    EXPECT_TRUE(launch.loading->IsLoadDone());
    launch.Seconds(0.3);
    EXPECT_FALSE(launch.loading->IsShowing());
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->CurrentLevel(), nullptr);
}

// The arriving scene's hide request ends the first fill in the frame it is made, not a frame
// later: at launch every frame before the board takes a tap is a frame the player waits.
TEST(SceneFlowTest, TheFirstScenesHideRequestEndsTheFillInItsOwnFrame) {
    struct Case {
        int level;
        bool withHome;
    } cases[] = {{1, false}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Launch launch(c.level, c.withHome);
        int frames = 0;
        while (!launch.loading->HideAskedDuringFill() && frames < 600) {
            launch.world->RunFrames(1);
            ++frames;
        }
        ASSERT_TRUE(launch.loading->HideAskedDuringFill());
        EXPECT_TRUE(launch.loading->IsLoadDone());
    }
}

TEST(SceneFlowTest, ALaunchHomeRunsTheProgressionCheckOnceAtTheFillsEnd) {
    Launch launch(4, true);
    int checks = 0;
    Loading::SetHomeProgressionCheck([&] { ++checks; });
    launch.Seconds(1.5 + 0.1);
    EXPECT_TRUE(launch.loading->HideAskedDuringFill());
    EXPECT_TRUE(launch.loading->IsLoadDone()) << "the root ended the fill for the ready home";
    launch.Seconds(Loading::kForcedFillTime + Loading::kBlurFadeTime + Loading::kHideTime);
    EXPECT_FALSE(launch.loading->IsShowing());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(HomeStub::hideCallbacks, 0) << "the hide asked during the fill was ignored";

    // Home again from the board: this time the home screen's own hide closes the screen and
    // runs its callback.
    launch.root->LoadScene(Scene::GAMEPLAY, false);
    launch.Seconds(2.0);
    EXPECT_EQ(launch.SceneName(), "Main");
    launch.root->LoadScene(Scene::HOME, false);
    launch.Seconds(Loading::kShowTime + 0.1 + 1.5 + Loading::kHideTime + 0.1);
    EXPECT_EQ(launch.SceneName(), "Home");
    EXPECT_FALSE(launch.loading->IsShowing());
    EXPECT_EQ(HomeStub::hideCallbacks, 1);
    EXPECT_EQ(checks, 1) << "the fill's end runs the check only at the launch";
}

TEST(SceneFlowTest, ALoadSceneDuringTheLaunchFillLoadsBehindTheScreenAndIsNotLost) {
    // The screen stands fully shown through the first fill and takes no requests; a scene
    // change asked then (a test field, a home action) loads behind it at once, and the launch
    // still ends with the screen gone over the scene asked for last.
    const struct {
        const char* name;
        int level;  // 1 launches to the board, 4 to home
        double at;
        std::vector<Scene> requests;
        const char* arrives;
        int progressionChecks;  // the home's check at the fill's end runs only over home
    } cases[] = {
        {"home launch, then the board", 4, 0.3, {Scene::GAMEPLAY}, "Main", 0},
        {"board launch, home before the level loads", 1, 0.2, {Scene::HOME}, "Home", 1},
        {"board launch, home after the level loads", 1, 0.4, {Scene::HOME}, "Home", 1},
        {"two requests in one frame: the last wins",
         4,
         0.3,
         {Scene::HOME, Scene::GAMEPLAY},
         "Main",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch(c.level, true);
        int checks = 0;
        Loading::SetHomeProgressionCheck([&] { ++checks; });
        launch.Seconds(c.at);
        ASSERT_FALSE(launch.loading->IsLoadDone());
        for (Scene scene : c.requests)
            launch.root->LoadScene(scene, false);
        launch.Seconds(0.1);
        EXPECT_EQ(launch.SceneName(), c.arrives) << "loaded at once, behind the screen";
        EXPECT_TRUE(launch.loading->IsShowing());
        launch.Seconds(4.0);
        EXPECT_EQ(launch.SceneName(), c.arrives);
        EXPECT_FALSE(launch.root->IsChangingScene());
        EXPECT_TRUE(launch.loading->IsLoadDone());
        EXPECT_FALSE(launch.loading->IsShowing());
        EXPECT_EQ(checks, c.progressionChecks);
        EXPECT_EQ(HomeStub::hideCallbacks, 0) << "the hide asked during the fill was ignored";
        if (std::string(c.arrives) == "Main") {
            GameController* game = GameController::Instance();
            ASSERT_NE(game, nullptr);
            EXPECT_NE(game->CurrentLevel(), nullptr);
            EXPECT_TRUE(game->IsPlaying());
        } else {
            EXPECT_EQ(GameController::Instance(), nullptr) << "the board's routines went with it";
        }
        // And the next change goes through the fully shown screen as usual.
        launch.root->LoadScene(c.arrives == std::string("Main") ? Scene::HOME : Scene::GAMEPLAY,
                               false);
        launch.Seconds(Loading::kShowTime + 0.1);
        EXPECT_NE(launch.SceneName(), c.arrives);
        Loading::SetHomeProgressionCheck(nullptr);
    }
}

TEST(SceneFlowTest, SceneChangesWaitForTheFullyShownScreen) {
    Launch launch(1, true);
    launch.Seconds(2.5);
    ASSERT_FALSE(launch.loading->IsShowing());
    engine::Handle<GameController> before(GameController::Instance());
    ASSERT_TRUE(before);

    // The board's home action goes through the root.
    before->OnGoToHome();
    EXPECT_TRUE(launch.root->IsChangingScene());
    launch.Seconds(Loading::kShowTime - 0.05);
    EXPECT_TRUE(before) << "the old scene stays until the screen is fully up";
    EXPECT_LT(launch.ScreenAlpha(), 1.0f);
    launch.Seconds(0.1);
    EXPECT_FALSE(before);
    EXPECT_EQ(launch.SceneName(), "Home");
    EXPECT_FALSE(launch.root->IsChangingScene());
    EXPECT_TRUE(launch.loading->IsShowing()) << "the arriving scene hides the screen itself";
    launch.Seconds(1.5 + Loading::kHideTime + 0.1);
    EXPECT_FALSE(launch.loading->IsShowing());
}

TEST(SceneFlowTest, HomeActionWithoutAHomeSceneReloadsTheBoard) {
    Launch launch(3);
    launch.Seconds(2.5);
    engine::Handle<GameController> before(GameController::Instance());
    ASSERT_TRUE(before);
    before->OnGoToHome();
    launch.Seconds(Loading::kShowTime + 0.1);
    EXPECT_FALSE(before);
    EXPECT_EQ(launch.SceneName(), "Main");
    launch.Seconds(0.5 + Loading::kHideTime + 0.1);
    EXPECT_FALSE(launch.loading->IsShowing());
}

TEST(SceneFlowTest, TheServicesLiveUnderTheRootAndWriteItsConnectionFields) {
    Launch launch(1);
    engine::GameObject* services = launch.world->Find(QuillfenSDK::ServicesRoot::NAME);
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->Transform().Parent(), &launch.root->Transform());
    EXPECT_EQ(&QuillfenSDK::RemoteServicesManager::Root(), &launch.root->Connection());
    EXPECT_EQ(launch.root->RequireConnectLevel(), 2);
    EXPECT_TRUE(launch.root->Require_connection());
    EXPECT_EQ(launch.loading->Transform().Parent(), &launch.root->Transform());
    EXPECT_EQ(UIManager::Instance()->LoadingScreen(), launch.loading);
}

TEST(SceneFlowTest, CanvasMatchesWidthOnTallScreensAndHeightOnSquarerOnes) {
    struct Case {
        int width, height;
        float match;
    } cases[] = {
        {1080, 1920, 0.0f},  // 1.78
        {1536, 2048, 1.0f},  // 1.33
        {1000, 1700, 1.0f},  // exactly 1.7
        {1000, 1701, 0.0f}, {720, 1280, 0.0f}, {1080, 2400, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_FLOAT_EQ(UIScaler::MatchFor(c.width, c.height), c.match);
    }
}

// A phone turned to landscape while the game runs (or a page or window resized): both the
// interface's canvas and a scene's canvas scaled like it choose their match again, so the
// interface fits the new screen's height instead of keeping the portrait width across it.
TEST(SceneFlowTest, CanvasesChooseTheirMatchAgainWhenTheScreenTurns) {
    engine::World world;
    world.SetScreenSize(390, 844);
    auto* root = world.CreateObject("Interface");
    auto* scaled = root->AddComponent<engine::ui::Canvas>();
    root->AddComponent<UIScaler>();
    auto* hud = world.CreateObject("Hud")->AddComponent<engine::ui::Canvas>();
    InterfaceRoot::ScaleLikeTheInterface(hud);
    for (engine::ui::Canvas* canvas : {scaled, hud}) {
        EXPECT_FLOAT_EQ(canvas->Match(), 0.0f);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 390.0f / UIScaler::REFERENCE_WIDTH);
    }
    world.SetScreenSize(844, 390);
    world.RunFrames(1);
    for (engine::ui::Canvas* canvas : {scaled, hud}) {
        EXPECT_FLOAT_EQ(canvas->Match(), 1.0f);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 390.0f / UIScaler::REFERENCE_HEIGHT);
    }
    world.SetScreenSize(390, 844);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(hud->Match(), 0.0f);
    world.DestroyAllObjects();
}

}  // namespace
