/*
 * Moves the bus along a stored path, one tween at a time: AddState files paths by name and Play
 * looks one up, so SetBus and AddState must come first.
 */
#include "game/meta/home_drive.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"

void HomeDrive::SetBus(engine::Transform* bus) { _bus = bus ? bus->GameObject() : nullptr; }

void HomeDrive::AddState(const std::string& name, std::vector<glm::vec3> points, float duration) {
    // A name added again replaces its earlier path and duration.
    _states[name] = State{std::move(points), duration};
}

bool HomeDrive::Play(const std::string& name) {
    if (!Enabled() || !_bus)
        return false;
    auto it = _states.find(name);
    if (it == _states.end()) {
        engine::Log::Warn("Home: no drive named \"{}\"; the bus stays where it is", name);
        return false;
    }
    // Stopped only once the name is known, so a failed lookup leaves a running drive alone; two
    // tweens would fight over the bus's position.
    _drive.Kill();
    _playing = name;
    // The bus turns along the road as it goes, front first.
    _drive = engine::Tweens::LocalMovePath(_bus->Transform(), it->second.points,
                                           it->second.duration, engine::PathType::CatmullRom)
                 .SetLookAt(0.02f)
                 .SetEase(engine::Ease::InOutSine);
    return true;
}

void HomeDrive::OnDisable() { _playing.clear(); }
