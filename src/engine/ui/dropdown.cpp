/*
 * Keeps a chosen index into a list of option strings and builds the popup that changes it out of
 * ordinary UI objects. Changes of the index go through Set, which clamps, refreshes the caption
 * and optionally notifies; only ClearOptions resets it directly. Show creates a blocker and a list
 * under the canvas root, and their click listeners call back into SetValue and Hide. The popup
 * exists only between Show and Hide, tracked by two handles, so its rows are a snapshot of the
 * options at opening time.
 */
#include "engine/ui/dropdown.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace engine::ui {

// The index survives a change of options when it still fits: with index 4 and three new options it
// becomes 2, without notifying. The caption is refreshed separately because Set returns early when
// the index is unchanged, even though the text at that index may be new.
void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    Set(value_, false);
    RefreshCaption();
}

void Dropdown::AddOption(std::string option) {
    options_.push_back(std::move(option));
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshCaption();
}

void Dropdown::SetCaptionText(Text* text) {
    caption_ = text;
    RefreshCaption();
}

bool Dropdown::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Resolve(GameObject()).interactable;
}

// With three options, 7 becomes 2 and -1 becomes 0; with none, only 0 is possible. The index and
// caption are updated before listeners run, so they see the new state.
void Dropdown::Set(int value, bool notify) {
    int last = std::max(0, static_cast<int>(options_.size()) - 1);
    value = std::clamp(value, 0, last);
    if (value == value_)
        return;
    value_ = value;
    RefreshCaption();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::RefreshCaption() {
    Text* caption = caption_.Get();
    if (!caption)
        return;
    caption->SetText(value_ < static_cast<int>(options_.size()) ? options_[value_] : std::string());
}

// A list already marked for destruction counts as closed, so the drop-down can be reopened.
bool Dropdown::IsExpanded() const {
    engine::GameObject* list = list_.Get();
    return list && !list->IsDestroying();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options_.empty())
        return;
    RectTransform* self = RectTransform::Of(GameObject());
    Canvas* canvas = self->RootCanvas();
    if (!canvas)
        return;
    RectTransform* root = canvas->Rect();
    UiRect at = self->CanvasRect();
    UiRect rootRect = root->Rect();

    // The blocker is created before the list, so as an earlier sibling it lies beneath it and
    // catches only the taps that miss the list.
    engine::GameObject* blocker =
        engine::GameObject::Create("Dropdown Blocker", &root->Transform());
    RectTransform::Of(blocker)->Stretch();
    auto* shade = blocker->AddComponent<Image>();
    shade->SetColor(glm::vec4(0.0f));
    auto* close = blocker->AddComponent<Button>();
    // The popup hangs from the canvas root, not from this object, so listeners hold a handle that
    // turns null if the drop-down is destroyed first.
    Handle<Dropdown> self_handle(this);
    close->onClick.AddListener([self_handle] {
        if (Dropdown* d = self_handle.Get())
            d->Hide();
    });
    blocker_ = blocker;

    float height = itemHeight * static_cast<float>(options_.size());
    engine::GameObject* list = engine::GameObject::Create("Dropdown List", &root->Transform());
    RectTransform* lrt = RectTransform::Of(list);
    // Five rows of 96 need 480 units: with the drop-down's bottom at 400 and the canvas's at 0,
    // 400 - 480 is below 0, so the list opens upward, its pivot on its bottom edge.
    bool below = at.min.y - height >= rootRect.min.y;
    lrt->Place(glm::vec2(0.5f), glm::vec2(0.5f, below ? 1.0f : 0.0f),
               glm::vec2(at.Center().x, below ? at.min.y : at.max.y),
               glm::vec2(at.Width(), height));
    auto* panel = list->AddComponent<Image>();
    panel->SetColor(listColor);
    panel->SetCornerRadius(listCornerRadius);
    panel->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f));
    list_ = list;

    for (size_t i = 0; i < options_.size(); ++i) {
        engine::GameObject* row =
            engine::GameObject::Create("Item " + std::to_string(i), &list->Transform());
        RectTransform* rrt = RectTransform::Of(row);
        rrt->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
        rrt->SetPivot(glm::vec2(0.5f, 1.0f));
        rrt->SetSizeDelta(glm::vec2(0.0f, itemHeight));
        // Rows hang from the list's top edge, so row 2 at height 96 sits at -192.
        rrt->SetAnchoredPosition(glm::vec2(0.0f, -itemHeight * static_cast<float>(i)));
        auto* bg = row->AddComponent<Image>();
        bg->SetColor(static_cast<int>(i) == value_ ? selectedItemColor : itemColor);
        bg->SetCornerRadius(listCornerRadius * 0.5f);
        auto* pick = row->AddComponent<Button>();
        int index = static_cast<int>(i);
        pick->onClick.AddListener([self_handle, index] {
            if (Dropdown* d = self_handle.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        engine::GameObject* label = engine::GameObject::Create("Label", &row->Transform());
        RectTransform::Of(label)->Stretch(glm::vec2(24.0f, 0.0f), glm::vec2(-24.0f, 0.0f));
        auto* text = label->AddComponent<Text>();
        text->SetText(options_[i]);
        text->SetFontSize(itemFontSize);
        text->SetColor(itemTextColor);
        text->SetRaycastTarget(false);
    }
}

void Dropdown::Hide() {
    if (engine::GameObject* list = list_.Get())
        list->Destroy();
    if (engine::GameObject* blocker = blocker_.Get())
        blocker->Destroy();
    list_.Reset();
    blocker_.Reset();
}

}  // namespace engine::ui
