#pragma once
// One booster button of the level's HUD. It shows the stock of its booster (a "+" badge in
// place of the count when there is none) and refreshes on every TOGGLE_UI and whenever the
// stored stock changes under it (the shop, open over the level, sells boosters). A press with a
// stock uses one at once; a press with none opens the offer view, and a booster bought there (coins
// or a video) is used at once. A use hides the HUD for the button's effect time, so another booster
// or the settings cannot be pressed while the effect plays.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/core/data_tool.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

class BtnTools : public engine::Behaviour {
  public:
    static constexpr float kDefaultEffectDuration = 1.0f;

    // --- authoring ---
    void SetData(const DataTool& data) { _data = data; }
    // The count label, and the badge it is drawn on (shown and hidden with it; may be unset).
    void SetTextUseCount(engine::ui::Text* text, engine::GameObject* badge = nullptr);
    void SetIconPlus(engine::GameObject* icon);
    void SetIsStackable(bool stackable) { _isStackable = stackable; }
    void SetEffectDuration(float seconds) { _effectDuration = seconds; }
    // The VIP pick panel, shown while the VIP slot booster waits for a car (may stay unset).
    void SetToolUI(engine::GameObject* toolUI);

    // Re-reads the stock and shows it (only for a stackable button).
    void UpdateState();
    // The press (bound to the button).
    void OnClick();
    // Uses one booster: the stock goes down by one, the HUD hides, the effect plays.
    void OnEffect();

    const DataTool& Data() const { return _data; }
    int UseCount() const { return _useCount; }
    float EffectDuration() const { return _effectDuration; }
    engine::ui::Text* TextUseCount() const { return _textUseCount.Get(); }
    engine::GameObject* IconPlus() const { return _iconPlus.Get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void OnToggleUI(bool isEnable);
    engine::Routine ShowUIAfterEffect();

    engine::Handle<engine::ui::Text> _textUseCount;
    engine::Handle<engine::GameObject> _countBadge;
    engine::Handle<engine::GameObject> _iconPlus;
    DataTool _data;
    bool _isStackable = true;
    float _effectDuration = kDefaultEffectDuration;
    engine::Handle<engine::GameObject> _toolUI;
    int _useCount = 0;
    bool _listening = false;
};
