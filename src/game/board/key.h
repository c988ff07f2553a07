#pragma once
// A small decoration a vehicle carries and loses when it leaves its spot. It gates nothing.
#include "engine/object/component.h"
#include "engine/object/handle.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class Key : public engine::Behaviour {
  public:
    // The vehicle set off towards a slot or entered the portal: the key goes.
    void OnReceive();

    engine::MeshRenderer* Model() const { return _model.Get(); }
    engine::ParticleSystem* Particle() const { return _particle.Get(); }
    void Setup(engine::MeshRenderer* model, engine::ParticleSystem* particle);

  private:
    engine::Handle<engine::MeshRenderer> _model;
    engine::Handle<engine::ParticleSystem> _particle;
};
