#include "game/board/vehicle_factory.h"

#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/board/assets_manager.h"
#include "game/board/color_symbol.h"
#include "game/board/key.h"
#include "game/board/vehicle.h"
#include "game/core/game_layers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

struct SizeRow {
    int seats;
    float width;
    float length;
};
constexpr std::array<SizeRow, 4> kSizes{
    {{4, 1.0f, 2.0f}, {6, 1.1f, 2.6f}, {8, 1.2f, 3.2f}, {10, 1.3f, 3.8f}}};
// The roof's width on the smallest car: about 21 pixels on a 540-wide window.
constexpr float kSymbolDiameter = 0.8f;

engine::MeshRenderer* AddMesh(engine::GameObject* object, const std::string& mesh,
                              const engine::Bounds& bounds, engine::MaterialPtr material) {
    // Without a material the renderer is left with whatever it started with.
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh, bounds);
    if (material)
        renderer->SetMaterial(std::move(material));
    return renderer;
}

// Callers give full sizes; the halving happens here, since the bounds take a centre and half
// extents.
engine::Bounds Box(glm::vec3 center, glm::vec3 size) { return {center, size * 0.5f}; }

}  // namespace

// Scans for the row with the smallest seat difference. The comparison is strict, so a tie keeps
// the earlier, smaller row: 5 seats is one away from both 4 and 6 and gets 1.0 x 2.0. A count of
// 12 ends on the row for 10.
glm::vec3 VehicleFactory::BodySize(int seats) {
    const SizeRow* best = &kSizes[0];
    for (const SizeRow& row : kSizes)
        if (std::abs(row.seats - seats) < std::abs(best->seats - seats))
            best = &row;
    return {best->width, BODY_HEIGHT, best->length};
}

engine::MaterialPtr VehicleFactory::ColorMaterial(int colorId) {
    // Keeps the id inside the ten entries indexed below: -1 becomes 0 and 12 becomes 9.
    colorId = std::clamp(colorId, 0, 9);
    if (AssetsManager* assets = AssetsManager::Instance())
        if (engine::MaterialPtr m = assets->GetVehicleMaterial(colorId))
            return m;
    // Without the scene's table (tools, tests) every vehicle of a color shares one material.
    static std::array<engine::MaterialPtr, 10> fallback;
    // Also reached when the table exists but returns no material for this color. An entry is made
    // on its first request and then kept, so later calls get the same pointer.
    if (!fallback[colorId])
        fallback[colorId] =
            engine::Material::Make(std::string("vehicle_") + AssetsManager::kColorName[colorId],
                                   engine::ColorFromHex(AssetsManager::kColorHex[colorId]));
    return fallback[colorId];
}

Vehicle* VehicleFactory::Build(engine::Transform* parent, int colorId, int seats,
                               glm::vec3 position, float headingDegrees, bool hasKey) {
    const glm::vec3 size = BodySize(seats);
    const std::string seatText = std::to_string(seats);

    engine::GameObject* root = engine::GameObject::Create("Vehicle", parent);
    // Built inactive so the vehicle's creation step sees its finished parts.
    root->SetActive(false);
    root->SetLayer(GameLayers::VEHICLE);
    root->Transform().SetLocalPosition(position);
    root->Transform().SetLocalEulerAngles({0.0f, headingDegrees, 0.0f});
    root->AddComponent<engine::BoxCollider>(size, glm::vec3(0.0f, size.y * 0.5f, 0.0f));

    engine::MaterialPtr material = ColorMaterial(colorId);
    engine::GameObject* model = engine::GameObject::Create("_model", &root->Transform());
    auto* body =
        AddMesh(model, "vehicle:" + seatText, Box({0.0f, size.y * 0.5f, 0.0f}, size), material);

    engine::GameObject* roof = engine::GameObject::Create("_roof", &model->Transform());
    const glm::vec3 roofSize(size.x * 0.8f, 0.05f, size.z * 0.6f);
    AddMesh(roof, "roof:" + seatText, Box({0.0f, size.y + roofSize.y * 0.5f, 0.0f}, roofSize),
            material);

    // The arrow rides on the roof: both belong to the lot, so once the roof goes (parked, or
    // in the portal) the arrow goes with it.
    engine::GameObject* arrow = engine::GameObject::Create("_arrow", &roof->Transform());
    arrow->Transform().SetLocalPosition({0.0f, size.y + roofSize.y + 0.02f, 0.0f});
    AddMesh(arrow, "arrow", Box({0.0f, 0.0f, 0.0f}, {size.x * 0.5f, 0.02f, 0.6f}),
            engine::Material::Make("arrow", glm::vec4(1.0f)));

    // The colour symbol floats just behind the roof, so on the screen it covers the back of
    // the car and leaves the arrow in sight, high enough that its plate, turned to the camera
    // (its lower edge leans forward), stays clear of the roof. It hangs on the body, not the
    // roof, so a parked car (whose roof is gone) shows it too.
    ColorSymbol::Attach(model, colorId,
                        {0.0f, size.y + roofSize.y + 0.25f, -(roofSize.z * 0.5f + 0.3f)},
                        kSymbolDiameter);

    // Rows of two seats run back from the front row, centred on the body. The seats hang off
    // the root, not the body: a seated passenger must not follow the body's squash.
    engine::GameObject* container =
        engine::GameObject::Create("_passengerContainer", &root->Transform());
    const int rows = std::max(1, (seats + 1) / 2);
    container->Transform().SetLocalPosition({0.0f, 0.1f, 0.25f * static_cast<float>(rows - 1)});

    Key* key = nullptr;
    if (hasKey) {
        engine::GameObject* keyObject = engine::GameObject::Create("_key", &model->Transform());
        keyObject->Transform().SetLocalPosition({0.0f, size.y + 0.35f, 0.0f});
        auto* keyMesh = AddMesh(keyObject, "key", Box({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.1f}),
                                engine::Material::Make("key", engine::ColorFromHex(0xF7CE2A)));
        auto* sparkle = keyObject->AddComponent<engine::ParticleSystem>();
        sparkle->settings.loop = true;
        sparkle->settings.ratePerSecond = 4.0f;
        sparkle->settings.gravity = 0.0f;
        sparkle->settings.speed = 0.3f;
        sparkle->settings.size = 0.1f;
        sparkle->Play();
        key = keyObject->AddComponent<Key>();
        key->Setup(keyMesh, sparkle);
    }

    engine::GameObject* trailObject = engine::GameObject::Create("_trail", &root->Transform());
    trailObject->Transform().SetLocalPosition({0.0f, 0.1f, -size.z * 0.5f});
    auto* trail = trailObject->AddComponent<engine::ParticleSystem>();
    trail->settings.loop = true;
    trail->settings.burstCount = 0;
    trail->settings.ratePerSecond = 30.0f;
    trail->settings.lifetime = 0.4f;
    trail->settings.speed = 0.5f;
    trail->settings.gravity = 0.0f;
    trail->settings.size = 0.25f;
    trail->settings.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.6f);
    trailObject->SetActive(false);

    // Everything under the body draws on the body layer (the highlight moves it to 7).
    model->SetLayerRecursively(GameLayers::VEHICLE_BODY);
    trailObject->SetLayer(GameLayers::VEHICLE_BODY);
    container->SetLayer(GameLayers::VEHICLE_BODY);

    auto* vehicle = root->AddComponent<Vehicle>();
    vehicle->Setup(colorId, seats, body, roof, arrow, &container->Transform(), trail, key);
    root->SetActive(true);
    return vehicle;
}
