// Toasts (their throttle and their motion) and the reward icons that fly into the counters,
// with the pools they come from.
#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/ui/animate_text.h"
#include "game/ui/coin_burst.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/toast.h"
#include "ui_fixture_game.h"

#include <vector>

namespace {

using ui_game_test::InterfaceFixture;

class ToastTest : public InterfaceFixture {
  protected:
    // A dropped toast shows only as an unchanged count here. The tests index this list by age: [0]
    // is the oldest toast and back() the newest.
    std::vector<Toast*> Toasts() const { return world->FindObjectsOfType<Toast>(); }
};

TEST_F(ToastTest, AToastWithinSixTenthsOfASecondOfAnotherIsDropped) {
    world->SetTimeScale(0.0);  // the throttle runs on real time
    ui->ShowToast("first");
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0]->Text()->GetText(), "first");
    Seconds(0.5);
    ui->ShowToast("dropped");
    EXPECT_EQ(Toasts().size(), 1u);
    Seconds(0.2);
    // Now 0.7 s after the first toast but 0.2 s after the dropped one: a dropped toast must not
    // restart the window, or this one would be lost too.
    ui->ShowToast("second");
    ASSERT_EQ(Toasts().size(), 2u);
    EXPECT_EQ(Toasts()[1]->Text()->GetText(), "second");
}

TEST_F(ToastTest, AToastPopsRisesFadesAndIsGoneAfterTwoSeconds) {
    ui->ShowToast("Hello");
    Toast* toast = Toasts()[0];
    // The toast is destroyed before the test ends, so the raw pointer must not be used after the
    // last wait; the handle turns false instead.
    engine::Handle<Toast> handle(toast);
    const float startY = toast->Transform().LocalPosition().y;
    Seconds(0.25);
    EXPECT_NEAR(toast->Transform().LocalScale().x, 1.3f, 0.02f);
    EXPECT_FLOAT_EQ(toast->Group()->Alpha(), 1.0f);
    Seconds(0.95);
    EXPECT_LT(toast->Group()->Alpha(), 1.0f);
    EXPECT_GT(toast->Transform().LocalPosition().y, startY + 200.0f);
    Seconds(0.35);
    // At 0.25 + 0.95 + 0.35 = 1.55 s the toast is invisible but still exists; the last half second
    // takes it past its end.
    EXPECT_FLOAT_EQ(toast->Group()->Alpha(), 0.0f);
    EXPECT_NEAR(toast->Transform().LocalScale().x, 1.0f, 0.02f);
    Seconds(0.5);
    EXPECT_FALSE(handle);
}

TEST_F(ToastTest, TheToastFitsItsTextAndNeverTakesAPress) {
    ui->ShowToast("No connection");
    Toast* toast = Toasts()[0];
    const glm::vec2 size = engine::ui::RectTransform::Of(toast->GameObject())->Size();
    EXPECT_GT(size.x, toast->Text()->PreferredWidth());
    EXPECT_LT(size.x, toast->Text()->PreferredWidth() + 100.0f);

    // A message too long for one line wraps in the widest pill, which grows taller.
    Seconds(0.7);
    ui->ShowToast("Watch a video to open one more slot and keep going with this level");
    Toast* longer = Toasts().back();
    const glm::vec2 longSize = engine::ui::RectTransform::Of(longer->GameObject())->Size();
    EXPECT_LE(longSize.x, 640.0f);
    // Even popped to 1.3 the pill keeps 24 units from either side of the screen.
    const float layerWidth =
        engine::ui::RectTransform::Of(longer->GameObject())->ParentRect()->Size().x;
    EXPECT_GT(layerWidth, 0.0f);
    EXPECT_LE(longSize.x * 1.3f, layerWidth - 48.0f);
    EXPECT_GT(longSize.y, size.y);
    EXPECT_GE(longSize.y, longer->Text()->PreferredHeight());
    Frame();
    const glm::vec2 centre =
        engine::ui::RectTransform::Of(toast->GameObject())->ScreenRect().Center();
    EXPECT_FALSE(OverUi(centre));
}

class RewardFlightTest : public InterfaceFixture {
  protected:
    // Icons flying now: active icons of the pool's kind under the overlay.
    int Flying(const char* name) const {
        int n = 0;
        // Both conditions are joined before ?: picks 1 or 0, so coins and tickets are counted
        // apart and inactive icons add nothing.
        for (engine::Transform* child : ui->LayerTransform(UIManager::Layer::Overlay)->Children())
            n += child->GameObject()->Name() == name && child->GameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }
    glm::vec3 From() const { return glm::vec3(270.0f, 300.0f, 0.0f); }
};

TEST_F(RewardFlightTest, TheNumberOfIconsFollowsTheCount) {
    // The number of icons is held between 3 and 10: a count of 0 still sends 3, 7 sends 7 and 25
    // sends 10.
    const struct { int count, icons; } cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {7, 7}, {25, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ui->ShowRewardAnimation(From(), 0, c.count);
        EXPECT_EQ(Flying("FlyCoin"), c.icons);
        // All icons must land before the next case, or the leftovers would add to its number.
        Seconds(1.4);
        EXPECT_EQ(Flying("FlyCoin"), 0);
    }
}

TEST_F(RewardFlightTest, IconsArcIntoTheirCounterAndGoBackToThePool) {
    world->SetTimeScale(0.0);  // the flight is interface motion: it plays on real time
    ui->ShowRewardAnimation(From(), 1, 5);
    EXPECT_EQ(Flying("FlyTicket"), 5);
    EXPECT_EQ(ui->GemsPoolSize(), 0u);
    // These pointers are read again after the landing, which works because icons return to the
    // pool instead of being destroyed.
    std::vector<engine::Transform*> icons;
    for (engine::Transform* child : ui->LayerTransform(UIManager::Layer::Overlay)->Children())
        if (child->GameObject()->Name() == "FlyTicket")
            icons.push_back(child);
    ASSERT_EQ(icons.size(), 5u);
    // Scattered round the start, at scale 0; the first grows to 2 in 0.2 s.
    Frame();
    for (engine::Transform* icon : icons)
        EXPECT_LT(glm::distance(glm::vec2(icon->Position()), glm::vec2(From())), 0.5f * 100.0f);
    Seconds(0.2);
    EXPECT_NEAR(icons[0]->LocalScale().x, 2.0f, 0.1f);
    // The arc dips below the straight line between its ends.
    const glm::vec3 target = ui->GemsRect()->Transform().Position();
    Seconds(0.25);
    const glm::vec3 mid = icons[0]->Position();
    // The share of the horizontal way covered, used to find the straight line's height at the same
    // x. With a target at (470, 900), an icon at x = 370 gives t = 100 / 200 = 0.5 and a line
    // height of 300 + 600 * 0.5 = 600, so the icon must be lower than 600. The target's x must
    // differ from the start's.
    const float t = (mid.x - From().x) / (target.x - From().x);
    EXPECT_LT(mid.y, From().y + (target.y - From().y) * t);

    Seconds(0.6);
    EXPECT_EQ(Flying("FlyTicket"), 0);
    EXPECT_EQ(ui->GemsPoolSize(), 5u);
    for (engine::Transform* icon : icons)
        EXPECT_LT(glm::distance(icon->Position(), target), 1.0f);

    // The next flight takes the landed icons back; one that starts while they fly makes more.
    ui->ShowRewardAnimation(From(), 1, 4);
    EXPECT_EQ(ui->GemsPoolSize(), 1u);
    // One idle icon is left for these three, so two are made new: 4 + 3 = 7 in flight and an empty
    // pool.
    ui->ShowRewardAnimation(From(), 1, 3);
    EXPECT_EQ(Flying("FlyTicket"), 7);
    EXPECT_EQ(ui->GemsPoolSize(), 0u);
}

TEST_F(RewardFlightTest, EachFlightSoundsOnceAndEveryIconBuzzesShortlyWhenItLands) {
    SFXManager* sfx = SFXManager::Instance();
    if (!sfx)
        sfx = world->CreateObject("SFXManager")->AddComponent<SFXManager>();
    std::vector<int> buzzes;
    Utils::SetVibrator([&](int ms) {
        buzzes.push_back(ms);
        return true;
    });
    const int updateCoin = static_cast<int>(Configs::SOUND_INDEX::UPDATE_COIN);
    const struct { int type, count, icons; } cases[] = {{0, 2, 3}, {0, 7, 7}, {1, 25, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        buzzes.clear();
        const int sounded = sfx->PlayCounts()[updateCoin];
        ui->ShowRewardAnimation(From(), c.type, c.count);
        // The sound as the icons set off; no buzz before the first lands (0.75 s).
        EXPECT_EQ(sfx->PlayCounts()[updateCoin], sounded + 1);
        Seconds(0.7);
        EXPECT_TRUE(buzzes.empty());
        Seconds(0.7);
        EXPECT_EQ(sfx->PlayCounts()[updateCoin], sounded + 1);
        EXPECT_EQ(buzzes, std::vector<int>(c.icons, 20));
    }
    // With vibration off the icons land without a buzz.
    UserData::SetIsVibrate(false);
    buzzes.clear();
    ui->ShowRewardAnimation(From(), 0, 5);
    Seconds(1.4);
    EXPECT_TRUE(buzzes.empty());
    Utils::SetVibrator(nullptr);
}

TEST_F(RewardFlightTest, CountersShowTheStoredAmountsAndAPremiumUpdateBursts) {
    UserData::SetLanguageId(0);  // the counters write numbers the player's language's way
    UserData::SetCoin(1200);
    UserData::SetTicket(7);
    ui->UpdateCoin(false, false);
    ui->UpdateTickets(false, false);
    EXPECT_EQ(ui->TextCoin()->MyTex()->GetText(), "1.2K");
    EXPECT_EQ(ui->TextGems()->MyTex()->GetText(), "7");
    EXPECT_FALSE(ui->CoinParticle()->IsPlaying());

    UserData::SetCoin(1300);
    ui->UpdateCoin(true, true);
    EXPECT_TRUE(ui->CoinParticle()->IsPlaying());
    Frame();
    EXPECT_GT(ui->TextCoin()->CurrentValue(), 1200);
    Seconds(1.1);
    EXPECT_EQ(ui->TextCoin()->CurrentValue(), 1300);
    EXPECT_FALSE(ui->CoinParticle()->IsPlaying());
}

TEST_F(RewardFlightTest, TheCurrencyDisplayShowsAndHides) {
    EXPECT_TRUE(ui->CurrencyOverlayState());
    ui->EnableCurrencyOverlay(false);
    EXPECT_FALSE(ui->CurrencyOverlayState());
    ui->EnableCurrencyOverlay(true);
    EXPECT_TRUE(ui->CurrencyOverlayState());
    // Its counter leads to the shop.
    ui->OnClickCurrency();
    // Stops the test if no shop view exists, so that IsOpen is asked about a real one.
    ASSERT_NE(ui->ShopView(), nullptr);
    EXPECT_TRUE(ui->IsOpen(ui->ShopView()));
}

}  // namespace
