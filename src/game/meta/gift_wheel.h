#pragma once
// The wheel's gifts: a sector's gift (picture and number) and the panel that shows the gift
// just won.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "game/meta/wheel_data.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui
class LuckyWheelView;

class GiftWheel : public engine::Behaviour {
  public:
    // Slot `slot` of the wheel: a node at the wheel's centre turned to its sector, the gift
    // near the rim.
    static GiftWheel* Build(engine::Transform* wheel, int slot, const DataGiftWheel& data,
                            LuckyWheelView* owner, float radius);
    void InitData();
    const DataGiftWheel& DataGift() const { return _dataGift; }
    engine::ui::Text* CountText() const { return _count.Get(); }

  private:
    DataGiftWheel _dataGift;
    engine::Handle<engine::ui::Text> _count;
    engine::Handle<LuckyWheelView> _wheel;
};

class PreviewGift : public engine::Behaviour {
  public:
    static constexpr int KINDS = 5;  // TYPE_REWARD values
    static PreviewGift* Build(engine::Transform* parent);
    // Keeps the gift and shows it: its picture and "+Count".
    void InitData(const DataGiftWheel& data);
    const DataGiftWheel& Data() const { return _data; }
    engine::ui::Text* CountText() const { return _count.Get(); }
    engine::ui::CanvasGroup* Group() const { return _cv.Get(); }

  private:
    engine::Handle<engine::ui::RectTransform> _image[KINDS];
    engine::Handle<engine::ui::Text> _count;
    DataGiftWheel _data;
    engine::Handle<engine::ui::CanvasGroup> _cv;
};
