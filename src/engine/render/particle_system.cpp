/*
 * Keeps a playing flag and an age that grows by the frame's delta time; only a system with neither
 * loop nor rate ends itself, on reaching its lifetime.
 */
#include "engine/render/particle_system.h"

#include "engine/core/time.h"
#include "engine/object/game_object.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    age_ = 0.0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
    if (!playing_)
        return;
    age_ += Time::DeltaTime();
    if (!settings.loop && settings.ratePerSecond <= 0.0f && age_ >= settings.lifetime) {
        playing_ = false;
        if (settings.destroyWhenDone)
            GameObject()->Destroy();
    }
}

}  // namespace engine
