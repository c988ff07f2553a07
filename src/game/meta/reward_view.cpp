/*
 * Builds the gift box popup and plays its opening as one timed routine. SetInfo puts the view back
 * to its starting state, stores the box and the callback, and starts Opening. Opening flies the
 * small box to the centre, swaps it for the large animated one, reveals the coins and the booster,
 * and at its end unlocks the tap. The tap then pays the gift and hides the view, handing the
 * callback on. Payment uses the booster type that Opening stored, so it must not happen before the
 * reveal.
 */
#include "game/meta/reward_view.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/core/configs.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/meta/meta_look.h"
#include "game/ui/coin_burst.h"
#include "game/ui/language.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

#include <string>

using engine::Ease;
using engine::Tweens;
using engine::ui::RectTransform;
using namespace UiStyle;

namespace {

constexpr float kOriginY = 110.0f;
constexpr float kGiftSize = 120.0f;
// The flying box is 120 wide and grows by 2.7 to 324, the size the large box is built at. Both
// therefore match when one replaces the other; change the size and scale for both together.
constexpr float kGiftScale = 2.7f;
constexpr glm::vec2 kFrame{540.0f, 250.0f};
// The gift shows where the box burst open.
constexpr float kFrameY = kOriginY - 60.0f;
constexpr float kItem = 116.0f;
// Indexed by the granted tool's number, so the order must match the pictures in _rewardSprites.
constexpr int kToolTitles[] = {TextId::SHUFFLE_TITLE, TextId::SORT_TITLE, TextId::VIP_SLOT_TITLE};

// Sets the pivot to the middle as well as the anchor, so the scale tweens grow and shrink an
// element around its own centre rather than from an edge.
RectTransform* Centered(const std::string& name, engine::Transform* parent, glm::vec2 pos,
                        glm::vec2 size) {
    RectTransform* rect = Box(name, parent, glm::vec2(0.5f), pos, size);
    rect->SetPivot(glm::vec2(0.5f));
    return rect;
}

// One half of the reward plate. It returns the object rather than the rect because the view keeps
// it to switch it on and scale it up.
engine::GameObject* Item(const std::string& name, engine::Transform* parent, float x) {
    RectTransform* item = Centered(name, parent, glm::vec2(x, 10.0f), glm::vec2(200.0f, 210.0f));
    return item->GameObject();
}

}  // namespace

engine::GameObject* RewardView::Build() {
    PopupParts parts = PopupBuilder::Make("RewardView", glm::vec2(0.0f));
    auto* view = parts.root->AddComponent<RewardView>();
    PopupBuilder::Wire(view, parts);
    view->SetTargetAlpha(0.85f);
    engine::Transform* panel = &parts.panel->Transform();
    engine::Handle<RewardView> self(view);

    // A tap anywhere takes the gift, once the box has opened.
    RectTransform* tap = Fill("TapArea", panel);
    // Drawn with zero opacity: it is there to be hit, so that the button has a full-screen target.
    engine::ui::Image* catcher = Shape(tap, 0x000000, 0.0f, 0.0f);
    catcher->SetRaycastTarget(true);
    view->_tapArea = tap->GameObject()->AddComponent<engine::ui::Button>();
    view->_tapArea->onClick.AddListener([self] {
        if (self)
            self->OnClickClose();
    });

    RectTransform* light = Centered("Light", panel, glm::vec2(0.0f, kOriginY), glm::vec2(620.0f));
    Shape(light, 0xFFE68A, 310.0f, 0.3f);
    view->_light = light->GameObject();

    RectTransform* title =
        Centered("Title", panel, glm::vec2(0.0f, 430.0f), glm::vec2(560.0f, 110.0f));
    Shape(title, kRibbonOrange, 24.0f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), glm::vec2(0.0f, -6.0f), 8.0f);
    RectTransform* titleText = Fill("Text", &title->Transform());
    titleText->Stretch(glm::vec2(24.0f, 4.0f), glm::vec2(-24.0f, -4.0f));
    Label(titleText, TextId::GIFT_BOX, kTitleSize)->SetBestFit(true, 36, kTitleSize);
    view->_title = title->GameObject();

    // An empty marker: Opening reads its position as the end point of the box's flight.
    view->_posOrigin = Centered("PosOrigin", panel, glm::vec2(0.0f, kOriginY), glm::vec2(10.0f));

    RectTransform* skeleton =
        Centered("Skeleton", panel, glm::vec2(0.0f, kOriginY), glm::vec2(kGiftSize * kGiftScale));
    view->_skeleton = skeleton->GameObject()->AddComponent<engine::ui::RigGraphic>();
    view->_skeleton->SetRig("gift");
    RectTransform* effect = Centered("Effect", panel, glm::vec2(0.0f, kOriginY), glm::vec2(10.0f));
    view->_effect = effect->GameObject()->AddComponent<CoinBurst>();

    // What the box holds: the coins and the booster, side by side on a plate.
    RectTransform* frame = Centered("FrameReward", panel, glm::vec2(0.0f, kFrameY), kFrame);
    view->_frameReward = frame->GameObject();
    RectTransform* plate = Fill("FrameRewardItem", &frame->Transform());
    Shape(plate, kPanel, 30.0f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), glm::vec2(0.0f, -8.0f), 12.0f);
    view->_frameRewardItem = plate->GameObject();

    engine::GameObject* coinItem = Item("ItemCoin", &frame->Transform(), -130.0f);
    RectTransform* coin =
        Centered("Coin", &coinItem->Transform(), glm::vec2(0.0f, 34.0f), glm::vec2(kItem));
    CoinIcon(coin);
    RectTransform* count = Centered("Count", &coinItem->Transform(), glm::vec2(0.0f, -66.0f),
                                    glm::vec2(200.0f, 60.0f));
    view->_textCountCoin = Label(count, "+0", 44);
    view->_textCountCoin->SetWrap(false);
    view->_textCountCoin->SetBestFit(true, 26, 44);
    view->_itemRewards[0] = coinItem;

    engine::GameObject* toolItem = Item("ItemTool", &frame->Transform(), 130.0f);
    for (int tool = 0; tool < 3; ++tool) {
        RectTransform* picture = Centered("Tool" + std::to_string(tool), &toolItem->Transform(),
                                          glm::vec2(0.0f, 34.0f), glm::vec2(kItem));
        // Counts up from SHUFFLE, which relies on the three boosters being consecutive in
        // TYPE_REWARD, in the same order as the tool numbers 0 to 2.
        MetaLook::RewardPicture(picture,
                                static_cast<Configs::TYPE_REWARD>(
                                    static_cast<int>(Configs::TYPE_REWARD::SHUFFLE) + tool));
        // All three pictures lie on the same spot, so they stay hidden until GetImageTool shows
        // the granted one.
        picture->GameObject()->SetActive(false);
        view->_rewardSprites[tool] = picture->GameObject();
    }
    RectTransform* toolName =
        Centered("Name", &toolItem->Transform(), glm::vec2(0.0f, -66.0f), glm::vec2(220.0f, 60.0f));
    view->_textTool = Label(toolName, TextId::SHUFFLE_TITLE, 38);
    view->_textTool->SetWrap(false);
    view->_textTool->SetBestFit(true, 22, 38);
    view->_itemRewards[1] = toolItem;

    RectTransform* hint =
        Centered("TapToContinue", panel, glm::vec2(0.0f, -430.0f), glm::vec2(600.0f, 70.0f));
    Label(hint, TextId::TAP_TO_CONTINUE, 40)->SetBestFit(true, 24, 40);
    view->_tapToContinue = hint->GameObject();

    // The box that flies in; it starts where the win view's bar ends.
    view->_gift = Centered("GiftFly", panel, glm::vec2(0.0f), glm::vec2(kGiftSize));
    auto* gift = view->_gift->GameObject()->AddComponent<engine::ui::RigGraphic>();
    gift->SetRig("gift");
    gift->SetAnimation(0, "idle", true);
    return parts.root;
}

// Makes the view ready for a new box, whatever state the last one left it in. Routines are stopped
// first, so that an earlier Opening cannot switch things on or unlock the tap in the middle of the
// new one. The callback, box and gift position are all stored before the new routine starts,
// because Opening reads them after its waits.
void RewardView::SetInfo(glm::vec3 posOfGift, const RewardBoxData& boxData,
                         std::function<void()> callback) {
    StopAllRoutines();
    for (auto& item : _itemRewards)
        if (item) {
            item->Transform().SetLocalScale(glm::vec3(0.0f));
            item->SetActive(false);
        }
    for (engine::GameObject* o : {_light.Get(), _tapToContinue.Get(), _frameRewardItem.Get()})
        if (o)
            o->SetActive(false);
    if (_title) {
        _title->Transform().SetLocalScale(glm::vec3(0.0f));
        _title->SetActive(false);
    }
    // A scale tween still running would write over the zero set here, so tweens are killed before
    // the scale is reset. The gift below is treated the same way.
    if (_frameReward) {
        Tweens::KillAll(_frameReward->Transform());
        _frameReward->Transform().SetLocalScale(glm::vec3(0.0f));
    }
    if (_skeleton) {
        _skeleton->Transform().SetLocalScale(glm::vec3(1.0f));
        _skeleton->GameObject()->SetActive(false);
    }
    _callback = std::move(callback);
    _boxData = boxData;
    // Two gates guard the tap: _isClick means the gift has not been taken yet, and isClickClose
    // means the opening has finished. Only the first is set here.
    _isClick = true;
    isClickClose = false;
    OnFadeIn();
    if (_gift) {
        engine::Transform& t = _gift->Transform();
        Tweens::KillAll(t);
        _gift->GameObject()->SetActive(true);
        t.SetPosition(posOfGift);
        t.SetLocalScale(glm::vec3(1.0f));
    }
    _posOfGift = posOfGift;
    if (_textCountCoin)
        _textCountCoin->SetText("+" + std::to_string(_boxData.Currency().x));
    StartRoutine(Opening());
}

// Runs on real time, and the waits add up: the flight starts at 0.4 s, the large box appears at
// 0.9 s, the rewards at 2.0 s, the plate at 2.5 s, and the tap is accepted at 3.5 s. The handles
// are tested after the waits because the objects may have gone in the meantime. Changing the
// flight's length means changing the wait after it too.
engine::Routine RewardView::Opening() {
    co_await engine::WaitRealtime(0.4);
    if (_gift && _posOrigin) {
        engine::Transform& t = _gift->Transform();
        // Placed again now the view's fade-in has settled its scale: the box leaves the bar's
        // end exactly.
        t.SetPosition(_posOfGift);
        Tweens::Move(t, _posOrigin->Transform().Position(), 0.5f).SetUpdate(true);
        Tweens::Scale(t, kGiftScale, 0.5f).SetUpdate(true);
    }
    co_await engine::WaitRealtime(0.5);
    if (_skeleton) {
        _skeleton->GameObject()->SetActive(true);
        // The track is cleared before the burst is set, so nothing left from an earlier opening
        // plays on; "idle" is queued to follow the burst.
        _skeleton->ClearTrack(0);
        _skeleton->SetAnimation(0, "animation", false);
        _skeleton->AddAnimation(0, "idle", false);
    }
    if (_title) {
        _title->SetActive(true);
        Tweens::Scale(_title->Transform(), 1.0f, 0.25f).SetEase(Ease::OutBack).SetUpdate(true);
    }
    // Hidden in the same step that shows the large box, so the two are not seen as separate boxes.
    if (_gift)
        _gift->GameObject()->SetActive(false);
    co_await engine::WaitRealtime(1.1);
    MetaLook::PlaySound(Configs::SOUND_INDEX::CHEST_OPEN);
    if (_effect)
        _effect->Play();
    for (auto& item : _itemRewards)
        if (item) {
            item->SetActive(true);
            Tweens::Scale(item->Transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
        }
    // Picks the booster while its frame is still scaled to zero or just starting to grow, so no
    // wrong picture shows first.
    GetImageTool();
    if (_frameReward)
        Tweens::Scale(_frameReward->Transform(), 1.0f, 0.2f).SetUpdate(true);
    if (_light)
        _light->SetActive(true);
    co_await engine::WaitRealtime(0.5);
    if (_skeleton)
        Tweens::Scale(_skeleton->Transform(), 0.0f, 0.1f).SetUpdate(true);
    if (_frameRewardItem)
        _frameRewardItem->SetActive(true);
    co_await engine::WaitRealtime(1.0);
    if (_tapToContinue)
        _tapToContinue->SetActive(true);
    // Set last, so a tap during the animation does nothing and the payment finds _type already
    // chosen.
    isClickClose = true;
}

// Stores the choice in _type, which ClaimReward later pays, so the picture shown and the booster
// granted cannot differ. With _type 1, the second picture is shown, the other two are hidden, and
// the label takes kToolTitles[1].
int RewardView::GetImageTool() {
    _type = _boxData.GrantedTool();
    for (int tool = 0; tool < 3; ++tool)
        if (_rewardSprites[tool])
            _rewardSprites[tool]->SetActive(tool == _type);
    if (_textTool)
        if (Language* name = _textTool->GameObject()->GetComponent<Language>())
            name->SetTextId(kToolTitles[_type]);
    return _type;
}

void RewardView::ClaimReward() {
    // The coins, the booster and the end of the win's debt land together.
    PendingRewards::PayBox(_boxData.Currency().x, _type);
    // The payment does not depend on this: without a UIManager the gift is still paid and just the
    // counter update is skipped.
    if (UIManager* ui = UIManager::Instance())
        ui->UpdateCoin(true, false);
}

// Both gates are closed before anything is paid, so a second tap returns at once and the box is
// paid one time.
void RewardView::OnClickClose() {
    if (!_isClick || !isClickClose)
        return;
    _isClick = false;
    isClickClose = false;
    ClaimReward();
    // Moved out and then set to null, since a moved-from std::function has no guaranteed state.
    // The member is empty before OnHide runs, so a callback that opens this view again can store a
    // new one without it being lost.
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    OnHide(std::move(callback));
}
