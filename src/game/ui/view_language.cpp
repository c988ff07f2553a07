#include "game/ui/view_language.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/configs.h"
#include "game/core/user_data.h"
#include "game/ui/btn_localize.h"
#include "game/ui/language.h"
#include "game/ui/localization.h"
#include "game/ui/text_id.h"

#include <glm/glm.hpp>

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// The interface palette.
constexpr glm::vec4 kPanel{1.0f, 0.973f, 0.925f, 1.0f};        // #FFF8EC
constexpr glm::vec4 kPanelRim{0.914f, 0.851f, 0.749f, 1.0f};   // #E9D9BF
constexpr glm::vec4 kRibbon{0.243f, 0.482f, 0.980f, 1.0f};     // #3E7BFA
constexpr glm::vec4 kRibbonLip{0.169f, 0.357f, 0.780f, 1.0f};  // #2B5BC7
constexpr glm::vec4 kRow{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBody{0.290f, 0.247f, 0.208f, 1.0f};      // #4A3F35
constexpr glm::vec4 kGreen{0.239f, 0.710f, 0.290f, 1.0f};     // #3DB54A
constexpr glm::vec4 kGreenLip{0.165f, 0.541f, 0.212f, 1.0f};  // #2A8A36
constexpr glm::vec4 kOutline{0.169f, 0.169f, 0.227f, 1.0f};   // #2B2B3A
constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.25f};

RectTransform* Box(const std::string& name, RectTransform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    GameObject* o = GameObject::Create(name, &parent->Transform());
    RectTransform* rt = RectTransform::Of(o);
    rt->Place(anchor, glm::vec2(0.5f), pos, size);
    return rt;
}

Image* Fill(RectTransform* rt, const glm::vec4& color, float radius, bool raycast) {
    auto* image = rt->GameObject()->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    image->SetRaycastTarget(raycast);
    return image;
}

// A label that follows the language: bold, centred or left-aligned, shrinking to fit its box.
Text* Label(RectTransform* parent, int textId, int size, bool white, engine::ui::TextAnchor align,
            glm::vec2 offsetMin = glm::vec2(0.0f), glm::vec2 offsetMax = glm::vec2(0.0f)) {
    GameObject* o = GameObject::Create("Label", &parent->Transform());
    RectTransform::Of(o)->Stretch(offsetMin, offsetMax);
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetBold(true);
    text->SetAlignment(align);
    text->SetWrap(false);
    text->SetBestFit(true, size * 3 / 4, size);
    text->SetRaycastTarget(false);
    if (white) {
        text->SetColor(glm::vec4(1.0f));
        text->SetOutline(kOutline, 3.0f);
    } else {
        text->SetColor(kBody);
    }
    o->AddComponent<Language>()->SetTextId(textId);
    return text;
}

// A green round badge with a darker lip under it and a white check: two rounded strokes.
GameObject* Tick(RectTransform* row) {
    RectTransform* tick =
        Box("Tick", row, glm::vec2(1.0f, 0.5f), glm::vec2(-56.0f, 0.0f), glm::vec2(60.0f));
    Fill(Box("Lip", tick, glm::vec2(0.5f), glm::vec2(0.0f, -4.0f), glm::vec2(60.0f)), kGreenLip,
         30.0f, false);
    RectTransform* face = Box("Face", tick, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(60.0f));
    Fill(face, kGreen, 30.0f, false);
    struct Stroke {
        glm::vec2 centre;
        float length;
        float degrees;
    };
    for (const Stroke& s :
         {Stroke{{-8.0f, -3.0f}, 18.0f, -45.0f}, Stroke{{7.0f, 2.0f}, 32.0f, 50.0f}}) {
        RectTransform* bar = Box("Stroke", face, glm::vec2(0.5f), s.centre, {s.length, 8.0f});
        Fill(bar, glm::vec4(1.0f), 4.0f, false);
        bar->Transform().SetLocalEulerAngles({0.0f, 0.0f, s.degrees});
    }
    return tick->GameObject();
}

}  // namespace

float ViewLanguage::Height() {
    return TITLE_HEIGHT + Localization::LANGUAGE_COUNT * (ROW_HEIGHT + ROW_GAP) + 2.0f * ROW_GAP;
}

ViewLanguage* ViewLanguage::Build(RectTransform* parent, LanguagePickerHost* settings) {
    const float height = Height();
    // The rim is the panel's outer box; the face sits inside it, 4 units in.
    RectTransform* root =
        Box("ViewLanguage", parent, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(WIDTH, height));
    Fill(root, kPanelRim, 36.0f, true)->SetShadow(kShadow);
    RectTransform* face =
        Box("Face", root, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(WIDTH - 8.0f, height - 8.0f));
    Fill(face, kPanel, 32.0f, false);

    // Title ribbon across the top.
    RectTransform* ribbonLip =
        Box("TitleLip", face, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -TITLE_HEIGHT / 2.0f - 6.0f),
            glm::vec2(WIDTH - 40.0f, TITLE_HEIGHT - 16.0f));
    Fill(ribbonLip, kRibbonLip, 24.0f, false);
    RectTransform* ribbon =
        Box("Title", face, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -TITLE_HEIGHT / 2.0f),
            glm::vec2(WIDTH - 40.0f, TITLE_HEIGHT - 16.0f));
    Fill(ribbon, kRibbon, 24.0f, false);
    Label(ribbon, TextId::CHOOSE_LANGUAGE, 44, true, engine::ui::TextAnchor::MiddleCenter,
          glm::vec2(20.0f, 0.0f), glm::vec2(-20.0f, 0.0f));

    auto* view = root->GameObject()->AddComponent<ViewLanguage>();
    std::vector<BtnLocalize*> buttons;
    for (int i = 0; i < Localization::LANGUAGE_COUNT; ++i) {
        const float y = -TITLE_HEIGHT - ROW_GAP - ROW_HEIGHT / 2.0f - i * (ROW_HEIGHT + ROW_GAP);
        RectTransform* row = Box("Language" + std::to_string(i), face, glm::vec2(0.5f, 1.0f),
                                 glm::vec2(0.0f, y), glm::vec2(WIDTH - 56.0f, ROW_HEIGHT));
        Fill(row, kRow, 24.0f, true)
            ->SetShadow(glm::vec4(kPanelRim.r, kPanelRim.g, kPanelRim.b, 1.0f),
                        glm::vec2(0.0f, -4.0f), 2.0f);
        Label(row, TextId::NAME_ENGLISH + i, 40, false, engine::ui::TextAnchor::MiddleLeft,
              glm::vec2(36.0f, 0.0f), glm::vec2(-110.0f, 0.0f));
        auto* btn = row->GameObject()->AddComponent<BtnLocalize>();
        btn->SetTypeCountry(static_cast<Configs::TYPE_COUNTRY>(i));
        btn->SetTick(Tick(row));
        row->GameObject()->AddComponent<engine::ui::Button>()->onClick.AddListener(
            [handle = engine::Handle<BtnLocalize>(btn)] {
                if (BtnLocalize* b = handle.Get())
                    b->OnclickLocalize();
            });
        buttons.push_back(btn);
    }
    view->SetButtons(std::move(buttons));
    view->SetSettings(settings);
    view->SetData();
    return view;
}

void ViewLanguage::SetButtons(std::vector<BtnLocalize*> buttons) {
    _btnLocalizes.clear();
    for (BtnLocalize* b : buttons)
        _btnLocalizes.emplace_back(b);
}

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

void ViewLanguage::SwapTarget(BtnLocalize* btn) {
    if (BtnLocalize* previous = _btnTarget.Get())
        previous->SetActiveTick(false);
    if (btn)
        btn->SetActiveTick(true);
    _btnTarget = btn;
}
