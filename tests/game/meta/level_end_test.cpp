// The level-end views over a real board: the win view's gift-box bar (its text and fill, across
// a box boundary and past the authored list), the box opening, the claim plain or doubled by a
// video (paid once however the video answers), where a claim leads, and the lose view.
#include "engine/anim/rig_animator.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/core/record_reader.h"
#include "game/core/user_data.h"
#include "game/meta/lose_view.h"
#include "game/meta/reward_box_list.h"
#include "game/meta/reward_view.h"
#include "game/meta/win_view.h"
#include "game/services/meta_services.h"
#include "game/ui/language.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/view_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using H = BoardHarness;

RewardBoxData Box(int first, int last, int coins, int shuffle, int sort, int vip) {
    RewardBoxData box;
    box._levelRange = {first, last};
    box._currency = {coins, 0};
    box._toolShuffle = shuffle;
    box._toolSort = sort;
    box._toolVipSlot = vip;
    return box;
}

TEST(RewardBoxListTest, TheShippedListLoadsAndABadRecordIsRefusedInOneLine) {
    const auto shipped = RewardBoxList::Load();
    ASSERT_TRUE(shipped.has_value());
    ASSERT_EQ(shipped->size(), 3u);
    EXPECT_EQ((*shipped)[0].LevelRange(), glm::ivec2(3, 7));

    const nlohmann::json good = {{"levelRange", {3, 7}},
                                 {"currency", {200, 0}},
                                 {"toolShuffle", 1},
                                 {"toolSort", 0},
                                 {"toolVipSlot", 0}};
    auto with = [&](const std::string& key, nlohmann::json value) {
        nlohmann::json box = good;
        if (value.is_null())
            box.erase(key);
        else
            box[key] = value;
        return nlohmann::json{{"boxes", {box}}};
    };
    const struct {
        nlohmann::json root;
        std::string expected;  // the start of the one line
    } cases[] = {
        {with("levelRange", {7, 3}), "boxes[0].levelRange: the last level must not come before"},
        {with("levelRange", {0, 3}), "boxes[0].levelRange: the first level must be 1 or more"},
        {with("levelRange", {3}), "boxes[0].levelRange"},
        {with("currency", {-5, 0}), "boxes[0].currency: coins and tickets must not be negative"},
        {with("toolSort", nullptr), "boxes[0].toolSort"},
        {with("toolSort", "one"), "boxes[0].toolSort"},
        {with("colour", 3), "boxes[0]"},
        {nlohmann::json{{"boxes", nlohmann::json::array()}}, "boxes"},
    };
    EXPECT_EQ(RecordFile::Check(nlohmann::json{{"boxes", {good}}}, &RewardBoxList::Parse), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root.dump());
        const std::string line =
            RecordFile::Check(c.root, [](const nlohmann::json& r) { RewardBoxList::Parse(r); });
        EXPECT_EQ(line.rfind(c.expected, 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

TEST(RewardBoxListTest, TheBarOfAWonLevelAndTheBoxPastTheList) {
    const RewardBoxData box = Box(3, 7, 200, 0, 0, 0);
    const struct {
        int won;
        float from, to;
        const char* text;
        bool opens;
    } cases[] = {
        {5, 0.4f, 0.6f, "5/7", false},
        {7, 0.8f, 1.0f, "7/7", true},
        {1, -0.4f, -0.2f, "1/7", false},  // before the first box: shown empty
        {2, -0.2f, 0.0f, "2/7", false},
        // Past the window (boxes authored out of step, an old save): the box still opens.
        {9, 1.2f, 1.4f, "9/7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won);
        const RewardBoxList::Bar bar = RewardBoxList::BarFor(box, c.won);
        EXPECT_NEAR(bar.fillFrom, c.from, 1e-6);
        EXPECT_NEAR(bar.fillTo, c.to, 1e-6);
        EXPECT_EQ(bar.text, c.text);
        EXPECT_EQ(bar.opens, c.opens);
    }
    // No authored boxes, a fresh save: levels 3 to 7, 200 coins, a shuffle.
    const RewardBoxData first = RewardBoxList::BoxAt({}, 0, 2);
    EXPECT_EQ(first.LevelRange(), glm::ivec2(3, 7));
    EXPECT_EQ(first.Currency(), glm::ivec2(200, 0));
    EXPECT_EQ(first.GrantedTool(), 0);
    // Past the list: five levels after the one that opened the last box.
    const std::vector<RewardBoxData> list = {Box(3, 7, 200, 1, 0, 0), Box(8, 9, 50, 0, 1, 0)};
    EXPECT_EQ(RewardBoxList::BoxAt(list, 1, 7).LevelRange(), glm::ivec2(8, 9));
    EXPECT_EQ(RewardBoxList::BoxAt(list, 2, 9).LevelRange(), glm::ivec2(10, 14));
    EXPECT_EQ(RewardBoxList::BoxAt(list, 5, 30).LevelRange(), glm::ivec2(31, 35));
    // A saved level at the top of the range keeps the window there instead of wrapping.
    const int top = std::numeric_limits<int>::max();
    EXPECT_EQ(RewardBoxList::BoxAt(list, 2, top - 2).LevelRange(), glm::ivec2(top - 1, top));
    // The granted tool: the first mark that is exactly 1.
    EXPECT_EQ(Box(3, 7, 0, 0, 1, 0).GrantedTool(), 1);
    EXPECT_EQ(Box(3, 7, 0, 0, 2, 0).GrantedTool(), 0);
    EXPECT_EQ(Box(3, 7, 0, 2, 0, 1).GrantedTool(), 2);
}

class LevelEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MetaServices::SetTracker([this](const std::string& name) { events.push_back(name); });
        // The rating prompt (at level 7) is taken as already asked: it is not what these watch.
        UserData::SetUniqueKey("showRating");
    }
    void TearDown() override {
        MetaServices::SetTracker(nullptr);
        MetaServices::SetRewarded(nullptr);
    }
    BoardSession& S() { return board.Session(); }
    UIManager* UI() { return S().UI(); }
    WinView* Win() { return dynamic_cast<WinView*>(UI()->WinView()); }
    static LevelData OneCar() { return H::Lot({H::Car(0, 0, -3)}); }
    // Plays level as a one-car lot (its next level too), wins it and waits for the win view.
    bool WinLevel(int level) {
        board.WriteLevel(level + 1, OneCar());
        if (!board.Play(level, OneCar()))
            return false;
        // A hard level's banner takes every press while it is up.
        if (!S().RunUntil([&] { return !UI()->IsOpen(UI()->HardLevelView()); }, 5.0))
            return false;
        S().TapVehicle(S().Vehicles()[0]);
        return S().RunUntil([&] { return Win() && Win()->IsOpen(); }, 10.0);
    }
    // Steps until the win view's buttons have all come.
    bool ButtonsShown() {
        return S().RunUntil(
            [&] { return Win()->BtnClaim()->IsInteractable() && Win()->IsAllowClick(); }, 8.0);
    }
    bool Tap(engine::ui::Button* button) {
        const glm::vec2 at =
            engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
        S().Drag(at, at);
        return true;
    }

    H board;
    std::vector<std::string> events;
};

TEST_F(LevelEndTest, TheBarReadsTheWonLevelOfItsBoxAndCrossesIntoTheNext) {
    // Level 5 of the first box (3 to 7): the bar fills from 0.4 to 0.6, no box opens.
    ASSERT_TRUE(WinLevel(5));
    WinView* win = Win();
    EXPECT_EQ(win->TxtLevelComplete()->AddOnValue(), " 5");
    EXPECT_EQ(win->FillText()->GetText(), "5/7");
    EXPECT_NEAR(win->FillProgress()->FillAmount(), 0.4f, 1e-6);
    ASSERT_TRUE(ButtonsShown());
    EXPECT_NEAR(win->FillProgress()->FillAmount(), 0.6f, 1e-6);
    EXPECT_FALSE(UI()->IsOpen(UI()->RewardView()));
    EXPECT_EQ(UserData::RewardBoxCount(), 0);
    EXPECT_EQ(UserData::LastLevelReceiveReward(), 2);

    // Level 7 ends it: full bar, the box opens a second after, and the next box is in progress.
    board.WriteLevel(8, OneCar());
    ASSERT_TRUE(board.Play(7, OneCar()));
    S().TapVehicle(S().Vehicles()[0]);
    ASSERT_TRUE(S().RunUntil([&] { return Win() && Win()->IsOpen(); }, 10.0));
    EXPECT_EQ(Win()->FillText()->GetText(), "7/7");
    EXPECT_EQ(UserData::RewardBoxCount(), 1);
    EXPECT_EQ(UserData::LastLevelReceiveReward(), 7);
    ASSERT_TRUE(S().RunUntil([&] { return Win()->FillProgress()->FillAmount() >= 1.0f; }, 3.0));
    EXPECT_FALSE(UI()->IsOpen(UI()->RewardView()));
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->RewardView()); }, 1.5));
    auto* box = dynamic_cast<RewardView*>(UI()->RewardView());
    ASSERT_NE(box, nullptr);
    // Taps before the box has opened are ignored.
    const int coins = UserData::Coin();
    box->OnClickClose();
    EXPECT_EQ(UserData::Coin(), coins);
    EXPECT_FALSE(Win()->BtnClaimX2()->GameObject()->ActiveInHierarchy());
    ASSERT_TRUE(ViewButtons::PressMain(S(), box));
    EXPECT_EQ(UserData::Coin(), coins + 200);
    EXPECT_EQ(UserData::GetToolBoster(0), 1);
    // The buttons come once the box is taken; the claim leads to level 8.
    ASSERT_TRUE(ButtonsShown());
    ASSERT_TRUE(ViewButtons::PressMain(S(), Win()));
    ASSERT_TRUE(S().RunUntil([&] { return S().IsPlaying() && !UI()->IsOpen(Win()); }, 4.0));
    EXPECT_EQ(UserData::CurrentLevel(), 8);

    // Level 8 is the first of the second box (8 to 13): an empty bar that fills by a sixth.
    S().TapVehicle(S().Vehicles()[0]);
    ASSERT_TRUE(S().RunUntil([&] { return Win()->IsOpen(); }, 10.0));
    EXPECT_EQ(Win()->FillText()->GetText(), "8/13");
    EXPECT_NEAR(Win()->FillProgress()->FillAmount(), 0.0f, 1e-6);
    ASSERT_TRUE(ButtonsShown());
    EXPECT_NEAR(Win()->FillProgress()->FillAmount(), 1.0f / 6.0f, 1e-6);
    EXPECT_EQ(UserData::RewardBoxCount(), 1);
}

TEST_F(LevelEndTest, PastTheAuthoredBoxesADefaultBoxOfFiveLevelsOpens) {
    // Three boxes are shipped; after them, the box of levels 17 to 21.
    UserData::SetRewardBoxCount(3);
    UserData::SetLastLevelReceiveReward(16);
    ASSERT_TRUE(WinLevel(17));
    EXPECT_EQ(Win()->FillText()->GetText(), "17/21");
    ASSERT_TRUE(ButtonsShown());
    EXPECT_NEAR(Win()->FillProgress()->FillAmount(), 0.2f, 1e-6);

    UserData::SetRewardBoxCount(3);
    UserData::SetLastLevelReceiveReward(16);
    UserData::SetToolBoster(0, 0);
    ASSERT_TRUE(WinLevel(21));
    EXPECT_EQ(Win()->FillText()->GetText(), "21/21");
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->RewardView()); }, 4.0));
    const int coins = UserData::Coin();
    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->RewardView()));
    EXPECT_EQ(UserData::Coin(), coins + 200);
    EXPECT_EQ(UserData::GetToolBoster(0), 1);
    EXPECT_EQ(UserData::RewardBoxCount(), 4);
    EXPECT_EQ(UserData::LastLevelReceiveReward(), 21);
}

TEST_F(LevelEndTest, ALevelWonPastItsBoxsWindowOpensAndPaysTheBox) {
    // The first box covers levels 3 to 7, but the save says none is done yet at level 9.
    UserData::SetToolBoster(0, 0);
    ASSERT_TRUE(WinLevel(9));
    EXPECT_EQ(Win()->FillText()->GetText(), "9/7");
    EXPECT_EQ(UserData::RewardBoxCount(), 1);
    EXPECT_EQ(UserData::LastLevelReceiveReward(), 9);
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->RewardView()); }, 4.0));
    const int coins = UserData::Coin();
    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->RewardView()));
    EXPECT_EQ(UserData::Coin(), coins + 200);
    EXPECT_EQ(UserData::GetToolBoster(0), 1);
    ASSERT_TRUE(ButtonsShown());
}

TEST_F(LevelEndTest, AClaimDuringTheButtonsSlideKeepsBothClaimsHidden) {
    // The video claim appears first, slides aside after 1.5 s and the plain claim fades in
    // when the slide ends. A claim at any moment of that must leave both hidden for good.
    MetaServices::SetRewarded([](std::function<void(bool)> done) { done(true); });
    for (double after : {0.1, 1.6, 1.9}) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(WinLevel(4));
        WinView* win = Win();
        engine::ui::CanvasGroup* video = win->Group(2);
        engine::ui::CanvasGroup* plain = win->Group(3);
        ASSERT_TRUE(S().RunUntil([&] { return video->Interactable(); }, 4.0));
        S().StepSeconds(after);
        win->OnClickClaim(2);
        for (int frame = 0; frame < 90 && win->IsOpen(); ++frame) {
            S().Step();
            EXPECT_FALSE(plain->GameObject()->ActiveSelf()) << "frame " << frame;
            EXPECT_FALSE(video->GameObject()->ActiveSelf()) << "frame " << frame;
        }
        ASSERT_TRUE(S().RunUntil([&] { return S().IsPlaying() && !win->IsOpen(); }, 4.0));
    }
}

TEST_F(LevelEndTest, TheVideoClaimPaysTwiceTheRewardOnceHoweverTheVideoAnswers) {
    ASSERT_TRUE(WinLevel(4));
    ASSERT_TRUE(ButtonsShown());
    const int coins = UserData::Coin();
    // No video: nothing paid, both buttons stay.
    MetaServices::SetRewarded([](std::function<void(bool)> done) { done(false); });
    Tap(Win()->BtnClaimX2());
    S().StepSeconds(0.5);
    EXPECT_EQ(UserData::Coin(), coins);
    EXPECT_TRUE(Win()->BtnClaimX2()->IsInteractable());
    EXPECT_TRUE(Win()->BtnClaim()->IsInteractable());

    // A video that answers late and twice (a close reported, then the reward, then again), with
    // the plain claim pressed while it plays: 200 coins, paid once.
    std::function<void(bool)> pending;
    MetaServices::SetRewarded([&](std::function<void(bool)> done) { pending = std::move(done); });
    Tap(Win()->BtnClaimX2());
    ASSERT_TRUE(pending);
    Win()->OnClickClaim(1);
    Win()->OnClickClaim(2);
    EXPECT_EQ(UserData::Coin(), coins);
    pending(false);
    pending(true);
    pending(true);
    EXPECT_EQ(UserData::Coin(), coins + 200);
    EXPECT_EQ(Win()->TextReward()->GetText(), "+200");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Reward_endgame"), 1);
    EXPECT_FALSE(Win()->BtnClaim()->GameObject()->ActiveInHierarchy());
    ASSERT_TRUE(
        S().RunUntil([&] { return UserData::CurrentLevel() == 5 && S().IsPlaying(); }, 4.0));
    EXPECT_EQ(UserData::Coin(), coins + 200);
}

TEST_F(LevelEndTest, AClaimAfterLevelTwoGoesHomeAndAfterLevelThreeToLevelFour) {
    // A home scene of one object stands in for the real one.
    S().World().Scenes().Register(
        static_cast<int>(Configs::SCENE_INDEX::HOME), "Home",
        [](engine::Scene&) { engine::World::Current().CreateObject("HomeMarker"); });
    ASSERT_TRUE(WinLevel(3));
    ASSERT_TRUE(ViewButtons::PressMain(S(), Win()));
    ASSERT_TRUE(S().RunUntil([&] { return S().IsPlaying() && !UI()->IsOpen(Win()); }, 4.0));
    EXPECT_EQ(UserData::CurrentLevel(), 4);
    EXPECT_EQ(S().World().Find("HomeMarker"), nullptr);

    ASSERT_TRUE(WinLevel(2));
    ASSERT_TRUE(ViewButtons::PressMain(S(), Win()));
    EXPECT_TRUE(S().RunUntil([&] { return S().World().Find("HomeMarker") != nullptr; }, 4.0));
    EXPECT_EQ(UserData::CurrentLevel(), 3);
}

TEST_F(LevelEndTest, TheLoseViewRetriesForFreeAndLogsRetriesUpToLevelTwenty) {
    for (int level : {7, 21}) {
        SCOPED_TRACE(level);
        events.clear();
        ASSERT_TRUE(board.Play(level, H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3)})));
        const int coins = UserData::Coin();
        UI()->ShowLoseView();
        auto* lose = dynamic_cast<LoseView*>(UI()->LoseView());
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->TxtLevel()->AddOnValue(), " " + std::to_string(level));
        EXPECT_TRUE(S().Game()->Interactable());
        // Past any hard-level banner, then the retry.
        ASSERT_TRUE(ViewButtons::PressMain(S(), lose));
        ASSERT_TRUE(S().WaitUntilReady());
        EXPECT_EQ(UserData::CurrentLevel(), level);
        EXPECT_EQ(UserData::Coin(), coins);
        const bool logged = std::find(events.begin(), events.end(),
                                      "Retry_level_" + std::to_string(level)) != events.end();
        EXPECT_EQ(logged, level <= 20);
    }
}

// The mascot of the lose view is sad from its first frame on: it never smiles before drooping.
TEST_F(LevelEndTest, TheLoseViewsMascotNeverSmiles) {
    ASSERT_TRUE(board.Play(7, H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3)})));
    UI()->ShowLoseView();
    auto* lose = dynamic_cast<LoseView*>(UI()->LoseView());
    ASSERT_NE(lose, nullptr);
    engine::ui::RigGraphic* mascot = lose->Skeleton();
    ASSERT_NE(mascot, nullptr);
    ASSERT_NE(mascot->Rig(), nullptr);
    const int smile = mascot->Rig()->BoneIndex("smile");
    const int frown = mascot->Rig()->BoneIndex("frown");
    ASSERT_GE(smile, 0);
    ASSERT_GE(frown, 0);
    std::vector<engine::BonePose> poses;
    for (int frame = 0; frame < 90; ++frame) {
        mascot->Animator().Pose(poses);
        ASSERT_EQ(poses.size(), mascot->Rig()->bones.size());
        EXPECT_LT(poses[smile].alpha, 0.01f) << "frame " << frame;
        EXPECT_GT(poses[frown].alpha, 0.99f) << "frame " << frame;
        S().Step();
    }
}

TEST_F(LevelEndTest, ClosingTheContinueOfferOpensTheLoseViewWhoseRetryReplaysTheLevel) {
    // Five cars, five colours, four open slots: the head passenger (colour 0) fits none of the
    // four parked, and locked slots remain, so the continue offer comes first.
    ASSERT_TRUE(board.Play(9, H::Lot({H::Car(0, -6, -2), H::Car(1, -3, -2), H::Car(2, 0, -2),
                                      H::Car(3, 3, -2), H::Car(4, 6, -2)})));
    for (int i = 1; i <= 4; ++i)
        S().TapVehicle(S().Vehicles()[i]);
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->ToolView()); }, 8.0));
    EXPECT_EQ(UI()->ToolViewData().IdTool, 4);
    EXPECT_FALSE(UI()->IsOpen(UI()->LoseView()));
    ASSERT_TRUE(ViewButtons::PressClose(S(), UI()->ToolView()));
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->LoseView()); }, 1.0));
    auto* lose = dynamic_cast<LoseView*>(UI()->LoseView());
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->TxtLevel()->AddOnValue(), " 9");
    ASSERT_TRUE(ViewButtons::PressMain(S(), lose));
    ASSERT_TRUE(S().WaitUntilReady());
    EXPECT_EQ(UserData::CurrentLevel(), 9);
    EXPECT_EQ(S().Game()->ListBoarding().size(), 0u);
    EXPECT_TRUE(S().IsPlaying());
    EXPECT_NE(std::find(events.begin(), events.end(), "Retry_level_9"), events.end());
}

TEST_F(LevelEndTest, HomeFromTheLoseViewKeepsTheLostLevel) {
    S().World().Scenes().Register(
        static_cast<int>(Configs::SCENE_INDEX::HOME), "Home",
        [](engine::Scene&) { engine::World::Current().CreateObject("HomeMarker"); });
    ASSERT_TRUE(board.Play(8, OneCar()));
    UI()->ShowLoseView();
    ASSERT_TRUE(ViewButtons::PressClose(S(), UI()->LoseView()));
    EXPECT_TRUE(S().RunUntil([&] { return S().World().Find("HomeMarker") != nullptr; }, 2.0));
    EXPECT_EQ(UserData::CurrentLevel(), 8);
    EXPECT_TRUE(events.empty());
}

}  // namespace
