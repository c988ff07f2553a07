// The three themed grounds: a paved area, the land around it and its decorations, which stay
// outside the pavement and off the strip beyond its far edge where the slots and the queue
// stand. Land is material 0 and pavement material 1, the theme's colors by default.
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdint>

namespace engine::shapes {

namespace {
struct Theme {
    unsigned land, pavement;
};
constexpr Theme kThemes[3] = {
    {0x8CCB5E, 0x7A7F87},  // meadow: green grass, grey asphalt
    {0xEEF3F8, 0x71849A},  // snow: white ground, blue-grey asphalt
    {0xE9C27D, 0x8B6F5E},  // desert sunset: sand, warm asphalt
};
// How far the land reaches past the lot, so no camera sees its edge.
constexpr float kLandMargin = 40.0f;
// Decorations stand this far outside the lot (their footprints reach 0.8 at most, so they
// keep clear of its edge) and fill a band this wide.
constexpr float kDecorGap = 1.4f;
constexpr float kDecorBand = 9.0f;
// Below the lot (towards the camera) trees stand further off so none reaches up over the
// nearest row of vehicles on screen.
constexpr float kDecorGapNear = 2.2f;
// Beyond the far edge (+z) a strip this deep stays clear.
constexpr float kFarClear = 6.0f;
constexpr float kDecorSpacing = 1.5f;
// Side of the ground cells the mesh is split into for culling.
constexpr float kPartSize = 3.0f;

// A small deterministic generator, so every run draws the same trees (and the game's own
// random numbers are never touched).
struct Scatter {
    uint64_t state;
    float Next() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void Tree(MeshBuilder& b, glm::vec3 at, float scale, Scatter& rng) {
    b.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(scale)));
    b.SetPaint(Paint::Fixed(0x8A5A3C));
    b.AddCylinder({0, 0.2f, 0}, 1, 0.08f, 0.4f, 6);
    b.SetPaint(Paint::Fixed(rng.Next() < 0.5f ? 0x4FA84A : 0x5DB857));
    b.AddSphere({0, 0.72f, 0}, {0.42f, 0.4f, 0.42f}, 6, 4);
    b.SetPaint(Paint::Fixed(0x6CC463));
    b.AddSphere({0.12f, 0.98f, -0.06f}, {0.24f, 0.22f, 0.24f}, 5, 3);
}

void Pine(MeshBuilder& b, glm::vec3 at, float scale) {
    b.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(scale)));
    b.SetPaint(Paint::Fixed(0x7A5238));
    b.AddCylinder({0, 0.15f, 0}, 1, 0.07f, 0.3f, 6);
    const float tiers[3][3] = {{0.25f, 0.5f, 0.55f}, {0.55f, 0.4f, 0.45f}, {0.82f, 0.28f, 0.38f}};
    for (const auto& t : tiers) {
        b.SetPaint(Paint::Fixed(0x2F7A5A));
        b.AddCone({0, t[0], 0}, t[1], t[2], 7);
        b.SetPaint(Paint::Fixed(0xF4F8FB));
        b.AddCone({0, t[0] + t[2] * 0.62f, 0}, t[1] * 0.38f, t[2] * 0.38f, 7);
    }
}

void Rock(MeshBuilder& b, glm::vec3 at, float scale, Scatter& rng) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, rng.Range(0.0f, 6.28f), glm::vec3(0, 1, 0));
    b.SetTransform(glm::scale(m, glm::vec3(scale)));
    b.SetPaint(Paint::Fixed(rng.Next() < 0.5f ? 0xB8744A : 0xA0603F));
    b.AddSphere({0, 0.12f, 0}, {0.45f, 0.3f, 0.35f}, 6, 4);
    if (rng.Next() < 0.5f) {
        b.SetPaint(Paint::Fixed(0xC98A5A));
        b.AddSphere({0.35f, 0.08f, 0.2f}, {0.22f, 0.16f, 0.2f}, 5, 3);
    } else {
        // A cactus now and then.
        b.SetPaint(Paint::Fixed(0x5E9E4F));
        b.AddCapsule({-0.5f, 0, -0.3f}, 0.09f, 0.75f, 6, 4);
        b.AddCapsule({-0.36f, 0.3f, -0.3f}, 0.06f, 0.3f, 6, 4);
    }
}

void SnowMound(MeshBuilder& b, glm::vec3 at, float scale) {
    b.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(scale)));
    b.SetPaint(Paint::Fixed(0xFFFFFF));
    b.AddSphere({0, 0, 0}, {0.5f, 0.18f, 0.4f}, 7, 4);
}
}  // namespace

MeshData Ground(int theme, const Bounds& lot) {
    theme = std::clamp(theme, 0, 2);
    const Theme& colors = kThemes[theme];
    const glm::vec3 lo = lot.Min(), hi = lot.Max();
    const float top = hi.y;
    const glm::vec2 size(hi.x - lo.x, hi.z - lo.z);
    const glm::vec3 centre(lot.center.x, 0.0f, lot.center.z);
    MeshBuilder b;
    const PlaneBasis ground = PlaneBasis::Ground();

    // Land, then a curb rim, then the pavement a hair above both. Each layer leaves a hole
    // where the next one lies (the pavement fills most of the screen: drawing the land and
    // the curb under it too would more than double the pixels a frame paints).
    const std::vector<glm::vec2> curb = MeshBuilder::RoundedRect(size + glm::vec2(0.4f), 0.5f);
    const std::vector<glm::vec2> paved = MeshBuilder::RoundedRect(size, 0.35f);
    b.SetPaint(Paint::Slot(0));
    b.AddFlatRing(
        {centre.x, top - 0.01f, centre.z}, ground,
        MeshBuilder::RoundedRect(size + glm::vec2(0.4f + 2 * kLandMargin), 0.5f + kLandMargin),
        curb);
    b.SetPaint(Paint::Slot(1, 1.0f, 0.55f));
    b.AddPrism({centre.x, top - 0.012f, centre.z}, ground, curb, 0.016f, MeshBuilder::kPrismSides);
    b.AddFlatRing({centre.x, top - 0.004f, centre.z}, ground, curb, paved);
    b.SetPaint(Paint::Slot(1));
    b.AddPrism({centre.x, top - 0.005f, centre.z}, ground, paved, 0.01f,
               MeshBuilder::kPrismTop | MeshBuilder::kPrismSides);

    // Decorations on a jittered grid over the band around the pavement.
    Scatter rng{0x7011BE44ull + static_cast<uint64_t>(theme) * 977ull};
    const float reach = kDecorGap + kDecorBand;
    const float farStart = hi.z + kFarClear;
    for (float z = lo.z - reach; z <= farStart + kDecorBand; z += kDecorSpacing)
        for (float x = lo.x - reach; x <= hi.x + reach; x += kDecorSpacing) {
            glm::vec3 p(x + rng.Range(-0.45f, 0.45f), top - 0.01f, z + rng.Range(-0.45f, 0.45f));
            float keep = rng.Next(), scale = rng.Range(0.8f, 1.25f);
            bool beside = (p.x < lo.x - kDecorGap || p.x > hi.x + kDecorGap) && p.z <= hi.z;
            bool near = p.z < lo.z - kDecorGapNear;
            bool far = p.z > farStart;
            if (!(beside || near || far) || keep < 0.45f)
                continue;
            switch (theme) {
                case 0: Tree(b, p, scale, rng); break;
                case 1:
                    if (keep < 0.6f)
                        SnowMound(b, p, scale);
                    else
                        Pine(b, p, scale);
                    break;
                default: Rock(b, p, scale, rng); break;
            }
        }
    MeshData mesh = b.Finish();
    // Most of the decorations lie off screen on a phone held upright; in parts, the cameras
    // leave those out.
    MeshBuilder::SplitIntoParts(mesh, kPartSize);
    mesh.defaultColors[0] = ColorFromHex(colors.land);
    mesh.defaultColors[1] = ColorFromHex(colors.pavement);
    return mesh;
}

MeshData Decor(int theme) {
    MeshBuilder b;
    Scatter rng{0xDEC0ull + static_cast<uint64_t>(theme)};
    switch (std::clamp(theme, 0, 2)) {
        case 0: Tree(b, glm::vec3(0.0f), 1.0f, rng); break;
        case 1: Pine(b, glm::vec3(0.0f), 1.0f); break;
        default: Rock(b, glm::vec3(0.0f), 1.0f, rng); break;
    }
    return b.Finish();
}

}  // namespace engine::shapes
