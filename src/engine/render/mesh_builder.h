#pragma once
// Builds low-poly meshes from simple solids. Every solid is placed through the current
// transform and painted with the current paint. Triangles are wound from their normals, so a
// solid is always counter-clockwise seen from outside whatever the handedness of its axes.
#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct Paint {
    glm::vec3 color{1.0f};
    int slot = -1;  // -1: the fixed color
    float multiply = 1.0f;
    float lighten = 0.0f;
    float glow = 0.0f;

    // A fixed color given as sRGB hex (0xRRGGBB).
    static Paint Fixed(unsigned hex, float glow = 0.0f);
    static Paint FixedLinear(glm::vec3 linear, float glow = 0.0f);
    // The renderer's material number `slot`, darkened by multiply and whitened by lighten.
    static Paint Slot(int slot, float multiply = 1.0f, float lighten = 0.0f, float glow = 0.0f);
};

// Two axes spanning a plane and the normal of its front side. Points (a, b) of a flat shape
// land at origin + a * u + b * v.
struct PlaneBasis {
    glm::vec3 u, v, n;
    static PlaneBasis Ground() { return {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}; }  // (x, z), up
    static PlaneBasis Front() { return {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}; }  // (x, y), to -z
};

class MeshBuilder {
  public:
    void SetPaint(const Paint& paint) { paint_ = paint; }
    void SetTransform(const glm::mat4& m);
    void ResetTransform() { SetTransform(glm::mat4(1.0f)); }

    // Faces of a box, to leave out the ones another solid hides for good.
    enum BoxFaces : unsigned {
        kLeft = 1,  // -x
        kRight = 2,
        kBottom = 4,  // -y
        kTop = 8,
        kBack = 16,  // -z
        kFront = 32,
        kAllFaces = 63,
    };
    // Ends of a cylinder: low is at -length / 2 along its axis.
    enum CylinderCaps : unsigned { kNoCaps = 0, kLowCap = 1, kHighCap = 2, kBothCaps = 3 };

    void AddBox(glm::vec3 center, glm::vec3 size);
    // A box with its edges rounded by radius, in `steps` facets per quarter turn. Each face
    // carries its half of the rounded edges around it.
    void AddRoundedBox(glm::vec3 center, glm::vec3 size, float radius, int steps = 2,
                       unsigned faces = kAllFaces);
    // Axis 0, 1 or 2 (x, y, z).
    void AddCylinder(glm::vec3 center, int axis, float radius, float length, int segments = 12,
                     unsigned caps = kBothCaps);
    // Upright, base at baseCenter.
    void AddCone(glm::vec3 baseCenter, float radius, float height, int segments = 10);
    void AddSphere(glm::vec3 center, glm::vec3 radii, int segments = 12, int rings = 8);
    // Upright, from baseY up to baseY + height (height includes both round ends).
    void AddCapsule(glm::vec3 base, float radius, float height, int segments = 12, int rings = 8);
    // A torus around the plane's normal.
    void AddTorus(glm::vec3 center, const PlaneBasis& plane, float majorRadius, float minorRadius,
                  int segments = 24, int sides = 8);
    // A flat ring sector (angles in degrees, 0 along u, 90 along v) with the given thickness
    // along the plane's normal, centred on the plane.
    void AddArc(glm::vec3 center, const PlaneBasis& plane, float innerRadius, float outerRadius,
                float fromDegrees, float toDegrees, float thickness, int segments = 16);
    // Faces of a prism: its two flat ends and the band of sides between them.
    enum PrismFaces : unsigned { kPrismTop = 1, kPrismBottom = 2, kPrismSides = 4, kPrismAll = 7 };
    // A convex polygon (a, b points in order around it) pushed out to thickness; the top is
    // the end the plane's normal points out of.
    void AddPrism(glm::vec3 origin, const PlaneBasis& plane, const std::vector<glm::vec2>& points,
                  float thickness, unsigned faces = kPrismAll);
    // A flat face, towards the plane's normal, between two outlines with as many corners, the
    // inner one inside the outer and corner i of each facing the other's (two RoundedRects with
    // the same steps, say). What a painted layer leaves showing of the one under it, so the
    // hidden part is never drawn.
    void AddFlatRing(glm::vec3 origin, const PlaneBasis& plane, const std::vector<glm::vec2>& outer,
                     const std::vector<glm::vec2>& inner);

    // Another finished mesh placed through the current transform, keeping its own paints (a
    // decoration copied many times into one mesh drawn at once).
    void Append(const MeshData& mesh);

    // Corners of a rounded rectangle (convex, in order), for AddPrism.
    static std::vector<glm::vec2> RoundedRect(glm::vec2 size, float radius, int steps = 3);

    // Puts the finished mesh into out (bounds computed, paint slots and flags left as set).
    MeshData Finish();
    // Reorders the mesh's triangles into parts: cells of cellSize x cellSize on the ground
    // (x-z) by where each triangle's centre falls, each with the box around its triangles.
    // Triangles wider than a cell come first, in a part of their own.
    static void SplitIntoParts(MeshData& mesh, float cellSize);
    MeshData& Data() { return data_; }

  private:
    uint32_t Vertex(glm::vec3 localPosition, glm::vec3 localNormal);
    // Winds the triangle so it faces the way its vertex normals point.
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face with its own vertices (hard edge).
    void FlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal);

    MeshData data_;
    Paint paint_;
    glm::mat4 transform_{1.0f};
    glm::mat3 normalTransform_{1.0f};
};

}  // namespace engine
