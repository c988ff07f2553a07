/*
 * Checks the rules of a parking bay on the board and of a button that is pressed through the scene
 * camera. The bay tests take a slot through claim, ready, eject, lock and reset, and read its
 * state, its icons and its unlock button after the steps. The reset arrives as a global event, not
 * as a call on the slot. The button tests feed the static input state frame by frame, so their
 * fixture clears that state before and after each test.
 */
#include "game/board/boarding_slot.h"

#include "board_fixture.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "game/board/world_space_button.h"

namespace {

class BoardingSlotTest : public BoardFixture {};

TEST_F(BoardingSlotTest, ASecondVehicleCannotClaimATakenSlot) {
    BoardingSlot* slot = MakeSlot({0, 0, 10}, {0, 0, 8});
    Vehicle* first = MakeVehicle(0, 4, {0, 0, 0});
    Vehicle* second = MakeVehicle(1, 4, {3, 0, 0});
    slot->AssignVehicle(first);
    // The claim starts at assignment, so this call is ignored although the first vehicle is not
    // ready yet. The repeat after OnReady shows that the claim still holds then.
    slot->AssignVehicle(second);
    EXPECT_EQ(slot->GetVehicle(), first);
    EXPECT_FALSE(slot->IsReady());
    slot->OnReady();
    slot->AssignVehicle(second);
    EXPECT_EQ(slot->GetVehicle(), first);
    EXPECT_TRUE(slot->IsReady());
}

TEST_F(BoardingSlotTest, TheWayOutBendsFromTheBayToThreeUnitsLeftOfItsMouth) {
    BoardingSlot* slot = MakeSlot({10, 0, 6}, {10, 0, 4});
    slot->AssignVehicle(MakeVehicle(0, 4, {0, 0, 0}));
    slot->OnReady();
    std::vector<glm::vec3> way = slot->EjectVehicle();
    // Asserted rather than expected, because front and back on an empty path would be undefined.
    ASSERT_EQ(way.size(), 20u);
    // The mouth is at x 10, so three units to the left is 10 - 3 = 7, at the mouth's own z of 4.
    ExpectNear(way.back(), {7, 0, 4});
    // The bay itself is where the vehicle already stands: not a point to drive to.
    EXPECT_GT(glm::distance(way.front(), glm::vec3(10, 0, 6)), 1e-3f);
    // Ejecting also frees the slot: both the vehicle and the ready flag are cleared by the same
    // call that returns the path.
    EXPECT_EQ(slot->GetVehicle(), nullptr);
    EXPECT_FALSE(slot->IsReady());
}

TEST_F(BoardingSlotTest, TheVipSlotIsNeverLocked) {
    BoardingSlot* vip = MakeSlot({7, 0, 10}, {7, 0, 8});
    // Its padlock is authored shown, like every bay's; being the VIP slot hides it.
    vip->LockIcon()->SetActive(true);
    vip->SetIsVip(true);
    EXPECT_FALSE(vip->LockIcon()->ActiveSelf());
    EXPECT_TRUE(vip->ParkIcon()->ActiveSelf());
    // A VIP slot ignores the request to lock: the flag and both icons stay as they were.
    vip->ToggleLock(true);
    EXPECT_FALSE(vip->Islock());
    EXPECT_FALSE(vip->LockIcon()->ActiveSelf());
    EXPECT_TRUE(vip->ParkIcon()->ActiveSelf());
}

TEST_F(BoardingSlotTest, LockStateAndResetFollowTheStateTable) {
    BoardingSlot* slot = MakeSlot({0, 0, 10}, {0, 0, 8});
    engine::GameObject* buttonObject = engine::GameObject::Create("unlock");
    auto* button = buttonObject->AddComponent<WorldSpaceButton>();
    slot->SetBtnUnlock(button);

    slot->ToggleLock(true);
    EXPECT_TRUE(slot->Islock());
    EXPECT_TRUE(slot->LockIcon()->ActiveSelf());
    EXPECT_FALSE(slot->ParkIcon()->ActiveSelf());

    slot->UnlockSLot();
    EXPECT_FALSE(slot->Islock());
    EXPECT_FALSE(slot->LockIcon()->ActiveSelf());
    EXPECT_TRUE(slot->ParkIcon()->ActiveSelf());
    EXPECT_FALSE(buttonObject->ActiveSelf());

    // A level reset empties the slot and brings the unlock button back for the next level.
    slot->AssignVehicle(MakeVehicle(0, 4, {0, 0, 0}));
    slot->OnReady();
    EventManager::EmitEvent(EVENT_TYPE::RESET);
    EXPECT_EQ(slot->GetVehicle(), nullptr);
    EXPECT_FALSE(slot->IsReady());
    EXPECT_TRUE(buttonObject->ActiveSelf());

    // Locking clears readiness too.
    slot->AssignVehicle(MakeVehicle(1, 4, {3, 0, 0}));
    slot->OnReady();
    slot->ToggleLock(true);
    EXPECT_FALSE(slot->IsReady());
}

class WorldSpaceButtonTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine::Input::Reset();
        // Looking straight down on the origin.
        engine::GameObject* cam = engine::GameObject::Create("camera");
        cam->Transform().SetPosition({0, 20, 0});
        cam->Transform().SetEulerAngles({90, 0, 0});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->SetMain(true);
        camera->SetOrthographicSize(10.0f);
    }
    // The query is static too, so one left answering true would block presses in later tests.
    void TearDown() override {
        engine::Input::SetOverUIQuery(nullptr);
        engine::Input::Reset();
        BoardFixture::TearDown();
    }
    // A press and release at the middle of the screen, one frame each.
    void PressCentre() {
        glm::vec2 centre(world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f);
        // Each event gets its own input frame and world step, so the button sees the press and the
        // release apart.
        engine::Input::BeginFrame();
        engine::Input::Press(centre);
        world.Step(1.0 / 60.0);
        engine::Input::BeginFrame();
        engine::Input::Release(centre);
        world.Step(1.0 / 60.0);
    }
    // The handler keeps the raw pointer, so the counter must outlive the presses.
    WorldSpaceButton* MakeButton(glm::vec3 position, int* clicks) {
        engine::GameObject* o = MakeScenery(position, {2, 0.2f, 2}, GameLayers::DEFAULT);
        auto* button = o->AddComponent<WorldSpaceButton>();
        button->AddOnClick([clicks](WorldSpaceButton*) { ++*clicks; });
        return button;
    }
};

TEST_F(WorldSpaceButtonTest, APressOnTheObjectClicksUnlessTheInterfaceIsOnTop) {
    int clicks = 0;
    WorldSpaceButton* button = MakeButton({0, 0, 0}, &clicks);
    WorldSpaceButton* clicked = nullptr;
    // Handlers add up: one click runs both the counter and this one.
    button->AddOnClick([&](WorldSpaceButton* b) { clicked = b; });
    Frame();

    PressCentre();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, button);

    engine::Input::SetOverUIQuery([](glm::vec2) { return true; });
    PressCentre();
    EXPECT_EQ(clicks, 1);

    engine::Input::SetOverUIQuery(nullptr);
    // Something nearer the camera takes the press.
    MakeScenery({0, 3, 0}, {2, 0.2f, 2}, GameLayers::DEFAULT);
    // The block at height 3 lies between the camera at 20 and the button at 0.
    PressCentre();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
