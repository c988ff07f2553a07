#pragma once
// The procedural low-poly meshes the game names on its MeshRenderers:
//
//   "vehicle:<seats>"  body with a darker window band, four wheels, lights (material 0 paints
//                      it). Width 0.8 + 0.05 * seats, length 0.8 + 0.3 * seats (4 -> 1.0 x 2.0,
//                      10 -> 1.3 x 3.8), height 0.9, on the ground, length along +z.
//   "roof:<seats>"     the lighter roof panel that sits on the body (material 0, whitened).
//   "arrow"            a flat arrow pointing +z (material 0, white by default).
//   "passenger"        capsule body (material 0) and sphere head (material 1, skin by default).
//   "slot", "slot_vip" a rounded bay painted on the road (material 0 / gold).
//   "park"             a white "P" (material 0) on a dark rounded square painted on the road,
//                      reading upright from the camera.
//   "lock"             an upright padlock facing -z.
//   "tunnel"           a garage block whose mouth faces +z; "barrier" a striped arm from its
//                      pivot (the hub, at the +x end) along -x.
//   "portal"           a glowing ring lying on the ground.
//   "key", "coin", "emoji:<n>"  upright icons facing -z (material 0 paints them; faces:
//                      0 angry, 1 happy, 2 sad, 3 love, 4 surprised, 5 cool, repeating).
//   "ground:<theme>"   0/"meadow", 1/"snow", 2/"desert": the paved area (material 1) with a
//                      curb, the land around it (material 0) and trees, pines or rocks outside
//                      it: to the left, the right and towards the camera, and beyond a clear
//                      strip 6 units deep on the far (+z) side, for the slots and the queue.
//   "box"              a unit cube (material 0).
//   "disc"             a flat round plate lying on the ground, diameter 1 (material 0).
//   "sign"             a round plate facing -z with a white rim (material 0 paints the face).
//   "decor:<theme>"    one decoration of a ground theme standing at the origin: a tree (0), a
//                      snowy pine (1), a rock (2); fixed colours.
//
// A renderer's local bounds place the mesh: the mesh is stretched so its own bounds fill them,
// except along its thickness (an axis under 15% of its largest extent, or one the bounds leave
// flat), which takes the average stretch of the other axes and is centred. Empty bounds leave
// the mesh at its own size. The ground is the exception: its bounds are the paved area (x-z,
// the top of the pavement at their top) and the mesh is built around them, unstretched.
#include "engine/math/bounds.h"
#include "engine/render/mesh_data.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class MeshLibrary {
  public:
    // Nullopt for a name the library does not know.
    static std::optional<MeshData> Build(std::string_view name, const Bounds& localBounds = {});
    // True for meshes built around the renderer's bounds instead of stretched into them.
    static bool BuiltForBounds(std::string_view name);
    // The box a mesh fills at its own size: what to give SetMesh to draw it unstretched.
    static std::optional<Bounds> NaturalBounds(std::string_view name);
    // A mesh a program builds for itself (a scene's whole scenery in one), known by name from
    // then on; registering a name again replaces it. Registered names come before built ones.
    // The library keeps how to build it, not the mesh: it is built here, handed over whole to
    // the first renderer that asks (whose copy goes once it is on the GPU) and built again for
    // any later one, so a big scenery is not held twice for the rest of the run.
    static void Register(const std::string& name, std::function<MeshData()> build);
    static bool IsRegistered(const std::string& name);

    // Vehicle body size (width, height, length) for a seat count.
    static glm::vec3 VehicleSize(int seats);
};

// The transform that stretches a mesh's own bounds onto a renderer's local bounds.
glm::mat4 FitBounds(const Bounds& natural, const Bounds& local);

}  // namespace engine
