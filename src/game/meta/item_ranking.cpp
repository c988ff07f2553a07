/*
 * Builds and fills one ranking row. Build makes the widgets with empty texts and starting colours;
 * SetData then brings the country and SetRank the place, neither needing the other. The kept copy
 * of the data lets ShowTexts rewrite the name and score when the language event fires or the row
 * is enabled again.
 */
#include "game/meta/item_ranking.h"

#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/meta/flag_images.h"
#include "game/meta/ranking.h"
#include "game/ui/ui_style.h"

namespace {
// Row backgrounds: the player's row gold, the others the panel's rim tone.
constexpr unsigned kSpriteRank[2] = {0xFFE08A, 0xF3E6CF};
// Medals for ranks 1, 2, 3: gold, silver, bronze.
constexpr unsigned kTopRankFrame[Ranking::MEDALS] = {0xF7CE2A, 0xC9CED6, 0xD08A4E};
// Ring colours around the medal faces; the same frame indexes both tables, so their order must
// match.
constexpr unsigned kTopRankRim[Ranking::MEDALS] = {0xC99A12, 0x9AA1AC, 0x9C6235};
}  // namespace

ItemRanking* ItemRanking::Build(engine::Transform* parent, const std::string& name) {
    using UiStyle::Box;
    engine::ui::RectTransform* rect =
        Box(name, parent, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f), glm::vec2(WIDTH, HEIGHT));
    rect->SetPivot(glm::vec2(0.5f, 1.0f));
    auto* item = rect->GameObject()->AddComponent<ItemRanking>();
    item->_imgFrameRank = UiStyle::Shape(rect, kSpriteRank[1], 22.0f);

    engine::Transform* t = &rect->Transform();
    // Rank: a medal or a number in the first 90 units.
    engine::ui::RectTransform* medal =
        Box("Medal", t, glm::vec2(0.0f, 0.5f), glm::vec2(20.0f, 0.0f), glm::vec2(64.0f));
    item->_imgRank = UiStyle::Shape(medal, kTopRankRim[0], 32.0f);
    // SetRank finds this child by its name to recolour it, so the two strings must agree.
    engine::ui::RectTransform* medalFace = UiStyle::Fill("Face", &medal->Transform());
    medalFace->Stretch(glm::vec2(6.0f), glm::vec2(-6.0f));
    UiStyle::Shape(medalFace, kTopRankFrame[0], 26.0f);
    engine::ui::RectTransform* rankText =
        Box("Rank", t, glm::vec2(0.0f, 0.5f), glm::vec2(8.0f, 0.0f), glm::vec2(88.0f, 70.0f));
    item->_textRank = UiStyle::Label(rankText, "", UiStyle::kCounterSize);
    item->_textRank->SetBestFit(true, 20, UiStyle::kCounterSize);

    engine::ui::RectTransform* flag =
        Box("Flag", t, glm::vec2(0.0f, 0.5f), glm::vec2(104.0f, 0.0f), glm::vec2(84.0f, 59.0f));
    item->_flag = flag->GameObject()->AddComponent<engine::ui::Image>();
    item->_flag->SetRaycastTarget(false);

    engine::ui::RectTransform* country =
        Box("Name", t, glm::vec2(0.0f, 0.5f), glm::vec2(204.0f, 0.0f), glm::vec2(220.0f, 70.0f));
    // Growing right from 204, the 220 wide name ends at 424; the score, hung 20 in from the right
    // edge of the 600 wide row, starts at 430. That leaves 6 units between them.
    country->SetPivot(glm::vec2(0.0f, 0.5f));
    item->_countryName = UiStyle::Label(country, "", UiStyle::kBodySize, false);
    item->_countryName->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    item->_countryName->SetBestFit(true, 20, UiStyle::kBodySize);

    engine::ui::RectTransform* score =
        Box("Score", t, glm::vec2(1.0f, 0.5f), glm::vec2(-20.0f, 0.0f), glm::vec2(150.0f, 70.0f));
    score->SetPivot(glm::vec2(1.0f, 0.5f));
    item->_score = UiStyle::Label(score, "", UiStyle::kBodySize);
    item->_score->SetAlignment(engine::ui::TextAnchor::MiddleRight);
    item->_score->SetBestFit(true, 20, UiStyle::kBodySize);
    return item;
}

void ItemRanking::SetData(const CountryData& data, bool isYourRank) {
    _isYourRank = isYourRank;
    _imgFrameRank->SetColor(UiStyle::Hex(kSpriteRank[isYourRank ? 0 : 1]));
    _data = data;
    // Set before ShowTexts, which returns at once while it is false.
    _hasData = true;
    _flag->SetSprite(FlagImages::SpriteName(data.Flag));
    ShowTexts();
}

void ItemRanking::ShowTexts() {
    // A row can be enabled before SetData, when there is no name or score to write.
    if (!_hasData)
        return;
    // The country's name and the score as the player's language writes them.
    const int language = UserData::LanguageId();
    _countryName->SetText(_data.DisplayName(language));
    _score->SetText(Utils::GroupDigits(_data.Score, language));
}

void ItemRanking::OnEnable() {
    // The flag keeps the row registered once however often this runs; a second registration would
    // rewrite the texts twice per change.
    if (!_listening)
        EventManager::OnUpdateLanguage.Add(this, &ItemRanking::ShowTexts);
    _listening = true;
    // A disabled row does not hear of language changes, so its texts are written afresh.
    ShowTexts();
}

void ItemRanking::OnDisable() {
    if (_listening)
        EventManager::OnUpdateLanguage.Remove(this, &ItemRanking::ShowTexts);
    _listening = false;
}

void ItemRanking::SetRank(int rank, int frame) {
    _textRank->SetText(Ranking::RankText(rank));
    // Ranks 0 to 2 hide the number; rank 3 is the first to show it.
    _textRank->GameObject()->SetActive(rank > 2);
    // The frame is checked because it indexes both colour tables: rank 1 with frame 1 shows
    // silver, rank 5 with frame 1 no medal.
    const bool medal = rank < Ranking::MEDALS && frame >= 0 && frame < Ranking::MEDALS;
    _imgRank->GameObject()->SetActive(medal);
    if (medal) {
        _imgRank->SetColor(UiStyle::Hex(kTopRankRim[frame]));
        if (auto* face = _imgRank->GameObject()->FindChild("Face"))
            face->GetComponent<engine::ui::Image>()->SetColor(UiStyle::Hex(kTopRankFrame[frame]));
    }
}
