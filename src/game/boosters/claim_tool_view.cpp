/*
 * Builds and runs a popup that grants one of each of three boosters on a single press. Build makes
 * each icon twice: one in the content that fades, one hidden on the panel that flies. InitData
 * stores the flight targets, so it has to run before the press for anything to fly. The press
 * raises the stock, starts the fade and the jumps, and a routine then turns the HUD on and closes
 * the view.
 */
#include "game/boosters/claim_tool_view.h"

#include "engine/object/game_object.h"
#include "engine/routine/routine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/boosters/tool_look.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/ui/popup_builder.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

using engine::ui::RectTransform;

namespace {

constexpr glm::vec2 kPanelSize{600.0f, 560.0f};
constexpr float kIcon = 140.0f;
constexpr float kIconGap = 180.0f;
// The row's centre, from the panel's centre.
constexpr float kRowY = 40.0f;
constexpr float kCanvasUnitsPerWorld = 100.0f;

// Tool 1 sits at the centre, so tools 0, 1 and 2 land at x = -180, 0 and 180. The shown icon, its
// flying copy and the reset all use this spot, which makes the copy start exactly over the icon.
glm::vec2 IconSpot(int i) { return {kIconGap * static_cast<float>(i - 1), kRowY}; }

}  // namespace

engine::GameObject* ClaimToolView::Build() {
    PopupParts parts = PopupBuilder::Make("ClaimToolView", kPanelSize);
    auto* view = parts.root->AddComponent<ClaimToolView>();
    PopupBuilder::Wire(view, parts);
    RectTransform* face = parts.face;
    // The panel's content fades on a claim while the icons fly out of it.
    view->_cv = face->GameObject()->AddComponent<engine::ui::CanvasGroup>();
    UiStyle::Ribbon(face, UiStyle::kRibbonOrange, TextId::CLAIM_TOOLS_TITLE);

    for (int i = 0; i < 3; ++i) {
        RectTransform* shown = UiStyle::Box("Tool" + std::to_string(i), &face->Transform(),
                                            glm::vec2(0.5f), IconSpot(i), glm::vec2(kIcon));
        ToolLook::Icon(shown, i);
        RectTransform* plus = UiStyle::Box("Plus", &shown->Transform(), glm::vec2(0.5f, 0.0f),
                                           glm::vec2(0.0f, -6.0f), glm::vec2(kIcon, 64.0f));
        // With the pivot on its top edge the label hangs down from the icon, covering 6 to 70
        // units below the icon's lower edge.
        plus->SetPivot(glm::vec2(0.5f, 1.0f));
        UiStyle::Label(plus, "+1", UiStyle::kCounterSize + 4)->SetWrap(false);

        // The flying copy, outside the fading content, hidden until the claim.
        RectTransform* flying =
            UiStyle::Box("IconPreview" + std::to_string(i), &parts.panel->Transform(),
                         glm::vec2(0.5f), IconSpot(i), glm::vec2(kIcon));
        ToolLook::Icon(flying, i);
        flying->GameObject()->SetActive(false);
        view->_iconPreviews[i] = flying->GameObject();
    }

    view->_btnClaim = UiStyle::PushButton(
        "BtnClaim", &face->Transform(), glm::vec2(0.0f, -kPanelSize.y * 0.5f + 100.0f),
        glm::vec2(300.0f, 104.0f), UiStyle::kPrimary, UiStyle::kPrimaryLip, TextId::CLAIM);
    view->_claim = view->_btnClaim->GameObject();
    // The listener holds a handle, so a click after the view is destroyed does nothing.
    engine::Handle<ClaimToolView> handle(view);
    view->_btnClaim->onClick.AddListener([handle] {
        if (handle)
            handle->OnClickClaim();
    });
    return parts.root;
}

engine::GameObject* ClaimToolView::IconPreview(int idTool) const {
    return idTool >= 0 && idTool < 3 ? _iconPreviews[idTool].Get() : nullptr;
}

void ClaimToolView::OnEnable() {
    Popup::OnEnable();
    // Each opening starts from the full panel, whatever the last claim left.
    if (_claim)
        _claim->SetActive(true);
    if (_cv)
        _cv->SetAlpha(1.0f);
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* icon = _iconPreviews[i].Get()) {
            // A jump still running from an earlier claim would go on moving the icon after the
            // reset, so it is stopped before the position is set.
            engine::Tweens::KillAll(icon->Transform());
            RectTransform::Of(icon)->SetAnchoredPosition(IconSpot(i));
            icon->SetActive(false);
        }
}

// Entry i is the target of tool i. A null entry is kept as an empty handle, since dropping it
// would shift the later targets onto the wrong icons.
void ClaimToolView::InitData(std::vector<engine::Transform*> listPos) {
    _listRemoves.clear();
    for (engine::Transform* pos : listPos)
        _listRemoves.emplace_back(pos ? pos->GameObject() : nullptr);
}

// The hidden claim button doubles as the "already claimed" mark: a second press returns here, so
// one opening grants the boosters once.
void ClaimToolView::OnClickClaim() {
    if (!IsAllowClick() || !_claim || !_claim->ActiveSelf())
        return;
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI, 1.0f);
    _claim->SetActive(false);
    if (engine::ui::CanvasGroup* cv = _cv.Get())
        Track(engine::Tweens::Fade(
            cv, [cv] { return cv->Alpha(); }, [cv](float a) { cv->SetAlpha(a); }, 0.0f, 0.25f));
    FadeMask(0.0f, 0.5f);

    for (size_t i = 0; i < _iconPreviews.size(); ++i) {
        engine::GameObject* icon = _iconPreviews[i].Get();
        if (!icon)
            continue;
        icon->SetActive(true);
        // A short list, a null entry or a destroyed target leaves this icon hidden; its booster is
        // still granted below.
        engine::GameObject* target = i < _listRemoves.size() ? _listRemoves[i].Get() : nullptr;
        if (!target) {
            icon->SetActive(false);
            continue;
        }
        engine::ui::Canvas* canvas = RectTransform::Of(icon)->RootCanvas();
        // The jump runs in world positions, so its height follows the canvas scale: a jump power
        // of 2 at scale 1.5 gives 2 x 100 x 1.5 = 300.
        const float power =
            kJumpPower * kCanvasUnitsPerWorld * (canvas ? canvas->ScaleFactor() : 1.0f);
        engine::Handle<engine::GameObject> flying(icon);
        Track(engine::Tweens::Jump(icon->Transform(), target->Transform().Position(), power, 1,
                                   kJumpDuration))
            .SetEase(engine::Ease::InSine)
            .OnComplete([flying] {
                if (flying)
                    flying->SetActive(false);
            });
    }
    // The stock rises during the press, not when an icon lands, so closing the view in mid-flight
    // loses nothing.
    for (int tool = 0; tool < 3; ++tool)
        UserData::SetToolBoster(tool, UserData::SaturatingAdd(UserData::GetToolBoster(tool), 1));
    StartRoutine(CloseAfterClaim());
}

engine::Routine ClaimToolView::CloseAfterClaim() {
    // On real time: the view may stand over another that stopped game time.
    co_await engine::WaitRealtime(kCloseDelay);
    // The booster buttons re-read their stock on this event, so their counts include the claim.
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
    OnClickHide(true);
}
