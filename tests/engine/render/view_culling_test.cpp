// Culling against a camera's view volume, on plain matrices.
#include "engine/render/view_culling.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <vector>

using namespace engine;

namespace {
// An orthographic view of x and y in [-5, 5] and depth 1 to 21 in front of the eye at z = 0
// looking down -z (OpenGL's eye space).
const glm::mat4 kViewProj = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 1.0f, 21.0f);

Bounds Box(glm::vec3 centre, glm::vec3 half = glm::vec3(0.5f)) { return {centre, half}; }
}  // namespace

TEST(ViewCullingTest, ABoxIsOutsideOnlyWhenItLiesWhollyBeyondOnePlane) {
    struct Case {
        const char* what;
        Bounds box;
        bool outside;
    };
    const std::vector<Case> cases = {
        {"in the middle", Box({0, 0, -10}), false},
        {"straddling the right edge", Box({5.2f, 0, -10}), false},
        {"just past the right edge", Box({5.6f, 0, -10}), true},
        {"past the left edge", Box({-6, 0, -10}), true},
        {"above the top", Box({0, 6, -10}), true},
        {"below the bottom", Box({0, -6, -10}), true},
        {"behind the eye", Box({0, 0, 2}), true},
        {"beyond the far plane", Box({0, 0, -30}), true},
        {"bigger than the whole view", Box({0, 0, -10}, glm::vec3(50.0f)), false},
        // Beyond the right plane and the top one at once, but neither wholly: may show.
        {"round a corner, touching both edges", Box({5.4f, 5.4f, -10}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutsideView(kViewProj, c.box), c.outside) << c.what;
}

TEST(ViewCullingTest, TheModelMatrixPlacesTheBoxFirst) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {8, 0, 0});
    EXPECT_TRUE(OutsideView(kViewProj * moved, Box({0, 0, -10})));
    EXPECT_FALSE(OutsideView(kViewProj * moved, Box({-8, 0, -10})));
}

TEST(ViewCullingTest, VisiblePartsMergeNeighboursAndCountWhatIsLeftOut) {
    // Five parts one after another in the index buffer; the third and fifth lie off screen.
    std::vector<MeshPart> parts = {
        {0, 30, Box({0, 0, -10})},  {30, 6, Box({1, 0, -10})},  {36, 12, Box({20, 0, -10})},
        {48, 3, Box({-1, 0, -10})}, {51, 9, Box({0, 20, -10})},
    };
    std::vector<IndexRange> ranges = {{7, 7}};  // cleared first
    EXPECT_EQ(VisibleParts(parts, kViewProj, ranges), 2);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].first, 0u);
    EXPECT_EQ(ranges[0].count, 36u);
    EXPECT_EQ(ranges[1].first, 48u);
    EXPECT_EQ(ranges[1].count, 3u);

    parts[2].bounds = Box({2, 0, -10});
    EXPECT_EQ(VisibleParts(parts, kViewProj, ranges), 1);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].count, 51u);
}
