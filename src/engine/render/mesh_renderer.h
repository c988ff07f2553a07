#pragma once
// Draws a mesh with one or more materials. The mesh is named (the renderer builds procedural
// meshes by name) and carries its local bounds, so headless code can still ask where a body
// is on the lot without any GPU.
#include "engine/math/bounds.h"
#include "engine/object/component.h"
#include "engine/render/material.h"

#include <string>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
  public:
    // Mesh name as the renderer's procedural mesh library knows it ("vehicle:4", "box"...).
    const std::string& Mesh() const { return mesh_; }
    void SetMesh(std::string mesh, const Bounds& localBounds) {
        mesh_ = std::move(mesh);
        localBounds_ = localBounds;
    }
    const Bounds& LocalBounds() const { return localBounds_; }
    // World-space box around the mesh as the transform places it now.
    Bounds WorldBounds() const;

    const MaterialPtr& Material() const { return materials_.empty() ? kNone : materials_[0]; }
    void SetMaterial(MaterialPtr m) {
        if (materials_.empty())
            materials_.push_back(std::move(m));
        else
            materials_[0] = std::move(m);
    }
    const std::vector<MaterialPtr>& Materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialPtr> m) { materials_ = std::move(m); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    bool CastShadow() const { return castShadow_; }
    void SetCastShadow(bool c) { castShadow_ = c; }

  private:
    static inline const MaterialPtr kNone{};
    std::string mesh_;
    Bounds localBounds_;
    std::vector<MaterialPtr> materials_;
    bool enabled_ = true;
    bool castShadow_ = true;
};

}  // namespace engine
