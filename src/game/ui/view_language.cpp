/*
 * Builds the language picker, a panel with one button row per language, and keeps the tick on the
 * chosen row. Build makes the rows in language-id order, hands them and the settings host to the
 * view, then calls SetData, which initialises the rows and ticks the saved language. After that
 * SwapTarget moves the tick, using the remembered row to know which one to clear. Rows are held
 * through handles, so a destroyed row is skipped.
 */
#include "game/ui/view_language.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/configs.h"
#include "game/core/user_data.h"
#include "game/ui/btn_localize.h"
#include "game/ui/language.h"
#include "game/ui/localization.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

#include <glm/glm.hpp>

namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr float kRowGapFromTitle = 8.0f;

// A row's language name, bold in the body colour, shrinking to fit.
Text* RowName(RectTransform* rect, int textId) {
    // Label's bold style would give white, outlined text, unsuited to the white row. Passing false
    // selects the body colour, and the weight is set on the next line.
    Text* text = UiStyle::Label(rect, textId, 40, false);
    text->SetBold(true);
    text->SetWrap(false);
    text->SetBestFit(true, 30, 40);
    text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    return text;
}

// A green round badge on a darker lip with a white check (two rounded strokes), at the row's
// right end.
GameObject* Tick(engine::Transform* row) {
    // The anchor is also the pivot, so the badge's right edge lies 56 units in from the right end
    // of its parent.
    RectTransform* tick =
        UiStyle::Box("Tick", row, glm::vec2(1.0f, 0.5f), glm::vec2(-56.0f, 0.0f), glm::vec2(60.0f));
    UiStyle::Shape(UiStyle::Box("Lip", &tick->Transform(), glm::vec2(0.5f), glm::vec2(0.0f, -4.0f),
                                glm::vec2(60.0f)),
                   UiStyle::kPrimaryLip, 30.0f);
    RectTransform* face = UiStyle::Fill("Face", &tick->Transform());
    UiStyle::Shape(face, UiStyle::kPrimary, 30.0f);
    struct Stroke {
        glm::vec2 centre;
        float length;
        float degrees;
    };
    // The short stroke falls to the right and the long one rises from its lower end. Both reach
    // about (-2, -10), where they join, so changing a centre, length or angle means checking that
    // point again.
    for (const Stroke& s :
         {Stroke{{-8.0f, -3.0f}, 18.0f, -45.0f}, Stroke{{7.0f, 2.0f}, 32.0f, 50.0f}}) {
        RectTransform* bar =
            UiStyle::Box("Stroke", &face->Transform(), glm::vec2(0.5f), s.centre, {s.length, 8.0f});
        UiStyle::Shape(bar, 0xFFFFFF, 4.0f);
        bar->Transform().SetLocalEulerAngles({0.0f, 0.0f, s.degrees});
    }
    return tick->GameObject();
}

}  // namespace

float ViewLanguage::Height() {
    // There is one gap more than there are rows, which leaves room under the last one.
    return TITLE_HEIGHT + Localization::LANGUAGE_COUNT * (ROW_HEIGHT + ROW_GAP) + ROW_GAP;
}

ViewLanguage* ViewLanguage::Build(RectTransform* parent, LanguagePickerHost* settings) {
    const float height = Height();
    RectTransform* panel =
        UiStyle::Panel(&parent->Transform(), glm::vec2(0.0f), glm::vec2(WIDTH, height));
    panel->GameObject()->SetName("ViewLanguage");
    UiStyle::Ribbon(panel, UiStyle::kRibbonBlue, TextId::CHOOSE_LANGUAGE);

    auto* view = panel->GameObject()->AddComponent<ViewLanguage>();
    std::vector<BtnLocalize*> buttons;
    for (int i = 0; i < Localization::LANGUAGE_COUNT; ++i) {
        // Rows from the top, below the ribbon; positions are from the panel's centre.
        const float top = height / 2.0f - TITLE_HEIGHT - kRowGapFromTitle;
        // The first centre lies half a row below top, and each later one a row and a gap lower.
        // Below the last row remain two gaps less the 8 units of kRowGapFromTitle.
        const float y = top - ROW_HEIGHT / 2.0f - i * (ROW_HEIGHT + ROW_GAP);
        engine::ui::Button* button = UiStyle::PushButton(
            "Language" + std::to_string(i), &panel->Transform(), glm::vec2(0.0f, y),
            glm::vec2(WIDTH - 56.0f, ROW_HEIGHT), 0xFFFFFF, UiStyle::kPanelRim, -1);
        engine::GameObject* row = button->GameObject();
        engine::GameObject* face = row->FindChild("Face");
        RectTransform* name = UiStyle::Fill("Name", &face->Transform());
        name->Stretch(glm::vec2(36.0f, 0.0f), glm::vec2(-110.0f, 0.0f));
        // Relies on the language names having consecutive text ids in the same order as
        // TYPE_COUNTRY, since i serves as the offset for one and the value of the other.
        RowName(name, TextId::NAME_ENGLISH + i);
        auto* btn = row->AddComponent<BtnLocalize>();
        btn->SetTypeCountry(static_cast<Configs::TYPE_COUNTRY>(i));
        btn->SetTick(Tick(&face->Transform()));
        // The listener holds a handle, so a press after the component is destroyed does nothing.
        button->onClick.AddListener([handle = engine::Handle<BtnLocalize>(btn)] {
            if (BtnLocalize* b = handle.Get())
                b->OnclickLocalize();
        });
        buttons.push_back(btn);
    }
    view->SetButtons(std::move(buttons));
    // Must come before SetData, which passes the host on to each row.
    view->SetSettings(settings);
    view->SetData();
    return view;
}

void ViewLanguage::SetButtons(std::vector<BtnLocalize*> buttons) {
    _btnLocalizes.clear();
    for (BtnLocalize* b : buttons)
        _btnLocalizes.emplace_back(b);
}

// Can be run again to bring the ticks in line with the saved language. If no row matches, all
// ticks go off but _btnTarget keeps its old value.
void ViewLanguage::SetData() {
    // The position in the list is what is compared, so the list must be in language-id order.
    const int current = UserData::LanguageId();
    for (size_t i = 0; i < _btnLocalizes.size(); ++i) {
        BtnLocalize* btn = _btnLocalizes[i].Get();
        if (!btn)
            continue;
        btn->Init(settings, this);
        const bool ticked = static_cast<int>(i) == current;
        btn->SetActiveTick(ticked);
        if (ticked)
            _btnTarget = btn;
    }
}

// The old tick is cleared before the new one is set, so choosing the current row again leaves it
// ticked. Null clears the tick and leaves no row remembered.
void ViewLanguage::SwapTarget(BtnLocalize* btn) {
    if (BtnLocalize* previous = _btnTarget.Get())
        previous->SetActiveTick(false);
    if (btn)
        btn->SetActiveTick(true);
    _btnTarget = btn;
}
