#pragma once
// The country ranking: every listed country by score with medals for the top three, in a
// scroll list, and the player's own country pinned below it with its place. The view lives for
// the whole run; its board is built again by every new scene that opens it, so scores grow with
// play.
#include "engine/object/handle.h"
#include "game/meta/country_data.h"
#include "game/meta/ranking.h"
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class ScrollRect;
}
class ItemRanking;

class RankView : public Popup, public ViewHandOver::RankView {
  public:
    static inline const char* PATH = "Popups/RankView";
    static engine::GameObject* Build();

    // Scores drawn and grown, rows made and sorted, the player's row pinned; once per scene
    // load, later calls in the same scene keep the board.
    void SetInfo() override;
    // The medal of a 0-based rank (0..2), or -1 for none.
    static int GetRankFrame(int rank) { return Ranking::MedalIndex(rank); }

    const Ranking::Board& Board() const { return _board; }
    ItemRanking* YourRank() const { return _yourRank.Get(); }
    const std::vector<engine::Handle<ItemRanking>>& Rows() const { return _rows; }
    engine::ui::ScrollRect* ScrollList() const { return _scrollRect.Get(); }

    void OnClickClose();

  protected:
    void Start() override;
    // Rows wholly outside the list's window are switched off while they are out of sight: a
    // long board then draws only the handful of rows that show.
    void LateUpdate() override;

  private:
    void FillCountryInfo(const CountryData& data, int rank, ItemRanking* item);
    void ShowRowsInSight();

    engine::Handle<engine::ui::ScrollRect> _scrollRect;
    engine::Handle<ItemRanking> _yourRank;
    CountryTable _table;
    Ranking::Board _board;
    std::vector<engine::Handle<ItemRanking>> _rows;
    int _builtForLoad = -1;  // the scene load the board was built in
};
