// The mesh builder's solids and the split of a big mesh into parts for culling.
#include "engine/render/mesh_builder.h"

#include "engine/render/mesh_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

using namespace engine;

namespace {
using Triangle = std::array<uint32_t, 3>;

// A multiset ignores the order of the triangles but still counts repeats, so a triangle lost or
// emitted twice changes the result. The three indices stay in their order inside a triple, so a
// flipped or rotated triangle compares as a different one.
std::multiset<Triangle> Triangles(const MeshData& m) {
    std::multiset<Triangle> out;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        out.insert({m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    return out;
}

bool Contains(const Bounds& b, const glm::vec3& p) {
    // Min and Max are worked out from a centre and half sizes, so a vertex lying exactly on a face
    // can land a rounding error outside; the small margin absorbs that.
    const glm::vec3 lo = b.Min() - glm::vec3(1e-5f), hi = b.Max() + glm::vec3(1e-5f);
    return glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
}

// Area of the mesh's triangles facing along n (within a degree), the area seen along n.
float AreaFacing(const MeshData& m, glm::vec3 n) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.vertices[m.indices[i]].position;
        const glm::vec3& b = m.vertices[m.indices[i + 1]].position;
        const glm::vec3& c = m.vertices[m.indices[i + 2]].position;
        // The winding alone decides the direction here, not the stored vertex normals. The cross
        // product is twice the triangle's area long, hence the half below.
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle of no area normalizes to NaN, which fails the comparison, so it adds nothing.
        if (glm::dot(glm::normalize(face), n) > 0.9998f)
            area += glm::length(face) * 0.5f;
    }
    return area;
}
}  // namespace

TEST(MeshBuilderTest, SplitIntoPartsKeepsEveryTriangleOnceAndBoxesEachPart) {
    MeshBuilder b;
    // A slab wider than a cell, and small boxes scattered over several cells.
    b.AddBox({0, -0.5f, 0}, {20, 0.2f, 20});
    // Centres run from x = -7 to 7.3 in steps of 1.3, while z cycles through -3, 0.1 and 3.2, so
    // neighbours in the index list are not neighbours in space.
    for (int i = 0; i < 12; ++i)
        b.AddBox({-7.0f + i * 1.3f, 0.2f, (i % 3) * 3.1f - 3.0f}, glm::vec3(0.4f));
    MeshData mesh = b.Finish();
    // Taken before the split, because SplitIntoParts works on the mesh in place.
    const std::multiset<Triangle> before = Triangles(mesh);

    MeshBuilder::SplitIntoParts(mesh, 3.0f);
    EXPECT_EQ(Triangles(mesh), before);
    ASSERT_GT(mesh.parts.size(), 2u);
    // Where the next part has to start. Starting at 0, matching every firstIndex and ending at the
    // index count together rule out gaps and overlaps between parts.
    uint32_t next = 0;
    for (const MeshPart& part : mesh.parts) {
        EXPECT_EQ(part.firstIndex, next) << "parts follow one another";
        next += part.indexCount;
        for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i)
            EXPECT_TRUE(Contains(part.bounds, mesh.vertices[mesh.indices[i]].position));
    }
    EXPECT_EQ(next, mesh.indices.size());
    // The slab's triangles are wider than a cell: they come first, in a part of their own.
    EXPECT_EQ(mesh.parts[0].indexCount, 36u);
    // Extents are half sizes: more than 9 means a part over 18 wide, which the row of small boxes
    // cannot fill. The remaining parts must stay under 6 wide.
    EXPECT_GT(mesh.parts[0].bounds.extents.x, 9.0f);
    for (size_t p = 1; p < mesh.parts.size(); ++p)
        EXPECT_LT(mesh.parts[p].bounds.extents.x, 3.0f);
}

// The expected area comes from flat prisms made of the same two outlines, not from a formula, so
// the straight segments that stand in for round corners cancel out on both sides.
TEST(MeshBuilderTest, FlatRingCoversTheOuterOutlineLessTheInnerOne) {
    MeshBuilder b;
    const auto outer = MeshBuilder::RoundedRect({6, 4}, 1.0f);
    const auto inner = MeshBuilder::RoundedRect({4, 2}, 0.5f);
    b.AddFlatRing({0, 0, 0}, PlaneBasis::Ground(), outer, inner);
    MeshData ring = b.Finish();
    MeshBuilder whole;
    whole.AddPrism({0, 0, 0}, PlaneBasis::Ground(), outer, 0.0f, MeshBuilder::kPrismTop);
    MeshBuilder hole;
    hole.AddPrism({0, 0, 0}, PlaneBasis::Ground(), inner, 0.0f, MeshBuilder::kPrismTop);
    const glm::vec3 up(0, 1, 0);
    EXPECT_NEAR(AreaFacing(ring, up),
                AreaFacing(whole.Finish(), up) - AreaFacing(hole.Finish(), up), 1e-3f);
    // The sum starts at zero and only grows, so an exact comparison works: a single triangle wound
    // downwards would show.
    EXPECT_EQ(AreaFacing(ring, -up), 0.0f);
}

TEST(MeshBuilderTest, LeftOutFacesAndCapsAreNotBuilt) {
    struct Case {
        const char* what;
        // The box reads faces and the cylinder reads caps; each row's two masks leave out the same
        // end, which lets both shapes share up and down.
        unsigned faces, caps;
        float up, down;  // area facing +y and -y
    };
    // A 2 x 1 x 2 box and an upright cylinder of radius 1: each end has area 4 / about 3.
    for (const Case& c : std::vector<Case>{
             {"all", MeshBuilder::kAllFaces, MeshBuilder::kBothCaps, 4, 4},
             {"no bottom", MeshBuilder::kAllFaces & ~MeshBuilder::kBottom, MeshBuilder::kHighCap, 4,
              0},
             {"no top", MeshBuilder::kAllFaces & ~MeshBuilder::kTop, MeshBuilder::kLowCap, 0, 4}}) {
        MeshBuilder box;
        box.AddRoundedBox({0, 0, 0}, {2, 1, 2}, 0.0f, 1, c.faces);
        const MeshData b = box.Finish();
        EXPECT_NEAR(AreaFacing(b, {0, 1, 0}), c.up, 1e-4f) << c.what;
        EXPECT_NEAR(AreaFacing(b, {0, -1, 0}), c.down, 1e-4f) << c.what;
        MeshBuilder cyl;
        cyl.AddCylinder({0, 0, 0}, 1, 1.0f, 1.0f, 16, c.caps);
        const MeshData m = cyl.Finish();
        // With 16 sides the cap is a polygon of area 8 sin 22.5 degrees, about 3.06 and not quite
        // pi, so the test asks only whether it exceeds 3.
        EXPECT_EQ(AreaFacing(m, {0, 1, 0}) > 3.0f, c.up > 0) << c.what;
        EXPECT_EQ(AreaFacing(m, {0, -1, 0}) > 3.0f, c.down > 0) << c.what;
    }
}

TEST(MeshBuilderTest, TheGroundComesInPartsThatCoverItWhole) {
    const Bounds lot{{0, 0, -1}, {4.8f, 0, 6.0f}};
    for (const char* name : {"ground:0", "ground:1", "ground:2"}) {
        std::optional<MeshData> ground = MeshLibrary::Build(name, lot);
        ASSERT_TRUE(ground) << name;
        ASSERT_GT(ground->parts.size(), 10u) << name;
        size_t indices = 0;
        for (const MeshPart& part : ground->parts)
            indices += part.indexCount;
        // Every index has to belong to a part, since a range outside all parts would be missing
        // when the ground is drawn part by part.
        EXPECT_EQ(indices, ground->indices.size()) << name;
    }
}
