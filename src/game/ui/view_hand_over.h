#pragma once
// What the interface manager hands each kind of view after opening it. A real view derives
// from Popup and from its kind's interface here; the manager finds the interface on whatever
// view its template built, so a view lands by registering its template (ViewTemplates) without
// touching the manager. Like the pointer handlers of the toolkit, one small interface a kind.
#include "game/core/data_tool.h"
#include "game/core/reward_box_data.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {
class Transform;
}

namespace ViewHandOver {

class ToolView {
  public:
    virtual ~ToolView() = default;
    // `earned` stores what the offer gives the moment it is earned; `callback` hands it over
    // when the offer closes.
    virtual void InitData(const DataTool& data, std::function<void(bool)> callback,
                          std::function<void()> earned) = 0;
};
class HardLevelView {
  public:
    virtual ~HardLevelView() = default;
    virtual void InitData() = 0;
};
// The win and lose views.
class InfoView {
  public:
    virtual ~InfoView() = default;
    virtual void SetInfo() = 0;
};
class ClaimToolView {
  public:
    virtual ~ClaimToolView() = default;
    virtual void InitData(std::vector<engine::Transform*> listPos) = 0;
};
class SettingView {
  public:
    virtual ~SettingView() = default;
    virtual void SetUpSettingPopup(bool isGamePlay) = 0;
};
// The ranking view: SetInfo builds the board at the first opening in each scene.
class RankView {
  public:
    virtual ~RankView() = default;
    virtual void SetInfo() = 0;
};
class RewardView {
  public:
    virtual ~RewardView() = default;
    virtual void SetInfo(glm::vec3 posOfGift, const RewardBoxData& boxData,
                         std::function<void()> callback) = 0;
};

}  // namespace ViewHandOver
