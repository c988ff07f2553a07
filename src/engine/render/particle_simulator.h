#pragma once
// Moves the particles of every ParticleSystem on the world clock: a burst when a system
// starts playing (again each lifetime for a looping burst), a steady stream along the path
// the object moved for a system with a rate (trails). Particles stay where they were emitted,
// so a trail hangs behind a moving vehicle, and they live out their lifetime even after the
// system stops or its object goes away. CPU only; the renderer draws what is here.
#include "engine/object/handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class ParticleSystem;
class World;

struct Particle {
    glm::vec3 origin;
    glm::vec3 velocity;
    double birth;  // world time (scaled, so a paused game freezes its effects)
    float lifetime;
    float size;
    float gravity;
    glm::vec4 color;
};

class ParticleSimulator {
  public:
    struct Emitter {
        Handle<ParticleSystem> system;
        int layer = 0;
        bool wasPlaying = false;
        double lastAge = 0.0;
        int burstsDone = 0;
        double carry = 0.0;  // fractional particles owed to a stream
        glm::vec3 lastPosition{0.0f};
        std::vector<Particle> particles;
    };

    // Emits and retires particles up to the world's current time.
    void Update(World& world);
    // What a live particle looks like now: t runs 0..1 over its life.
    static glm::vec3 PositionAt(const Particle& p, double now);
    static float LifeFraction(const Particle& p, double now);

    const std::vector<Emitter>& Emitters() const { return emitters_; }
    double Now() const { return now_; }
    size_t LiveCount() const;

    // Hard cap per system, so a runaway rate cannot eat the frame.
    static constexpr size_t kMaxPerSystem = 4000;

  private:
    Emitter& EmitterFor(ParticleSystem* system);
    void Emit(Emitter& e, const ParticleSystem& s, glm::vec3 from, glm::vec3 to, int count,
              double fromTime, double toTime, bool burst);
    float Random();

    std::vector<Emitter> emitters_;
    double now_ = 0.0;
    bool started_ = false;
    uint64_t seed_ = 0x5EED5EEDull;
};

}  // namespace engine
