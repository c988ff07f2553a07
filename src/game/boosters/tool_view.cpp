#include "game/boosters/tool_view.h"

#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/icon_font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/boosters/tool_data.h"
#include "game/core/configs.h"
#include "game/core/user_data.h"
#include "game/services/meta_services.h"
#include "game/ui/language.h"
#include "game/ui/popup_builder.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

using engine::ui::RectTransform;
using namespace UiStyle;

namespace {

constexpr glm::vec2 kPanelSize{600.0f, 760.0f};
constexpr float kStage = 260.0f;  // the round stage the rig or icon stands on
constexpr glm::vec2 kButton{260.0f, 104.0f};
constexpr float kButtonY = -270.0f;
// Centres 280 apart with buttons 260 wide leave a gap of 20 between the two.
constexpr float kButtonX = 140.0f;

void Sound(Configs::SOUND_INDEX index) {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(index, 1.0f);
}

// Gives null for a missing label or one without a Language component; SetDataText checks for that.
Language* LanguageOf(engine::ui::Text* text) {
    return text ? text->GameObject()->GetComponent<Language>() : nullptr;
}

// Looks at direct children only and returns the first match. A null parent gives null, so lookups
// can be nested without a check in between.
engine::Transform* Child(engine::Transform* parent, const std::string& name) {
    if (parent)
        for (engine::Transform* child : parent->Children())
            if (child->GameObject()->Name() == name)
                return child;
    return nullptr;
}

}  // namespace

engine::GameObject* ToolView::Build() {
    PopupParts parts = PopupBuilder::Make("ToolView", kPanelSize);
    auto* view = parts.root->AddComponent<ToolView>();
    PopupBuilder::Wire(view, parts);
    // The board waits while the player makes up their mind.
    view->SetIsPause(true);
    RectTransform* face = parts.face;

    // The shuffle texts here and in the description are placeholders until InitData sets the
    // offer's own ids.
    view->_txtTitle = LanguageOf(Ribbon(face, kRibbonBlue, TextId::SHUFFLE_TITLE));
    view->_btnClose = CloseButton(face);
    view->_btnClose->onClick.AddListener([view] { view->OnClickClose(); });

    // The stage: a soft disc with the booster's rig, or the offer's icon on a gold coin.
    RectTransform* stage = Box("Stage", &face->Transform(), glm::vec2(0.5f, 1.0f),
                               glm::vec2(0.0f, -130.0f - kStage * 0.5f), glm::vec2(kStage));
    // With a centred pivot the stage's middle lies 260 below the panel's top edge, so the disc
    // covers 130 to 390.
    stage->SetPivot(glm::vec2(0.5f));
    Shape(stage, kPanelRim, kStage * 0.5f);
    const ToolData& tools = ToolData::Shared();
    // Every rig is created up front and hidden, at the index of its booster id, so InitData only
    // has to switch one on.
    for (int i = 0; i < ToolData::BOOSTERS; ++i) {
        RectTransform* rigRect = Fill("Rig" + std::to_string(i), &stage->Transform());
        rigRect->Stretch(glm::vec2(12.0f), glm::vec2(-12.0f));
        auto* rig = rigRect->GameObject()->AddComponent<engine::ui::RigGraphic>();
        rig->SetRig(tools.boosters[i].Preview);
        view->_listAnimation[i] = rig;
        rigRect->GameObject()->SetActive(false);
    }
    RectTransform* previewRect = Box("Preview", &stage->Transform(), glm::vec2(0.5f),
                                     glm::vec2(0.0f), glm::vec2(kStage * 0.72f));
    // The radius is half of the 0.72 side, which makes the square a circle: 187.2 wide, radius
    // 93.6. The face is inset by 8 and its radius shrinks by the same 8, keeping the rim even.
    Shape(previewRect, kCoinRim, kStage * 0.36f);
    RectTransform* previewFace = Fill("Face", &previewRect->Transform());
    previewFace->Stretch(glm::vec2(8.0f), glm::vec2(-8.0f));
    Shape(previewFace, kCoin, kStage * 0.36f - 8.0f);
    RectTransform* iconRect = Fill("Icon", &previewFace->Transform());
    iconRect->Stretch(glm::vec2(30.0f), glm::vec2(-30.0f));
    // If no icon is made, _preview stays empty and InitData leaves the whole coin alone.
    if (Icon(iconRect, "local_parking"))
        view->_preview = iconRect->GameObject()->GetComponent<engine::ui::Image>();
    previewRect->GameObject()->SetActive(false);

    RectTransform* body = Box("Description", &face->Transform(), glm::vec2(0.5f, 0.0f),
                              glm::vec2(0.0f, 170.0f), glm::vec2(kPanelSize.x - 80.0f, 150.0f));
    body->SetPivot(glm::vec2(0.5f, 0.0f));
    engine::ui::Text* description = Label(body, TextId::SHUFFLE_DESCRIPTION, kBodySize, false);
    description->SetBestFit(true, 24, kBodySize);
    view->_txtDescription = LanguageOf(description);

    // Buy with coins: a coin and the price on the green button.
    view->_btnCoin = PushButton("BtnCoin", &face->Transform(), glm::vec2(-kButtonX, kButtonY),
                                kButton, kPrimary, kPrimaryLip, -1);
    view->_btnCoin->onClick.AddListener([view] { view->OnClickBuyCoin(); });
    RectTransform* coinFace = RectTransform::Of(view->_btnCoin->GameObject());
    RectTransform* coin = Box("Coin", &coinFace->Transform(), glm::vec2(0.0f, 0.5f),
                              glm::vec2(24.0f, 0.0f), glm::vec2(60.0f));
    coin->SetPivot(glm::vec2(0.0f, 0.5f));
    CoinIcon(coin);
    RectTransform* price = Fill("Price", &coinFace->Transform());
    // The coin covers 24 to 84 from the left edge, so an inset of 92 leaves 8 between it and the
    // price.
    price->Stretch(glm::vec2(92.0f, 8.0f), glm::vec2(-16.0f, -8.0f));
    view->_prices = Label(price, "0", kButtonSize);
    view->_prices->SetBestFit(true, 28, kButtonSize);
    view->_prices->SetWrap(false);

    // Watch a video: the blue button with a play mark.
    view->_btnAds = PushButton("BtnAds", &face->Transform(), glm::vec2(kButtonX, kButtonY), kButton,
                               kSecondary, kSecondaryLip, TextId::FREE);
    view->_btnAds->onClick.AddListener([view] { view->OnClickAds(); });
    RectTransform* adsFace = RectTransform::Of(view->_btnAds->GameObject());
    RectTransform* play = Box("Video", &adsFace->Transform(), glm::vec2(0.0f, 0.5f),
                              glm::vec2(16.0f, 0.0f), glm::vec2(52.0f));
    // Pivoted on its left edge, the mark covers 16 to 68; the label's inset of 74 below clears it
    // by 6.
    play->SetPivot(glm::vec2(0.0f, 0.5f));
    Icon(play, "play_circle_filled");
    // The label moves right of the play mark.
    if (engine::Transform* label = Child(Child(&adsFace->Transform(), "Face"), "Label"))
        RectTransform::Of(label->GameObject())
            ->Stretch(glm::vec2(74.0f, 8.0f), glm::vec2(-12.0f, -8.0f));
    return parts.root;
}

engine::GameObject* ToolView::FrameCoins() const {
    return _btnCoin ? _btnCoin->GameObject() : nullptr;
}

// Null for ids outside 0..2 as well as for a rig that is gone; InitData relies on this to fall
// back to the icon.
engine::ui::RigGraphic* ToolView::Animation(int idTool) const {
    return idTool >= 0 && idTool < ToolData::BOOSTERS ? _listAnimation[idTool].Get() : nullptr;
}

void ToolView::InitData(const DataTool& data, std::function<void(bool)> callback,
                        std::function<void()> earned) {
    for (auto& rig : _listAnimation)
        if (rig)
            rig->GameObject()->SetActive(false);
    _currentDataTool = data;
    SetDataText();
    const bool withCoins = data.IdTool != ToolData::ID_VIDEO_ONLY;
    if (_btnCoin) {
        _btnCoin->GameObject()->SetActive(withCoins);
        // A video-only offer keeps its one button in the middle.
        RectTransform::Of(_btnAds->GameObject())
            ->SetAnchoredPosition(glm::vec2(withCoins ? kButtonX : 0.0f, kButtonY));
    }
    if (_prices)
        _prices->SetText(std::to_string(data.Prices));
    engine::GameObject* previewObject =
        _preview ? _preview->Transform().Parent()->Parent()->GameObject() : nullptr;
    if (engine::ui::RigGraphic* rig = Animation(data.IdTool)) {
        rig->GameObject()->SetActive(true);
        rig->SetAnimation(0, "active", false);
        if (previewObject)
            previewObject->SetActive(false);
    } else if (previewObject) {
        previewObject->SetActive(true);
        if (engine::ui::IconFont::Shared().Codepoint(data.Preview) != 0)
            _preview->SetSprite(std::string(engine::ui::IconFont::kSpritePrefix) + data.Preview);
    }
    _callback = std::move(callback);
    _earned = std::move(earned);
}

void ToolView::SetDataText() {
    // The labels follow the language (and its font) from here on, also on a later change.
    if (_txtTitle)
        _txtTitle->SetTextId(_currentDataTool.IdLanguageTitle);
    if (_txtDescription)
        _txtDescription->SetTextId(_currentDataTool.IdLanguageDescription);
}

void ToolView::OnClickBuyCoin() {
    if (!IsAllowClick())
        return;
    // Logged on every press, also when the coins fall short: it measures the wish to buy.
    MetaServices::Track("Coin_" + _currentDataTool.TitleTool);
    Sound(Configs::SOUND_INDEX::BUTTON_UI);
    UIManager* ui = UIManager::Instance();
    if (UserData::Coin() < _currentDataTool.Prices) {
        if (ui)
            ui->ShowShopView();
        return;
    }
    {
        // The charge and what it buys are one write: a game closed between them loses neither.
        engine::PreferenceStore::Batch batch;
        UserData::SetCoin(UserData::Coin() - _currentDataTool.Prices);
        Earn();
    }
    if (ui)
        ui->UpdateCoin(true, false);
    Grant();
}

void ToolView::OnClickAds() {
    if (!IsAllowClick())
        return;
    Sound(Configs::SOUND_INDEX::BUTTON_UI);
    engine::Handle<ToolView> self(this);
    MetaServices::ShowRewarded(
        [self](bool success) {
            // A video not watched to the end (or none to show) leaves the offer open.
            if (!success || !self)
                return;
            Sound(Configs::SOUND_INDEX::REWARD_HIDE);
            self->Grant();
        },
        // Earned at the video's end, before the player closes it: stored from then on.
        [self] {
            if (!self)
                return;
            MetaServices::Track("Reward_" + self->_currentDataTool.TitleTool);
            self->Earn();
        });
}

void ToolView::Earn() {
    // Once: a second end of the same offer must not store it again.
    std::function<void()> earned = std::move(_earned);
    _earned = nullptr;
    if (earned)
        earned();
}

void ToolView::Grant() {
    // Taken once: a second press during the close must not grant again.
    std::function<void(bool)> callback = std::move(_callback);
    // A moved-from std::function may still hold something, so it is cleared explicitly. Doing this
    // before the call means a nested or repeated Grant finds no callback to run.
    _callback = nullptr;
    if (callback)
        callback(true);
    // Runs even when there was no callback, so the view hides either way.
    OnClickHide(true);
}

void ToolView::OnClickClose() {
    if (!IsAllowClick())
        return;
    Sound(Configs::SOUND_INDEX::BUTTON_UI);
    _callback = nullptr;
    _earned = nullptr;
    if (_currentDataTool.IdTool == ToolData::ID_CONTINUE) {
        OnHide([] {
            if (UIManager* ui = UIManager::Instance())
                ui->ShowLoseView();
        });
    } else {
        OnClickHide(true);
    }
}
