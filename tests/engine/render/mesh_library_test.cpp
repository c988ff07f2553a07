/*
 * Builds meshes by name through the library's static calls and checks what comes back: winding,
 * normals, material slots, sizes and bounds. The fixed names are parsed afresh for each request,
 * and a name that does not parse gives an empty optional, so most tests assert on the optional
 * before looking inside. Ground meshes also take the bounds they are to surround, and FitBounds is
 * tested apart from the library, as plain matrix arithmetic. The registration test depends on its
 * order of calls, because the first Build after Register uses up the mesh that was waiting.
 */
#include "engine/render/mesh_library.h"

#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
// Every mesh name the board asks for.
const std::vector<std::string> kBoardMeshes = {
    "vehicle:4", "vehicle:6", "vehicle:8", "vehicle:10", "roof:4",  "roof:6",  "roof:8",  "roof:10",
    "arrow",     "passenger", "slot",      "slot_vip",   "lock",    "park",    "tunnel",  "barrier",
    "portal",    "key",       "emoji:0",   "emoji:1",    "emoji:2", "emoji:3", "emoji:4", "emoji:5",
    "ground:0",  "ground:1",  "ground:2",  "box",        "coin"};

// Compares each axis by itself and goes on after a failure, so one run reports all the axes that
// are off, together with the mesh name passed in what.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
}  // namespace

TEST(MeshLibraryTest, EveryBoardMeshBuildsAClosedWellWoundMesh) {
    for (const std::string& name : kBoardMeshes) {
        std::optional<MeshData> mesh = MeshLibrary::Build(name);
        ASSERT_TRUE(mesh) << name;
        ASSERT_GT(mesh->TriangleCount(), 0u) << name;
        ASSERT_EQ(mesh->indices.size() % 3, 0u) << name;
        // Counted rather than asserted inside the loop, so a mesh with many bad triangles gives
        // one failure with the total.
        int facingWrongWay = 0;
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            ASSERT_LT(mesh->indices[i + 2], mesh->vertices.size()) << name;
            const MeshVertex& a = mesh->vertices[mesh->indices[i]];
            const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
            const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
            // Culling keeps counter-clockwise faces: each must wind the way its normals point.
            glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Only the sign matters, so neither the cross product nor the summed normals need unit
            // length. A triangle with no area has a zero cross product and counts as wrong too.
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f)
                ++facingWrongWay;
        }
        EXPECT_EQ(facingWrongWay, 0) << name;
        for (const MeshVertex& v : mesh->vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
            EXPECT_GE(v.paint.x, 0.0f) << name;
            // The value stored is the material index plus one (material 1 is 2.0 in the tests
            // below), so kMaxMaterialSlots itself is a valid value.
            EXPECT_LE(v.paint.x, static_cast<float>(kMaxMaterialSlots)) << name;
        }
    }
}

TEST(MeshLibraryTest, VehiclesHaveTheSizesOfTheirSeatCounts) {
    struct Size {
        int seats;
        float width, length;
    };
    for (Size s :
         {Size{4, 1.0f, 2.0f}, Size{6, 1.1f, 2.6f}, Size{8, 1.2f, 3.2f}, Size{10, 1.3f, 3.8f}}) {
        const std::string name = "vehicle:" + std::to_string(s.seats);
        std::optional<Bounds> b = MeshLibrary::NaturalBounds(name);
        ASSERT_TRUE(b) << name;
        // On the ground, centred, length along z.
        ExpectNear(b->Size(), {s.width, 0.9f, s.length}, 1e-3f, name);
        ExpectNear(b->center, {0.0f, 0.45f, 0.0f}, 1e-3f, name);
        ExpectNear(MeshLibrary::VehicleSize(s.seats), {s.width, 0.9f, s.length}, 1e-5f, name);
    }
}

TEST(MeshLibraryTest, VehiclesAndPassengersCastBlobShadows) {
    for (const char* name : {"vehicle:4", "vehicle:10", "passenger"})
        EXPECT_TRUE(MeshLibrary::Build(name)->blobShadow) << name;
    for (const char* name : {"roof:4", "arrow", "slot", "ground:0", "box"})
        EXPECT_FALSE(MeshLibrary::Build(name)->blobShadow) << name;
}

TEST(MeshLibraryTest, PassengerHeadTakesTheSecondMaterial) {
    std::optional<MeshData> mesh = MeshLibrary::Build("passenger");
    ASSERT_TRUE(mesh);
    // Both start outside the heights expected of the figure, so the first vertex of each material
    // replaces them.
    float topBody = -1.0f, bottomHead = 10.0f;
    for (const MeshVertex& v : mesh->vertices) {
        // Exact comparison works here because small whole numbers have an exact float form.
        if (v.paint.x == 1.0f)
            topBody = std::max(topBody, v.position.y);
        if (v.paint.x == 2.0f)
            bottomHead = std::min(bottomHead, v.position.y);
    }
    // The head may sink up to 0.05 into the body: with the body's top at 0.60, a head starting at
    // 0.56 passes and one starting at 0.54 fails.
    EXPECT_GT(bottomHead, topBody - 0.05f) << "the head (material 1) sits on the body";
    EXPECT_NE(mesh->defaultColors[1], mesh->defaultColors[0]) << "skin is its own color";
}

TEST(MeshLibraryTest, UnknownAndMalformedNamesBuildNothing) {
    // Covers a missing number, trailing characters after a valid one, zero and negative seat
    // counts, an unknown ground number or word, and wrong letter case.
    for (const char* name : {"", "car", "vehicle:", "vehicle:x", "vehicle:0", "vehicle:4x",
                             "vehicle:-4", "roof:", "emoji:", "ground:7", "ground:jungle", "Box"})
        EXPECT_FALSE(MeshLibrary::Build(name)) << "\"" << name << "\"";
}

TEST(MeshLibraryTest, GroundIsBuiltAroundItsPavementWithDecorationsOutside) {
    const Bounds paved{{1.0f, 0.0f, -2.0f}, {4.0f, 0.0f, 6.0f}};
    ASSERT_TRUE(MeshLibrary::BuiltForBounds("ground:0"));
    ASSERT_TRUE(MeshLibrary::BuiltForBounds("ground:desert"));
    EXPECT_FALSE(MeshLibrary::BuiltForBounds("vehicle:4"));
    const glm::vec3 lo = paved.Min(), hi = paved.Max();
    for (const char* name : {"ground:0", "ground:snow", "ground:2"}) {
        std::optional<MeshData> mesh = MeshLibrary::Build(name, paved);
        ASSERT_TRUE(mesh) << name;
        // The 20 units are the total over both sides, not the margin on each.
        EXPECT_GT(mesh->bounds.Size().x, paved.Size().x + 20.0f) << "land reaches past it";
        EXPECT_NE(mesh->defaultColors[0], mesh->defaultColors[1]) << "land and pavement differ";
        // Nothing stands up over the pavement or within half a unit of it, nor on the strip
        // 6 units deep beyond its far (+z) edge where the slots and the queue are.
        int intruders = 0, decorations = 0, pavementOnTop = 0;
        for (const MeshVertex& v : mesh->vertices) {
            bool clearZone = v.position.x > lo.x - 0.5f && v.position.x < hi.x + 0.5f &&
                             v.position.z > lo.z - 0.5f && v.position.z < hi.z + 5.5f;
            // Vertices at or below 0.05 are taken as flat land or paving and enter neither count.
            // The decorations figure counts vertices, not separate objects.
            if (v.position.y > 0.05f)
                ++(clearZone ? intruders : decorations);
            if (v.paint.x == 2.0f && std::abs(v.position.y - paved.Max().y) < 1e-4f)
                ++pavementOnTop;
        }
        EXPECT_EQ(intruders, 0) << name;
        EXPECT_GT(decorations, 100) << name;
        EXPECT_GT(pavementOnTop, 0) << name << ": material 1 paves the top";
    }
}

TEST(MeshLibraryTest, FitStretchesTheMeshBoundsOntoTheRendererBounds) {
    const Bounds natural{{0.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 2.0f}};
    const Bounds local{{3.0f, 1.0f, -1.0f}, {2.0f, 1.0f, 1.0f}};
    // The stretch per axis is the ratio of extents: 2/1, 1/0.5 and 1/2, so 2, 2 and 0.5. Checking
    // two opposite corners pins down both the scale and the shift.
    glm::mat4 fit = FitBounds(natural, local);
    ExpectNear(glm::vec3(fit * glm::vec4(natural.Min(), 1.0f)), local.Min(), 1e-5f, "min");
    ExpectNear(glm::vec3(fit * glm::vec4(natural.Max(), 1.0f)), local.Max(), 1e-5f, "max");

    // Empty bounds leave the mesh as it is.
    EXPECT_EQ(FitBounds(natural, Bounds{}), glm::mat4(1.0f));

    // Bounds flat along an axis: that axis takes the others' average stretch, centred.
    const Bounds flat{{0.0f, 2.0f, 0.0f}, {2.0f, 0.0f, 4.0f}};
    glm::mat4 f = FitBounds(natural, flat);
    EXPECT_FLOAT_EQ(f[0][0], 2.0f);
    EXPECT_FLOAT_EQ(f[1][1], 2.0f);
    EXPECT_FLOAT_EQ(f[2][2], 2.0f);
    // The mesh centre at height 0.5 doubles to 1, so the matrix must also lift it by 1 to reach
    // the flat bounds' centre at 2.
    EXPECT_FLOAT_EQ((f * glm::vec4(natural.center, 1.0f)).y, 2.0f);

    // A thin mesh (a coin) in a cube keeps its thickness in proportion rather than swelling.
    const Bounds coin{{0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.03f}};
    const Bounds cube{{0.0f, 0.0f, 0.0f}, {0.15f, 0.15f, 0.15f}};
    // Across the coin the stretch is 0.15/0.25 = 0.6. Its thickness alone would give 0.15/0.03 =
    // 5, and must take 0.6 instead.
    glm::mat4 c = FitBounds(coin, cube);
    EXPECT_FLOAT_EQ(c[0][0], 0.6f);
    EXPECT_FLOAT_EQ(c[1][1], 0.6f);
    EXPECT_FLOAT_EQ(c[2][2], 0.6f);
}

// A registered mesh is built when it is registered and handed over whole to the first asker;
// the library keeps only how to build it, so a later asker gets it built again, the same.
TEST(MeshLibraryTest, ARegisteredMeshIsHandedOverOnceAndBuiltAgainForLaterAskers) {
    // The builder below captures this local by reference, so it must not be called after the test
    // ends; the second Register puts a builder without captures in its place.
    int builds = 0;
    auto scenery = [&builds] {
        ++builds;
        MeshBuilder b;
        b.AddBox(glm::vec3(0.0f), glm::vec3(2.0f, 1.0f, 4.0f));
        return b.Finish();
    };
    MeshLibrary::Register("test_scenery", scenery);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(MeshLibrary::IsRegistered("test_scenery"));
    // Asked before the first Build, so the count shows that reading the bounds neither builds the
    // mesh nor uses up the waiting one.
    const std::optional<Bounds> bounds = MeshLibrary::NaturalBounds("test_scenery");
    ASSERT_TRUE(bounds);
    EXPECT_EQ(builds, 1) << "its bounds are known without building it";
    const std::optional<MeshData> first = MeshLibrary::Build("test_scenery");
    ASSERT_TRUE(first);
    EXPECT_EQ(builds, 1) << "the mesh built at registering is handed over";
    EXPECT_EQ(first->bounds.extents, bounds->extents);
    const std::optional<MeshData> second = MeshLibrary::Build("test_scenery");
    ASSERT_TRUE(second);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(second->vertices.size(), first->vertices.size());
    EXPECT_EQ(second->indices, first->indices);
    EXPECT_TRUE(MeshLibrary::IsRegistered("test_scenery")) << "still known after the hand-over";

    // Registering the name again replaces the mesh.
    MeshLibrary::Register("test_scenery", [] { return MeshData{}; });
    const std::optional<MeshData> replaced = MeshLibrary::Build("test_scenery");
    // A registered builder that returns an empty mesh still gives a filled optional, unlike an
    // unknown name.
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->vertices.empty());
}
