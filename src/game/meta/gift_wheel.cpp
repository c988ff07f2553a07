/*
 * Builds the gifts on the wheel and the panel that presents a won one. Both classes work in two
 * steps: Build creates the parts and leaves the count label blank, and InitData writes the number.
 * InitData uses that label without a check, so it must run on an object that came from Build.
 */
#include "game/meta/gift_wheel.h"

#include "engine/object/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/lucky_wheel.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/meta_look.h"
#include "game/ui/ui_style.h"

GiftWheel* GiftWheel::Build(engine::Transform* wheel, int slot, const DataGiftWheel& data,
                            LuckyWheelView* owner, float radius) {
    // The node sits on the wheel's centre, and its picture and count are placed straight up from
    // there, so turning the node swings both round to their slot. With a radius of 300 the picture
    // is centred at 198 and covers 147 to 249, and the count is centred at 114 and covers 89 to
    // 139, so they do not overlap.
    engine::ui::RectTransform* node = UiStyle::Box(
        "Gift" + std::to_string(slot), wheel, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(10.0f));
    auto* gift = node->GameObject()->AddComponent<GiftWheel>();
    gift->_dataGift = data;
    gift->_wheel = owner;
    engine::ui::RectTransform* preview =
        UiStyle::Box("Preview", &node->Transform(), glm::vec2(0.5f),
                     glm::vec2(0.0f, radius * 0.66f), glm::vec2(radius * 0.34f));
    engine::ui::RectTransform* count =
        UiStyle::Box("Count", &node->Transform(), glm::vec2(0.5f), glm::vec2(0.0f, radius * 0.38f),
                     glm::vec2(radius * 0.5f, 50.0f));
    gift->_count = UiStyle::Label(count, "", UiStyle::kCounterSize);
    gift->_count->SetBestFit(true, 20, UiStyle::kCounterSize);
    MetaLook::RewardPicture(preview, data.TypeReward);
    node->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, LuckyWheel::SlotAngle(slot)));
    return gift;
}

void GiftWheel::InitData() { _count->SetText(std::to_string(_dataGift.Count)); }

PreviewGift* PreviewGift::Build(engine::Transform* parent) {
    engine::ui::RectTransform* rect =
        UiStyle::Box("PreviewGift", parent, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(300.0f));
    auto* preview = rect->GameObject()->AddComponent<PreviewGift>();
    preview->_cv = rect->GameObject()->AddComponent<engine::ui::CanvasGroup>();
    UiStyle::Shape(rect, UiStyle::kPanelRim, 40.0f);
    engine::ui::RectTransform* face = UiStyle::Fill("Face", &rect->Transform());
    // The face is inset by 6 on each side, which leaves the shape behind it visible as a rim. Its
    // corner radius is smaller by the same 6, 34 against 40, so the rim keeps an even width round
    // the corners.
    face->Stretch(glm::vec2(6.0f), glm::vec2(-6.0f));
    UiStyle::Shape(face, UiStyle::kPanel, 34.0f);
    // One picture per reward kind, the won gift's shown.
    for (int kind = 0; kind < PreviewGift::KINDS; ++kind) {
        engine::ui::RectTransform* picture =
            UiStyle::Box("Image" + std::to_string(kind), &face->Transform(), glm::vec2(0.5f),
                         glm::vec2(0.0f, 30.0f), glm::vec2(140.0f));
        // The loop index is cast straight to TYPE_REWARD and is also the index into _image, so the
        // enum's values and KINDS have to stay in step.
        MetaLook::RewardPicture(picture, static_cast<Configs::TYPE_REWARD>(kind));
        picture->GameObject()->SetActive(false);
        preview->_image[kind] = picture;
    }
    engine::ui::RectTransform* count =
        UiStyle::Box("Count", &face->Transform(), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 50.0f),
                     glm::vec2(260.0f, 64.0f));
    preview->_count = UiStyle::Label(count, "", UiStyle::kTitleSize);
    preview->_count->SetBestFit(true, 24, UiStyle::kTitleSize);
    return preview;
}

void PreviewGift::InitData(const DataGiftWheel& data) {
    _data = data;
    // Each picture is set on or off, not just the new one switched on, so the previous gift's
    // picture disappears when the panel is used again. A kind outside 0 to KINDS - 1 leaves them
    // all hidden.
    for (int kind = 0; kind < KINDS; ++kind)
        if (_image[kind])
            _image[kind]->GameObject()->SetActive(kind == static_cast<int>(data.TypeReward));
    _count->SetText("+" + std::to_string(data.Count));
}
