#pragma once
// The meshes a world's renderers have asked for, each built once from the mesh library and
// known by a small number from then on. CPU only: the GPU side keeps its buffers under the
// same numbers.
#include "engine/math/bounds.h"
#include "engine/render/mesh_data.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class MeshRenderer;

class MeshCatalog {
  public:
    struct Entry {
        std::string key;
        Bounds natural;
        bool builtForBounds = false;
        bool blobShadow = false;
        std::array<glm::vec4, kMaxMaterialSlots> defaultColors{};
        size_t triangles = 0;
        // Parts a camera may leave out (empty: drawn whole); kept after the upload.
        std::vector<MeshPart> parts;
        // Vertex data until the GPU side takes it.
        std::optional<MeshData> data;
    };

    // The mesh for this renderer, built on first sight; -1 (warned once per name) when the
    // library does not know the name or the name is empty.
    int Resolve(const MeshRenderer& renderer);
    int Resolve(const std::string& name, const Bounds& localBounds);
    const Entry& Get(int id) const { return entries_[static_cast<size_t>(id)]; }
    Entry& Get(int id) { return entries_[static_cast<size_t>(id)]; }
    size_t Size() const { return entries_.size(); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byKey_;
    std::unordered_set<std::string> unknown_;
};

}  // namespace engine
