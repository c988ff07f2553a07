/*
 * Builds the shop, as a page of the home screen or as a popup, and sells boosters for coins. Build
 * stacks the rows into a scroll list, keeps the booster records and their stock labels in matching
 * order, and sets the list's height at the end. Opening the view records the visit, turns the
 * currency overlay on and refreshes the stocks. Buying checks the coins, moves the saved amounts,
 * then updates the counter and the stock labels. Going back depends on the form: the page
 * navigates home, while the popup restores the overlay and hides.
 */
#include "game/meta/shop_view.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/boosters/tool_data.h"
#include "game/core/user_data.h"
#include "game/meta/home_controller.h"
#include "game/meta/item_free_gems.h"
#include "game/meta/meta_look.h"
#include "game/services/meta_services.h"
#include "game/ui/localization.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace {
constexpr glm::vec2 kPanel{660.0f, 1000.0f};
// Kept clear of the coin and ticket counters along the top of the screen.
constexpr float kPanelY = -60.0f;
constexpr float kListTop = -200.0f;
constexpr float kListHeight = 620.0f;
constexpr float kRowWidth = 580.0f;
constexpr float kHeader = 64.0f;
constexpr float kOffer = 180.0f;
constexpr float kRow = 150.0f;
constexpr float kGap = 12.0f;

// Places a row at depth y below the top of the content and moves y past it and one gap, so calls
// must be made from top to bottom. The pivot is at the top centre, which makes -y the row's upper
// edge. For example, a header of 64 placed at y = 12 leaves y at 12 + 64 + 12 = 88 for the next
// row. With card set, the row gets a white background.
engine::ui::RectTransform* Row(engine::Transform* content, const std::string& name, float& y,
                               float height, bool card) {
    engine::ui::RectTransform* row = UiStyle::Box(
        name, content, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -y), glm::vec2(kRowWidth, height));
    row->SetPivot(glm::vec2(0.5f, 1.0f));
    if (card)
        UiStyle::Shape(row, 0xFFFFFF, 24.0f);
    y += height + kGap;
    return row;
}

// A section title is a row without a card, so it uses up depth in the list like the others.
void Header(engine::Transform* content, const std::string& name, int textId, float& y) {
    engine::ui::RectTransform* row = Row(content, name, y, kHeader, false);
    engine::ui::Text* text = UiStyle::Label(row, textId, UiStyle::kButtonSize);
    text->SetBestFit(true, 28, UiStyle::kButtonSize);
}
}  // namespace

// Both forms share the whole layout. The flag changes the object's name here and is kept in
// _isStatic, where OnClickBack uses it to choose how to leave.
engine::GameObject* ShopView::Build(bool isStatic) {
    PopupParts parts = PopupBuilder::Make(isStatic ? "ShopPage" : "ShopView", kPanel);
    auto* view = parts.root->AddComponent<ShopView>();
    PopupBuilder::Wire(view, parts);
    view->_isStatic = isStatic;
    parts.face->SetAnchoredPosition(glm::vec2(0.0f, kPanelY));
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonBlue, TextId::SHOP);
    engine::Handle<ShopView> self(view);
    engine::Transform* face = &parts.face->Transform();

    // The section tabs: the top of the list, and its bottom. They sit between the ribbon and
    // the list, lips included, so rows scrolled up under them never cover part of them.
    const int sectionTexts[2] = {TextId::FREE, TextId::BOOSTERS};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Button* tab = UiStyle::PushButton(
            i == 0 ? "BtnSectionFree" : "BtnSectionBoosters", face,
            glm::vec2(i == 0 ? -150.0f : 150.0f, 348.0f), glm::vec2(284.0f, 80.0f),
            UiStyle::kSecondary, UiStyle::kSecondaryLip, sectionTexts[i]);
        // Long names in some languages: smaller rather than cut.
        if (engine::GameObject* label = tab->GameObject()->FindChild("Face/Label"))
            label->GetComponent<engine::ui::Text>()->SetBestFit(true, 20, UiStyle::kButtonSize);
        // The tab index is turned round because a scroll position of 1 is the top: tab 0 (free
        // tickets) scrolls to 1 and tab 1 (boosters) to 0.
        tab->onClick.AddListener([self, i] {
            if (self)
                self->ScollData(1 - i);
        });
    }

    engine::ui::RectTransform* viewport =
        UiStyle::Box("List", face, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, kListTop),
                     glm::vec2(kRowWidth + 30.0f, kListHeight));
    viewport->SetPivot(glm::vec2(0.5f, 1.0f));
    // The background takes pointer hits, so the gaps between the cards belong to the list too.
    UiStyle::Shape(viewport, UiStyle::kPanelRim, 24.0f, 0.5f)->SetRaycastTarget(true);
    // Starts with no height, since the total is not known until the rows have been placed.
    engine::ui::RectTransform* content =
        UiStyle::Box("Content", &viewport->Transform(), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f),
                     glm::vec2(kRowWidth, 0.0f));
    content->SetPivot(glm::vec2(0.5f, 1.0f));
    auto* scroll = viewport->GameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    view->_scrollView = scroll;
    engine::Transform* list = &content->Transform();

    // Free tickets for a video.
    float y = kGap;
    Header(list, "HeaderFree", TextId::FREE_TICKETS, y);
    engine::ui::RectTransform* offer = Row(list, "ItemFreeGems", y, kOffer, true);
    engine::ui::RectTransform* ticket =
        UiStyle::Box("Ticket", &offer->Transform(), glm::vec2(0.0f, 0.5f), glm::vec2(80.0f, 10.0f),
                     glm::vec2(110.0f, 76.0f));
    UiStyle::TicketIcon(ticket);
    engine::ui::RectTransform* amount =
        UiStyle::Box("Amount", &offer->Transform(), glm::vec2(0.0f, 0.5f), glm::vec2(196.0f, 0.0f),
                     glm::vec2(90.0f, 80.0f));
    // Added before the label, which reads its amount from this component. The text shown and the
    // component's own figure thus have one source.
    auto* gems = offer->GameObject()->AddComponent<ItemFreeGems>();
    UiStyle::Label(amount, "+" + std::to_string(gems->GemsFree()), UiStyle::kCounterSize);
    engine::ui::Button* watch = UiStyle::PushButton(
        "BtnGem", &offer->Transform(), glm::vec2(134.0f, 0.0f), glm::vec2(270.0f, 110.0f),
        UiStyle::kPrimary, UiStyle::kPrimaryLip, TextId::WATCH_VIDEO);
    engine::ui::RectTransform::Of(watch->GameObject())
        ->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    gems->SetButton(&watch->Transform());
    engine::Handle<ItemFreeGems> gemsHandle(gems);
    // Goes to the offer's own component rather than to the view, and so holds a handle to that.
    watch->onClick.AddListener([gemsHandle] {
        if (gemsHandle)
            gemsHandle->OnClickFreeGems();
    });
    view->_freeGems = gems;

    // Boosters for coins.
    Header(list, "HeaderBoosters", TextId::BOOSTERS, y);
    // The view keeps its own copy of the records, and the rows, the stock labels and the buy
    // buttons all refer to it by index.
    view->_boosters.assign(ToolData::Shared().boosters.begin(), ToolData::Shared().boosters.end());
    const Configs::TYPE_REWARD kinds[3] = {
        Configs::TYPE_REWARD::SHUFFLE, Configs::TYPE_REWARD::SORT, Configs::TYPE_REWARD::VIP_SLOT};
    // Pictures are chosen by place in the list and not by IdTool, so the records must come in the
    // order shuffle, sort, VIP slot. The loop stops at three because kinds has three entries; a
    // shorter list gives fewer rows.
    for (int i = 0; i < static_cast<int>(view->_boosters.size()) && i < 3; ++i) {
        const DataTool& data = view->_boosters[i];
        engine::ui::RectTransform* row = Row(list, "Booster" + std::to_string(i), y, kRow, true);
        engine::ui::RectTransform* badge =
            UiStyle::Box("Badge", &row->Transform(), glm::vec2(0.0f, 0.5f), glm::vec2(36.0f, 0.0f),
                         glm::vec2(104.0f));
        MetaLook::RewardPicture(badge, kinds[i]);
        engine::ui::RectTransform* stock =
            UiStyle::Box("Stock", &badge->Transform(), glm::vec2(1.0f, 0.0f),
                         glm::vec2(-6.0f, 10.0f), glm::vec2(60.0f, 48.0f));
        // Pushed once for each row, so label i belongs to booster i; RefreshStocks depends on that
        // pairing. The "0" is replaced before Build returns.
        view->_stocks.emplace_back(UiStyle::Label(stock, "0", 30));
        engine::ui::RectTransform* title =
            UiStyle::Box("Title", &row->Transform(), glm::vec2(0.0f, 0.5f), glm::vec2(160.0f, 0.0f),
                         glm::vec2(210.0f, 70.0f));
        engine::ui::Text* titleText =
            UiStyle::Label(title, data.IdLanguageTitle, UiStyle::kBodySize, false);
        titleText->SetBestFit(true, 20, UiStyle::kBodySize);
        // Given -1 where a text id would go, since the face is filled with the coin and the price
        // below.
        engine::ui::Button* buy = UiStyle::PushButton(
            "BtnBuy", &row->Transform(), glm::vec2(190.0f, 0.0f), glm::vec2(180.0f, 100.0f),
            UiStyle::kPrimary, UiStyle::kPrimaryLip, -1);
        engine::GameObject* buyFace = buy->GameObject()->FindChild("Face");
        engine::ui::RectTransform* coin =
            UiStyle::Box("Coin", &buyFace->Transform(), glm::vec2(0.5f), glm::vec2(-46.0f, 0.0f),
                         glm::vec2(50.0f));
        UiStyle::CoinIcon(coin);
        engine::ui::RectTransform* price =
            UiStyle::Box("Price", &buyFace->Transform(), glm::vec2(0.5f), glm::vec2(26.0f, 0.0f),
                         glm::vec2(96.0f, 60.0f));
        UiStyle::Label(price, std::to_string(data.Prices), UiStyle::kCounterSize);
        buy->onClick.AddListener([self, i] {
            if (self)
                self->OnClickBuy(i);
        });
    }
    // By now y is the full depth including the last gap. With three boosters it is 842, more than
    // the list's 620, so the content scrolls; a new row made through Row is counted without
    // further change.
    content->SetSizeDelta(glm::vec2(kRowWidth, y));

    UiStyle::PushButton("BtnBack", face, glm::vec2(0.0f, -kPanel.y * 0.5f + 90.0f),
                        glm::vec2(300.0f, 110.0f), UiStyle::kClose, UiStyle::kCloseLip,
                        TextId::BACK)
        ->onClick.AddListener([self] {
            if (self)
                self->OnClickBack();
        });
    view->RefreshStocks();
    return parts.root;
}

// Runs on opening, before the base class's fade. The overlay's state is read before the overlay is
// switched on, because OnClickBack puts that saved state back; in the other order it would save
// its own change. The stocks are read again because boosters can be gained or spent while the shop
// is closed.
void ShopView::OnFadeIn() {
    // The once-only flag follows its stored event, never the other way round.
    const bool returning = UserData::CheckUniqueKey("First_shop");
    MetaServices::Track(returning ? "Return_shop" : "First_shop");
    if (!returning)
        UserData::SetUniqueKey("First_shop");
    if (UIManager* ui = UIManager::Instance()) {
        _overlayState = ui->CurrencyOverlayState();
        ui->EnableCurrencyOverlay(true);
    }
    RefreshStocks();
    Popup::OnFadeIn();
}

// The page form returns after navigating and does not restore the overlay or hide itself. The
// popup form restores the overlay first and then closes.
void ShopView::OnClickBack() {
    if (!IsAllowClick())
        return;
    MetaLook::PlayButtonSound();
    if (_isStatic) {
        if (HomeController* home = HomeController::Instance())
            home->OnNavigateView(BACK_PAGE);
        return;
    }
    engine::Log::Info("else");
    if (UIManager* ui = UIManager::Instance())
        ui->EnableCurrencyOverlay(_overlayState);
    OnClickHide(true);
}

// The index is used directly as the scroll position, so 1 means the top and 0 the bottom.
void ShopView::ScollData(int index) { ScrollToSection(static_cast<float>(index)); }

void ShopView::ScrollToSection(float verticalPos) {
    if (!_scrollView)
        return;
    engine::ui::ScrollRect* list = _scrollView.Get();
    // An earlier tab scroll and any leftover drag movement are both stopped first; either would
    // otherwise pull the list against the new tween.
    _scroll.Kill();
    list->StopMovement();
    _scroll = engine::Tweens::To([list] { return list->VerticalNormalizedPosition(); },
                                 [list](float v) { list->SetVerticalNormalizedPosition(v); },
                                 verticalPos, SCROLL_DURATION, list)
                  .SetUpdate(true);
}

// The row is checked against the list before it is used as an index, and nothing is charged until
// the coin check has passed.
void ShopView::OnClickBuy(int row) {
    if (!IsAllowClick() || row < 0 || row >= static_cast<int>(_boosters.size()))
        return;
    MetaLook::PlayButtonSound();
    const DataTool& data = _boosters[row];
    UIManager* ui = UIManager::Instance();
    // Having exactly the price is enough: 100 coins buy a booster priced at 100 and leave 0. A
    // refused purchase returns before any saved value is touched, even when there is no UIManager
    // to show the message.
    if (UserData::Coin() < data.Prices) {
        if (ui)
            ui->ShowToast(Localization::Get()->GetStr(TextId::NOT_ENOUGH_COINS));
        return;
    }
    // The coins and the stock are changed together, before the event and the display updates, so
    // what is shown afterwards is read from the new values. The stock goes up through a saturating
    // add, so a count at its limit does not wrap round.
    UserData::SetCoin(UserData::Coin() - data.Prices);
    UserData::SetToolBoster(data.IdTool,
                            UserData::SaturatingAdd(UserData::GetToolBoster(data.IdTool), 1));
    MetaServices::Track("Coin_" + data.TitleTool);
    if (ui)
        ui->UpdateCoin(true, false);
    RefreshStocks();
}

// Reads the saved counts afresh rather than keeping its own. Both sizes bound the loop because
// _boosters can hold more records than the three rows that get a label.
void ShopView::RefreshStocks() {
    for (size_t i = 0; i < _stocks.size() && i < _boosters.size(); ++i)
        if (_stocks[i])
            _stocks[i]->SetText(std::to_string(UserData::GetToolBoster(_boosters[i].IdTool)));
}
