#include "game/meta/lucky_wheel_view.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/meta/gift_wheel.h"
#include "game/meta/meta_look.h"
#include "game/services/meta_services.h"
#include "game/ui/coin_burst.h"
#include "game/ui/localization.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace {
constexpr glm::vec2 kPanel{680.0f, 1040.0f};
// Kept clear of the coin and ticket counters along the top of the screen.
constexpr float kPanelY = -60.0f;
constexpr float kWheelSize = 560.0f;
constexpr float kWheelY = 90.0f;
// Sector colours, alternating round the wheel.
constexpr unsigned kSectors[2] = {0xFFF8EC, 0xFFD36E};
// Spin button faces: 0 a spin is ready, 1 not yet.
constexpr unsigned kSpriteSpin[2] = {0x3DB54A, 0xA9A299};
constexpr float kMaskAlpha = 0.8f;
// The wheel swells to this scale while it spins.
constexpr float kSwell = 1.15f;
}  // namespace

engine::GameObject* LuckyWheelView::Build() {
    PopupParts parts = PopupBuilder::Make("LuckyWheelView", kPanel);
    auto* view = parts.root->AddComponent<LuckyWheelView>();
    PopupBuilder::Wire(view, parts);
    parts.face->SetAnchoredPosition(glm::vec2(0.0f, kPanelY));
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonBlue, TextId::LUCKY_WHEEL);
    if (auto data = WheelData::Load())
        view->_data = std::move(*data);
    engine::Transform* face = &parts.face->Transform();

    // The wheel: a gold rim, six sectors, the gifts, a hub; the pointer stays at the top.
    engine::ui::RectTransform* rim = UiStyle::Box(
        "Rim", face, glm::vec2(0.5f), glm::vec2(0.0f, kWheelY), glm::vec2(kWheelSize + 36.0f));
    UiStyle::Shape(rim, UiStyle::kCoinRim, (kWheelSize + 36.0f) * 0.5f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.3f), glm::vec2(0.0f, -10.0f), 16.0f);
    view->_rim = rim;
    // The rim's soft shadow and the wheel's round sectors are costly to fill every frame on a
    // phone: each is drawn once into a picture, and the spin turns and grows the picture.
    rim->SetDrawnAsOnePicture(true);
    engine::ui::RectTransform* wheel = UiStyle::Box(
        "Wheel", face, glm::vec2(0.5f), glm::vec2(0.0f, kWheelY), glm::vec2(kWheelSize));
    wheel->SetDrawnAsOnePicture(true);
    view->_wheel = wheel;
    // A whole disc under the slices: the wheel is then sure to be opaque all over, and what it
    // hides (the rim's middle, the panel) is left undrawn while it turns. A little smaller, so
    // its antialiased edge lies under the slices' and the wheel's edge looks as it did.
    engine::ui::RectTransform* base = UiStyle::Fill("Base", &wheel->Transform());
    base->Stretch(glm::vec2(3.0f), glm::vec2(-3.0f));
    UiStyle::Shape(base, kSectors[0], kWheelSize * 0.5f - 3.0f);
    for (int i = 0; i < LuckyWheel::NUM_OF_GIFT; ++i) {
        engine::ui::RectTransform* sector =
            UiStyle::Fill("Sector" + std::to_string(i), &wheel->Transform());
        engine::ui::Image* image = UiStyle::Shape(sector, kSectors[i % 2], kWheelSize * 0.5f);
        image->SetType(engine::ui::ImageType::Filled);
        image->SetFillMethod(engine::ui::FillMethod::Radial360);
        image->SetFillOrigin(engine::ui::kOrigin360Top);
        image->SetFillClockwise(true);
        image->SetFillAmount(1.0f / LuckyWheel::NUM_OF_GIFT);
        // The fill runs clockwise from the top; turned back half a sector it centres on slot i.
        sector->Transform().SetLocalEulerAngles(
            glm::vec3(0.0f, 0.0f, LuckyWheel::SlotAngle(i) + LuckyWheel::AngleOfOneGift() / 2));
    }
    for (int i = 0; i < LuckyWheel::NUM_OF_GIFT && i < static_cast<int>(view->_data.gifts.size());
         ++i)
        view->_listGift.emplace_back(GiftWheel::Build(&wheel->Transform(), i, view->_data.gifts[i],
                                                      view, kWheelSize * 0.5f));
    engine::ui::RectTransform* hub = UiStyle::Box("Hub", &wheel->Transform(), glm::vec2(0.5f),
                                                  glm::vec2(0.0f), glm::vec2(96.0f));
    UiStyle::Shape(hub, UiStyle::kCoinRim, 48.0f);
    engine::ui::RectTransform* hubFace = UiStyle::Fill("Face", &hub->Transform());
    hubFace->Stretch(glm::vec2(10.0f), glm::vec2(-10.0f));
    UiStyle::Shape(hubFace, UiStyle::kCoin, 38.0f);

    engine::ui::RectTransform* pointer =
        UiStyle::Box("Pointer", face, glm::vec2(0.5f),
                     glm::vec2(0.0f, kWheelY + kWheelSize * 0.5f + 4.0f), glm::vec2(64.0f));
    pointer->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 45.0f));
    UiStyle::Shape(pointer, UiStyle::kClose, 10.0f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.3f), glm::vec2(0.0f, -6.0f), 8.0f);

    // Progress towards the next spin, and the spin button.
    engine::ui::RectTransform* caption =
        UiStyle::Box("Caption", face, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 260.0f),
                     glm::vec2(kPanel.x - 80.0f, 44.0f));
    UiStyle::Label(caption, TextId::SPIN_EVERY_FIVE, UiStyle::kBodySize, false)
        ->SetBestFit(true, 20, UiStyle::kBodySize);
    engine::ui::RectTransform* bar = UiStyle::Box(
        "Progress", face, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 200.0f), glm::vec2(440.0f, 44.0f));
    UiStyle::Shape(bar, UiStyle::kPanelRim, 22.0f);
    engine::ui::RectTransform* fill = UiStyle::Fill("Fill", &bar->Transform());
    fill->Stretch(glm::vec2(4.0f), glm::vec2(-4.0f));
    view->_process = UiStyle::Shape(fill, UiStyle::kPrimary, 18.0f);
    view->_process->SetType(engine::ui::ImageType::Filled);
    view->_process->SetFillMethod(engine::ui::FillMethod::Horizontal);
    view->_process->SetFillOrigin(engine::ui::kOriginLeft);
    engine::ui::RectTransform* text = UiStyle::Fill("Text", &bar->Transform());
    view->_textProces = UiStyle::Label(text, "0/5", 32);

    engine::ui::Button* spin = UiStyle::PushButton(
        "BtnSpin", face, glm::vec2(0.0f, -kPanel.y * 0.5f + 100.0f), glm::vec2(320.0f, 112.0f),
        kSpriteSpin[0], UiStyle::kPrimaryLip, TextId::SPIN);
    engine::GameObject* spinFace = spin->GameObject()->FindChild("Face");
    view->_imgSpin = spinFace->GetComponent<engine::ui::Image>();
    engine::Handle<LuckyWheelView> self(view);
    spin->onClick.AddListener([self] {
        if (self)
            self->OnCLickRotate();
    });

    // Confetti from the wheel's middle, over the wheel and under the won gift.
    engine::ui::RectTransform* burst =
        UiStyle::Box("Particle", face, glm::vec2(0.5f), glm::vec2(0.0f, kWheelY), glm::vec2(10.0f));
    view->_particle = burst->GameObject()->AddComponent<CoinBurst>();
    CoinBurst::Look confetti;
    confetti.sparks = 36;
    confetti.size = 30.0f;
    confetti.minReach = 180.0f;
    confetti.maxReach = 400.0f;
    confetti.colors = {0xF7CE2A, 0xE5484D, 0x3E7BFA, 0x3DB54A, 0xF76FB2, 0xFFFFFF};
    view->_particle->SetLook(confetti);

    view->_previewGift = PreviewGift::Build(face);
    view->_previewGift->GameObject()->SetActive(false);
    view->_ready = true;
    return parts.root;
}

void LuckyWheelView::OnEnable() {
    Popup::OnEnable();
    // The base class still gets its call during building; only the refresh waits.
    if (!_ready)
        return;
    ResetWheel();
    InitData();
}

void LuckyWheelView::OnDisable() {
    // The spin stops with the view; the tweens it started run on. Its gift was owed from the
    // start of the spin, and is granted now rather than at the next launch.
    StopAllRoutines();
    if (_spinning && PendingRewards::OwesWheelGift())
        LuckyWheel::ClaimGift(_spinGift);
    _spinning = false;
    Popup::OnDisable();
}

// Paints the empty, locked look only; it changes neither _isEnableSpin nor anything saved. It
// matches what a spin leaves behind: with LevelSpin five above the level, ProgressAt gives 0
// played.
void LuckyWheelView::ResetWheel() {
    _textProces->SetText("0/" + std::to_string(LuckyWheel::PLAY_COUNT));
    _process->SetFillAmount(0.0f);
    _imgSpin->SetColor(UiStyle::Hex(kSpriteSpin[1]));
}

void LuckyWheelView::InitData() {
    _angleOfOneGift = LuckyWheel::AngleOfOneGift();
    // Back to slot 0 at the top, since a finished spin leaves the wheel at its target angle.
    _wheel->Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    for (size_t i = 0; i < _listGift.size(); ++i)
        if (_listGift[i])
            _listGift[i]->InitData();
    const LuckyWheel::Progress progress = LuckyWheel::CurrentProgress();
    _process->SetFillAmount(progress.Fill());
    _imgSpin->SetColor(UiStyle::Hex(kSpriteSpin[progress.allowed ? 0 : 1]));
    // The button's guard is taken from the same Progress as the bar and the colour, so what is
    // shown and what a press does agree.
    _isEnableSpin = progress.allowed;
    _textProces->SetText(progress.Text());
    _previewGift->GameObject()->SetActive(false);
}

// Fades the popup's mask to the given alpha, and does nothing for a popup without one.
void LuckyWheelView::FadeMask(float alpha, float duration) {
    engine::ui::Image* mask = Mask();
    if (!mask)
        return;
    engine::Tweens::Fade(
        mask, [mask] { return mask->Alpha(); }, [mask](float a) { mask->SetAlpha(a); }, alpha,
        duration)
        .SetUpdate(true);
}

void LuckyWheelView::OnCLickRotate() {
    MetaLook::PlayButtonSound();
    if (!_isEnableSpin || _spinning || _data.gifts.size() != LuckyWheel::NUM_OF_GIFT) {
        if (auto* ui = UIManager::Instance())
            ui->ShowToast(Localization::Get()->GetStr(LuckyWheel::LOCKED_TEXT_ID));
        return;
    }
    std::optional<LuckyWheel::Spin> spin;
    {
        // The spin spent, its gift owed and its first-spin flag are one transaction, saved
        // after the spin's event is stored: a quit mid-spin keeps the gift for the next launch,
        // and the flag is never set for an event that was not kept.
        engine::PreferenceStore::Batch batch;
        spin = LuckyWheel::StartSpin(engine::Random::Global());
        if (spin) {
            _spinGift = _listGift[spin->slot]->DataGift();
            PendingRewards::OweWheelGift(_spinGift.TypeReward, _spinGift.Count);
            MetaServices::Track(spin->eventName);
        }
    }
    if (!spin) {
        InitData();
        return;
    }
    FadeMask(kMaskAlpha, 2.0f);
    if (_onStartSpin)
        _onStartSpin();
    _spinning = true;
    _rotate = StartRoutine(RotateWheel(*spin));
    _isEnableSpin = false;
    ResetWheel();
}

engine::Routine LuckyWheelView::RotateWheel(LuckyWheel::Spin spin) {
    _currentTime = 0;
    MetaLook::PlaySound(Configs::SOUND_INDEX::LOOP_SPIN);
    engine::Transform& wheel = _wheel->Transform();
    engine::Handle<LuckyWheelView> self(this);
    // The rim grows and shrinks with the wheel (it is not turned with it: its shadow stays put).
    // Both pictures are drawn once at the size they swell to, and once more back at rest.
    if (_rim) {
        _rim->SetPictureGrowsTo(kSwell);
        engine::Tweens::Scale(_rim->Transform(), kSwell, LuckyWheel::TIME_ROTATE - 0.5f)
            .SetUpdate(true);
    }
    _wheel->SetPictureGrowsTo(kSwell);
    engine::Tweens::Scale(wheel, kSwell, LuckyWheel::TIME_ROTATE - 0.5f)
        .SetUpdate(true)
        .OnComplete([self] {
            if (!self)
                return;
            engine::Tweens::Scale(self->_wheel->Transform(), 1.0f, 0.1f)
                .SetUpdate(true)
                .OnComplete([self] {
                    if (!self)
                        return;
                    self->_wheel->SetPictureGrowsTo(0.0f);
                    if (self->_rim)
                        self->_rim->SetPictureGrowsTo(0.0f);
                });
            if (self->_rim)
                engine::Tweens::Scale(self->_rim->Transform(), 1.0f, 0.1f).SetUpdate(true);
            self->FadeMask(0.0f, 0.5f);
            if (self->_particle)
                self->_particle->Play();
        });
    while (_currentTime < LuckyWheel::TIME_ROTATE) {
        _currentTime += static_cast<float>(engine::Time::UnscaledDeltaTime());
        wheel.SetLocalEulerAngles(glm::vec3(
            0.0f, 0.0f, LuckyWheel::WheelAngleAt(_data.curve, spin.targetAngle, _currentTime)));
        co_await engine::NextFrame();
    }
    MetaLook::PlaySound(Configs::SOUND_INDEX::WIN_LUCKY);
    const DataGiftWheel gift = _listGift[spin.slot]->DataGift();
    _previewGift->GameObject()->SetActive(true);
    _previewGift->InitData(gift);
    ClaimGift(gift);
    _spinning = false;
}

// Pays first, so the coin display and the hook run after the grant. Boosters skip the coin
// refresh, and the hook runs for every kind of gift.
void LuckyWheelView::ClaimGift(const DataGiftWheel& data) {
    LuckyWheel::ClaimGift(data);
    if (data.TypeReward == Configs::TYPE_REWARD::COIN)
        if (auto* ui = UIManager::Instance())
            ui->UpdateCoin(true, false);
    // Calling an empty std::function throws, and the hook is optional, hence the test.
    if (_onCompleteSpin)
        _onCompleteSpin();
}
