/*
 * Builds the ranking popup and fills it with a board that Ranking has scored and sorted. Build
 * makes the lasting parts once: the scroll list, the caption and the pinned row. Start then calls
 * SetInfo, which draws the board, loads its flags, makes one row per country and fills the pinned
 * row. The scene load count kept in _builtForLoad turns repeated calls within a scene into early
 * returns. Row placing, content height and the visibility test run each LateUpdate share one
 * pitch, row height plus gap, and must change together.
 */
#include "game/meta/rank_view.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/meta/flag_images.h"
#include "game/meta/item_ranking.h"
#include "game/meta/meta_look.h"
#include "game/ui/localization.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

namespace {
constexpr glm::vec2 kPanel{660.0f, 1000.0f};
// Kept clear of the coin and ticket counters along the top of the screen.
constexpr float kPanelY = -60.0f;
constexpr float kListTop = -130.0f;
// Both the viewport's height and the window ShowRowsInSight tests against, so the two cannot drift
// apart.
constexpr float kListHeight = 680.0f;
constexpr float kRowGap = 8.0f;

}  // namespace

engine::GameObject* RankView::Build() {
    PopupParts parts = PopupBuilder::Make("RankView", kPanel);
    auto* view = parts.root->AddComponent<RankView>();
    PopupBuilder::Wire(view, parts);
    parts.face->SetAnchoredPosition(glm::vec2(0.0f, kPanelY));
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonBlue, TextId::RANKING);
    // The click handler holds a handle and tests it, so a click arriving after the view is gone
    // does nothing.
    engine::Handle<RankView> self(view);
    UiStyle::CloseButton(parts.face)->onClick.AddListener([self] {
        if (self)
            self->OnClickClose();
    });

    engine::Transform* face = &parts.face->Transform();
    engine::ui::RectTransform* viewport =
        UiStyle::Box("List", face, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, kListTop),
                     glm::vec2(ItemRanking::WIDTH + 20.0f, kListHeight));
    viewport->SetPivot(glm::vec2(0.5f, 1.0f));
    UiStyle::Shape(viewport, UiStyle::kPanelRim, 24.0f, 0.5f)->SetRaycastTarget(true);
    engine::ui::RectTransform* content =
        UiStyle::Box("Content", &viewport->Transform(), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f),
                     glm::vec2(ItemRanking::WIDTH, 0.0f));
    // Pivoted at its top edge, the content grows downwards when SetInfo sets its height, and row 0
    // stays at the top of the window.
    content->SetPivot(glm::vec2(0.5f, 1.0f));
    auto* scroll = viewport->GameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    view->_scrollRect = scroll;

    // The pinned row: "Your country" above the player's own row.
    engine::ui::RectTransform* caption =
        UiStyle::Box("YourCountry", face, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 146.0f),
                     glm::vec2(ItemRanking::WIDTH, 54.0f));
    UiStyle::Label(caption, TextId::YOUR_COUNTRY, UiStyle::kBodySize, false);
    engine::ui::RectTransform* pin =
        UiStyle::Box("Pinned", face, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 130.0f),
                     glm::vec2(ItemRanking::WIDTH, 0.0f));
    view->_yourRank = ItemRanking::Build(&pin->Transform(), "YourRank");
    return parts.root;
}

void RankView::Start() {
    Popup::Start();
    SetInfo();
}

void RankView::SetInfo() {
    // The view outlives scenes; the board is built once per scene that opens it, so every
    // return home draws (and grows) the scores again.
    const int load = engine::World::Current().Scenes().LoadCount();
    // LoadCountryData saves the scores it grows, so a second pass in the same scene would grow
    // them twice.
    if (_builtForLoad == load)
        return;
    // Read before the next line overwrites the -1 that marks a view never built.
    const bool first = _builtForLoad < 0;
    _builtForLoad = load;
    for (auto& row : _rows)
        if (row)
            row->GameObject()->Destroy();
    _rows.clear();
    // One read of the table serves every later build: LoadCountryData takes it as const and writes
    // scores into the board's own copy.
    if (first)
        if (auto table = CountryTable::Load())
            _table = std::move(*table);
    _board = Ranking::LoadCountryData(_table, Localization::SystemLanguage(),
                                      UserData::SessionCount(), engine::Random::Global());

    // The player's flag goes in separately because their country may not be listed; when it is,
    // the same flag appears twice.
    std::vector<std::string> flags{_board.user.Flag};
    for (const auto& c : _board.countries)
        flags.push_back(c.Flag);
    FlagImages::Load(engine::SpriteLibrary::Shared(), flags);

    engine::ui::RectTransform* content = _scrollRect->Content();
    // The board is sorted by falling score, so the index r is also the 0-based rank.
    for (size_t r = 0; r < _board.countries.size(); ++r) {
        const CountryData& country = _board.countries[r];
        ItemRanking* row = ItemRanking::Build(&content->Transform(), "Row" + std::to_string(r));
        auto* rect = engine::ui::RectTransform::Of(row->GameObject());
        rect->SetAnchoredPosition(
            glm::vec2(0.0f, -static_cast<float>(r) * (ItemRanking::HEIGHT + kRowGap)));
        FillCountryInfo(country, static_cast<int>(r), row);
        if (country.CountryCode == _board.user.CountryCode)
            _yourRank->SetRank(static_cast<int>(r), GetRankFrame(static_cast<int>(r)));
        _rows.emplace_back(row);
    }
    content->SetSizeDelta(
        glm::vec2(ItemRanking::WIDTH,
                  static_cast<float>(_board.countries.size()) * (ItemRanking::HEIGHT + kRowGap)));
    // Switches off the rows beyond the window at once instead of leaving them on until the next
    // LateUpdate.
    ShowRowsInSight();
    // A player whose country is not listed keeps the pinned row's own rank text: none.
    _yourRank->SetData(_board.user, true);
    // No loop pass called SetRank on the pinned row in this case, so its text and medal are set
    // here by hand.
    if (_board.userRank < 0) {
        _yourRank->RankText()->SetText("-");
        _yourRank->RankText()->GameObject()->SetActive(true);
        _yourRank->Medal()->GameObject()->SetActive(false);
    }
}

void RankView::LateUpdate() { ShowRowsInSight(); }

void RankView::ShowRowsInSight() {
    if (!_scrollRect || !_scrollRect->Content())
        return;
    // How far the content has been scrolled up, in the list's units; a row is kept on while
    // any part of it (with a row's margin) lies in the window.
    const float scrolled = _scrollRect->Content()->AnchoredPosition().y;
    const float pitch = ItemRanking::HEIGHT + kRowGap;
    for (size_t r = 0; r < _rows.size(); ++r) {
        if (!_rows[r])
            continue;
        const float top = static_cast<float>(r) * pitch - scrolled;  // below the window's top
        // Scrolled by three pitches, row 2 has its top at -pitch and its bottom at -kRowGap, so it
        // stays on; row 1 ends at -pitch - kRowGap and goes off.
        const bool inSight = top + ItemRanking::HEIGHT > -pitch && top < kListHeight + pitch;
        if (_rows[r]->GameObject()->ActiveSelf() != inSight)
            _rows[r]->GameObject()->SetActive(inSight);
    }
}

void RankView::FillCountryInfo(const CountryData& data, int rank, ItemRanking* item) {
    item->SetData(data, false);
    item->SetRank(rank, GetRankFrame(rank));
}

void RankView::OnClickClose() {
    // Tested before the sound, so a refused click is silent as well.
    if (!IsAllowClick())
        return;
    MetaLook::PlayButtonSound();
    OnClickHide(true);
}
