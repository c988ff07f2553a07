#pragma once
// One day of the reward calendar: its number, what it pays, a frame that lights the day that
// can be claimed next, and the "claimed" mark on the days already taken.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "game/meta/data_daily_reward.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class ItemDailyReward : public engine::Behaviour {
  public:
    // A day's item of `size` under parent at pos (from the parent's centre).
    static ItemDailyReward* Build(engine::Transform* parent, const DataDailyReward& data,
                                  glm::vec2 pos, glm::vec2 size);

    // id is the 1-based day number; the frame and the mark follow the saved claim count.
    void InitData(int id);
    // The item itself is not a button.
    void OnClickClaim() {}

    const DataDailyReward& Data() const { return _data; }
    int Id() const { return _id; }
    bool IsClaimed() const;
    // Which frame the day shows: 1 for the day that can be claimed next, else 0.
    int FrameIndex() const { return _frameIndex; }
    engine::ui::Text* DayText() const { return _textDay.Get(); }
    engine::ui::Text* CountText() const { return _count.Get(); }

  private:
    engine::Handle<engine::ui::Image> _preview;
    engine::Handle<engine::ui::Text> _count;
    DataDailyReward _data;
    engine::Handle<engine::GameObject> _selected;
    engine::Handle<engine::ui::Image> _imgFrame;
    engine::Handle<engine::ui::Text> _textDay;
    int _id = 0;
    int _frameIndex = 0;
};
