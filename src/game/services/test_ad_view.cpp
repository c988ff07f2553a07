/*
 * Draws the test ad as a full-screen popup and passes the player's close click back to the
 * provider. Install registers the builder and gives the provider a way to open the view; Open then
 * shows the popup and Play attaches the provider to it. From there Update polls the provider each
 * frame for the countdown, the reward and the end, while the provider alone keeps the time that
 * counts. The view's own clock only moves the picture.
 */
#include "game/services/test_ad_view.h"

#include "engine/core/time.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/test_ad_provider.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"
#include "game/ui/view_templates.h"

#include <cmath>
#include <string>

namespace QuillfenSDK {

namespace {
constexpr glm::vec2 kScreen{640.0f, 420.0f};
constexpr float kBall = 90.0f;
}  // namespace

engine::GameObject* TestAdView::Build() {
    PopupParts parts = PopupBuilder::Make("TestAdView", glm::vec2(0.0f));
    auto* view = parts.root->AddComponent<TestAdView>();
    PopupBuilder::Wire(view, parts);
    // The whole screen is the ad: no game shows through.
    view->SetTargetAlpha(0.96f);
    view->SetIsPause(false);
    // The content goes into the child named "Panel" when the popup has one, and into the popup's
    // own rectangle otherwise.
    engine::ui::RectTransform* panel = parts.rect;
    if (engine::GameObject* p = parts.root->FindChild("Panel"))
        panel = p->GetComponent<engine::ui::RectTransform>();
    engine::Transform* root = &panel->Transform();

    engine::ui::RectTransform* banner = UiStyle::Box(
        "TestAd", root, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -150.0f), glm::vec2(520.0f, 84.0f));
    UiStyle::Shape(banner, 0xF7CE2A, 18.0f);
    UiStyle::Label(banner, TEST_LABEL, 52)->SetColor(UiStyle::Hex(UiStyle::kOutline));
    engine::ui::RectTransform* title = UiStyle::Box(
        "Title", root, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -250.0f), glm::vec2(620.0f, 90.0f));
    UiStyle::Label(title, TextId::VIDEO_AD, UiStyle::kTitleSize);

    engine::ui::RectTransform* screen =
        UiStyle::Box("Screen", root, glm::vec2(0.5f), glm::vec2(0.0f, 20.0f), kScreen);
    view->_screen = UiStyle::Shape(screen, UiStyle::kRibbonBlue, 24.0f);
    view->_ball = UiStyle::Box("Ball", &screen->Transform(), glm::vec2(0.5f), glm::vec2(0.0f),
                               glm::vec2(kBall));
    UiStyle::CoinIcon(view->_ball.Get());

    engine::ui::RectTransform* count = UiStyle::Box(
        "Countdown", root, glm::vec2(0.5f), glm::vec2(0.0f, -265.0f), glm::vec2(300.0f, 140.0f));
    // The "5" is only a first text; Update replaces it with the provider's remaining seconds.
    view->_countdown = UiStyle::Label(count, "5", 96);
    engine::ui::RectTransform* hint = UiStyle::Box(
        "Hint", root, glm::vec2(0.5f), glm::vec2(0.0f, -400.0f), glm::vec2(620.0f, 110.0f));
    UiStyle::Label(hint, TextId::VIDEO_AD_HINT, UiStyle::kBodySize);
    view->_hint = hint->GameObject();
    // Shares its place with the hint, so only one of the two may be active at a time.
    engine::ui::RectTransform* earned = UiStyle::Box(
        "Earned", root, glm::vec2(0.5f), glm::vec2(0.0f, -400.0f), glm::vec2(620.0f, 110.0f));
    UiStyle::Label(earned, TextId::REWARD_EARNED, UiStyle::kTitleSize);
    view->_earned = earned->GameObject();
    earned->GameObject()->SetActive(false);

    engine::ui::RectTransform* corner =
        UiStyle::Box("CloseCorner", root, glm::vec2(1.0f, 1.0f), glm::vec2(-70.0f, -60.0f),
                     glm::vec2(120.0f, 120.0f));
    view->_close = UiStyle::CloseButton(corner);
    // The click listener holds a handle it tests on each click, not a bare pointer to the view.
    engine::Handle<TestAdView> self(view);
    view->_close->onClick.AddListener([self] {
        if (self)
            self->OnClickClose();
    });
    return parts.root;
}

void TestAdView::Install() {
    ViewTemplates::Register(PATH, [] { return Build(); });
    TestAdProvider::SetPlayerView([](TestAdProvider& provider) { Open(provider); });
}

TestAdView* TestAdView::Open(TestAdProvider& provider) {
    UIManager* ui = UIManager::Instance();
    if (!ui)
        return nullptr;
    // Static, so every opening hands OpenView the same handle. A view may thus be shown again,
    // which is why Play puts back all that the last video changed.
    static engine::Handle<Popup> cache;
    // The cast gives null for a null popup as well as for one of another type, and Play is then
    // skipped.
    auto* view = dynamic_cast<TestAdView*>(
        ui->OpenView(cache, PATH, UIManager::Layer::Overlay, UIManager::OpenAnimation::FadeIn));
    if (view)
        view->Play(provider);
    return view;
}

void TestAdView::Play(TestAdProvider& provider) {
    provider_ = &provider;
    clock_ = 0.0;
    if (_earned)
        _earned->SetActive(false);
    if (_hint)
        _hint->SetActive(true);
}

void TestAdView::Update() {
    // Without a provider the picture stands still: before Play, and again once the video has
    // ended.
    TestAdProvider* provider = provider_.Get();
    if (!provider)
        return;
    // Real time: the ad plays while the game stands still behind it, and stands still itself
    // while the app is paused.
    if (!provider->AppPaused())
        clock_ += engine::Time::UnscaledDeltaTime();
    // Rounded up, so 4.2 seconds left shows "5" and 0.1 shows "1"; "0" appears only when the time
    // is really over.
    if (_countdown)
        _countdown->SetText(std::to_string(static_cast<int>(std::ceil(provider->SecondsLeft()))));
    // The ActiveSelf test lets the swap from hint to reward text happen once per video.
    if (_earned && provider->Earned() && !_earned->ActiveSelf()) {
        _earned->SetActive(true);
        if (_hint)
            _hint->SetActive(false);
    }
    if (_ball) {
        // Taking the ball's size off before halving keeps it inside the screen: x swings by (640 -
        // 90) / 2 = 275, and with the ball's radius of 45 its edge just reaches 320, half the
        // width. The different speeds keep the path from being a plain ellipse.
        const float x = std::sin(static_cast<float>(clock_) * 2.1f) * (kScreen.x - kBall) * 0.5f;
        const float y = std::cos(static_cast<float>(clock_) * 3.3f) * (kScreen.y - kBall) * 0.5f;
        _ball->SetAnchoredPosition({x, y});
    }
    if (_screen) {
        // Maps the sine's -1 to 1 onto the 0 to 1 that mix needs.
        const float t = 0.5f + 0.5f * std::sin(static_cast<float>(clock_) * 0.9f);
        _screen->SetColor(
            glm::mix(UiStyle::Hex(UiStyle::kRibbonBlue), UiStyle::Hex(UiStyle::kRibbonPurple), t));
    }
    // Covers a video closed by something other than this view's button. It comes last, so the
    // final state is still drawn.
    if (!provider->IsPlaying())
        provider_.Reset();
}

void TestAdView::OnClickClose() {
    if (!IsAllowClick())
        return;
    // The pointer is kept before the handle is cleared, as Close needs it below. Clearing first
    // means that callbacks raised inside Close find this view already detached and fading. A click
    // before the countdown ends closes the ad without a reward.
    TestAdProvider* provider = provider_.Get();
    provider_.Reset();
    OnFadeOut([] {
        // Looked up again when the fade ends, since the manager may be gone by then.
        if (UIManager* ui = UIManager::Instance())
            ui->SetIsShowPopup(false);
    });
    if (provider)
        provider->Close();
}

}  // namespace QuillfenSDK
