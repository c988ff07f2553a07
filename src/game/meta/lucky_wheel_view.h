#pragma once
// The lucky wheel on its home page: six gifts on a wheel, a free spin every five levels with
// a progress bar towards it, the five-second spin that stops with the won gift under the
// pointer, the gift shown and paid.
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/meta/lucky_wheel.h"
#include "game/meta/wheel_data.h"
#include "game/ui/popup.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class CoinBurst;
class GiftWheel;
class PreviewGift;

class LuckyWheelView : public Popup {
  public:
    static inline const char* PATH = "Popups/LuckyWheelView";
    static engine::GameObject* Build();

    void ResetWheel();
    void InitData();
    void OnCLickRotate();
    int CheckRatioRange(int index) const { return LuckyWheel::CheckRatioRange(index); }
    void ClaimGift(const DataGiftWheel& data);

    // Run when a spin starts and after its gift is paid (the home page blocks paging with
    // them, so a spin is not left half way).
    void SetOnStartSpin(std::function<void()> hook) { _onStartSpin = std::move(hook); }
    void SetOnCompleteSpin(std::function<void()> hook) { _onCompleteSpin = std::move(hook); }

    bool IsEnableSpin() const { return _isEnableSpin; }
    bool IsSpinning() const { return _spinning; }
    float CurrentTime() const { return _currentTime; }
    engine::ui::RectTransform* Wheel() const { return _wheel.Get(); }
    engine::ui::RectTransform* Rim() const { return _rim.Get(); }
    engine::ui::Text* ProgressText() const { return _textProces.Get(); }
    engine::ui::Image* ProgressBar() const { return _process.Get(); }
    PreviewGift* Preview() const { return _previewGift.Get(); }
    // The confetti burst over the wheel as it settles on the won gift.
    CoinBurst* Particle() const { return _particle.Get(); }
    const std::vector<engine::Handle<GiftWheel>>& Gifts() const { return _listGift; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Set once the template has made every part: the component is enabled while it is still
    // being built, before there is anything to refresh.
    bool _ready = false;
    engine::Routine RotateWheel(LuckyWheel::Spin spin);
    void FadeMask(float alpha, float duration);

    WheelData _data;
    std::vector<engine::Handle<GiftWheel>> _listGift;
    engine::Handle<engine::ui::RectTransform> _wheel;
    // The gold rim round the wheel: grows with it during a spin, so the wheel never covers it.
    engine::Handle<engine::ui::RectTransform> _rim;
    engine::Handle<engine::ui::Image> _imgSpin;
    engine::Handle<engine::ui::Image> _process;
    engine::Handle<engine::ui::Text> _textProces;
    std::function<void()> _onStartSpin;
    std::function<void()> _onCompleteSpin;
    engine::Handle<CoinBurst> _particle;
    engine::Handle<PreviewGift> _previewGift;
    float _angleOfOneGift = LuckyWheel::AngleOfOneGift();
    float _currentTime = 0;
    engine::RoutineHandle _rotate;
    bool _isEnableSpin = false;
    bool _spinning = false;
    // The gift of the spin under way, owed until it is granted.
    DataGiftWheel _spinGift;
};
