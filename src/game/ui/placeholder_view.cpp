#include "game/ui/placeholder_view.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/popup_builder.h"
#include "game/ui/ui_style.h"
#include "game/ui/ui_texts.h"

namespace {
constexpr glm::vec2 kPanelSize{600.0f, 540.0f};
}

engine::GameObject* PlaceholderView::Build(const Look& look) {
    PopupParts parts = PopupBuilder::Make(look.viewName, kPanelSize);
    auto* view = parts.root->AddComponent<PlaceholderView>();
    PopupBuilder::Wire(view, parts);
    view->SetIsPause(look.isPause);
    view->_viewName = look.viewName;

    UiStyle::Ribbon(parts.face, look.ribbon, look.title);
    engine::ui::RectTransform* detail =
        UiStyle::Box("Detail", &parts.face->Transform(), glm::vec2(0.5f), glm::vec2(0.0f, 40.0f),
                     glm::vec2(kPanelSize.x - 80.0f, 180.0f));
    view->_detail = UiStyle::Label(detail, std::string(UiTexts::kStandsFor) + look.viewName,
                                   UiStyle::kBodySize, false);
    view->_detail->SetWrap(true);

    engine::ui::Button* main = UiStyle::PushButton(
        "BtnMain", &parts.face->Transform(), glm::vec2(0.0f, -170.0f), glm::vec2(380.0f, 110.0f),
        UiStyle::kPrimary, UiStyle::kPrimaryLip, look.button);
    engine::Handle<PlaceholderView> self(view);
    main->onClick.AddListener([self] {
        if (self)
            self->OnClickMain();
    });
    view->_main = main;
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

void PlaceholderView::SetActions(std::function<void()> onMain, std::function<void()> onClose) {
    _onMain = std::move(onMain);
    _onClose = std::move(onClose);
}

void PlaceholderView::OnClickMain() {
    if (!IsAllowClick())
        return;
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
