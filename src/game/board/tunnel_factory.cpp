#include "game/board/tunnel_factory.h"

#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/tunnel.h"
#include "game/board/vehicle.h"
#include "game/core/game_layers.h"
#include "game/ui/board_canvas.h"

namespace {

constexpr glm::vec3 kBlockSize{1.8f, 1.6f, 3.0f};
// The counter's look on the board canvas (canvas units).
constexpr int kCountFontSize = 84;
constexpr glm::vec2 kCountSize{160.0f, 100.0f};

engine::GameObject* MeshObject(const char* name, engine::Transform* parent, const std::string& mesh,
                               glm::vec3 center, glm::vec3 size, unsigned hex) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh, {center, size * 0.5f});
    renderer->SetMaterial(engine::Material::Make(mesh, engine::ColorFromHex(hex)));
    return object;
}

}  // namespace

Tunnel* TunnelFactory::Build(engine::Transform* parent, glm::vec3 position, float headingDegrees,
                             glm::vec3 releaseSpot, const std::vector<VehicleData>& vehicles) {
    engine::GameObject* root = engine::GameObject::Create("Tunnel", parent);
    // Built inactive so the tunnel's creation step sees its finished parts.
    root->SetActive(false);
    root->Transform().SetLocalPosition(position);
    root->Transform().SetLocalEulerAngles({0.0f, headingDegrees, 0.0f});

    // The garage block stands behind the mouth. It is solid scenery on the vehicle layer: a
    // vehicle facing it is stopped (no crash, no move) instead of driving through it.
    const glm::vec3 blockCenter(0.0f, kBlockSize.y * 0.5f, -kBlockSize.z * 0.5f);
    engine::GameObject* block =
        MeshObject("_block", &root->Transform(), "tunnel", blockCenter, kBlockSize, 0x8C8F99);
    block->SetLayer(GameLayers::VEHICLE);
    block->AddComponent<engine::BoxCollider>(kBlockSize, blockCenter);

    // The arm pivots at the right post and lies across the mouth; raised it points up.
    engine::GameObject* barrie = MeshObject("_barrie", &root->Transform(), "barrier",
                                            {-0.8f, 0.0f, 0.0f}, {1.6f, 0.08f, 0.08f}, 0xE5484D);
    barrie->Transform().SetLocalPosition({0.8f, 0.7f, 0.15f});

    engine::GameObject* canvas = engine::GameObject::Create("_canvas", &root->Transform());
    // On the middle of the roof, where the count reads as the garage's own.
    canvas->Transform().SetLocalPosition({0.0f, kBlockSize.y, -kBlockSize.z * 0.5f});

    engine::GameObject* target = MeshObject("_vehicleTargert", &root->Transform(), "box",
                                            glm::vec3(0.0f), {1.0f, 0.02f, 2.0f}, 0xFFFFFF);
    engine::Transform* space = parent;
    target->Transform().SetPosition(space ? space->TransformPoint(releaseSpot) : releaseSpot);

    // The waiting vehicles sit in the mouth, facing out, scaled to nothing until released.
    engine::GameObject* mouth = engine::GameObject::Create("_mouth", &root->Transform());
    std::vector<Vehicle*> inside;
    for (const VehicleData& data : vehicles) {
        Vehicle* v = VehicleFactory::Build(&mouth->Transform(), data.colorId, data.seats,
                                           glm::vec3(0.0f), 0.0f, data.hasKey);
        v->Transform().SetLocalScale(glm::vec3(0.0f));
        inside.push_back(v);
    }

    auto* tunnel = root->AddComponent<Tunnel>();
    tunnel->Setup(barrie, canvas, target, inside);
    // The count is drawn on the board canvas at the screen point of `_canvas`, and goes with
    // the tunnel.
    tunnel->SetCountLabel(BoardCanvas::Ensure()->AddLabel("TunnelCount", &canvas->Transform(),
                                                          kCountFontSize, kCountSize, true));
    root->SetActive(true);
    return tunnel;
}
