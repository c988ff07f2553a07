#pragma once
// One row of the country ranking: medal or rank number, flag, country name and score, on a
// background that tells the player's own row (gold) from the others. The name and the score's
// digit groups follow the player's language, also when it changes.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "game/meta/country_data.h"

#include <string>

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class ItemRanking : public engine::Behaviour {
  public:
    static constexpr float WIDTH = 600.0f;
    static constexpr float HEIGHT = 96.0f;

    // A row under parent, its pivot at its top centre.
    static ItemRanking* Build(engine::Transform* parent, const std::string& name);

    // Country, flag and score; the gold background for the player's row.
    void SetData(const CountryData& data, bool isYourRank);
    // rank is 0-based: the top three show their medal (frame), the rest their number.
    void SetRank(int rank, int frame);

    bool IsYourRank() const { return _isYourRank; }
    engine::ui::Text* RankText() const { return _textRank.Get(); }
    engine::ui::Image* Medal() const { return _imgRank.Get(); }
    engine::ui::Image* Flag() const { return _flag.Get(); }
    engine::ui::Text* CountryName() const { return _countryName.Get(); }
    engine::ui::Text* Score() const { return _score.Get(); }
    engine::ui::Image* Background() const { return _imgFrameRank.Get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowTexts();

    engine::Handle<engine::ui::Image> _imgRank;
    engine::Handle<engine::ui::Text> _textRank;
    engine::Handle<engine::ui::Image> _flag;
    engine::Handle<engine::ui::Text> _countryName;
    engine::Handle<engine::ui::Text> _score;
    bool _isYourRank = false;
    engine::Handle<engine::ui::Image> _imgFrameRank;
    CountryData _data;
    bool _hasData = false;
    bool _listening = false;
};
