/*
 * Shows a level number and a material on a road sign and animates its unlocking. Wire must hand
 * over the parts first; a part that is missing is skipped.
 */
#include "game/meta/home_sign.h"

#include "engine/object/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

#include <string>

void HomeSign::Wire(const Wiring& w) {
    _pole = w.pole ? w.pole->GameObject() : nullptr;
    _textLevel = w.textLevel;
    _signMesh = w.signMesh;
    _nodeMesh = w.nodeMesh;
    _particle = w.particle;
}

engine::Transform* HomeSign::Pole() const { return _pole ? &_pole->Transform() : nullptr; }

// The result is a reference, so the case without a mesh needs an empty material that outlives the
// call.
const engine::MaterialPtr& HomeSign::SignMaterial() const {
    static const engine::MaterialPtr kNone;
    return _signMesh ? _signMesh->Material() : kNone;
}

void HomeSign::Paint(const engine::MaterialPtr& signMat) {
    if (_signMesh)
        _signMesh->SetMaterial(signMat);
    if (_nodeMesh)
        _nodeMesh->SetMaterial(signMat);
}

void HomeSign::SetInfo(int level, engine::MaterialPtr signMat) {
    if (_textLevel)
        _textLevel->SetText(std::to_string(level));
    Paint(signMat);
}

void HomeSign::SetUnlock(engine::MaterialPtr signMat) {
    if (_particle)
        _particle->Play();
    Paint(signMat);
    if (!_pole)
        return;
    engine::Transform& pole = _pole->Transform();
    // Ends a bounce still running, which would otherwise write the same scale.
    engine::Tweens::KillAll(pole);
    // The completion runs after this call has returned, when the pole may be gone, hence a handle
    // tested there.
    engine::Handle<engine::GameObject> handle = _pole;
    engine::Tweens::Scale(pole, glm::vec3(1.0f, kStretchY, 1.0f), kStretchDuration)
        .OnComplete([handle] {
            if (handle)
                engine::Tweens::Scale(handle->Transform(), 1.0f, kSettleDuration)
                    .SetEase(engine::Ease::OutBack);
        });
}
