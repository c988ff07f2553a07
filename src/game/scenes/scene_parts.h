#pragma once
// The small steps every scene builder repeats: a named object at a local place, a mesh renderer
// with its bounds and material, and a bounding box from a centre and a full size.
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>

namespace SceneParts {

inline engine::Bounds Box(glm::vec3 center, glm::vec3 size) { return {center, size * 0.5f}; }

inline engine::GameObject* Make(const std::string& name, engine::Transform* parent,
                                glm::vec3 localPos = glm::vec3(0)) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->Transform().SetLocalPosition(localPos);
    return o;
}

inline engine::MeshRenderer* AddMesh(engine::GameObject* o, const std::string& mesh,
                                     engine::Bounds bounds, engine::MaterialPtr material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh, bounds);
    r->SetMaterial(std::move(material));
    return r;
}

}  // namespace SceneParts
