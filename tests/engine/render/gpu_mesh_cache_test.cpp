// The packed vertex the GPU gets must say what the mesh said: a lighting normal off by a byte
// step is invisible, a material slot off by one paints the wrong part.
#include "engine/render/gpu_mesh_cache.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(GpuMeshCachePackTest, KeepsSlotExactAndEverythingElseWithinOneStep) {
    MeshVertex v;
    v.position = {-3.25f, 0.5f, 17.125f};
    v.normal = {0.0f, 3.0f, 4.0f};  // not unit length: packed as its direction
    v.color = {0.0f, 0.0031308f, 1.0f};
    v.paint = {3.0f, 0.32f, 0.55f, 1.0f};
    const GpuMeshCache::PackedVertex p = GpuMeshCache::Pack(v);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(p.position[i], v.position[i]);
    const glm::vec3 unit(0.0f, 0.6f, 0.8f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p.normal[i] / 127.0f, unit[i], 1.0f / 127.0f);
        EXPECT_NEAR(p.color[i] / 65535.0f, v.color[i], 1.0f / 65535.0f);
    }
    EXPECT_EQ(p.paint[0], 3);
    EXPECT_NEAR(p.paint[1] / 255.0f, 0.32f, 1.0f / 255.0f);
    EXPECT_NEAR(p.paint[2] / 255.0f, 0.55f, 1.0f / 255.0f);
    EXPECT_EQ(p.paint[3], 255);
}

TEST(GpuMeshCachePackTest, OutOfRangeValuesAreClampedNotWrapped) {
    MeshVertex v;
    v.normal = {-1.0f, 0.0f, 0.0f};
    v.color = {1.5f, -0.25f, 0.5f};
    v.paint = {0.0f, 2.0f, -1.0f, 0.0f};
    const GpuMeshCache::PackedVertex p = GpuMeshCache::Pack(v);
    EXPECT_EQ(p.normal[0], -127);
    EXPECT_EQ(p.color[0], 65535);
    EXPECT_EQ(p.color[1], 0);
    EXPECT_EQ(p.paint[0], 0);
    EXPECT_EQ(p.paint[1], 255);
    EXPECT_EQ(p.paint[2], 0);
}
