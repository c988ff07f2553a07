/*
 * Shows one reward kind as a picture with a count below it. Build creates a picture for each kind
 * up front, all hidden, and fills the widget at once with the default. SetData stores a copy of a
 * box and calls SetDataReward, which chooses the kind and amount and switches the pictures to
 * match.
 */
#include "game/meta/reward_win_game.h"

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/meta_look.h"
#include "game/ui/ui_style.h"

#include <string>

RewardWinGame* RewardWinGame::Build(engine::ui::RectTransform* rect) {
    auto* widget = rect->GameObject()->AddComponent<RewardWinGame>();
    const glm::vec2 size = rect->Size();
    // The picture is a square limited by the width or by 62% of the height, and the count gets the
    // rest. A 100 by 100 rect gives a picture of 62 and a count 38 high.
    const float picture = std::min(size.x, size.y * 0.62f);
    for (int type = 0; type < kTypes; ++type) {
        engine::ui::RectTransform* item = UiStyle::Box(
            "Preview" + std::to_string(type), &rect->Transform(), glm::vec2(0.5f, 1.0f),
            glm::vec2(0.0f, -picture * 0.5f), glm::vec2(picture));
        item->SetPivot(glm::vec2(0.5f));
        MetaLook::RewardPicture(item, static_cast<Configs::TYPE_REWARD>(type));
        item->GameObject()->SetActive(false);
        // The slot number is the TYPE_REWARD value, which SetDataReward compares against, so
        // kTypes must cover each kind it can choose.
        widget->_listSpriteItems[type] = item;
    }
    engine::ui::RectTransform* count =
        UiStyle::Box("Count", &rect->Transform(), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 0.0f),
                     glm::vec2(size.x, size.y - picture));
    count->SetPivot(glm::vec2(0.5f, 0.0f));
    widget->_txtCount = UiStyle::Label(count, "+0", 30);
    widget->_txtCount->SetBestFit(true, 18, 30);
    widget->_txtCount->SetWrap(false);
    widget->SetDataReward();
    return widget;
}

void RewardWinGame::SetData(const RewardBoxData& boxData) {
    _boxData = boxData;
    SetDataReward();
}

// The first amount above zero wins and the rest are not shown: a box with 0 coins, 3 tickets and 1
// shuffle reads as tickets, "+3".
void RewardWinGame::SetDataReward() {
    using R = Configs::TYPE_REWARD;
    if (!_boxData) {
        _typeReward = R::COIN;
        _count = 5;
    } else if (_boxData->Currency().x > 0) {
        _typeReward = R::COIN;
        _count = _boxData->Currency().x;
    } else if (_boxData->Currency().y > 0) {
        _typeReward = R::TICKET;
        _count = _boxData->Currency().y;
    } else if (_boxData->ToolShuffle() > 0) {
        _typeReward = R::SHUFFLE;
        _count = _boxData->ToolShuffle();
    } else if (_boxData->ToolSort() > 0) {
        _typeReward = R::SORT;
        _count = _boxData->ToolSort();
    } else if (_boxData->ToolVipSlot() > 0) {
        _typeReward = R::VIP_SLOT;
        _count = _boxData->ToolVipSlot();
    }
    if (_txtCount)
        _txtCount->SetText("+" + std::to_string(_count));
    for (int type = 0; type < kTypes; ++type)
        if (_listSpriteItems[type])
            _listSpriteItems[type]->GameObject()->SetActive(type == static_cast<int>(_typeReward));
}
