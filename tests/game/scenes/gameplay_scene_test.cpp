// The gameplay scene as built: what it holds, how it is wired and what the camera frames.
#include "game/scenes/gameplay_scene.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/world_anchor.h"
#include "game/board/assets_manager.h"
#include "game/board/boarding_slot.h"
#include "game/board/camera_controller.h"
#include "game/board/game_controller.h"
#include "game/board/queue_controller.h"
#include "game/board/tutorial.h"
#include "game/core/game_layers.h"
#include "game/ui/language.h"
#include "game/ui/text_id.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The scene on its own, before any level loads (the controller waits 0.25 s first).
struct BuiltScene {
    // The screen size is fixed when the session is made, so a case that needs another frame builds
    // another BuiltScene. One step follows the load, and the cases read the scene after it.
    explicit BuiltScene(int width = 540, int height = 960) {
        BoardSession::Options options;
        options.screenWidth = width;
        options.screenHeight = height;
        session = std::make_unique<BoardSession>(options);
        session->World().Scenes().LoadScene(GameplayScene::BUILD_INDEX);
        session->Step();
    }
    std::unique_ptr<BoardSession> session;
};

TEST(GameplaySceneTest, IsRegisteredAsMainWithTheBoardWired) {
    BuiltScene scene;
    engine::World& world = scene.session->World();
    // The slot is written as a plain 2 while the fixture loads by BUILD_INDEX, so moving the
    // constant without moving the registration makes the cases disagree.
    EXPECT_EQ(world.Scenes().NameOf(2), "Main");
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    // Asserted rather than expected, because the loop below indexes 0 to 5 and must not run past a
    // shorter list.
    ASSERT_EQ(game->BoardingSlots().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        BoardingSlot* slot = game->BoardingSlots()[i];
        EXPECT_FALSE(slot->IsVip());
        // The split falls exactly at DEF_UNLOCK_SLOTS: the slot with that index is the first to
        // carry an unlock button, and the ones before it must have none.
        EXPECT_EQ(slot->BtnUnlock() != nullptr, i >= GameController::DEF_UNLOCK_SLOTS);
    }
    ASSERT_NE(game->VipSlot(), nullptr);
    EXPECT_TRUE(game->VipSlot()->IsVip());
    EXPECT_FALSE(game->VipSlot()->GameObject()->ActiveSelf());
    EXPECT_FALSE(game->Portal()->GameObject()->ActiveSelf());
    EXPECT_EQ(game->DataLose().IdTool, 4);
    ASSERT_NE(QueueController::Instance(), nullptr);
    EXPECT_EQ(QueueController::Instance()->QueueLength(), 24);
    EXPECT_NE(AssetsManager::Instance(), nullptr);
    EXPECT_NE(CameraController::Instance(), nullptr);
    // The tutorial starts inactive, as the last check shows, so the search has to reach inactive
    // objects as well.
    Tutorial* tutorial = world.FindObjectOfType<Tutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->GameObject()->ActiveSelf());
}

// Fresh levels are made ahead for the scene's timing before the scene exists; a timing that
// drifted from the built scene's would make every one of them again at its load.
TEST(GameplaySceneTest, TheBoardTimingKnownAheadIsTheBuiltScenes) {
    BuiltScene scene;
    const LevelSolver::Timing built =
        LevelSolver::SceneTiming(*GameController::Instance(), *QueueController::Instance());
    EXPECT_EQ(GameplayScene::BoardTiming(), built);
    EXPECT_EQ(built.openSlots, GameController::DEF_UNLOCK_SLOTS);
}

// A locked bay's unlock button shows what it does: the video icon over the word "Unlock", on
// the screen over the button's block, and goes with the button.
TEST(GameplaySceneTest, EachUnlockButtonShowsTheVideoIconAndItsWord) {
    BuiltScene scene;
    engine::World& world = scene.session->World();
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    int faces = 0;
    for (engine::ui::WorldAnchor* anchor : world.FindObjectsOfType<engine::ui::WorldAnchor>()) {
        if (anchor->GameObject()->Name() != "UnlockFace")
            continue;
        ++faces;
        ASSERT_NE(anchor->Target(), nullptr);
        EXPECT_EQ(anchor->Target()->GameObject()->Name(), "BtnUnlock");
        engine::GameObject* video = anchor->GameObject()->FindChild("Shade/Video");
        ASSERT_NE(video, nullptr);
        EXPECT_NE(video->GetComponent<engine::ui::Image>(), nullptr);
        engine::GameObject* word = anchor->GameObject()->FindChild("Shade/Word");
        ASSERT_NE(word, nullptr);
        ASSERT_NE(word->GetComponent<Language>(), nullptr);
        EXPECT_EQ(word->GetComponent<Language>()->TextId(), TextId::UNLOCK);
    }
    EXPECT_EQ(faces, 6 - GameController::DEF_UNLOCK_SLOTS);
}

TEST(GameplaySceneTest, TheHighlightCameraDrawsOnlyTheHighlightLayerAboveTheMainCamera) {
    BuiltScene scene;
    CameraController* cameras = CameraController::Instance();
    engine::Camera* main = cameras->Main();
    engine::Camera* highlight = cameras->CameraHightlight();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(engine::Camera::Main(), main);
    EXPECT_TRUE(main->Orthographic());
    EXPECT_NEAR(main->Transform().EulerAngles().x, 55.0f, 1e-3f);
    // Compared for equality, so one extra layer in the mask fails here even though the highlight
    // layer is still drawn.
    EXPECT_EQ(highlight->CullingMask(), engine::Layers::Bit(GameLayers::HIGHLIGHT));
    EXPECT_FALSE(main->Draws(GameLayers::HIGHLIGHT));
    EXPECT_TRUE(main->Draws(GameLayers::VEHICLE_BODY));
    EXPECT_GT(highlight->Depth(), main->Depth());
    // Both cameras have to take the new size together; with different sizes the highlighted
    // objects would not line up with the same objects in the main view.
    cameras->SetSizeCam(18.75f);
    EXPECT_FLOAT_EQ(main->OrthographicSize(), 18.75f);
    EXPECT_FLOAT_EQ(highlight->OrthographicSize(), 18.75f);
}

TEST(GameplaySceneTest, ThePhoneAndTabletFramesShowTheLotTheSlotsAndTheQueue) {
    // A 9:16 phone, a 3:4 tablet and a tall phone (9:19.5), narrower than the lot was framed for.
    const struct { int width, height; } frames[] = {{540, 960}, {768, 1024}, {540, 1170}};
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height);
        BuiltScene scene(f.width, f.height);
        std::vector<glm::vec3> points = {// lot corners, a vehicle's height above them
                                         {-8.5f, 0.9f, -15.5f},
                                         {8.5f, 0.9f, -15.5f},
                                         {-8.5f, 0, 3.5f},
                                         {8.5f, 0, 3.5f},
                                         // the ends of the slot row with a bus parked
                                         {-8.8f, 0.9f, 9.3f},
                                         {8.8f, 0.9f, 5.7f}};
        for (const glm::vec3& place : {QueueController::Instance()->GetQueuePosition(0),
                                       QueueController::Instance()->GetQueuePosition(23)})
            points.push_back(place + glm::vec3(0, 1.6f, 0));
        for (float x = -8.6f; x <= 8.7f; x += 0.5f)
            points.push_back({x, 1.6f, 13.6f});
        for (const glm::vec3& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
            const glm::vec2 s = scene.session->ScreenPointOf(p);
            EXPECT_GE(s.x, 0.0f);
            EXPECT_LE(s.x, f.width);
            EXPECT_GE(s.y, 0.0f);
            // The top tenth of the screen is the HUD's.
            EXPECT_LE(s.y, f.height * 0.9f);
        }
    }
}

}  // namespace
