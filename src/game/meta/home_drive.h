#pragma once
// The home diorama's drive player: named drives of the bus along the road, each a path of
// points in the ground's space and a length in seconds. While it is disabled nothing plays, so
// the bus stands where the home data put it; the home screen enables it for the drive after a
// win.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/tween/tween_handle.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

class HomeDrive : public engine::Behaviour {
  public:
    void SetBus(engine::Transform* bus);
    void AddState(const std::string& name, std::vector<glm::vec3> points, float duration);
    bool HasState(const std::string& name) const { return _states.count(name) > 0; }

    // Starts a drive by name; false (nothing moves) when disabled or the name is unknown.
    bool Play(const std::string& name);
    bool IsPlaying() const { return _drive.IsActive(); }
    const std::string& PlayingState() const { return _playing; }

  protected:
    void OnDisable() override;

  private:
    struct State {
        std::vector<glm::vec3> points;
        float duration = 2.0f;
    };
    engine::Handle<engine::GameObject> _bus;
    std::map<std::string, State> _states;
    engine::TweenHandle _drive;
    std::string _playing;
};
