#pragma once
// A burst or stream of simple particles. The game only starts, stops and asks about them; the
// renderer reads the settings to draw. Particles are simulated on the world clock so headless
// runs see the same lifetimes.
#include "engine/object/component.h"

#include <glm/glm.hpp>

namespace engine {

struct ParticleSettings {
    int burstCount = 20;         // particles emitted at Play
    float ratePerSecond = 0.0f;  // continuous emission while playing (trails)
    float lifetime = 0.8f;
    float speed = 4.0f;
    float size = 0.3f;
    float gravity = -9.8f;
    glm::vec4 color{1.0f};
    bool loop = false;
    // A one-shot effect object removes itself once its particles are gone.
    bool destroyWhenDone = false;
};

class ParticleSystem : public Behaviour {
  public:
    ParticleSettings settings;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds since the last Play.
    double Age() const { return age_; }

  protected:
    void Update() override;

  private:
    bool playing_ = false;
    double age_ = 0.0;
};

}  // namespace engine
