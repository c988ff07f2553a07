// Emblems: a white round plate lying flat with a dark rim and one dark shape on it. The ten
// shapes differ in outline (round, square, pointed, hollow-sided, split), not only in size, and
// each stays itself when turned by a quarter, so a plate on a turning car never reads as another.
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_shapes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace engine::shapes {

namespace {
constexpr unsigned kPlate = 0xFFFFFF;
constexpr unsigned kInk = 0x23232E;
constexpr float kPlateTop = 0.02f;
constexpr float kInkY = kPlateTop + 0.004f;
constexpr float kInkThickness = 0.012f;

std::vector<glm::vec2> Arc(glm::vec2 centre, float radius, float fromDeg, float toDeg,
                           int segments) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::radians(fromDeg + (toDeg - fromDeg) * i / segments);
        points.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

void Ink(MeshBuilder& b, const std::vector<glm::vec2>& convex) {
    b.AddPrism({0, kInkY, 0}, PlaneBasis::Ground(), convex, kInkThickness);
}

void Rect(MeshBuilder& b, glm::vec2 centre, glm::vec2 size) {
    const glm::vec2 h = size * 0.5f;
    Ink(b, {centre + glm::vec2(-h.x, -h.y), centre + glm::vec2(h.x, -h.y),
            centre + glm::vec2(h.x, h.y), centre + glm::vec2(-h.x, h.y)});
}

void Disc(MeshBuilder& b, glm::vec2 centre, float radius) {
    std::vector<glm::vec2> points = Arc(centre, radius, 0.0f, 360.0f, 20);
    points.pop_back();
    Ink(b, points);
}

// A crescent as a strip of convex quads between the outer arc and the arc of a circle moved
// to the right, which bites the right side away.
void Crescent(MeshBuilder& b) {
    const int n = 14;
    const float outer = 0.34f;
    const glm::vec2 biteCentre(0.17f, 0.0f);
    const float bite = 0.27f;
    std::vector<glm::vec2> out, in;
    for (int i = 0; i <= n; ++i) {
        const float a = glm::radians(55.0f + 250.0f * i / n);
        const glm::vec2 dir(std::cos(a), std::sin(a));
        out.push_back(outer * dir);
        // Where the ray from the bite's centre towards the outer point meets the bite circle,
        // clamped inside the outer circle so the horns end in points.
        glm::vec2 towards = glm::normalize(out.back() - biteCentre);
        glm::vec2 p = biteCentre + bite * towards;
        if (glm::length(p) > outer)
            p = out.back();
        in.push_back(p);
    }
    for (int i = 0; i < n; ++i)
        Ink(b, {out[i], out[i + 1], in[i + 1], in[i]});
}

}  // namespace

MeshData Emblem(int shape) {
    MeshBuilder b;
    b.SetPaint(Paint::Fixed(kInk));
    b.AddCylinder({0, 0, 0}, 1, 0.5f, 0.04f, 24, MeshBuilder::kHighCap);
    b.SetPaint(Paint::Fixed(kPlate));
    b.AddCylinder({0, 0.002f, 0}, 1, 0.44f, 0.04f, 24, MeshBuilder::kHighCap);
    b.SetPaint(Paint::Fixed(kInk));
    switch (((shape % kEmblemShapes) + kEmblemShapes) % kEmblemShapes) {
        case 0: Disc(b, {0, 0}, 0.26f); break;
        case 1: Rect(b, {0, 0}, {0.54f, 0.54f}); break;
        case 2: Ink(b, {{-0.33f, -0.26f}, {0.33f, -0.26f}, {0.0f, 0.33f}}); break;
        case 3: {  // a five-pointed star: a pentagon with a point on each side
            std::vector<glm::vec2> inner, outer;
            for (int i = 0; i < 5; ++i) {
                const float a = glm::radians(90.0f + 72.0f * i);
                const float m = glm::radians(90.0f + 72.0f * i + 36.0f);
                outer.push_back(0.37f * glm::vec2(std::cos(a), std::sin(a)));
                inner.push_back(0.16f * glm::vec2(std::cos(m), std::sin(m)));
            }
            Ink(b, inner);
            for (int i = 0; i < 5; ++i)
                Ink(b, {inner[(i + 4) % 5], inner[i], outer[i]});
            break;
        }
        case 4:  // a plus
            Rect(b, {0, 0}, {0.62f, 0.2f});
            Rect(b, {0, 0}, {0.2f, 0.62f});
            break;
        case 5:  // a heart: two lobes over a point
            Disc(b, {-0.14f, 0.09f}, 0.165f);
            Disc(b, {0.14f, 0.09f}, 0.165f);
            Ink(b, {{-0.3f, 0.04f}, {0.3f, 0.04f}, {0.0f, -0.33f}});
            break;
        case 6: Crescent(b); break;
        case 7:  // an hourglass: two triangles tip to tip
            Ink(b, {{-0.29f, 0.31f}, {0.0f, 0.0f}, {0.29f, 0.31f}});
            Ink(b, {{-0.29f, -0.31f}, {0.29f, -0.31f}, {0.0f, 0.0f}});
            break;
        case 8: {  // a half disc, flat side down
            std::vector<glm::vec2> half = Arc({0.0f, -0.14f}, 0.34f, 0.0f, 180.0f, 12);
            Ink(b, half);
            break;
        }
        default:  // two upright bars
            Rect(b, {-0.13f, 0}, {0.15f, 0.58f});
            Rect(b, {0.13f, 0}, {0.15f, 0.58f});
            break;
    }
    return b.Finish();
}

}  // namespace engine::shapes
