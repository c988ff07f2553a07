/*
 * Builds the interface's common pieces as small trees of game objects under a given parent. Box
 * and Fill make the bare rects, Shape and Label put an image or a text on them, and the larger
 * pieces (panel, ribbon, buttons, icons) are put together from those four. Shape and Label leave
 * their element out of raycasts, and the pieces that must take presses turn it back on for one
 * image. Ribbon, CoinIcon, TicketIcon and CloseButton read the size of the rect they are given
 * once, during the call, so it must have its final size before then.
 */
#include "game/ui/ui_style.h"

#include "engine/core/random.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/icon_font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/animate_button.h"
#include "game/ui/interface_root.h"
#include "game/ui/language.h"

namespace UiStyle {

namespace {
// Canvas units: the panel's border on each side, how far a button's lip shows below its face, and
// the panel's outer corner radius.
constexpr float kRim = 4.0f;
constexpr float kLip = 8.0f;
constexpr float kPanelRadius = 36.0f;
}  // namespace

// Interface colours are drawn as given (sRGB), unlike the lit board's materials.
glm::vec4 Hex(unsigned rgb, float alpha) {
    // The colour is packed as 0xRRGGBB and anything above the low 24 bits is ignored. For 0xF7862A
    // the channels are 247, 134 and 42, giving about 0.97, 0.53 and 0.16.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

engine::Random& Rng() {
    // One generator shared by all callers and built at the first call. The seed is fixed, so the
    // same order of draws gives the same numbers in each run.
    static engine::Random random(0x5eed1e55ULL);
    return random;
}

engine::ui::RectTransform* Box(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                               glm::vec2 pos, glm::vec2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = engine::ui::RectTransform::Of(object);
    // The anchor is passed a second time as the pivot. With (0.5, 1) the box hangs from the middle
    // of its parent's top edge, so a pos of (0, -6) puts its top 6 units below that edge.
    rect->Place(anchor, anchor, pos, size);
    return rect;
}

engine::ui::RectTransform* Fill(const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = engine::ui::RectTransform::Of(object);
    rect->Stretch();
    return rect;
}

engine::ui::Image* Shape(engine::ui::RectTransform* rect, unsigned rgb, float radius, float alpha) {
    auto* image = rect->GameObject()->AddComponent<engine::ui::Image>();
    image->SetColor(Hex(rgb, alpha));
    image->SetCornerRadius(radius);
    image->SetRaycastTarget(false);
    return image;
}

engine::ui::RectTransform* Panel(engine::Transform* parent, glm::vec2 pos, glm::vec2 size) {
    engine::ui::RectTransform* rim = Box("Panel", parent, glm::vec2(0.5f), pos, size);
    engine::ui::Image* rimImage = Shape(rim, kPanelRim, kPanelRadius);
    rimImage->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.28f), glm::vec2(0.0f, -10.0f), 18.0f);
    // The panel takes presses, so a press on its face never falls through to the mask.
    rimImage->SetRaycastTarget(true);
    engine::ui::RectTransform* face = Fill("Face", &rim->Transform());
    face->Stretch(glm::vec2(kRim), glm::vec2(-kRim));
    // The face is inset by kRim on all sides, so its radius is smaller by the same amount (36 - 4
    // = 32). Both corner arcs then share a centre and the rim keeps an even width around them.
    Shape(face, kPanel, kPanelRadius - kRim);
    return rim;
}

engine::ui::Text* Label(engine::ui::RectTransform* rect, const std::string& text, int size,
                        bool bold) {
    auto* label = rect->GameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    // The flag picks the whole look and not just the weight: white with an outline for titles and
    // buttons, the plain body colour otherwise.
    if (bold) {
        label->SetColor(glm::vec4(1.0f));
        label->SetOutline(Hex(kOutline), kTextOutline);
    } else {
        label->SetColor(Hex(kBody));
    }
    return label;
}

engine::ui::Text* Label(engine::ui::RectTransform* rect, int textId, int size, bool bold) {
    engine::ui::Text* label = Label(rect, "", size, bold);
    // The label starts empty because its text comes from the Language component through the id.
    rect->GameObject()->AddComponent<Language>()->SetTextId(textId);
    return label;
}

engine::ui::Text* Ribbon(engine::ui::RectTransform* panel, unsigned rgb, int titleId) {
    // The ribbon sticks out 20 units past each side of the panel: a 600 wide panel gets a 640 wide
    // ribbon.
    const float width = panel->Size().x + 40.0f;
    engine::ui::RectTransform* ribbon = Box("Ribbon", &panel->Transform(), glm::vec2(0.5f, 1.0f),
                                            glm::vec2(0.0f, -6.0f), glm::vec2(width, 104.0f));
    engine::ui::Image* band = Shape(ribbon, rgb, 22.0f);
    band->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), glm::vec2(0.0f, -6.0f), 8.0f);
    engine::ui::RectTransform* text = Fill("Title", &ribbon->Transform());
    text->Stretch(glm::vec2(24.0f, 4.0f), glm::vec2(-24.0f, -4.0f));
    engine::ui::Text* label = Label(text, titleId, kTitleSize);
    // With wrapping off, a long translation shrinks from kTitleSize down to 36 to stay on one
    // line.
    label->SetBestFit(true, 36, kTitleSize);
    label->SetWrap(false);
    return label;
}

engine::ui::Button* PushButton(const std::string& name, engine::Transform* parent, glm::vec2 pos,
                               glm::vec2 size, unsigned face, unsigned lip, int labelId) {
    engine::ui::RectTransform* rect = Box(name, parent, glm::vec2(0.5f), pos, size);
    engine::ui::RectTransform* lipRect = Fill("Lip", &rect->Transform());
    // The lip has the face's top and sides but reaches kLip lower, and it is made first so that
    // the face covers all but that strip.
    lipRect->Stretch(glm::vec2(0.0f, -kLip), glm::vec2(0.0f, 0.0f));
    Shape(lipRect, lip, size.y * 0.3f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.2f), glm::vec2(0.0f, -4.0f), 6.0f);
    engine::ui::RectTransform* faceRect = Fill("Face", &rect->Transform());
    engine::ui::Image* faceImage = Shape(faceRect, face, size.y * 0.3f);
    // The face alone takes presses. The lip and the label stay out of raycasts, so the area that
    // can be pressed is the button's own rect without the strip below it.
    faceImage->SetRaycastTarget(true);
    // Zero counts as a text id; only a negative one leaves the label out, as RoundButton does with
    // -1.
    if (labelId >= 0) {
        engine::ui::RectTransform* text = Fill("Label", &faceRect->Transform());
        text->Stretch(glm::vec2(16.0f, 4.0f), glm::vec2(-16.0f, -4.0f));
        engine::ui::Text* t = Label(text, labelId, kButtonSize);
        t->SetBestFit(true, 28, kButtonSize);
        t->SetWrap(false);
    }
    auto* button = rect->GameObject()->AddComponent<engine::ui::Button>();
    AnimateButton::Attach(button, 0.2f);
    return button;
}

engine::ui::Button* RoundButton(const std::string& name, engine::Transform* parent, float size,
                                unsigned face, unsigned lip, const std::string& icon,
                                bool* iconShown) {
    engine::ui::Button* button =
        PushButton(name, parent, glm::vec2(0.0f), glm::vec2(size), face, lip, -1);
    // Round, lip and all.
    for (const char* part : {"Face", "Lip"})
        if (engine::GameObject* o = button->GameObject()->FindChild(part))
            if (auto* image = o->GetComponent<engine::ui::Image>())
                image->SetCornerRadius(size * 0.5f);
    engine::GameObject* faceObject = button->GameObject()->FindChild("Face");
    const bool shown = Icon(Box("Icon", &faceObject->Transform(), glm::vec2(0.5f), glm::vec2(0.0f),
                                glm::vec2(size * 0.7f)),
                            icon);
    if (iconShown)
        *iconShown = shown;
    return button;
}

engine::ui::Button* CloseButton(engine::ui::RectTransform* panel) {
    constexpr float kSize = 96.0f;
    bool iconShown = false;
    engine::ui::Button* button =
        RoundButton("BtnClose", &panel->Transform(), kSize, kClose, kCloseLip, "close", &iconShown);
    auto* rect = engine::ui::RectTransform::Of(button->GameObject());
    // The button straddles the panel's top-right corner. A panel centred across the screen
    // and nearly as wide as it would push the button against the side (or past it): then it
    // moves in until it keeps the edge margin on the narrowest screen, 720 units wide.
    constexpr float kInset = 18.0f;
    float inset = kInset;
    const bool centred = panel->AnchorMin().x == 0.5f && panel->AnchorMax().x == 0.5f &&
                         panel->Pivot().x == 0.5f && panel->AnchoredPosition().x == 0.0f;
    if (centred) {
        // Distance from the panel's centre to the button's outer side at the normal inset. For a
        // 680 wide panel it is 340 - 18 + 48 = 370, while room is 360 - 24 = 336, so the inset
        // grows by 34 to 52 and the button ends exactly at 336. Panels up to 612 wide keep the
        // inset of 18.
        const float outer = 0.5f * panel->SizeDelta().x - kInset + 0.5f * kSize;
        const float room = 0.5f * InterfaceRoot::REFERENCE_WIDTH - kEdgeMargin;
        inset += std::max(0.0f, outer - room);
    }
    // Replaces the centred placement from RoundButton: anchored to the panel's corner but with a
    // central pivot, so the insets measure to the button's middle.
    rect->Place(glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(-inset, -kInset), glm::vec2(kSize));
    if (iconShown)
        return button;
    // Without the font's icon the cross is drawn as two bars turned 45 degrees either way, their
    // ends rounded by a radius of half their thickness.
    engine::GameObject* face = button->GameObject()->FindChild("Face");
    for (float angle : {45.0f, -45.0f}) {
        engine::ui::RectTransform* bar =
            Box("Cross", &face->Transform(), glm::vec2(0.5f), glm::vec2(0.0f),
                glm::vec2(kSize * 0.55f, kSize * 0.14f));
        bar->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
        Shape(bar, 0xFFFFFF, kSize * 0.07f);
    }
    return button;
}

bool Icon(engine::ui::RectTransform* rect, const std::string& name) {
    engine::ui::IconFont& icons = engine::ui::IconFont::Shared();
    if (!icons.Available() || icons.Codepoint(name) == 0)
        return false;
    // Installing again only renews the same on-demand maker.
    static bool installed = false;
    // Reached only once the font is known to have the icon, so a call that fails above leaves the
    // installation to a later one.
    if (!installed) {
        installed = true;
        icons.InstallSprites(engine::SpriteLibrary::Shared());
    }
    auto* image = rect->GameObject()->AddComponent<engine::ui::Image>();
    image->SetSprite(std::string(engine::ui::IconFont::kSpritePrefix) + name);
    image->SetRaycastTarget(false);
    return true;
}

void CoinIcon(engine::ui::RectTransform* rect) {
    const float r = rect->Size().x * 0.5f;
    Shape(rect, kCoinRim, r);
    engine::ui::RectTransform* face = Fill("Face", &rect->Transform());
    // The inset and the face's radius add up to r, which keeps the face a circle. For a 100 wide
    // coin r is 50, the inset 9 and the radius 41.
    face->Stretch(glm::vec2(r * 0.18f), glm::vec2(-r * 0.18f));
    Shape(face, kCoin, r * 0.82f);
    engine::ui::RectTransform* shine = Box("Shine", &face->Transform(), glm::vec2(0.5f),
                                           glm::vec2(0.0f), glm::vec2(r * 0.28f, r * 0.9f));
    Shape(shine, 0xFFF1A8, r * 0.14f);
}

void TicketIcon(engine::ui::RectTransform* rect) {
    const glm::vec2 size = rect->Size();
    // The tilt is set on the root, so the face and the stub made below turn with it.
    rect->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 12.0f));
    Shape(rect, kTicketRim, size.y * 0.2f);
    engine::ui::RectTransform* face = Fill("Face", &rect->Transform());
    face->Stretch(glm::vec2(size.y * 0.12f), glm::vec2(-size.y * 0.12f));
    Shape(face, kTicket, size.y * 0.14f);
    engine::ui::RectTransform* stub =
        Box("Stub", &face->Transform(), glm::vec2(0.5f), glm::vec2(size.x * 0.18f, 0.0f),
            glm::vec2(size.x * 0.06f, size.y * 0.6f));
    Shape(stub, 0xFFFFFF, size.x * 0.03f, 0.8f);
}

}  // namespace UiStyle
