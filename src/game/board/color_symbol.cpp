#include "game/board/color_symbol.h"

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"

#include <algorithm>

int ColorSymbol::ShapeOf(int colorId) {
    // Red circle, blue square, green triangle, yellow heart, orange plus, purple star, pink
    // crescent, cyan hourglass, brown two bars, white half disc (the emblem numbers of the
    // mesh library). The colours that fade into each other under a colour-vision deficiency
    // (red, green, brown and orange; blue and purple; orange and pink) got the shapes that
    // overlap least: color_vision_check measures it.
    constexpr int kShapes[Configs::TOTAL_COLOR] = {0, 1, 2, 5, 4, 3, 6, 7, 9, 8};
    return kShapes[std::clamp(colorId, 0, Configs::TOTAL_COLOR - 1)];
}

std::string ColorSymbol::MeshOf(int colorId) {
    return "emblem:" + std::to_string(ShapeOf(colorId));
}

ColorSymbol* ColorSymbol::Attach(engine::GameObject* holder, int colorId, glm::vec3 localPosition,
                                 float diameter) {
    engine::GameObject* plateObject = engine::GameObject::Create("_symbol", &holder->Transform());
    plateObject->Transform().SetLocalPosition(localPosition);
    plateObject->Transform().SetLocalScale(glm::vec3(diameter, 1.0f, diameter));
    plateObject->SetLayer(holder->Layer());
    auto* plate = plateObject->AddComponent<engine::MeshRenderer>();
    plate->SetMesh(MeshOf(colorId),
                   engine::Bounds{glm::vec3(0.0f, 0.02f, 0.0f), glm::vec3(0.5f, 0.02f, 0.5f)});
    // The plate paints its own colours; one material serves them all.
    static const engine::MaterialPtr material = engine::Material::Make("symbol", glm::vec4(1.0f));
    plate->SetMaterial(material);
    plate->SetCastShadow(false);
    plateObject->SetActive(false);
    auto* symbol = holder->AddComponent<ColorSymbol>();
    symbol->_plate = plate;
    symbol->SetColor(colorId);
    return symbol;
}

void ColorSymbol::SetColor(int colorId) {
    _colorId = std::clamp(colorId, 0, Configs::TOTAL_COLOR - 1);
    if (engine::MeshRenderer* plate = _plate.Get())
        plate->SetMesh(MeshOf(_colorId), plate->LocalBounds());
    Refresh();
}

void ColorSymbol::SetSuppressed(bool suppressed) {
    _suppressed = suppressed;
    Refresh();
}

bool ColorSymbol::Showing() const {
    engine::MeshRenderer* plate = _plate.Get();
    return plate && plate->GameObject()->ActiveSelf();
}

void ColorSymbol::OnEnable() {
    if (!_listening)
        EventManager::OnColorSymbolsChanged.Add(this, &ColorSymbol::Refresh);
    _listening = true;
    Refresh();
}

void ColorSymbol::OnDisable() {
    if (_listening)
        EventManager::OnColorSymbolsChanged.Remove(this, &ColorSymbol::Refresh);
    _listening = false;
}

void ColorSymbol::LateUpdate() {
    engine::MeshRenderer* plate = _plate.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!plate || !camera || !plate->GameObject()->ActiveSelf())
        return;
    // The plate's face (its +y) towards the camera: the camera's turn, tipped back a quarter.
    const glm::quat facing =
        camera->Transform().Rotation() * engine::Transform::EulerToQuat(glm::vec3(-90.0f, 0, 0));
    plate->Transform().SetRotation(facing);
}

void ColorSymbol::Refresh() {
    if (engine::MeshRenderer* plate = _plate.Get())
        plate->GameObject()->SetActive(!_suppressed && UserData::IsColorSymbols());
}
