#include "game/meta/item_daily_reward.h"

#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/meta/daily_reward.h"
#include "game/meta/meta_look.h"
#include "game/ui/language.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

#include <algorithm>
#include <vector>

namespace {
// Frames: a plain rim for other days, gold for the day that can be claimed next.
constexpr unsigned kFrame[2] = {0xE9D9BF, 0xF7CE2A};
constexpr unsigned kFace = 0xFFFDF7;

// What a day pays, in the order it is shown: the coins, then each booster (one of each whatever
// its count).
std::vector<Configs::TYPE_REWARD> PictureKinds(const DataDailyReward& d) {
    using R = Configs::TYPE_REWARD;
    std::vector<R> kinds;
    if (d.CountCoins > 0)
        kinds.push_back(R::COIN);
    if (d.CountShuffle > 0)
        kinds.push_back(R::SHUFFLE);
    if (d.CountSort > 0)
        kinds.push_back(R::SORT);
    if (d.CountVipSlot > 0)
        kinds.push_back(R::VIP_SLOT);
    return kinds;
}

// The line under the pictures: the coins when there are any ("500", its boosters show as their
// own pictures beside the coin), else how many boosters ("x1").
std::string CountLine(const DataDailyReward& d) {
    if (d.CountCoins > 0)
        return std::to_string(d.CountCoins);
    const int tools = (d.CountShuffle > 0) + (d.CountSort > 0) + (d.CountVipSlot > 0);
    return "x" + std::to_string(tools);
}
}  // namespace

ItemDailyReward* ItemDailyReward::Build(engine::Transform* parent, const DataDailyReward& data,
                                        glm::vec2 pos, glm::vec2 size) {
    engine::ui::RectTransform* rect =
        UiStyle::Box("Day" + std::to_string(data.Id + 1), parent, glm::vec2(0.5f), pos, size);
    auto* item = rect->GameObject()->AddComponent<ItemDailyReward>();
    item->_data = data;
    item->_imgFrame = UiStyle::Shape(rect, kFrame[0], 26.0f);
    engine::ui::RectTransform* face = UiStyle::Fill("Face", &rect->Transform());
    face->Stretch(glm::vec2(6.0f), glm::vec2(-6.0f));
    UiStyle::Shape(face, kFace, 20.0f);
    engine::Transform* t = &face->Transform();

    // "Day 3": the localized word followed by the number.
    engine::ui::RectTransform* day = UiStyle::Box(
        "Day", t, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -8.0f), glm::vec2(size.x - 24.0f, 44.0f));
    item->_textDay = UiStyle::Label(day, "", 32, false);
    item->_textDay->SetBestFit(true, 18, 32);
    day->GameObject()->AddComponent<Language>()->SetTextId(TextId::DAY);

    const float icon = std::min(size.x, size.y) * 0.38f;
    // Every reward of the day side by side, each with its own picture, shrunk to share the
    // day's width when there are several.
    const std::vector<Configs::TYPE_REWARD> kinds = PictureKinds(data);
    const float gap = 6.0f;
    const int n = std::max<int>(1, static_cast<int>(kinds.size()));
    const float each = std::min(icon, (size.x - 28.0f - gap * (n - 1)) / n);
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        const float x = (i - (n - 1) * 0.5f) * (each + gap);
        engine::ui::RectTransform* preview =
            UiStyle::Box(i == 0 ? std::string("Preview") : "Preview" + std::to_string(i), t,
                         glm::vec2(0.5f), glm::vec2(x, -2.0f), glm::vec2(each));
        MetaLook::RewardPicture(preview, kinds[i]);
        if (i == 0)
            item->_preview = preview->GameObject()->GetComponent<engine::ui::Image>();
    }

    engine::ui::RectTransform* count = UiStyle::Box(
        "Count", t, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 4.0f), glm::vec2(size.x - 24.0f, 48.0f));
    item->_count = UiStyle::Label(count, CountLine(data), UiStyle::kCounterSize);
    item->_count->SetBestFit(true, 20, UiStyle::kCounterSize);

    // The claimed mark: the day dimmed under a green tick badge.
    engine::ui::RectTransform* selected = UiStyle::Fill("Selected", &rect->Transform());
    UiStyle::Shape(selected, 0x2B2B3A, 26.0f, 0.45f);
    engine::ui::RectTransform* badge = UiStyle::Box(
        "Badge", &selected->Transform(), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(icon * 0.9f));
    UiStyle::Shape(badge, UiStyle::kPrimary, icon * 0.45f);
    engine::ui::RectTransform* tick = UiStyle::Fill("Tick", &badge->Transform());
    tick->Stretch(glm::vec2(icon * 0.15f), glm::vec2(-icon * 0.15f));
    if (!MetaLook::Icon(tick, "check")) {
        // Without the icon font: a tick of two white bars.
        const struct {
            glm::vec2 pos, size;
            float angle;
        } bars[] = {{{-icon * 0.12f, -icon * 0.04f}, {icon * 0.3f, icon * 0.1f}, -45.0f},
                    {{icon * 0.08f, icon * 0.04f}, {icon * 0.48f, icon * 0.1f}, 50.0f}};
        for (const auto& b : bars) {
            engine::ui::RectTransform* bar =
                UiStyle::Box("Bar", &tick->Transform(), glm::vec2(0.5f), b.pos, b.size);
            bar->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, b.angle));
            UiStyle::Shape(bar, 0xFFFFFF, b.size.y * 0.5f);
        }
    }
    item->_selected = selected->GameObject();
    selected->GameObject()->SetActive(false);
    return item;
}

// The mark's own active flag is the claimed state; there is no separate bool to keep in step.
bool ItemDailyReward::IsClaimed() const { return _selected && _selected->ActiveSelf(); }

void ItemDailyReward::InitData(int id) {
    _id = id;
    // With a Language component the number goes in as a suffix (" 3") to its localized word;
    // without one the bare number is the whole text.
    if (auto* language = _textDay->GameObject()->GetComponent<Language>())
        language->SetAddOnValue(" " + std::to_string(id));
    else
        _textDay->SetText(std::to_string(id));
    // Cleared first, so a repeated call can also take the mark away.
    _selected->SetActive(false);
    const int n = DailyReward::ClaimedDays();
    // Ids start at 0, so the claimed count is also the Id of the next day: with 2 claimed, Ids 0
    // and 1 get the mark, Id 2 the gold frame and Id 3 neither.
    _frameIndex = _data.Id == n ? 1 : 0;
    _imgFrame->SetColor(UiStyle::Hex(kFrame[_frameIndex]));
    if (_data.Id < n)
        _selected->SetActive(true);
}
