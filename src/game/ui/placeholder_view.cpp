/*
 * Builds a working popup from a Look and sends the presses on its two buttons to actions that are
 * set afterwards. Build makes the tree and keeps handles to the parts that can change; the setters
 * write through those handles and do nothing where a part is absent. A press first passes the
 * IsAllowClick test, then runs the stored action, or fades the view out when there is none.
 * SetActions therefore has to follow Build for a button to do more than close.
 */
#include "game/ui/placeholder_view.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/language.h"
#include "game/ui/popup_builder.h"
#include "game/ui/ui_style.h"
#include "game/ui/ui_texts.h"

namespace {
constexpr glm::vec2 kPanelSize{600.0f, 560.0f};
constexpr int kNoteSize = 22;
}  // namespace

engine::GameObject* PlaceholderView::Build(const Look& look) {
    PopupParts parts = PopupBuilder::Make(look.viewName, kPanelSize);
    auto* view = parts.root->AddComponent<PlaceholderView>();
    PopupBuilder::Wire(view, parts);
    view->SetIsPause(look.isPause);
    view->_viewName = look.viewName;
    engine::Transform* face = &parts.face->Transform();

    // Kept as the Language component rather than the text, so SetTitleId can swap the text id
    // later and Title() still reaches the text through it.
    view->_title = UiStyle::Ribbon(parts.face, look.ribbon, look.title)
                       ->GameObject()
                       ->GetComponent<Language>();

    engine::ui::RectTransform* body =
        UiStyle::Box("Body", face, glm::vec2(0.5f), glm::vec2(0.0f, 70.0f),
                     glm::vec2(kPanelSize.x - 80.0f, 120.0f));
    engine::ui::Text* bodyText = UiStyle::Label(body, look.body, UiStyle::kBodySize, false);
    bodyText->SetBestFit(true, 24, UiStyle::kBodySize);
    view->_body = body->GameObject()->GetComponent<Language>();
    // Hidden rather than left out when there is no body text; SetBodyId later shows or hides it by
    // the same test on the sign.
    body->GameObject()->SetActive(look.body >= 0);

    engine::ui::RectTransform* detail =
        UiStyle::Box("Detail", face, glm::vec2(0.5f), glm::vec2(0.0f, -32.0f),
                     glm::vec2(kPanelSize.x - 80.0f, 84.0f));
    view->_detail = UiStyle::Label(detail, "", UiStyle::kTitleSize);

    engine::ui::Button* main =
        UiStyle::PushButton("BtnMain", face, glm::vec2(0.0f, -150.0f), glm::vec2(380.0f, 110.0f),
                            UiStyle::kPrimary, UiStyle::kPrimaryLip, look.button);
    if (engine::GameObject* label = main->GameObject()->FindChild("Face/Label"))
        view->_buttonLabel = label->GetComponent<Language>();
    // The listeners hold a handle and not the raw pointer, so a press that arrives after the view
    // is gone does nothing.
    engine::Handle<PlaceholderView> self(view);
    main->onClick.AddListener([self] {
        if (self)
            self->OnClickMain();
    });
    view->_main = main;

    engine::ui::RectTransform* note =
        UiStyle::Box("Note", face, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 34.0f),
                     glm::vec2(kPanelSize.x - 80.0f, 32.0f));
    UiStyle::Label(note, std::string(UiTexts::kStandsFor) + look.viewName, kNoteSize, false)
        ->SetColor(UiStyle::Hex(UiStyle::kBody, 0.6f));

    if (look.withClose) {
        engine::ui::Button* close = UiStyle::CloseButton(parts.face);
        close->onClick.AddListener([self] {
            if (self)
                self->OnClickClose();
        });
        view->_close = close;
    }
    return parts.root;
}

engine::ui::Text* PlaceholderView::Title() const {
    return _title ? _title->TextElement() : nullptr;
}

engine::ui::Text* PlaceholderView::Body() const { return _body ? _body->TextElement() : nullptr; }

void PlaceholderView::SetDetail(const std::string& text) {
    if (_detail)
        _detail->SetText(text);
}

void PlaceholderView::SetTitleId(int textId) {
    if (_title)
        _title->SetTextId(textId);
}

void PlaceholderView::SetBodyId(int textId) {
    if (!_body)
        return;
    _body->GameObject()->SetActive(textId >= 0);
    if (textId >= 0)
        _body->SetTextId(textId);
}

void PlaceholderView::SetButtonId(int textId) {
    if (_buttonLabel)
        _buttonLabel->SetTextId(textId);
}

// Replaces both actions at once: a call with onMain alone clears an earlier close action, and the
// close button goes back to fading the view out.
void PlaceholderView::SetActions(std::function<void()> onMain, std::function<void()> onClose) {
    _onMain = std::move(onMain);
    _onClose = std::move(onClose);
}

void PlaceholderView::OnClickMain() {
    if (!IsAllowClick())
        return;
    // A stored action takes the place of the close, so it must close the view itself if the view
    // should go.
    if (_onMain)
        _onMain();
    else
        OnClickHide(true);
}

void PlaceholderView::OnClickClose() {
    if (!IsAllowClick())
        return;
    if (_onClose)
        _onClose();
    else
        OnClickHide(true);
}
