/*
 * Builds the settings popup in code and runs it: toggles, a language row, a privacy row and,
 * during play, home and replay buttons, in a list that scrolls when the screen is too short. Build
 * creates the object once and leaves it inactive; SetUpSettingPopup must run at each opening to
 * reread the stored settings and size the panel. The list and its slider drive each other through
 * UpdateSlider and UpdateScroll, with a shared flag against echoes. The language picker is a
 * sibling of the panel, and ShowViewLanguage swaps the two.
 */
#include "game/ui/setting_view.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/ui/language.h"
#include "game/ui/localization.h"
#include "game/ui/popup_builder.h"
#include "game/ui/setting_button.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/shell_links.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

#include <algorithm>

using engine::ui::RectTransform;
using namespace UiStyle;

namespace {

// Canvas units of the 720 x 1280 design frame.
constexpr float kPanelWidth = 620.0f;
constexpr float kHeader = 140.0f;  // the ribbon and the room under it
constexpr float kFooter = 36.0f;
constexpr float kSide = 28.0f;
constexpr float kRow = 112.0f;
constexpr float kRowGap = 16.0f;
constexpr float kFrameGap = 28.0f;
constexpr float kFrameHeight = 116.0f;
constexpr float kIcon = 88.0f;
constexpr float kSwitch = 150.0f;
// Twice this width is kept free on the right for the slider. The body, the rows and the button
// frame subtract it alike, giving 620 - 56 - 28 = 536 units, so a change here moves them together.
constexpr float kSliderWidth = 14.0f;
// Room kept free above and below the panel on a short screen.
constexpr float kScreenMargin = 90.0f;

constexpr unsigned kOff = 0xA7A3B3;
constexpr unsigned kOn = kPrimary;
constexpr unsigned kRowFace = 0xF6EBD8;
constexpr unsigned kMusicColor = 0xF7862A;
constexpr unsigned kSoundColor = 0x3E7BFA;
constexpr unsigned kVibrateColor = 0x8E4EC6;
constexpr unsigned kLanguageColor = 0x1FB5C4;
constexpr unsigned kSymbolsColor = 0xE5484D;

// An element whose centre sits at pos from its anchor.
RectTransform* Centred(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size) {
    RectTransform* rect = RectTransform::Of(engine::GameObject::Create(name, parent));
    rect->Place(anchor, glm::vec2(0.5f), pos, size);
    return rect;
}

// A round colored button face with a white icon on it, centred at pos in parent.
RectTransform* RoundIcon(engine::Transform* parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 pos, unsigned rgb, float size = kIcon) {
    // A corner radius of half the size turns the square into a disc. The glyph is inset by a fifth
    // on each side, so a disc of 88 holds a glyph of 52.8.
    RectTransform* disc = Centred("Icon", parent, anchor, pos, glm::vec2(size));
    Shape(disc, rgb, size * 0.5f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.18f), glm::vec2(0.0f, -4.0f), 6.0f);
    RectTransform* glyph = Fill("Glyph", &disc->Transform());
    glyph->Stretch(glm::vec2(size * 0.2f), glm::vec2(-size * 0.2f));
    Icon(glyph, name);
    return disc;
}

// One row of the body: a soft face the whole width of the list, pressable anywhere.
RectTransform* Row(const std::string& name, RectTransform* content, float top) {
    // top is the depth of the row's upper edge below the top of the content, while Place wants the
    // centre: top 0 gives y = -56 and the second row, at top 128, gives y = -184.
    RectTransform* row = Centred(name, &content->Transform(), glm::vec2(0.5f, 1.0f),
                                 glm::vec2(0.0f, -top - kRow * 0.5f),
                                 glm::vec2(kPanelWidth - 2 * kSide - 2 * kSliderWidth, kRow));
    Shape(row, kRowFace, 28.0f)->SetRaycastTarget(true);
    return row;
}

// left is where the text begins, measured from the row's left edge. It is turned into a centre for
// Centred: left 124 and width 232 put the centre at 240 and the right end at 356.
engine::ui::Text* RowLabel(RectTransform* row, int textId, float left, float width) {
    RectTransform* rect =
        Centred("Label", &row->Transform(), glm::vec2(0.0f, 0.5f),
                glm::vec2(left + width * 0.5f, 0.0f), glm::vec2(width, kRow - 16));
    // Dark on the warm row, as body text on a panel, but bold: it names the row.
    engine::ui::Text* text = Label(rect, textId, kButtonSize, false);
    text->SetBold(true);
    text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    text->SetWrap(false);
    text->SetBestFit(true, 28, kButtonSize);
    return text;
}

// One side of a toggle: the switch's knob and word, and the icon for that state.
engine::GameObject* ToggleSide(RectTransform* row, RectTransform* pill, bool on,
                               const std::string& icon, unsigned rgb) {
    // The side covers the whole row, so the right-middle anchor used below is the same point the
    // pill is anchored to, and the pill's position can be reused unchanged. SettingButton later
    // shows one side and hides the other, which is why the icon, knob and word are made once per
    // side.
    RectTransform* side = Fill(on ? "On" : "Off", &row->Transform());
    // The icon: colored when on, greyed with its crossed-out glyph when off.
    RoundIcon(&side->Transform(), icon, glm::vec2(0.0f, 0.5f),
              glm::vec2(16.0f + kIcon * 0.5f, 0.0f), on ? rgb : kOff);
    const glm::vec2 pillCentre = pill->AnchoredPosition();
    // The knob is 12 less than the pill's height, so a pill of 68 gives a knob of 56 with 6 free
    // above and below.
    const float knob = pill->SizeDelta().y - 12.0f;
    // How far the knob's centre sits from the pill's centre: (150 - 56) / 2 - 6 = 41. Its outer
    // edge is then at 41 + 28 = 69, which leaves the same 6 units to the pill's end at 75.
    const float travel = (kSwitch - knob) * 0.5f - 6.0f;
    RectTransform* knobRect =
        Centred("Knob", &side->Transform(), glm::vec2(1.0f, 0.5f),
                pillCentre + glm::vec2(on ? travel : -travel, 0.0f), glm::vec2(knob));
    Shape(knobRect, 0xFFFFFF, knob * 0.5f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), glm::vec2(0.0f, -3.0f), 4.0f);
    // The word fills the part of the pill the knob leaves free, with a margin on both sides so
    // a long word ("Выкл") never touches the knob or the pill's end.
    const float freeWidth = kSwitch * 0.5f + (travel - knob * 0.5f);
    const float margin = 10.0f;
    // With the numbers above the free part is 75 + (41 - 28) = 88 wide and its centre is 75 - 44 =
    // 31 from the pill's centre, on the side away from the knob. The word box is 88 - 20 = 68
    // wide.
    const float wordCentre = kSwitch * 0.5f - freeWidth * 0.5f;
    RectTransform* word = Centred("Word", &side->Transform(), glm::vec2(1.0f, 0.5f),
                                  pillCentre + glm::vec2(on ? -wordCentre : wordCentre, 0.0f),
                                  glm::vec2(freeWidth - 2.0f * margin, knob));
    engine::ui::Text* text = Label(word, on ? TextId::ON : TextId::OFF, 30);
    text->SetWrap(false);
    text->SetBestFit(true, 18, 30);
    return side->GameObject();
}

}  // namespace

// Expects nothing from the store: the values, the language name and the final heights are filled
// in by SetUpSettingPopup. The button handlers keep a plain pointer to the view, which holds
// because the buttons are descendants of the view's own object.
engine::GameObject* SettingView::Build() {
    // The height of 800 is a starting value that Layout replaces.
    PopupParts parts = PopupBuilder::Make("SettingView", glm::vec2(kPanelWidth, 800.0f));
    auto* view = parts.root->AddComponent<SettingView>();
    PopupBuilder::Wire(view, parts);
    // The game waits while the player is in the settings.
    view->SetIsPause(true);
    RectTransform* face = parts.face;
    view->_face = face;

    Ribbon(face, kRibbonBlue, TextId::SETTINGS);
    CloseButton(face)->onClick.AddListener([view] { view->OnClickClose(); });

    // The body: a scrolling list under the ribbon, its slider along the right edge.
    RectTransform* body = Fill("Body", &face->Transform());
    // Insets of 28 on the left, 36 at the bottom, 56 on the right and 140 at the top. The body's
    // width of 536 matches the rows.
    body->Stretch(glm::vec2(kSide, kFooter), glm::vec2(-kSide - 2 * kSliderWidth, -kHeader));
    view->_body = body;
    auto* scroll = body->GameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ui::MovementType::Clamped;
    view->_scroll = scroll;
    RectTransform* content = Box("Content", &body->Transform(), glm::vec2(0.5f, 1.0f),
                                 glm::vec2(0.0f), glm::vec2(0.0f, 600.0f));
    // Anchored across the body's top edge with the pivot on that edge, so the content grows
    // downwards and position 0 means scrolled to the top. Layout relies on both. The width of 0 is
    // relative to the anchors and means as wide as the body.
    content->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
    content->SetPivot(glm::vec2(0.5f, 1.0f));
    content->SetAnchoredPosition(glm::vec2(0.0f));
    scroll->SetContent(content);
    view->_content = content;

    RectTransform* track = Fill("Slider", &face->Transform());
    track->SetAnchors(glm::vec2(1.0f, 0.0f), glm::vec2(1.0f, 1.0f));
    track->SetPivot(glm::vec2(1.0f, 0.5f));
    // The right edge is 28 - 6 = 22 inside the face and the left edge 36 inside. The body ends 56
    // inside, so 20 units stay free between list and slider.
    track->SetOffsetMin(glm::vec2(-kSide + 6.0f - kSliderWidth, kFooter));
    track->SetOffsetMax(glm::vec2(-kSide + 6.0f, -kHeader));
    Shape(track, kPanelRim, kSliderWidth * 0.5f)->SetRaycastTarget(true);
    RectTransform* handleArea = Fill("HandleArea", &track->Transform());
    // The inset of 40 is half the handle's height of 80, so at either end of its travel the handle
    // stops flush with the track. Change the two together.
    handleArea->Stretch(glm::vec2(0.0f, 40.0f), glm::vec2(0.0f, -40.0f));
    RectTransform* handle = Box("Handle", &handleArea->Transform(), glm::vec2(0.5f),
                                glm::vec2(0.0f), glm::vec2(kSliderWidth + 8.0f, 80.0f));
    Shape(handle, kSecondary, (kSliderWidth + 8.0f) * 0.5f)->SetRaycastTarget(true);
    auto* slider = track->GameObject()->AddComponent<engine::ui::Slider>();
    // Value 0 is at the top, while the list's normalized position is 1 there; the two Update
    // methods convert with 1 - x.
    slider->SetDirection(engine::ui::SliderDirection::TopToBottom);
    slider->SetHandleRect(handle);
    view->_slider = slider;
    scroll->onValueChanged.AddListener([view](glm::vec2) { view->UpdateSlider(); });
    slider->onValueChanged.AddListener([view](float) { view->UpdateScroll(); });

    // The four toggles.
    struct ToggleLook {
        Configs::SETTING_BUTTON setting;
        const char* name;
        int textId;
        const char* iconOn;
        const char* iconOff;
        unsigned rgb;
    };
    // The order here is the order of the rows on screen and of the pointers Buttons() returns.
    // Color symbols has the same glyph for both states, so its off side differs by the grey disc
    // and not by the icon.
    const ToggleLook toggles[] = {
        {Configs::SETTING_BUTTON::MUSIC, "BtnMusic", TextId::MUSIC, "music_note", "music_off",
         kMusicColor},
        {Configs::SETTING_BUTTON::SOUND, "BtnSound", TextId::SOUND, "volume_up", "volume_off",
         kSoundColor},
        {Configs::SETTING_BUTTON::VIBRATE, "BtnVibrate", TextId::VIBRATION, "vibration",
         "mobile_off", kVibrateColor},
        {Configs::SETTING_BUTTON::COLOR_SYMBOLS, "BtnColorSymbols", TextId::COLOR_SYMBOLS,
         "category", "category", kSymbolsColor},
    };
    // Running depth of the rows. Each toggle adds 112 + 16 = 128, so the language row starts at
    // 512.
    float top = 0.0f;
    for (const ToggleLook& t : toggles) {
        RectTransform* row = Row(t.name, content, top);
        top += kRow + kRowGap;
        // The label runs from 124 to 356 and the switch begins at 536 - 16 - 150 = 370, which
        // leaves 14 units between them.
        engine::ui::Text* label = RowLabel(row, t.textId, 16.0f + kIcon + 20.0f, 232.0f);
        // Two words that may not fit one line beside the switch in every language.
        if (t.setting == Configs::SETTING_BUTTON::COLOR_SYMBOLS) {
            label->SetWrap(true);
            label->SetBestFit(true, 24, kButtonSize);
        }
        // Has to be placed before the two sides are made, because ToggleSide reads its position
        // and size.
        RectTransform* pill =
            Centred("Switch", &row->Transform(), glm::vec2(1.0f, 0.5f),
                    glm::vec2(-16.0f - kSwitch * 0.5f, 0.0f), glm::vec2(kSwitch, 68.0f));
        engine::ui::Image* pillImage = Shape(pill, kOff, 34.0f);
        engine::GameObject* off = ToggleSide(row, pill, false, t.iconOff, t.rgb);
        engine::GameObject* on = ToggleSide(row, pill, true, t.iconOn, t.rgb);
        auto* toggle = row->GameObject()->AddComponent<SettingButton>();
        toggle->SetState(t.setting);
        // The objects and the colors go in as off first, then on, matching the indexes
        // SettingButton uses.
        toggle->SetLook(pillImage, {kOff, kOn}, {off, on});
        auto* button = row->GameObject()->AddComponent<engine::ui::Button>();
        // SettingButton does not know about the popup's animations, so the test is made here;
        // otherwise a press during the opening or closing would still flip the setting.
        button->onClick.AddListener([toggle, view] {
            if (view->IsAllowClick())
                toggle->OnClickBtn();
        });
        view->_listBtn.push_back(toggle);
    }

    // The language row: the current language's name on a pill, pressing opens the picker.
    {
        RectTransform* row = Row("BtnLanguage", content, top);
        top += kRow;
        RoundIcon(&row->Transform(), "language", glm::vec2(0.0f, 0.5f),
                  glm::vec2(16.0f + kIcon * 0.5f, 0.0f), kLanguageColor);
        // Narrower than the toggle labels because the pill is wider: the text ends at 124 + 186 =
        // 310 and the pill begins at 536 - 16 - 190 = 330.
        RowLabel(row, TextId::LANGUAGE, 16.0f + kIcon + 20.0f, 186.0f);
        RectTransform* pill = Centred("Current", &row->Transform(), glm::vec2(1.0f, 0.5f),
                                      glm::vec2(-16.0f - 95.0f, 0.0f), glm::vec2(190.0f, 72.0f));
        Shape(pill, kSecondary, 36.0f);
        RectTransform* name = Fill("Name", &pill->Transform());
        name->Stretch(glm::vec2(14.0f, 4.0f), glm::vec2(-14.0f, -4.0f));
        // Made without a text id; SetTextLocalize writes the name and sets its font.
        engine::ui::Text* text = Label(name, "", 34);
        text->SetWrap(false);
        text->SetBestFit(true, 20, 34);
        view->txtLanguage = text;
        auto* button = row->GameObject()->AddComponent<engine::ui::Button>();
        button->onClick.AddListener([view] { view->OnClickLanguage(); });
        top += kRowGap;
    }

    // The privacy row: the player can see the privacy question again and change the answer.
    {
        RectTransform* row = Row("BtnPrivacy", content, top);
        // No gap is added after the last row, so the depth ends at 6 x 112 + 5 x 16 = 752. A row
        // added below this one needs the gap put in first.
        top += kRow;
        RoundIcon(&row->Transform(), "verified_user", glm::vec2(0.0f, 0.5f),
                  glm::vec2(16.0f + kIcon * 0.5f, 0.0f), kSecondary);
        // Nothing stands at the right of this row, so the label takes the rest of it: 536 - 124 -
        // 16 = 396.
        RowLabel(row, TextId::PRIVACY_TITLE, 16.0f + kIcon + 20.0f,
                 kPanelWidth - 2 * kSide - 2 * kSliderWidth - (16.0f + kIcon + 20.0f) - 16.0f);
        auto* button = row->GameObject()->AddComponent<engine::ui::Button>();
        button->onClick.AddListener([view] {
            if (view->IsAllowClick())
                ShellLinks::OpenPrivacyForm();
        });
    }
    // The rows above stand to this depth; the panel is sized to it, so a row added here is
    // never left below the body where no scroll reaches.
    view->_rowsHeight = top;
    // Indexed by language id, so the order must stay that of the table's columns: id 2 picks
    // NAME_RUSSIAN.
    view->txtLocalize = {TextId::NAME_ENGLISH, TextId::NAME_VIETNAMESE, TextId::NAME_RUSSIAN,
                         TextId::NAME_SPANISH, TextId::NAME_PORTUGUESE};

    // Home and replay, side by side: round icons on the two big buttons.
    {
        // Lies below _rowsHeight and is not counted in it, because it can be hidden; Layout adds
        // its gap and height when it shows. The centre is at -752 - 28 - 58 = -838.
        RectTransform* frame =
            Centred("FrameReplay", &content->Transform(), glm::vec2(0.5f, 1.0f),
                    glm::vec2(0.0f, -top - kFrameGap - kFrameHeight * 0.5f),
                    glm::vec2(kPanelWidth - 2 * kSide - 2 * kSliderWidth, kFrameHeight));
        view->_frameReplay = frame->GameObject();
        // Two buttons with 24 units between them: (536 - 24) / 2 = 256 each, centred at -140 and
        // 140, so they span -268 to -12 and 12 to 268.
        const float half = (kPanelWidth - 2 * kSide - 2 * kSliderWidth - 24.0f) * 0.5f;
        struct Action {
            const char* name;
            int textId;
            const char* icon;
            unsigned face, lip;
            float x;
        };
        const Action actions[] = {
            {"BtnHome", TextId::HOME, "home", kSecondary, kSecondaryLip, -(half + 24.0f) * 0.5f},
            {"BtnReplay", TextId::REPLAY, "replay", kPrimary, kPrimaryLip, (half + 24.0f) * 0.5f},
        };
        for (const Action& a : actions) {
            engine::ui::Button* button =
                PushButton(a.name, &frame->Transform(), glm::vec2(a.x, 0.0f),
                           glm::vec2(half, kFrameHeight - 12.0f), a.face, a.lip, -1);
            // The glyph and the label hang under the child that PushButton names "Face", so
            // renaming that child breaks this lookup.
            engine::GameObject* faceObject = button->GameObject()->FindChild("Face");
            RectTransform* icon = Centred("Glyph", &faceObject->Transform(), glm::vec2(0.0f, 0.5f),
                                          glm::vec2(22.0f + 30.0f, 0.0f), glm::vec2(60.0f));
            Icon(icon, a.icon);
            // The glyph covers 22 to 82 from the left. The label starts at 96 and is 256 - 112 =
            // 144 wide, ending 16 short of the button's edge.
            RectTransform* label = Centred("Label", &faceObject->Transform(), glm::vec2(0.0f, 0.5f),
                                           glm::vec2(96.0f + (half - 112.0f) * 0.5f, 0.0f),
                                           glm::vec2(half - 112.0f, kFrameHeight - 28.0f));
            engine::ui::Text* text = Label(label, a.textId, kButtonSize);
            text->SetWrap(false);
            text->SetBestFit(true, 26, kButtonSize);
            // Copied to a plain bool for the handler, since the actions array is gone by the time
            // a press arrives.
            const bool home = a.textId == TextId::HOME;
            button->onClick.AddListener([view, home] {
                if (home)
                    view->OnClickHome();
                else
                    view->OnClickReplay();
            });
        }
    }

    // The picker stands in for the settings panel while it is open; a tap beside it (on the
    // shade) goes back to the settings.
    RectTransform* shade = Fill("PickerShade", &parts.rect->Transform());
    // A raycast target, so taps beside the picker land here and not on what lies behind.
    Shape(shade, 0x000000, 0.0f, 0.15f)->SetRaycastTarget(true);
    shade->GameObject()->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [view] { view->ShowViewLanguage(false); });
    view->_pickerShade = shade->GameObject();
    view->_viewLanguage = ViewLanguage::Build(parts.rect, view);
    // Comes after the shade and the picker are stored, since it skips parts that are not set yet.
    view->ShowViewLanguage(false);
    parts.root->SetActive(false);
    return parts.root;
}

// The pointers are in row order. The list keeps its length when a toggle has been destroyed; that
// entry is then null.
std::vector<SettingButton*> SettingView::Buttons() const {
    std::vector<SettingButton*> out;
    for (const auto& b : _listBtn)
        out.push_back(b.Get());
    return out;
}

// Searches the view's whole tree by name, the view itself included: "Home" finds the object
// "BtnHome". The stack takes the last child first, so of two siblings with the same name the later
// one is returned. Null when no name matches.
engine::GameObject* SettingView::ButtonObject(const std::string& name) const {
    engine::GameObject* found = nullptr;
    std::vector<engine::Transform*> open{&Transform()};
    while (!open.empty() && !found) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (t->GameObject()->Name() == "Btn" + name)
            found = t->GameObject();
        for (engine::Transform* child : t->Children())
            open.push_back(child);
    }
    return found;
}

// The frame is switched before Layout, which reads its state to decide the height. The toggles are
// reread because the store may have changed since the last opening, and the picker is closed so
// the view starts on the settings.
void SettingView::SetUpSettingPopup(bool isGamePlay) {
    if (engine::GameObject* frame = _frameReplay.Get())
        frame->SetActive(isGamePlay);
    for (const auto& b : _listBtn)
        if (SettingButton* button = b.Get())
            button->CheckState();
    ShowViewLanguage(false);
    SetTextLocalize();
    Layout();
}

// Fits the panel to its rows and decides whether the list scrolls. Without the frame it wants 140
// + 752 + 36 = 928 units, with it 1072. On a view 1280 high the room is 1280 - 180 = 1100, so both
// fit; at 1200 the room is 1020, and the taller form is cut to that and scrolls.
void SettingView::Layout() {
    RectTransform* face = _face.Get();
    RectTransform* content = _content.Get();
    if (!face || !content)
        return;
    // ActiveSelf is the frame's own flag, so the answer is right even while the view's root is
    // still inactive.
    const bool withFrame = _frameReplay && _frameReplay->ActiveSelf();
    const float contentHeight = _rowsHeight + (withFrame ? kFrameGap + kFrameHeight : 0.0f);
    content->SetSizeDelta(glm::vec2(0.0f, contentHeight));
    // The panel hugs its body, but never reaches past the screen's safe margins.
    const float wanted = kHeader + contentHeight + kFooter;
    float room = wanted;
    // Never less than header, footer and one row, 288 units, however short the screen. A view
    // whose size is still zero skips this and gets the full wanted height, without scrolling.
    if (RectTransform* rect = Rect(); rect && rect->Size().y > 0.0f)
        room = std::max(kHeader + kRow + kFooter, rect->Size().y - 2 * kScreenMargin);
    const float height = std::min(wanted, room);
    face->SetSizeDelta(glm::vec2(face->SizeDelta().x, height));
    // The half unit keeps float rounding from turning the slider on for a list that fits.
    const bool scrolls = wanted > height + 0.5f;
    if (engine::ui::Slider* slider = _slider.Get())
        slider->GameObject()->SetActive(scrolls);
    // It opens at the top of the body.
    content->SetAnchoredPosition(glm::vec2(0.0f));
    if (engine::ui::ScrollRect* scroll = _scroll.Get()) {
        scroll->vertical = scrolls;
        // Stops any coasting left from the last time, which would carry the list away from the top
        // again.
        scroll->StopMovement();
    }
    // Set without notifying, so UpdateScroll does not run in answer; the content has already been
    // put at the top.
    if (engine::ui::Slider* slider = _slider.Get())
        slider->SetValueWithoutNotify(0.0f);
}

// Writes the name of the stored language on the language row's pill. The font is set along with
// the text because each language has its own, and the name has to be written again after a change
// of language.
void SettingView::SetTextLocalize() {
    engine::ui::Text* text = txtLanguage.Get();
    if (!text)
        return;
    const int id = std::clamp(UserData::LanguageId(), 0, static_cast<int>(txtLocalize.size()) - 1);
    Localization* localization = Localization::Get();
    text->SetText(localization ? localization->GetStr(txtLocalize[id]) : std::string());
    if (localization)
        text->SetFont(localization->GetFontText());
}

// The ribbon and the close button are children of the face and vanish with it, so while the picker
// is open the shade is this view's way back. Parts that are missing are skipped.
void SettingView::ShowViewLanguage(bool isShow) {
    // The picker takes the settings' place while it is up, so neither shows through the other.
    if (RectTransform* face = _face.Get())
        face->GameObject()->SetActive(!isShow);
    if (engine::GameObject* shade = _pickerShade.Get())
        shade->SetActive(isShow);
    if (ViewLanguage* picker = _viewLanguage.Get())
        picker->GameObject()->SetActive(isShow);
}

// Called when the list moves. A list at position 0.25, a quarter of the way up from its bottom,
// puts the slider at 0.75.
void SettingView::UpdateSlider() {
    engine::ui::ScrollRect* scroll = _scroll.Get();
    engine::ui::Slider* slider = _slider.Get();
    if (!scroll || !slider || _syncing)
        return;
    // Each side answers the other's change; the guard stops the echo.
    _syncing = true;
    slider->SetValue(1.0f - scroll->VerticalNormalizedPosition());
    _syncing = false;
}

// The way back: the player drags the slider to 0.75 and the list goes to 0.25. When the change
// came from UpdateSlider, the flag is set and this returns at once.
void SettingView::UpdateScroll() {
    engine::ui::ScrollRect* scroll = _scroll.Get();
    engine::ui::Slider* slider = _slider.Get();
    if (!scroll || !slider || _syncing)
        return;
    _syncing = true;
    scroll->SetVerticalNormalizedPosition(1.0f - slider->Value());
    _syncing = false;
}

// Has no IsAllowClick test of its own, because OnClickHide ignores the call while an animation
// runs.
void SettingView::OnClickClose() {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI);
    OnClickHide(true);
}

void SettingView::OnClickLanguage() {
    if (!IsAllowClick())
        return;
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI);
    // The picker's object is inactive until this call, so SetData fills one that is already
    // active.
    ShowViewLanguage(true);
    if (ViewLanguage* picker = _viewLanguage.Get())
        picker->SetData();
}

void SettingView::OnClickHome() {
    if (!IsAllowClick())
        return;
    // Game time runs again from the press, not from the end of the closing animation. The
    // shrink-out uses unscaled time and is not affected.
    engine::Time::SetTimeScale(1.0);
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI);
    // Going home waits for the end of the shrink-out, when the view is already deactivated, so the
    // callback captures nothing of it.
    OnHide([] { ShellLinks::GoHome(); });
}

void SettingView::OnClickReplay() {
    if (!IsAllowClick())
        return;
    engine::Time::SetTimeScale(1.0);
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI);
    const int level = UserData::CurrentLevel();
    // Tracked up to level 20, like the retries after a loss: level 20 sends "Replay_level_20",
    // level 21 sends nothing.
    if (level <= 20)
        ShellLinks::Track("Replay_level_" + std::to_string(level));
    OnHide([] {
        // Runs after the 0.3 s shrink-out, so the manager is looked up afresh and the sound comes
        // together with the reload.
        if (SFXManager* sfx = SFXManager::Instance())
            sfx->PlaySound(Configs::SOUND_INDEX::SPAWN_CAR);
        ShellLinks::ReplayLevel();
    });
}
