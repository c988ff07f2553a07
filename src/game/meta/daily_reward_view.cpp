/*
 * Builds the daily reward popup, shows the state of its days and plays the effects of a claim.
 * Build makes one cell for each loaded day and sets _ready last; from then on OnEnable refreshes
 * the view through InitData. The claim buttons hand over to DailyReward, which checks, pays and
 * saves. The days it reports come back through Show for the coin effects and DoneClick for the
 * refresh. ActiveSeeYou swaps the buttons and the farewell, so one of them is up at a time.
 */
#include "game/meta/daily_reward_view.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/daily_reward.h"
#include "game/meta/item_daily_reward.h"
#include "game/meta/meta_look.h"
#include "game/services/meta_services.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace {
constexpr glm::vec2 kPanel{660.0f, 980.0f};
// Kept clear of the coin and ticket counters along the top of the screen.
constexpr float kPanelY = -50.0f;
// Three cells and two gaps take 3 * 190 + 2 * 14 = 598 of the panel's 660 units.
constexpr glm::vec2 kDay{190.0f, 200.0f};
constexpr glm::vec2 kBigDay{602.0f, 180.0f};
constexpr float kGap = 14.0f;
constexpr float kFirstRowY = 230.0f;

engine::ui::Text* Localized(engine::ui::RectTransform* rect, int id, int size, bool bold) {
    engine::ui::Text* text = UiStyle::Label(rect, id, size, bold);
    text->SetWrap(true);
    return text;
}
}  // namespace

engine::GameObject* DailyRewardView::Build() {
    PopupParts parts = PopupBuilder::Make("DailyRewardView", kPanel);
    auto* view = parts.root->AddComponent<DailyRewardView>();
    PopupBuilder::Wire(view, parts);
    parts.face->SetAnchoredPosition(glm::vec2(0.0f, kPanelY));
    engine::Handle<DailyRewardView> self(view);
    // Wraps a member function as a click listener. The handle is tested when the click comes, so a
    // listener that outlives the view does nothing.
    auto on = [self](void (DailyRewardView::*handler)()) {
        return [self, handler] {
            if (self)
                (self.Get()->*handler)();
        };
    };
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonOrange, TextId::DAILY_REWARD);
    UiStyle::CloseButton(parts.face)->onClick.AddListener(on(&DailyRewardView::OnClickClose));

    // When loading fails, _days stays empty and the popup is built without cells.
    if (auto days = DataDailyReward::LoadAll())
        view->_days = std::move(*days);
    engine::Transform* face = &parts.face->Transform();
    for (const DataDailyReward& day : view->_days) {
        glm::vec2 pos;
        glm::vec2 size = kDay;
        // Ids 0 to 5 fill two rows of three. Id 5 has column 5 % 3 - 1 = 1 and row 5 / 3 = 1, so x
        // = 204 and y = 230 - 214 = 16.
        if (day.Id < 6) {
            pos = glm::vec2((day.Id % 3 - 1) * (kDay.x + kGap),
                            kFirstRowY - (day.Id / 3) * (kDay.y + kGap));
        } else {
            // The seventh day takes the third row alone. Its cell is 20 units lower in height than
            // the others, so its centre moves up by 10, from -198 to -188, which keeps its top
            // edge where a normal cell's would be, at -98.
            pos = glm::vec2(0.0f, kFirstRowY - 2 * (kDay.y + kGap) + (kDay.y - kBigDay.y) * 0.5f);
            size = kBigDay;
        }
        // Cells are stored in the order of _days, while Show looks them up by Id, so the Ids must
        // run from 0 in that order.
        view->_listItem.emplace_back(ItemDailyReward::Build(face, day, pos, size));
    }

    engine::ui::RectTransform* buttons =
        UiStyle::Box("FrameButton", face, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 40.0f),
                     glm::vec2(kPanel.x - 40.0f, 130.0f));
    UiStyle::PushButton("BtnClaim", &buttons->Transform(), glm::vec2(-150.0f, 0.0f),
                        glm::vec2(270.0f, 110.0f), UiStyle::kPrimary, UiStyle::kPrimaryLip,
                        TextId::CLAIM)
        ->onClick.AddListener(on(&DailyRewardView::OnCLickClaim));
    UiStyle::PushButton("BtnClaimX2", &buttons->Transform(), glm::vec2(150.0f, 0.0f),
                        glm::vec2(270.0f, 110.0f), UiStyle::kSecondary, UiStyle::kSecondaryLip,
                        TextId::CLAIM_X2)
        ->onClick.AddListener(on(&DailyRewardView::OnCLickClaimX2));
    view->_frameButton = buttons->GameObject();

    // The farewell takes the buttons' place: the title on top, the line under it, stacked in
    // the room between the seventh day and the panel's bottom edge.
    engine::ui::RectTransform* seeYou =
        UiStyle::Box("SeeYou", face, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 30.0f),
                     glm::vec2(kPanel.x - 60.0f, 170.0f));
    engine::ui::RectTransform* title =
        UiStyle::Box("Title", &seeYou->Transform(), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f),
                     glm::vec2(kPanel.x - 60.0f, 60.0f));
    Localized(title, TextId::SEE_YOU_TOMORROW, UiStyle::kButtonSize, true)
        ->SetBestFit(true, 28, UiStyle::kButtonSize);
    engine::ui::RectTransform* body =
        UiStyle::Box("Body", &seeYou->Transform(), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 10.0f),
                     glm::vec2(kPanel.x - 60.0f, 84.0f));
    Localized(body, TextId::COME_BACK_TOMORROW, UiStyle::kBodySize, false)
        ->SetBestFit(true, 20, UiStyle::kBodySize);
    view->_seeYou = seeYou->GameObject();
    seeYou->GameObject()->SetActive(false);
    // Set only once the cells, buttons and farewell exist: an OnEnable that runs earlier stops
    // after the base call instead of refreshing a half-built view.
    view->_ready = true;
    return parts.root;
}

void DailyRewardView::OnEnable() {
    Popup::OnEnable();
    if (!_ready)
        return;
    InitData();
}

void DailyRewardView::InitData() {
    const bool valid = DailyReward::CheckValidDailyBonus();
    for (size_t k = 0; k < _listItem.size(); ++k)
        if (_listItem[k])
            _listItem[k]->InitData(static_cast<int>(k) + 1);
    engine::Log::Info("value {}", valid);
    // Both tests are needed. The day after the seventh claim the date check passes again, but the
    // calendar is closed and there is nothing left to claim.
    if (DailyReward::IsClosed() || !valid)
        ActiveSeeYou(true);
    // Stamping today does not use up the first claim: with no day claimed yet,
    // CheckValidDailyBonus accepts a stamp of the same date.
    DailyReward::StampFirstShowing();
}

void DailyRewardView::ActiveSeeYou(bool isActive) {
    if (_frameButton)
        _frameButton->SetActive(!isActive);
    if (_seeYou)
        _seeYou->SetActive(isActive);
}

bool DailyRewardView::IsSeeYouShown() const { return _seeYou && _seeYou->ActiveSelf(); }
bool DailyRewardView::AreButtonsShown() const { return _frameButton && _frameButton->ActiveSelf(); }

void DailyRewardView::SetTimeStamp() { DailyReward::SetTimeStamp(); }

// Without a position the coins do not fly, but the counter is still updated. A day that pays only
// boosters shows nothing here.
void DailyRewardView::ReceiveCoin(const DataDailyReward& data, engine::Transform* pos) {
    // The rules have paid the day already; here it is shown.
    if (data.CountCoins > 0) {
        if (auto* ui = UIManager::Instance()) {
            if (pos)
                ui->ShowRewardAnimation(pos->Position(), 0, 3);
            ui->UpdateCoin(true, false);
        }
    }
}

void DailyRewardView::Show(const std::vector<DataDailyReward>& granted) {
    for (const DataDailyReward& day : granted) {
        engine::Transform* at = nullptr;
        // A day whose Id lies past the last cell, or whose cell is gone, keeps a null position,
        // and ReceiveCoin then skips the flight.
        if (day.Id < static_cast<int>(_listItem.size()) && _listItem[day.Id])
            at = &_listItem[day.Id]->GameObject()->Transform();
        ReceiveCoin(day, at);
    }
}

void DailyRewardView::Claim() {
    // One claim by the rules (they refuse a second one today) with its effects.
    if (auto day = DailyReward::ClaimOne(_days)) {
        Show({*day});
        DoneClick();
    }
}

// InitData redraws the cells with the new count. The farewell is then forced, so the buttons go
// away after a claim even if the date has turned since it was saved.
void DailyRewardView::DoneClick() {
    InitData();
    ActiveSeeYou(true);
}

void DailyRewardView::OnCLickClaim() {
    if (!IsAllowClick())
        return;
    // Counts accepted clicks: it is sent before the rules decide. The video button's event is sent
    // only when the claim is about to be granted.
    MetaServices::Track("Claim_daily_reward");
    MetaLook::PlayButtonSound();
    Claim();
}

void DailyRewardView::OnCLickClaimX2() {
    if (!IsAllowClick())
        return;
    MetaLook::PlayButtonSound();
    // The video ends long after this method has returned, and the view may be gone by then. Only
    // the effects depend on the handle: ClaimWithVideo keeps its own copy of the days, so the
    // reward is paid and saved without the view.
    engine::Handle<DailyRewardView> self(this);
    DailyReward::ClaimWithVideo(
        _days,
        [](DailyReward::RewardedCallback cb, std::function<void()> earned) {
            MetaServices::ShowRewarded(std::move(cb), std::move(earned));
        },
        [] { MetaServices::Track("Claim_x2_daily_reward"); },
        // The two days are saved by now; the close shows them arriving.
        [self](const DailyReward::Granted& granted) {
            // A failed video or a refused claim grants nothing, and the view is left as it was,
            // with the buttons still there for another try.
            if (granted.empty() || !self)
                return;
            self->Show(granted);
            self->DoneClick();
        });
}

void DailyRewardView::OnClickClose() {
    if (!IsAllowClick())
        return;
    MetaLook::PlayButtonSound();
    OnClickHide(true);
}
