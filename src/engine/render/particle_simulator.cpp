#include "engine/render/particle_simulator.h"

#include "engine/core/world.h"
#include "engine/render/particle_system.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

float ParticleSimulator::Random() {
    // Own generator: drawing effects must never shift the game's random numbers.
    seed_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = seed_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

glm::vec3 ParticleSimulator::PositionAt(const Particle& p, double now) {
    float t = static_cast<float>(now - p.birth);
    return p.origin + p.velocity * t + glm::vec3(0.0f, 0.5f * p.gravity * t * t, 0.0f);
}

float ParticleSimulator::LifeFraction(const Particle& p, double now) {
    return p.lifetime > 0.0f ? static_cast<float>((now - p.birth) / p.lifetime) : 1.0f;
}

size_t ParticleSimulator::LiveCount() const {
    size_t n = 0;
    for (const Emitter& e : emitters_)
        n += e.particles.size();
    return n;
}

ParticleSimulator::Emitter& ParticleSimulator::EmitterFor(ParticleSystem* system) {
    for (Emitter& e : emitters_)
        if (e.system.Get() == system)
            return e;
    Emitter e;
    e.system = system;
    e.lastPosition = system->Transform().Position();
    emitters_.push_back(std::move(e));
    return emitters_.back();
}

void ParticleSimulator::Emit(Emitter& e, const ParticleSystem& s, glm::vec3 from, glm::vec3 to,
                             int count, double fromTime, double toTime, bool burst) {
    const ParticleSettings& k = s.settings;
    for (int i = 0; i < count && e.particles.size() < kMaxPerSystem; ++i) {
        // Spread a stream's particles along the way the object moved since last frame.
        float f = count > 1 ? (i + 1.0f) / count : 1.0f;
        Particle p;
        p.origin = glm::mix(from, to, f);
        p.birth = fromTime + (toTime - fromTime) * f;
        float theta = Random() * glm::two_pi<float>();
        float y = Random() * 2.0f - 1.0f;
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        glm::vec3 dir(r * std::cos(theta), y, r * std::sin(theta));
        // Bursts fountain upwards; streams puff out in every direction.
        if (burst)
            dir.y = std::abs(dir.y) * 0.8f + 0.2f;
        p.velocity = glm::normalize(dir) * (k.speed * (0.55f + 0.45f * Random()));
        p.lifetime = k.lifetime * (0.75f + 0.25f * Random());
        p.size = k.size * (0.8f + 0.4f * Random());
        p.gravity = k.gravity;
        float shade = 0.88f + 0.24f * Random();
        p.color = glm::vec4(glm::min(glm::vec3(k.color) * shade, glm::vec3(1.0f)), k.color.a);
        e.particles.push_back(p);
    }
}

void ParticleSimulator::Update(World& world) {
    const double now = world.Clock().time;
    const double dt = started_ ? std::max(0.0, now - now_) : 0.0;
    started_ = true;
    now_ = now;

    for (ParticleSystem* s : world.FindObjectsOfType<ParticleSystem>()) {
        if (!s->Enabled())
            continue;
        Emitter& e = EmitterFor(s);
        e.layer = s->GameObject()->Layer();
        const glm::vec3 here = s->Transform().Position();
        const ParticleSettings& k = s->settings;
        const bool playing = s->IsPlaying();
        // A fresh Play (or a replay: the age went back) bursts once.
        const bool started = playing && (!e.wasPlaying || s->Age() + 1e-9 < e.lastAge);
        if (started) {
            e.burstsDone = 0;
            e.carry = 0.0;
            e.lastPosition = here;
        }
        if (playing) {
            int bursts = 1;
            if (k.loop && k.ratePerSecond <= 0.0f && k.lifetime > 0.0f)
                bursts = 1 + static_cast<int>(s->Age() / k.lifetime);
            // A burst was born when its Play (or its loop) came round, which may be a little
            // before this frame, or long before when a system is first seen mid-effect.
            for (; e.burstsDone < bursts; ++e.burstsDone) {
                double born = now - std::max(0.0, s->Age() - e.burstsDone * k.lifetime);
                Emit(e, *s, here, here, k.burstCount, born, born, true);
            }
            if (k.ratePerSecond > 0.0f && !started) {
                e.carry += k.ratePerSecond * dt;
                int n = static_cast<int>(e.carry);
                e.carry -= n;
                Emit(e, *s, e.lastPosition, here, n, now - dt, now, false);
            }
        }
        e.wasPlaying = playing;
        e.lastAge = s->Age();
        e.lastPosition = here;
    }

    // A system that went inactive or away stops emitting; its particles still play out.
    for (Emitter& e : emitters_) {
        ParticleSystem* s = e.system.Get();
        if (!s || !s->IsActiveAndEnabled())
            e.wasPlaying = false;
        std::erase_if(e.particles,
                      [now](const Particle& p) { return now - p.birth >= p.lifetime; });
    }
    std::erase_if(emitters_, [](const Emitter& e) { return !e.system && e.particles.empty(); });
}

}  // namespace engine
