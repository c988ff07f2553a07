/*
 * Destroys the object the key sits on once its vehicle sets off; Setup only stores references.
 */
#include "game/board/key.h"

#include "engine/object/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

void Key::OnReceive() { GameObject()->Destroy(); }

void Key::Setup(engine::MeshRenderer* model, engine::ParticleSystem* particle) {
    _model = model;
    _particle = particle;
}
