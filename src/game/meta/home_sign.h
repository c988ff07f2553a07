#pragma once
// One numbered level sign of the home road: a pole carrying a round sign with the level's
// number. Signs ahead are painted plain; the reached sign is lit gold and bounces on its pole
// when the bus arrives.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/render/material.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

class HomeSign : public engine::Behaviour {
  public:
    struct Wiring {
        engine::Transform* pole = nullptr;
        engine::ui::Text* textLevel = nullptr;
        engine::MeshRenderer* signMesh = nullptr;
        engine::MeshRenderer* nodeMesh = nullptr;
        engine::ParticleSystem* particle = nullptr;  // may be absent
    };
    void Wire(const Wiring& wiring);

    // The level number on the sign, both meshes painted with signMat.
    void SetInfo(int level, engine::MaterialPtr signMat);
    // Reached: the sparkle, the paint, and the pole stretched up and settling back.
    void SetUnlock(engine::MaterialPtr signMat);

    engine::ui::Text* TextLevel() const { return _textLevel.Get(); }
    engine::Transform* Pole() const;
    const engine::MaterialPtr& SignMaterial() const;

    static constexpr float kStretchY = 1.2f;
    static constexpr float kStretchDuration = 0.15f;
    static constexpr float kSettleDuration = 0.5f;

  private:
    void Paint(const engine::MaterialPtr& signMat);

    engine::Handle<engine::GameObject> _pole;
    engine::Handle<engine::ui::Text> _textLevel;
    engine::Handle<engine::MeshRenderer> _signMesh;
    engine::Handle<engine::MeshRenderer> _nodeMesh;
    engine::Handle<engine::ParticleSystem> _particle;
};
