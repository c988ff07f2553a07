// The offer view as the player meets it: opened through the interface manager with each
// authored offer, its buttons tapped through the pointer.
#include "game/boosters/tool_view.h"

#include "../ui/ui_fixture_game.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/boosters/tool_data.h"
#include "game/core/user_data.h"
#include "game/services/meta_services.h"
#include "game/ui/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ui_game_test::InterfaceFixture;

// Opens offers through the real interface but swaps the two outside services for recorders:
// tracked event names go to `events`, and a rewarded video is answered at once with
// `videoWatched`. A test can therefore check coins, grants, videos and events right after a tap.
class ToolViewTest : public InterfaceFixture {
  protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        MetaServices::SetTracker([this](const std::string& name) { events.push_back(name); });
        MetaServices::SetRewarded([this](std::function<void(bool)> done) {
            ++videos;
            // The answer is given inside the request, and the flag is read at that moment, so a
            // test may change `videoWatched` between two taps on the same view.
            done(videoWatched);
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they are cleared before it goes; a later call would
        // otherwise reach a destroyed object.
        MetaServices::SetTracker(nullptr);
        MetaServices::SetRewarded(nullptr);
        InterfaceFixture::TearDown();
    }
    // Shows the offer and waits until its buttons can be tapped. The result is null when the
    // manager's view is not a ToolView.
    ToolView* Open(const DataTool& data) {
        ui->ShowToolView(data, [this](bool taken) { granted.push_back(taken); });
        Seconds(0.6);  // past the pop-in
        return dynamic_cast<ToolView*>(ui->ToolView());
    }
    // Taps the centre of the button's screen rectangle through the pointer instead of calling its
    // handler. A failed ASSERT here ends only this helper, not the calling test.
    void Press(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GameObject()->ActiveInHierarchy());
        Tap(engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center());
        Seconds(0.6);  // past any close
    }

    std::vector<std::string> events;
    // One entry for each time the offer's callback runs, so an empty list means it never ran,
    // which differs from a single false.
    std::vector<bool> granted;
    int videos = 0;
    bool videoWatched = true;
};

TEST_F(ToolViewTest, EachOfferShowsItsTextsPictureAndPrice) {
    const ToolData& tools = ToolData::Shared();
    struct Case {
        DataTool data;
        bool rig, coins;
    };
    // The preview picture is expected exactly when `rig` is false. Only the slot unlock shows no
    // coin frame, yet its price text is still compared.
    const std::vector<Case> cases = {{tools.boosters[0], true, true},
                                     {tools.boosters[1], true, true},
                                     {tools.boosters[2], true, true},
                                     {tools.unlockSlot, false, false},
                                     {tools.continueOffer, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.TitleTool);
        ToolView* view = Open(c.data);
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < ToolData::BOOSTERS; ++i) {
            engine::ui::RigGraphic* rig = view->Animation(i);
            ASSERT_NE(rig, nullptr);
            // At most one rig may be active. For the offer with IdTool 1, only Animation(1) is;
            // for the last two cases `c.rig` is false, so none may be, whatever their IdTool.
            EXPECT_EQ(rig->GameObject()->ActiveInHierarchy(), c.rig && i == c.data.IdTool) << i;
        }
        if (c.rig) {
            EXPECT_EQ(view->Animation(c.data.IdTool)->Animator().Current(0), "active");
        }
        ASSERT_NE(view->Preview(), nullptr);
        EXPECT_EQ(view->Preview()->GameObject()->ActiveInHierarchy(), !c.rig);
        EXPECT_EQ(view->FrameCoins()->ActiveInHierarchy(), c.coins);
        EXPECT_EQ(view->PricesText()->GetText(), std::to_string(c.data.Prices));
        // The same interface serves every case, so the offer is closed before the next one opens.
        ui->HideAllViews();
    }
}

TEST_F(ToolViewTest, BuyingWithCoinsChargesOnceGrantsAndCloses) {
    const DataTool& sort = ToolData::Booster(1);
    // The odd remainder exposes a wrong charge: at a price of 100 the player starts with 107, and
    // only a single charge leaves 7.
    UserData::SetCoin(sort.Prices + 7);
    ToolView* view = Open(sort);
    Press(view->BtnCoin());
    EXPECT_EQ(UserData::Coin(), 7);
    EXPECT_EQ(granted, std::vector<bool>{true});
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(events, std::vector<std::string>{"Coin_" + sort.TitleTool});
    EXPECT_EQ(videos, 0);
}

TEST_F(ToolViewTest, TooFewCoinsOpensTheShopAndChangesNothingElse) {
    const DataTool& vip = ToolData::Booster(2);
    // One coin short is the closest amount that must still be refused.
    UserData::SetCoin(vip.Prices - 1);
    ToolView* view = Open(vip);
    Press(view->BtnCoin());
    EXPECT_EQ(UserData::Coin(), vip.Prices - 1);
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(view->IsOpen());
    EXPECT_TRUE(ui->IsOpen(ui->ShopView()));
    // The wish to buy is logged all the same, and the shop logs its first opening.
    EXPECT_EQ(events, (std::vector<std::string>{"Coin_" + vip.TitleTool, "First_shop"}));
}

TEST_F(ToolViewTest, AWatchedVideoGrantsForFreeAndAMissedOneLeavesTheOfferOpen) {
    const DataTool& shuffle = ToolData::Booster(0);
    UserData::SetCoin(1000);
    videoWatched = false;
    ToolView* view = Open(shuffle);
    Press(view->BtnAds());
    EXPECT_EQ(videos, 1);
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(view->IsOpen());
    // A video that was not watched logs nothing, whereas the coin button logs its event even when
    // the purchase fails.
    EXPECT_TRUE(events.empty());

    videoWatched = true;
    Press(view->BtnAds());
    EXPECT_EQ(videos, 2);
    EXPECT_EQ(granted, std::vector<bool>{true});
    EXPECT_FALSE(view->IsOpen());
    // The balance is compared after both taps, so neither the missed video nor the watched one may
    // touch the coins.
    EXPECT_EQ(UserData::Coin(), 1000);
    EXPECT_EQ(events, std::vector<std::string>{"Reward_" + shuffle.TitleTool});
}

TEST_F(ToolViewTest, ClosingTheContinueOfferLeadsToTheLoseViewAndAnyOtherOnlyCloses) {
    ToolView* view = Open(ToolData::Booster(0));
    Press(view->BtnClose());
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(ui->IsOpen(ui->LoseView()));

    // The continue offer is the one whose close button leads on to the lose view. Closing it is a
    // refusal, so the callback must not run and no video may start.
    view = Open(ToolData::Shared().continueOffer);
    Press(view->BtnClose());
    EXPECT_FALSE(view->IsOpen());
    EXPECT_TRUE(ui->IsOpen(ui->LoseView()));
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(videos, 0);
}

TEST_F(ToolViewTest, TheTitleAndDescriptionComeFromTheOffersTextIds) {
    const DataTool& unlock = ToolData::Shared().unlockSlot;
    Open(unlock);
    // Gathers the text ids of the labels under the view. The order of the labels does not matter,
    // only that both ids of the offer are among them.
    std::vector<int> ids;
    for (Language* label : ui->ToolView()->GameObject()->GetComponentsInChildren<Language>())
        ids.push_back(label->TextId());
    EXPECT_NE(std::find(ids.begin(), ids.end(), unlock.IdLanguageTitle), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), unlock.IdLanguageDescription), ids.end());
}

}  // namespace
