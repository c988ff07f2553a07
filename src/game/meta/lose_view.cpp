/*
 * Builds the lost-level popup and answers its two buttons. Build creates the widgets and ties the
 * buttons to the view; SetInfo writes what depends on the current level and starts the mascot.
 * Either button first asks IsAllowClick, then hides the view, then leaves through LevelFlow.
 */
#include "game/meta/lose_view.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/board/game_controller.h"
#include "game/core/user_data.h"
#include "game/meta/level_flow.h"
#include "game/services/meta_services.h"
#include "game/ui/language.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

#include <string>

using engine::ui::RectTransform;
using namespace UiStyle;

namespace {
constexpr glm::vec2 kPanelSize{620.0f, 820.0f};
// Both buttons share this size; placed 130 apart in height, they keep a gap of 20.
constexpr glm::vec2 kButton{400.0f, 110.0f};
}  // namespace

engine::GameObject* LoseView::Build() {
    PopupParts parts = PopupBuilder::Make("LoseView", kPanelSize);
    auto* view = parts.root->AddComponent<LoseView>();
    PopupBuilder::Wire(view, parts);
    view->SetIsPause(false);
    engine::Transform* face = &parts.face->Transform();
    // The listeners outlive this call, so they hold a handle and test it before calling the view.
    engine::Handle<LoseView> self(view);

    engine::ui::Text* title = Ribbon(parts.face, kRibbonBlue, TextId::LEVEL);
    // The ribbon's own Language component is kept, so SetInfo can add the number without replacing
    // the localized word.
    view->_txtLevel = title->GameObject()->GetComponent<Language>();

    RectTransform* mascot =
        Box("Skeleton", face, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -250.0f), glm::vec2(220.0f));
    // The anchor is the face's top edge; with a centred pivot the 220 high mascot spans 140 to 360
    // below it.
    mascot->SetPivot(glm::vec2(0.5f));
    view->_skeleton = mascot->GameObject()->AddComponent<engine::ui::RigGraphic>();
    view->_skeleton->SetRig("mascot");

    RectTransform* soClose = Box("SoClose", face, glm::vec2(0.5f), glm::vec2(0.0f, 20.0f),
                                 glm::vec2(kPanelSize.x - 80.0f, 70.0f));
    Label(soClose, TextId::SO_CLOSE, kTitleSize - 6)->SetBestFit(true, 30, kTitleSize - 6);
    RectTransform* body = Box("Body", face, glm::vec2(0.5f), glm::vec2(0.0f, -70.0f),
                              glm::vec2(kPanelSize.x - 80.0f, 100.0f));
    Label(body, TextId::RETRY_FREE, kBodySize, false)->SetBestFit(true, 22, kBodySize);

    view->_btnRetry = PushButton("BtnRetry", face, glm::vec2(0.0f, -200.0f), kButton, kPrimary,
                                 kPrimaryLip, TextId::RETRY);
    view->_btnRetry->onClick.AddListener([self] {
        if (self)
            self->OnCLickRetry();
    });
    view->_btnHome = PushButton("BtnHome", face, glm::vec2(0.0f, -330.0f), kButton, kSecondary,
                                kSecondaryLip, TextId::HOME);
    view->_btnHome->onClick.AddListener([self] {
        if (self)
            self->OnClickHome();
    });
    return parts.root;
}

void LoseView::SetInfo() {
    // At level 12 the add-on is a space and 12.
    if (_txtLevel)
        _txtLevel->SetAddOnValue(" " + std::to_string(UserData::CurrentLevel()));
    if (_skeleton) {
        _skeleton->ClearTrack(0);
        // It droops and stays so: a cheerful idle would not suit a lost level.
        _skeleton->SetAnimation(0, "droop", false);
    }
    if (GameController* game = GameController::Instance())
        game->SetEnableClickBtn();
}

void LoseView::OnCLickRetry() {
    if (!IsAllowClick())
        return;
    OnClickHide(true);
    const int level = UserData::CurrentLevel();
    // Level 20 still sends Retry_level_20; level 21 sends nothing but is reloaded all the same.
    if (level <= kLastTrackedRetry)
        MetaServices::Track("Retry_level_" + std::to_string(level));
    LevelFlow::LoadLevel();
}

void LoseView::OnClickHome() {
    if (!IsAllowClick())
        return;
    // Hidden beforehand, since GoHome may stay in this scene and load the level in place.
    OnClickHide(true);
    LevelFlow::GoHome();
}
