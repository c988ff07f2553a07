// Labels pinned to the board on the gameplay scene: the garages' counters and the warning over
// the slot row. They sit where the camera sees their spots, follow what they show, and never
// take a tap from the board.
#include "game/ui/board_canvas.h"

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/world_anchor.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/tunnel.h"
#include "game/board/vehicle.h"
#include "game/core/user_data.h"
#include "game/ui/localization.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

namespace {

using H = BoardHarness;

// Plays levels through the board harness and checks the labels that the board canvas draws over
// the scene. A test starts a level with board.Play, takes a label from its owner (a tunnel's
// CountLabel or the controller's TextWarning) and compares its text with the owner's text or the
// language's. Screen places are compared with what the camera projects, after a step of the
// session. Session, world and vehicles are reached through the one harness, so Play is asserted
// before anything else is read.
class BoardCanvasTest : public ::testing::Test {
  protected:
    BoardSession& S() { return board.Session(); }
    std::vector<Tunnel*> Tunnels() { return S().World().FindObjectsOfType<Tunnel>(); }
    static glm::vec2 Centre(const engine::ui::Text* label) {
        return label->Rect()->ScreenRect().Center();
    }
    // Two things can hide a label: an inactive object anywhere up its parents, or a canvas group
    // alpha that resolves to zero. An active label at alpha 0 therefore counts as hidden.
    static bool Shown(const engine::ui::Text* label) {
        return label->GameObject()->ActiveInHierarchy() &&
               engine::ui::CanvasGroup::Resolve(label->GameObject()).alpha > 0.0f;
    }
    bool OverUi(glm::vec2 at) {
        return engine::ui::EventSystem::Of(S().World()).IsPointerOverUI(at);
    }
    // Two garages on the lot, three and two vehicles inside.
    static LevelData TwoTunnels() {
        LevelData data = H::Lot({H::Car(0, -6, 0), H::Car(1, 6, 0)});
        data.tunnels.push_back(
            {{-4, -8}, 0, {-4, -5}, {{2, 4, false}, {3, 4, false}, {4, 4, false}}});
        data.tunnels.push_back({{4, -8}, 0, {4, -5}, {{5, 4, false}, {6, 4, false}}});
        return data;
    }

    H board;
};

TEST_F(BoardCanvasTest, EachGarageShowsItsCountOnItsRoof) {
    ASSERT_TRUE(board.Play(1, TwoTunnels()));
    // A frame runs between building the level and measuring, so the rectangles read below belong
    // to a stepped scene.
    S().Step();
    std::vector<Tunnel*> tunnels = Tunnels();
    ASSERT_EQ(tunnels.size(), 2u);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (Tunnel* tunnel : tunnels) {
        engine::ui::Text* label = tunnel->CountLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), tunnel->TextCount());
        EXPECT_EQ(label->Rect()->RootCanvas(), BoardCanvas::Instance()->Canvas());
        EXPECT_TRUE(label->Bold());
        EXPECT_GT(label->OutlineWidth(), 0.0f);
        EXPECT_TRUE(Shown(label));
        // The conversion to vec2 drops the depth and leaves the screen position, which the label's
        // centre must meet within half a pixel.
        const glm::vec2 roof(camera->WorldToScreenPoint(tunnel->Canvas()->Transform().Position()));
        EXPECT_NEAR(glm::distance(Centre(label), roof), 0.0f, 0.5f);
        // A press on the counter is a press on the board.
        EXPECT_FALSE(OverUi(Centre(label)));
    }
}

TEST_F(BoardCanvasTest, TheCountFollowsTheReleasesAndTheLabelGoesWithTheGarage) {
    ASSERT_TRUE(board.Play(1, TwoTunnels()));
    Tunnel* tunnel = Tunnels()[0];
    engine::ui::Text* label = tunnel->CountLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), tunnel->TextCount());
    // Driving off the vehicle on the release spot lets the next one out.
    const glm::vec3 spot = tunnel->VehicleTargert()->Transform().Position();
    // The vehicle on the release spot is recognised by position alone, within 0.01 units of it.
    Vehicle* onSpot = nullptr;
    for (Vehicle* v : S().Vehicles())
        if (glm::distance(v->Transform().Position(), spot) < 0.01f)
            onSpot = v;
    ASSERT_NE(onSpot, nullptr);
    // A copy of the old count, since the wait below ends when the tunnel's text differs from it.
    const std::string before = tunnel->TextCount();
    S().TapVehicle(onSpot);
    ASSERT_TRUE(S().RunUntil([&] { return tunnel->TextCount() != before; }, 3.0)) << before;
    EXPECT_EQ(label->GetText(), tunnel->TextCount());

    // The handle turns false once the object is destroyed; the raw label pointer could not be
    // tested after that.
    engine::Handle<engine::GameObject> labelObject(label->GameObject());
    tunnel->GameObject()->Destroy();
    S().Step(3);
    EXPECT_FALSE(labelObject) << "no counter left floating over an empty lot";
}

TEST_F(BoardCanvasTest, TheWarningTextShowsOverTheSlotRowWithOneSlotLeft) {
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -6, -2), H::Car(1, -3, -2), H::Car(2, 0, -2),
                                      H::Car(3, 3, -2), H::Car(4, 6, -2)})));
    GameController* game = S().Game();
    engine::GameObject* textWarning = game->TextWarning();
    ASSERT_NE(textWarning, nullptr);
    auto* label = textWarning->GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->GetText().empty());
    EXPECT_FALSE(Shown(label));

    // The list is fetched anew on each pass, so index 0 means whichever vehicle heads the lot
    // then. A list kept from before the loop would tap the same vehicle three times.
    for (int i = 0; i < 3; ++i)
        S().TapVehicle(S().LotVehicles()[0]);
    ASSERT_TRUE(textWarning->ActiveSelf());
    S().Step();
    EXPECT_TRUE(Shown(label));
    // Above the slot row on screen, across the middle of it.
    const glm::vec2 at = Centre(label);
    engine::Camera* camera = engine::Camera::Main();
    const float slotRowY =
        camera->WorldToScreenPoint(game->BoardingSlots()[0]->Transform().Position()).y;
    // Screen y grows upwards here, so the label lies above the projected first slot and, by the
    // check further down, below the top edge.
    EXPECT_GT(at.y, slotRowY);
    EXPECT_NEAR(at.x, S().World().ScreenWidth() * 0.5f, 1.0f);
    EXPECT_LT(at.y, S().World().ScreenHeight());
    EXPECT_FALSE(OverUi(at));
}

TEST_F(BoardCanvasTest, TheWarningTextComesFromTheTextTableInThePlayersLanguage) {
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -6, -2)})));
    engine::GameObject* textWarning = S().Game()->TextWarning();
    ASSERT_NE(textWarning, nullptr);
    auto* label = textWarning->GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    Localization* texts = Localization::Get();
    ASSERT_NE(texts, nullptr);
    // English is set explicitly so the first expected text does not hang on the language the
    // session started with.
    texts->ChangeLanguage(0);
    textWarning->SetActive(true);
    EXPECT_EQ(label->GetText(), "Only one slot left!");
    // The label is active now, so it must follow the change at once, with no frame in between.
    texts->ChangeLanguage(static_cast<int>(Configs::TYPE_COUNTRY::VIETNAM));
    EXPECT_EQ(label->GetText(), "Chỉ còn 1 chỗ trống!");
    // Hidden while the language changes: it reads right when it shows again.
    textWarning->SetActive(false);
    texts->ChangeLanguage(static_cast<int>(Configs::TYPE_COUNTRY::RUSIA));
    textWarning->SetActive(true);
    EXPECT_EQ(label->GetText(), "Осталось одно место!");
}

}  // namespace
