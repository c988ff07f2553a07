#include "game/ui/toast.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/localization.h"
#include "game/ui/ui_style.h"

#include <algorithm>

using engine::Ease;
using engine::Tweens;

namespace {
constexpr float kHeight = 96.0f;
constexpr float kPadding = 48.0f;
constexpr float kMaxWidth = 640.0f;
// The pill pops to this scale; even then it keeps the edge margin from the screen's sides.
constexpr float kPopScale = 1.3f;

// The widest pill that, popped, stays clear of the sides of the layer it shows on.
float WidestPill(const engine::ui::RectTransform* rect) {
    const engine::ui::RectTransform* layer = rect ? rect->ParentRect() : nullptr;
    if (!layer)
        return kMaxWidth;
    const float room = (layer->Size().x - 2.0f * UiStyle::kEdgeMargin) / kPopScale;
    return std::clamp(room, kHeight, kMaxWidth);
}
}  // namespace

Toast* Toast::Create(engine::Transform* parent) {
    engine::ui::RectTransform* rect =
        UiStyle::Box("Toast", parent, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(400.0f, kHeight));
    UiStyle::Shape(rect, UiStyle::kOutline, kHeight * 0.5f, 0.88f);
    engine::ui::RectTransform* textRect = UiStyle::Fill("Text", &rect->Transform());
    textRect->Stretch(glm::vec2(kPadding * 0.5f, 0.0f), glm::vec2(-kPadding * 0.5f, 0.0f));
    engine::ui::Text* text = UiStyle::Label(textRect, "", UiStyle::kBodySize);
    text->SetWrap(false);
    auto* toast = rect->GameObject()->AddComponent<Toast>();
    toast->_text = text;
    toast->_canvasGroup = rect->GameObject()->AddComponent<engine::ui::CanvasGroup>();
    // A toast never takes a press meant for what is under it.
    toast->_canvasGroup->SetBlocksRaycasts(false);
    return toast;
}

void Toast::ShowToast(const std::string& mess, float height, float time) {
    engine::ui::Text* text = _text.Get();
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    if (text) {
        text->SetText(mess);
        text->SetFont(Localization::Get()->GetFontText());
    }
    Transform().SetLocalScale(glm::vec3(1.0f));
    _duration = time;

    if (group)
        Tweens::Fade(
            group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
            0.0f, 0.5f)
            .SetDelay(time - 1.0f)
            .SetUpdate(true);

    // The pill fits its text at once, before the first frame draws it.
    if (text) {
        auto* rect = engine::ui::RectTransform::Of(GameObject());
        const float widest = WidestPill(rect);
        const float wanted = text->PreferredWidth() + kPadding;
        // A long message wraps onto more lines at the widest pill.
        text->SetWrap(wanted > widest);
        rect->SetSizeWithCurrentAnchors(engine::ui::Axis2::Horizontal, std::min(wanted, widest));
        const float height = wanted > widest ? text->PreferredHeight() + kPadding * 0.75f : kHeight;
        rect->SetSizeWithCurrentAnchors(engine::ui::Axis2::Vertical, std::max(height, kHeight));
    }

    auto& pop = Tweens::Sequence();
    pop.Append(Tweens::Scale(Transform(), kPopScale, 0.25f).SetEase(Ease::OutSine))
        .Append(Tweens::Scale(Transform(), 1.0f, time - 1.0f).SetEase(Ease::InOutSine))
        .SetUpdate(true);

    engine::Handle<Toast> self(this);
    Tweens::LocalMoveY(Transform(), Transform().LocalPosition().y + height, _duration)
        .SetEase(Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([self] {
            if (!self)
                return;
            Tweens::KillAll(self->Transform());
            if (self->_canvasGroup)
                Tweens::KillAll(self->_canvasGroup.Get());
            self->GameObject()->Destroy();
        });
}
