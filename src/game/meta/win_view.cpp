#include "game/meta/win_view.h"

#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/board/game_controller.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/meta/level_flow.h"
#include "game/meta/meta_look.h"
#include "game/meta/reward_box_list.h"
#include "game/meta/reward_win_game.h"
#include "game/services/meta_services.h"
#include "game/ui/coin_burst.h"
#include "game/ui/language.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

#include <algorithm>
#include <string>

using engine::Ease;
using engine::Tweens;
using engine::ui::RectTransform;
using namespace UiStyle;

namespace {

constexpr glm::vec2 kPanelSize{640.0f, 960.0f};
// Kept clear of the coin and ticket counters along the top of the screen.
constexpr float kPanelY = -40.0f;
constexpr glm::vec2 kBar{440.0f, 46.0f};
constexpr float kBarY = -150.0f;
constexpr float kButtonY = -376.0f;
constexpr float kSlideX = 120.0f;
constexpr float kPlainX = -170.0f;
// The level whose claim leads home: the saved level has already moved on to the next one.
constexpr int kHomeAfterLevel = 3;

Language* LanguageOf(engine::ui::Text* text) {
    return text ? text->GameObject()->GetComponent<Language>() : nullptr;
}

engine::ui::CanvasGroup* MakeGroup(const std::string& name, engine::Transform* parent,
                                   glm::vec2 pos, glm::vec2 size) {
    RectTransform* rect = Box(name, parent, glm::vec2(0.5f), pos, size);
    rect->SetPivot(glm::vec2(0.5f));
    return rect->GameObject()->AddComponent<engine::ui::CanvasGroup>();
}

}  // namespace

engine::GameObject* WinView::Build() {
    PopupParts parts = PopupBuilder::Make("WinView", kPanelSize);
    auto* view = parts.root->AddComponent<WinView>();
    PopupBuilder::Wire(view, parts);
    view->SetIsPause(false);
    parts.face->SetAnchoredPosition(glm::vec2(0.0f, kPanelY));
    engine::Transform* face = &parts.face->Transform();
    engine::Handle<WinView> self(view);

    view->_txtLevelComplete = LanguageOf(Ribbon(parts.face, kRibbonOrange, TextId::LEVEL));
    RectTransform* complete = Box("Complete", face, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -150.0f),
                                  glm::vec2(kPanelSize.x - 80.0f, 64.0f));
    Label(complete, TextId::COMPLETE, kTitleSize - 8)->SetBestFit(true, 30, kTitleSize - 8);

    // The cheering mascot.
    RectTransform* mascot =
        Box("Skeleton", face, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -310.0f), glm::vec2(230.0f));
    mascot->SetPivot(glm::vec2(0.5f));
    view->_skeleton = mascot->GameObject()->AddComponent<engine::ui::RigGraphic>();
    view->_skeleton->SetRig("mascot");

    // Group 0: the gift-box bar, its caption and the box at its end.
    engine::ui::CanvasGroup* bar =
        MakeGroup("Group0", face, glm::vec2(-30.0f, kBarY), glm::vec2(kBar.x + 140.0f, 150.0f));
    view->_groups[0] = bar;
    RectTransform* caption = Box("Caption", &bar->Transform(), glm::vec2(0.5f, 1.0f),
                                 glm::vec2(0.0f, -6.0f), glm::vec2(kBar.x, 44.0f));
    Label(caption, TextId::NEXT_GIFT, 32, false)->SetBestFit(true, 20, 32);
    RectTransform* track =
        Box("Bar", &bar->Transform(), glm::vec2(0.5f), glm::vec2(-30.0f, -14.0f), kBar);
    track->SetPivot(glm::vec2(0.5f));
    Shape(track, kPanelRim, kBar.y * 0.5f);
    RectTransform* fillRect = Fill("Fill", &track->Transform());
    fillRect->Stretch(glm::vec2(5.0f), glm::vec2(-5.0f));
    engine::ui::Image* fill = Shape(fillRect, kPrimary, (kBar.y - 10.0f) * 0.5f);
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill->SetFillOrigin(engine::ui::kOriginLeft);
    fill->SetFillAmount(0.0f);
    view->_fillProgress = fill;
    RectTransform* fillText = Fill("FillText", &track->Transform());
    view->_fillText = Label(fillText, "0/0", 30);
    view->_fillText->SetWrap(false);
    RectTransform* gift = Box("Gift", &bar->Transform(), glm::vec2(0.5f),
                              glm::vec2(kBar.x * 0.5f + 30.0f, -14.0f), glm::vec2(110.0f));
    gift->SetPivot(glm::vec2(0.5f));
    auto* giftRig = gift->GameObject()->AddComponent<engine::ui::RigGraphic>();
    giftRig->SetRig("gift");
    giftRig->SetAnimation(0, "idle", true);
    view->_rectGift = gift;
    // What the box holds, small under it.
    RectTransform* preview = Box("RewardWinGame", &gift->Transform(), glm::vec2(0.5f, 0.0f),
                                 glm::vec2(0.0f, -92.0f), glm::vec2(120.0f, 96.0f));
    preview->SetPivot(glm::vec2(0.5f, 0.0f));
    view->_rewardWinGame = RewardWinGame::Build(preview);

    // Group 1: the reward, on a light burst.
    engine::ui::CanvasGroup* reward =
        MakeGroup("Group1", face, glm::vec2(0.0f, 10.0f), glm::vec2(kPanelSize.x - 80.0f, 130.0f));
    view->_groups[1] = reward;
    RectTransform* light = Box("Light", &reward->Transform(), glm::vec2(0.5f), glm::vec2(0.0f),
                               glm::vec2(300.0f, 150.0f));
    light->SetPivot(glm::vec2(0.5f));
    Shape(light, 0xFFE68A, 75.0f, 0.55f);
    view->_light = light->GameObject();
    RectTransform* coin = Box("Coin", &reward->Transform(), glm::vec2(0.5f),
                              glm::vec2(-80.0f, 0.0f), glm::vec2(88.0f));
    coin->SetPivot(glm::vec2(0.5f));
    CoinIcon(coin);
    view->_particle = coin->GameObject()->AddComponent<CoinBurst>();
    RectTransform* amount = Box("TextReward", &reward->Transform(), glm::vec2(0.5f),
                                glm::vec2(50.0f, 0.0f), glm::vec2(180.0f, 90.0f));
    amount->SetPivot(glm::vec2(0.5f));
    view->_textReward = Label(amount, "+100", 64);
    view->_textReward->SetWrap(false);
    view->_textReward->SetBestFit(true, 36, 64);

    // Group 2: the claim with a video, which pays twice.
    engine::ui::CanvasGroup* video =
        MakeGroup("Group2", face, glm::vec2(0.0f, kButtonY), glm::vec2(300.0f, 116.0f));
    view->_groups[2] = video;
    view->_btnClaimX2 =
        PushButton("BtnClaimX2", &video->Transform(), glm::vec2(0.0f), glm::vec2(300.0f, 110.0f),
                   kSecondary, kSecondaryLip, TextId::CLAIM_X2);
    view->_btnClaimX2->onClick.AddListener([self] {
        if (self)
            self->OnClickClaim(2);
    });
    RectTransform* videoFace = RectTransform::Of(view->_btnClaimX2->GameObject());
    RectTransform* play = Box("Video", &videoFace->Transform(), glm::vec2(0.0f, 0.5f),
                              glm::vec2(14.0f, 0.0f), glm::vec2(50.0f));
    play->SetPivot(glm::vec2(0.0f, 0.5f));
    Icon(play, "play_circle_filled");
    if (engine::GameObject* labelObject = view->_btnClaimX2->GameObject()->FindChild("Face/Label"))
        RectTransform::Of(labelObject)->Stretch(glm::vec2(70.0f, 8.0f), glm::vec2(-12.0f, -8.0f));

    // Group 3: the plain claim, which comes a little later.
    engine::ui::CanvasGroup* plain =
        MakeGroup("Group3", face, glm::vec2(kPlainX, kButtonY), glm::vec2(230.0f, 116.0f));
    view->_groups[3] = plain;
    view->_btnClaim = PushButton("BtnClaim", &plain->Transform(), glm::vec2(0.0f),
                                 glm::vec2(230.0f, 104.0f), kPrimary, kPrimaryLip, TextId::CLAIM);
    view->_btnClaim->onClick.AddListener([self] {
        if (self)
            self->OnClickClaim(1);
    });

    view->_levelRewardData = RewardBoxList::Shared();
    return parts.root;
}

engine::ui::CanvasGroup* WinView::Group(int index) const {
    return index >= 0 && index < kGroups ? _groups[index].Get() : nullptr;
}

void WinView::SetInfo() {
    StopAllRoutines();
    _isClaimed = false;
    _isWaitingVideo = false;
    if (GameController* game = GameController::Instance())
        game->SetEnableClickBtn();
    if (UIManager* ui = UIManager::Instance())
        ui->EnableCurrencyOverlay(true);
    if (_skeleton) {
        _skeleton->ClearTrack(0);
        _skeleton->SetAnimation(0, "active", false);
        _skeleton->AddAnimation(0, "idle", true);
    }
    _currentLevel = UserData::CurrentLevel();
    if (_txtLevelComplete)
        _txtLevelComplete->SetAddOnValue(" " + std::to_string(_currentLevel));
    if (_groups[2])
        RectTransform::Of(_groups[2]->GameObject())->SetAnchoredPosition(glm::vec2(0.0f, kButtonY));
    _currentReward = kBaseReward;
    if (_textReward)
        _textReward->SetText("+" + std::to_string(_currentReward));
    if (_light) {
        engine::Transform& t = _light->Transform();
        Tweens::KillAll(t);
        t.SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(t, 1.0f, 0.5f).SetDelay(0.5f).SetUpdate(true);
    }
    for (auto& group : _groups) {
        if (!group)
            continue;
        Tweens::KillAll(group.Get());
        Tweens::KillAll(group->Transform());
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->GameObject()->SetActive(false);
    }
    SetFillInfo();
    StartRoutine(FillSequence());
}

void WinView::SetFillInfo() {
    const int boxCount = UserData::RewardBoxCount();
    _currentRewardData =
        RewardBoxList::BoxAt(_levelRewardData, boxCount, UserData::LastLevelReceiveReward());
    const RewardBoxList::Bar bar = RewardBoxList::BarFor(_currentRewardData, _currentLevel);
    _fillFrom = std::clamp(bar.fillFrom, 0.0f, 1.0f);
    _fillTo = std::clamp(bar.fillTo, 0.0f, 1.0f);
    _opensBox = bar.opens;
    if (_fillProgress) {
        Tweens::KillAll(_fillProgress.Get());
        _fillProgress->SetFillAmount(_fillFrom);
    }
    if (bar.completes) {
        // The box is owed from the moment it counts as done, in the same transaction (the
        // win's, see GameController::WinSequence), and paid when its view is tapped.
        engine::PreferenceStore::Batch batch;
        UserData::SetRewardBoxCount(UserData::SaturatingAdd(boxCount, 1));
        UserData::SetLastLevelReceiveReward(_currentLevel);
        PendingRewards::OweBox(_currentRewardData.Currency().x, _currentRewardData.GrantedTool());
    }
    if (_fillText)
        _fillText->SetText(bar.text);
    if (_rewardWinGame)
        _rewardWinGame->SetData(_currentRewardData);
}

engine::Routine WinView::FillSequence() {
    co_await engine::WaitRealtime(0.5);
    MetaLook::PlaySound(Configs::SOUND_INDEX::WIN_LEVEL);
    engine::Handle<WinView> self(this);
    ViewGroup(0, [self] {
        if (!self || !self->_fillProgress)
            return;
        MetaLook::PlaySound(Configs::SOUND_INDEX::PROGRESS_FILL);
        engine::ui::Image* fill = self->_fillProgress.Get();
        Tweens::Fill(
            fill, [fill] { return fill->FillAmount(); },
            [fill](float v) { fill->SetFillAmount(v); }, self->_fillTo, 0.5f)
            .SetUpdate(true);
    });
    if (!_opensBox) {
        StartRoutine(ResumeSquence());
        co_return;
    }
    co_await engine::WaitRealtime(1.0);
    UIManager* ui = UIManager::Instance();
    if (!ui || !_rectGift) {
        StartRoutine(ResumeSquence());
        co_return;
    }
    ui->ShowRewardView(_rectGift->Transform().Position(), _currentRewardData, [self] {
        if (self && self->IsOpen())
            self->StartRoutine(self->ResumeSquence());
    });
}

void WinView::ViewGroup(int groupId, std::function<void()> callback) {
    engine::ui::CanvasGroup* group = Group(groupId);
    if (!group)
        return;
    group->GameObject()->SetActive(true);
    engine::Transform& t = group->Transform();
    t.SetLocalScale(glm::vec3(2.0f));
    Tweens::Scale(t, 1.0f, 0.25f).SetUpdate(true);
    engine::Handle<engine::ui::CanvasGroup> handle(group);
    Tweens::Fade(
        group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
        0.25f)
        .SetUpdate(true)
        .OnComplete([handle, callback = std::move(callback)] {
            if (!handle)
                return;
            handle->SetInteractable(true);
            if (callback)
                callback();
        });
}

engine::Routine WinView::ResumeSquence() {
    co_await engine::WaitRealtime(0.25);
    ViewGroup(1, nullptr);
    co_await engine::WaitRealtime(0.25);
    ViewGroup(2, nullptr);
    co_await engine::WaitRealtime(1.5);
    engine::ui::CanvasGroup* video = Group(2);
    engine::ui::CanvasGroup* plain = Group(3);
    if (!video || !plain)
        co_return;
    RectTransform* rect = RectTransform::Of(video->GameObject());
    engine::Handle<engine::ui::CanvasGroup> handle(plain);
    Tweens::To([rect] { return rect->AnchoredPosition(); },
               [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); }, glm::vec2(kSlideX, kButtonY),
               0.5f, video)
        .SetUpdate(true)
        .OnComplete([handle] {
            if (!handle)
                return;
            engine::ui::CanvasGroup* group = handle.Get();
            group->GameObject()->SetActive(true);
            group->Transform().SetLocalScale(glm::vec3(1.0f));
            Tweens::Fade(
                group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                1.0f, 0.5f)
                .SetUpdate(true)
                .OnComplete([handle] {
                    if (handle)
                        handle->SetInteractable(true);
                });
        });
}

void WinView::OnClickClaim(int multiply) {
    if (!IsAllowClick() || _isClaimed || _isWaitingVideo)
        return;
    MetaLook::PlayButtonSound();
    if (multiply != 2) {
        ClaimCoin(1);
        return;
    }
    _isWaitingVideo = true;
    engine::Handle<WinView> self(this);
    MetaServices::ShowRewarded(
        [self](bool success) {
            if (!self)
                return;
            self->_isWaitingVideo = false;
            // No video, or one closed early: nothing is paid and both buttons stay.
            if (!success || self->_isClaimed || !self->IsOpen())
                return;
            MetaServices::Track("Reward_endgame");
            self->ClaimCoin(2);
        },
        // Owed doubled from the video's end, before the player closes it.
        [] { PendingRewards::RaiseLevel(2 * kBaseReward); });
}

void WinView::ClaimWhenShowWinGame() { PendingRewards::PayLevel(_currentReward); }

void WinView::ClaimCoin(int multiply) {
    _isClaimed = true;
    StopAllRoutines();
    _currentReward = multiply * kBaseReward;
    if (_textReward)
        _textReward->SetText("+" + std::to_string(_currentReward));
    // The slide of group 2 (and group 3's fade after it) outlive the stopped routines; left
    // running, the slide's end would show the plain claim again.
    for (int i : {2, 3})
        if (engine::ui::CanvasGroup* group = Group(i)) {
            Tweens::KillAll(group);
            Tweens::KillAll(group->Transform());
            group->GameObject()->SetActive(false);
        }
    StartRoutine(ProcessReward());
}

engine::Routine WinView::ProcessReward() {
    if (_particle)
        _particle->Play();
    // Pays and clears what the won level owes in one transaction: never lost, never twice.
    PendingRewards::PayLevel(_currentReward);
    if (UIManager* ui = UIManager::Instance(); ui && _textReward)
        ui->ShowRewardAnimation(_textReward->Transform().Position(), 0, _currentReward);
    co_await engine::WaitRealtime(0.75);
    if (UIManager* ui = UIManager::Instance())
        ui->UpdateCoin(true, true);
    co_await engine::WaitRealtime(1.0);
    if (UserData::CurrentLevel() == kHomeAfterLevel)
        LevelFlow::GoHome();
    else
        LevelFlow::LoadLevel();
    OnClickHide(true);
}
