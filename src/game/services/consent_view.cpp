/*
 * Shows the privacy question as a popup and returns the player's choice through a callback.
 * Install registers the template under PATH and gives the consent manager a factory for forms; a
 * form's Show opens the view through the UI manager and passes the callback to Ask. A button press
 * reaches Answer, which hides the popup and uses up the callback, so one Ask yields at most one
 * answer.
 */
#include "game/services/consent_view.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"
#include "game/ui/view_templates.h"

namespace QuillfenSDK {

namespace {

constexpr glm::vec2 kPanelSize{620.0f, 640.0f};

class ViewConsentForm : public ConsentForm {
  public:
    bool Show(std::function<void(bool)> answered) override {
        UIManager* ui = UIManager::Instance();
        if (!ui)
            return false;
        // Static, so the handle outlives this form object and a later form passes the same one to
        // OpenView.
        static engine::Handle<Popup> cache;
        auto* view = dynamic_cast<ConsentView*>(ui->OpenView(
            cache, ConsentView::PATH, UIManager::Layer::Overlay, UIManager::OpenAnimation::Show));
        if (!view)
            return false;
        // The callback is moved only once the view exists; when Show returns false it has been
        // neither stored nor called.
        view->Ask(std::move(answered));
        return true;
    }
};

}  // namespace

engine::GameObject* ConsentView::Build() {
    PopupParts parts = PopupBuilder::Make("ConsentView", kPanelSize);
    auto* view = parts.root->AddComponent<ConsentView>();
    PopupBuilder::Wire(view, parts);
    // The consent manager holds game time itself while the question is open.
    view->SetIsPause(false);
    engine::Transform* face = &parts.face->Transform();
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonPurple, TextId::PRIVACY_TITLE);
    engine::ui::RectTransform* body =
        UiStyle::Box("Body", face, glm::vec2(0.5f), glm::vec2(0.0f, 60.0f),
                     glm::vec2(kPanelSize.x - 80.0f, 250.0f));
    engine::ui::Text* text = UiStyle::Label(body, TextId::PRIVACY_BODY, UiStyle::kBodySize, false);
    text->SetBestFit(true, 22, UiStyle::kBodySize);
    // The listeners capture a handle instead of the raw pointer and test it on each click, because
    // the view can be gone by then.
    engine::Handle<ConsentView> self(view);
    view->_accept =
        UiStyle::PushButton("BtnAccept", face, glm::vec2(0.0f, -140.0f), glm::vec2(400.0f, 100.0f),
                            UiStyle::kPrimary, UiStyle::kPrimaryLip, TextId::ACCEPT);
    view->_accept->onClick.AddListener([self] {
        if (self)
            self->Answer(true);
    });
    view->_decline =
        UiStyle::PushButton("BtnDecline", face, glm::vec2(0.0f, -250.0f), glm::vec2(400.0f, 90.0f),
                            UiStyle::kSecondary, UiStyle::kSecondaryLip, TextId::DECLINE);
    view->_decline->onClick.AddListener([self] {
        if (self)
            self->Answer(false);
    });
    return parts.root;
}

void ConsentView::Answer(bool accepted) {
    if (!IsAllowClick() || !answered_)
        return;
    // Taken out and cleared before anything else runs: a second click then stops at the check
    // above, and a callback that calls Ask again does not have its new question wiped. The
    // explicit null is needed because a moved-from std::function has no specified content.
    auto answered = std::move(answered_);
    answered_ = nullptr;
    OnHide([] {
        if (UIManager* ui = UIManager::Instance())
            ui->SetIsShowPopup(false);
    });
    answered(accepted);
}

void ConsentView::Install() {
    ViewTemplates::Register(PATH, [] { return Build(); });
    ConsentManager::SetFormFactory([] { return std::make_unique<ViewConsentForm>(); });
}

}  // namespace QuillfenSDK
