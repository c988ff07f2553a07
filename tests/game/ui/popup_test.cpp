// Popups opened through the interface manager: the open and close animations on real time
// while game time is stopped, the popup-shown flag, the click guard during animations, the
// mask that catches the pointer, reuse of a cached view and view templates by path.
#include "game/ui/popup.h"

#include "engine/object/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/meta/rate_view.h"
#include "game/ui/popup_builder.h"
#include "game/ui/view_hand_over.h"
#include "game/ui/view_templates.h"
#include "ui_fixture_game.h"

#include <string>

namespace {

using ui_game_test::InterfaceFixture;

// Opens popups through the UIManager and checks their scale, alpha, click guard and the clock at
// chosen moments. A path leads to a template in ViewTemplates, which builds the parts with
// PopupBuilder::Make, adds the Popup and joins both with Wire; the opened view is then kept in a
// handle for the next opening. The template registry outlives a test, so replaced templates have
// to be put back. Since a close during an animation is ignored, tests wait out the opening before
// they press it.
class PopupTest : public InterfaceFixture {
  protected:
    // Also runs after a failed ASSERT, so a template replaced by a test that stopped halfway does
    // not reach the next one.
    void TearDown() override {
        ViewTemplates::Views().Unregister(kPath);
        ViewTemplates::RegisterGameViews();
        InterfaceFixture::TearDown();
    }
    // A plain view with a face, registered under kPath.
    static void RegisterTestView(bool isPause) {
        // The flag is captured by value because the template runs later, when the view is first
        // opened, and this function has returned by then.
        ViewTemplates::Register(kPath, [isPause] {
            PopupParts parts = PopupBuilder::Make("TestView", {400.0f, 300.0f});
            auto* view = parts.root->AddComponent<Popup>();
            PopupBuilder::Wire(view, parts);
            view->SetIsPause(isPause);
            return parts.root;
        });
    }
    // Uses the same cache on each call, so a second Open in a test meets the view of the first.
    Popup* Open(UIManager::OpenAnimation animation = UIManager::OpenAnimation::Show,
                UIManager::Layer layer = UIManager::Layer::Popups) {
        return ui->OpenView(cache, kPath, layer, animation);
    }
    // The animations scale the panel and not the root, so the mask around it keeps its size.
    static float PanelScale(Popup* v) { return v->Panel()->Transform().LocalScale().x; }

    static constexpr const char* kPath = "Popups/TestView";
    engine::Handle<Popup> cache;
};

TEST_F(PopupTest, APausingViewPopsInAndOutOnRealTimeWhileTheGameStands) {
    RegisterTestView(true);
    Popup* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ui->IsShowPopup());
    EXPECT_TRUE(view->IsOpen());
    EXPECT_FALSE(view->IsAllowClick());
    // Time stops with the opening itself, before a frame has run.
    EXPECT_EQ(world->Clock().timeScale, 0.0);
    EXPECT_FLOAT_EQ(PanelScale(view), 0.0f);
    // The pop-in only grows the panel; it is opaque from the start, unlike in the fade-in.
    EXPECT_FLOAT_EQ(view->Panel()->Alpha(), 1.0f);
    const double gameTime = world->Clock().time;

    // Halfway through the 0.4 s pop-in: the panel well grown, the mask three quarters of the
    // way (its fade eases out).
    Seconds(0.2);
    EXPECT_GT(PanelScale(view), 0.5f);
    // The full mask alpha is 0.7. Halfway, a quadratic ease-out is at 1 - 0.5 * 0.5 = 0.75, so
    // about 0.525 is expected, give or take 0.02.
    EXPECT_NEAR(view->Mask()->Alpha(), 0.7f * 0.75f, 0.02f);
    EXPECT_FALSE(view->IsAllowClick());
    // A close pressed during the animation is ignored.
    view->OnClickHide(false);
    // An accepted close would have given time back at once, so a scale of 0 shows that it was
    // ignored.
    EXPECT_EQ(world->Clock().timeScale, 0.0);

    // 0.42 s in all, just past the end of the 0.4 s pop-in.
    Seconds(0.22);
    EXPECT_TRUE(view->IsAllowClick());
    EXPECT_FLOAT_EQ(PanelScale(view), 1.0f);
    EXPECT_FLOAT_EQ(view->Mask()->Alpha(), 0.7f);
    // Compared exactly: with a time scale of 0 nothing at all may be added to game time.
    EXPECT_EQ(world->Clock().time, gameTime);

    view->OnClickHide(false);
    // Time runs again from the press, not from the end of the closing animation.
    EXPECT_EQ(world->Clock().timeScale, 1.0);
    EXPECT_FALSE(view->IsAllowClick());
    Seconds(0.15);
    EXPECT_TRUE(view->IsOpen());
    EXPECT_TRUE(ui->IsShowPopup());
    // 0.32 s after the press. The view and the popup flag stay up during the animation and fall
    // together when it ends.
    Seconds(0.17);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(ui->IsShowPopup());
    EXPECT_TRUE(view->IsAllowClick());
}

TEST_F(PopupTest, FadeInShrinksFromOneAndAHalfAndFadeOutGrowsAway) {
    RegisterTestView(false);
    Popup* view = Open(UIManager::OpenAnimation::FadeIn);
    EXPECT_FLOAT_EQ(PanelScale(view), 1.5f);
    EXPECT_FLOAT_EQ(view->Panel()->Alpha(), 0.0f);
    Seconds(0.15);
    EXPECT_GT(PanelScale(view), 1.0f);
    EXPECT_LT(PanelScale(view), 1.5f);
    EXPECT_GT(view->Panel()->Alpha(), 0.2f);
    Seconds(0.17);
    EXPECT_TRUE(view->IsAllowClick());
    EXPECT_FLOAT_EQ(PanelScale(view), 1.0f);
    EXPECT_FLOAT_EQ(view->Panel()->Alpha(), 1.0f);

    bool called = false;
    // The callback comes when the fade has ended: not yet after 0.15 s, but by 0.32 s.
    view->OnFadeOut([&] { called = true; });
    Seconds(0.15);
    EXPECT_GT(PanelScale(view), 1.0f);
    EXPECT_FALSE(called);
    Seconds(0.17);
    EXPECT_TRUE(called);
    EXPECT_FALSE(view->IsOpen());
    // The panel is left transparent, so the next opening has to set its alpha again.
    EXPECT_FLOAT_EQ(view->Panel()->Alpha(), 0.0f);
}

TEST_F(PopupTest, APausingViewClosedByTheFadeStillGivesTimeBack) {
    RegisterTestView(true);
    Popup* view = Open(UIManager::OpenAnimation::FadeIn);
    Seconds(0.35);
    ASSERT_TRUE(view->IsAllowClick());
    // The argument chooses the closing animation: true fades the view out, false pops it out.
    view->OnClickHide(true);
    EXPECT_EQ(world->Clock().timeScale, 1.0);
    Seconds(0.35);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(world->Clock().timeScale, 1.0);
}

TEST_F(PopupTest, ClosingTheUpperOfTwoViewsClearsTheFlagThoughTheLowerIsUp) {
    RegisterTestView(false);
    Popup* lower = Open();
    // Two views up at once need a handle each; the fixture's cache holds the lower one.
    engine::Handle<Popup> upperCache;
    Popup* upper = ui->OpenView(upperCache, "Popups/RateView", UIManager::Layer::Overlay,
                                UIManager::OpenAnimation::Show);
    Seconds(0.45);
    upper->OnClickHide(false);
    Seconds(0.35);
    EXPECT_TRUE(lower->IsOpen());
    EXPECT_FALSE(upper->IsOpen());
    // The flag does not count open views, so the close of one clears it while another is still up.
    EXPECT_FALSE(ui->IsShowPopup());
}

TEST_F(PopupTest, OpeningAgainReusesTheViewResetAndReplaysTheWholeAnimation) {
    RegisterTestView(false);
    Popup* first = Open();
    Seconds(0.5);
    ASSERT_FLOAT_EQ(PanelScale(first), 1.0f);
    // Opened while it is still up: the same object returns, with panel and mask back at the start
    // of the animation.
    Popup* second = Open();
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ(PanelScale(second), 0.0f);
    EXPECT_FLOAT_EQ(second->Mask()->Alpha(), 0.0f);

    // Reopened in the middle of its own pop-in: the new one plays from the start, whole.
    Seconds(0.2);
    Open();
    EXPECT_FLOAT_EQ(PanelScale(second), 0.0f);
    // 0.4 s after the opening before, but 0.2 s into the new animation. If the old one still ran
    // to its end, it would allow clicks here.
    Seconds(0.2);
    EXPECT_FALSE(second->IsAllowClick());
    Seconds(0.22);
    EXPECT_TRUE(second->IsAllowClick());
    EXPECT_FLOAT_EQ(PanelScale(second), 1.0f);

    // Reopened while it closes: it stays open.
    second->OnClickHide(false);
    Seconds(0.1);
    Open();
    // Long enough for the interrupted close to have ended as well; had it not been stopped, it
    // would have hidden the view.
    Seconds(0.6);
    EXPECT_TRUE(second->IsOpen());
    EXPECT_FLOAT_EQ(PanelScale(second), 1.0f);
}

TEST_F(PopupTest, TheMaskCatchesThePointerOnlyWhileTheViewIsUp) {
    RegisterTestView(false);
    const glm::vec2 corner(20.0f, 200.0f);  // outside the panel, on the mask
    Frame();
    EXPECT_FALSE(OverUi(corner));
    Popup* view = Open();
    // A frame is run after the opening before the pointer is tested, as it was for the check
    // without a view.
    Frame();
    EXPECT_TRUE(OverUi(corner));
    Seconds(0.45);
    view->OnClickHide(false);
    Seconds(0.35);
    EXPECT_FALSE(OverUi(corner));
}

TEST_F(PopupTest, ViewsAreBuiltFromTheirRegisteredTemplateOnFirstOpen) {
    // The game's own rating view, on the overlay layer.
    ui->ShowRateView();
    ASSERT_NE(dynamic_cast<RateView*>(ui->RateView()), nullptr);
    EXPECT_EQ(ui->RateView()->Transform().Parent(), ui->LayerTransform(UIManager::Layer::Overlay));

    // A view registered later under the path is the one a fresh interface opens.
    ViewTemplates::Register("Popups/RateView", [] {
        PopupParts parts = PopupBuilder::Make("RealRating", {400.0f, 300.0f});
        PopupBuilder::Wire(parts.root->AddComponent<Popup>(), parts);
        return parts.root;
    });
    // A new template does not change a view that is already built, so all objects go, and the
    // cached views with them. The old ui pointer is dead after this and has to be fetched again.
    world->DestroyAllObjects();
    ui = InterfaceRoot::Ensure();
    ui->ShowRateView();
    ASSERT_NE(ui->RateView(), nullptr);
    // The new template adds a plain Popup, so this cast fails where the one above succeeded.
    EXPECT_EQ(dynamic_cast<RateView*>(ui->RateView()), nullptr);
    EXPECT_EQ(ui->RateView()->GameObject()->Name(), "RealRating");
    ViewTemplates::RegisterGameViews();
}

// A finished view of a kind: it takes its arguments through its hand-over interface.
class RealToolView : public Popup, public ViewHandOver::ToolView {
  public:
    // Keeps the id and the first callback, which is moved in; the second callback is unnamed and
    // not used.
    void InitData(const DataTool& data, std::function<void(bool)> callback,
                  std::function<void()>) override {
        idTool = data.IdTool;
        this->callback = std::move(callback);
    }
    // Stays -1 until InitData is called, so a view opened without its arguments can be told apart.
    int idTool = -1;
    std::function<void(bool)> callback;
};

TEST_F(PopupTest, ARealViewGetsItsArgumentsThroughItsHandOver) {
    ViewTemplates::Register("Popups/ToolView", [] {
        PopupParts parts = PopupBuilder::Make("RealToolView", {400.0f, 300.0f});
        PopupBuilder::Wire(parts.root->AddComponent<RealToolView>(), parts);
        return parts.root;
    });
    DataTool data;
    data.IdTool = 3;
    bool taken = false;
    ui->ShowToolView(data, [&](bool ok) { taken = ok; });
    auto* view = dynamic_cast<RealToolView*>(ui->ToolView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->idTool, 3);
    ASSERT_TRUE(view->callback);
    // Calls what the view was handed and sees it arrive in the caller's lambda, so the callback is
    // passed on whole.
    view->callback(true);
    EXPECT_TRUE(taken);
    // The manager keeps the data too, besides handing it to the view.
    EXPECT_EQ(ui->ToolViewData().IdTool, 3);
    ViewTemplates::RegisterGameViews();
}

TEST_F(PopupTest, EveryEntryPointOpensItsViewOnItsLayer) {
    using L = UIManager::Layer;
    // Each row shows a view through its own method and returns the manager's pointer to it.
    // Several pass empty data or a null callback, with which the view still has to open.
    const struct {
        const char* name;
        std::function<Popup*()> open;
        L layer;
        float startScale;  // 0 for the pop-in, 1.5 for the fade-in
    } cases[] = {
        {"ToolView",
         [&] {
             ui->ShowToolView({}, nullptr);
             return ui->ToolView();
         },
         L::Popups, 0.0f},
        {"HardLevelView",
         [&] {
             ui->ShowHardLevelView();
             return ui->HardLevelView();
         },
         L::HardLevel, 1.5f},
        {"RateView",
         [&] {
             ui->ShowRateView();
             return ui->RateView();
         },
         L::Overlay, 0.0f},
        {"LoseView",
         [&] {
             ui->ShowLoseView();
             return ui->LoseView();
         },
         L::Popups, 0.0f},
        {"WinView",
         [&] {
             ui->ShowWinView();
             return ui->WinView();
         },
         L::Popups, 0.0f},
        {"ClaimToolView",
         [&] {
             ui->ShowClaimToolView({});
             return ui->ClaimToolView();
         },
         L::Popups, 1.5f},
        {"SettingView",
         [&] {
             ui->ShowSetting();
             return ui->SettingView();
         },
         L::Overlay, 0.0f},
        {"RankView",
         [&] {
             ui->ShowRankView();
             return ui->RankView();
         },
         L::Popups, 0.0f},
        {"InternetView",
         [&] {
             ui->ShowInternetView();
             return ui->InternetView();
         },
         L::Popups, 1.5f},
        {"RewardView",
         [&] {
             ui->ShowRewardView({}, {}, nullptr);
             return ui->RewardView();
         },
         L::Popups, 1.5f},
        {"ShopView",
         [&] {
             ui->ShowShopView();
             return ui->ShopView();
         },
         L::Popups, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Popup* view = c.open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GameObject()->Name(), c.name);
        EXPECT_TRUE(view->IsOpen());
        EXPECT_EQ(view->Transform().Parent(), ui->LayerTransform(c.layer));
        // Read before a frame has run, so the scale is still the starting one and tells which
        // animation was chosen.
        EXPECT_FLOAT_EQ(PanelScale(view), c.startScale);
        // Lets the opening animation end, then takes the view down so that the next row begins
        // with nothing shown.
        Seconds(0.5);
        ui->HideAllViews();
    }
    EXPECT_FALSE(ui->IsShowPopup());
}

}  // namespace
