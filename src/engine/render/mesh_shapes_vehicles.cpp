// Vehicles and the people who ride them.
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <vector>

namespace engine::shapes {

namespace {
constexpr unsigned kTyre = 0x3A3640;  // dark, never black
constexpr unsigned kHub = 0xB9BEC7;
constexpr unsigned kHeadlight = 0xFFF1B8;
constexpr unsigned kTaillight = 0xD9453A;
constexpr unsigned kSkin = 0xF2C3A0;
constexpr unsigned kDefaultBody = 0xC8CDD4;
constexpr unsigned kOutline = 0x4A4452;
constexpr int kWheelSegments = 8;
}  // namespace

MeshData VehicleBody(int seats) {
    const glm::vec3 size = MeshLibrary::VehicleSize(seats);
    const float w = size.x, l = size.z;
    const bool car = seats <= 4;
    MeshBuilder b;

    // Wheels first, poking out past the chassis sides so they read from above.
    const float r = 0.16f + 0.004f * static_cast<float>(std::min(seats, 12));
    const float tyre = 0.14f;
    const float axle = std::max(0.34f, l * 0.2f);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The hub cap stands just proud of the tyre and ends at the body's width.
            // Only the outer caps: the inner ones sit inside the chassis or against the tyre.
            const unsigned outer = sx > 0.0f ? MeshBuilder::kHighCap : MeshBuilder::kLowCap;
            glm::vec3 c(sx * (w * 0.5f - tyre * 0.5f - 0.01f), r, sz * (l * 0.5f - axle));
            b.SetPaint(Paint::Fixed(kTyre));
            b.AddCylinder(c, 0, r, tyre, kWheelSegments, outer);
            b.SetPaint(Paint::Fixed(kHub));
            b.AddCylinder({sx * (w * 0.5f - 0.01f), r, c.z}, 0, r * 0.45f, 0.02f, 6, outer);
        }

    // Chassis: the big colored part. One facet each side of its rounded edges' middle is
    // plenty at the size a vehicle has on screen, and vehicles are most of a frame's triangles.
    const float chassisTop = 0.54f;
    b.SetPaint(Paint::Slot(0));
    b.AddRoundedBox({0, (0.12f + chassisTop) * 0.5f, 0}, {w - 0.1f, chassisTop - 0.12f, l - 0.04f},
                    0.1f, 1);

    // Cabin: a colored sill, the darker window band, a colored cap under the roof panel.
    // Cars keep a bonnet and a boot; vans and buses are cabin nearly end to end. The cabin
    // stays centred so the roof panel (0.6 of the length, centred) sits on it.
    const float back = car ? -l * 0.3f : -l * 0.5f + 0.12f;
    const float front = -back;
    const float cabinW = w - 0.2f, cabinL = front - back, cabinZ = (front + back) * 0.5f;
    // The sill's underside is inside the chassis.
    b.AddRoundedBox({0, 0.57f, cabinZ}, {cabinW, 0.1f, cabinL}, 0.05f, 1,
                    MeshBuilder::kAllFaces & ~MeshBuilder::kBottom);
    b.SetPaint(Paint::Slot(0, 0.32f));
    b.AddRoundedBox({0, 0.7f, cabinZ}, {cabinW - 0.03f, 0.2f, cabinL - 0.03f}, 0.05f, 1);
    b.SetPaint(Paint::Slot(0));
    b.AddRoundedBox({0, 0.85f, cabinZ}, {cabinW, 0.1f, cabinL}, 0.05f, 1);

    // Lights on the chassis ends.
    for (float sx : {-1.0f, 1.0f}) {
        b.SetPaint(Paint::Fixed(kHeadlight, 0.6f));
        b.AddBox({sx * (w * 0.5f - 0.2f), 0.38f, l * 0.5f - 0.025f}, {0.16f, 0.08f, 0.05f});
        b.SetPaint(Paint::Fixed(kTaillight, 0.3f));
        b.AddBox({sx * (w * 0.5f - 0.2f), 0.38f, -l * 0.5f + 0.025f}, {0.16f, 0.08f, 0.05f});
    }

    MeshData mesh = b.Finish();
    mesh.defaultColors[0] = ColorFromHex(kDefaultBody);
    mesh.blobShadow = true;
    return mesh;
}

MeshData VehicleRoof(int seats) {
    const glm::vec3 size = MeshLibrary::VehicleSize(seats);
    MeshBuilder b;
    b.SetPaint(Paint::Slot(0, 1.0f, 0.22f));
    b.AddPrism({0, size.y + 0.025f, 0}, PlaneBasis::Ground(),
               MeshBuilder::RoundedRect({size.x * 0.8f, size.z * 0.6f}, 0.12f, 2), 0.05f);
    MeshData mesh = b.Finish();
    mesh.defaultColors[0] = ColorFromHex(kDefaultBody);
    return mesh;
}

MeshData Arrow() {
    MeshBuilder b;
    b.SetPaint(Paint::Slot(0));
    const PlaneBasis ground = PlaneBasis::Ground();
    // Head and shaft as two convex pieces, pointing +z, over a slightly larger dark copy
    // that outlines it so it reads on the lightest roofs too.
    const std::vector<glm::vec2> head{{-0.21f, 0.04f}, {0.21f, 0.04f}, {0.0f, 0.26f}};
    const std::vector<glm::vec2> shaft{
        {-0.075f, -0.27f}, {0.075f, -0.27f}, {0.075f, 0.05f}, {-0.075f, 0.05f}};
    b.AddPrism({0, 0.004f, 0}, ground, head, 0.012f);
    b.AddPrism({0, 0.004f, 0}, ground, shaft, 0.012f);
    b.SetPaint(Paint::Fixed(kOutline));
    b.AddPrism({0, -0.004f, 0}, ground, {{-0.25f, 0.02f}, {0.25f, 0.02f}, {0.0f, 0.3f}}, 0.012f);
    b.AddPrism({0, -0.004f, 0}, ground,
               {{-0.105f, -0.3f}, {0.105f, -0.3f}, {0.105f, 0.05f}, {-0.105f, 0.05f}}, 0.012f);
    return b.Finish();
}

MeshData Passenger() {
    MeshBuilder b;
    b.SetPaint(Paint::Slot(0));
    // Slim and upright, so a long queue fits its curve; the tall body shows the color.
    b.AddCapsule({0, 0, 0}, 0.1f, 0.5f, 8, 6);
    b.SetPaint(Paint::Slot(1));
    b.AddSphere({0, 0.575f, 0}, glm::vec3(0.085f), 8, 6);
    MeshData mesh = b.Finish();
    mesh.defaultColors[0] = ColorFromHex(kDefaultBody);
    mesh.defaultColors[1] = ColorFromHex(kSkin);
    mesh.blobShadow = true;
    return mesh;
}

}  // namespace engine::shapes
