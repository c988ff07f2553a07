/*
 * Covers the board helpers in Utils: choosing a map id for a level, rounding a corner with a
 * quadratic Bezier curve, and setting a layer on a whole object tree. SmoothCorner() is checked
 * against GetBezierPoint(), so the two must agree on how the curve is sampled. Only the layer test
 * needs a World.
 */
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "game/core/utils.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(UtilsBoardTest, MapIdsCycleThroughSixToTwentyAfterTheLastLayout) {
    // Levels up to 20 use their own number. Later ones repeat fifteen maps as 6 + (level - 21) %
    // 15: level 36 gives 6 + 0 = "06", and level 200 gives 6 + 14 = "20".
    const struct {
        int level;
        const char* map;
    } cases[] = {{1, "01"},  {9, "09"},  {10, "10"}, {20, "20"}, {21, "06"}, {22, "07"},
                 {34, "19"}, {35, "20"}, {36, "06"}, {50, "20"}, {51, "06"}, {200, "20"}};
    for (auto c : cases)
        EXPECT_EQ(Utils::GetMapId(c.level), c.map) << c.level;
}

TEST(UtilsBoardTest, BezierPointOfTheFirstThreePoints) {
    // The fourth point must have no influence. At 0.5 the weights are 1/4, 1/2 and 1/4, so x =
    // 10/4 = 2.5 and z = 10/2 + 10/4 = 7.5.
    const std::vector<glm::vec3> corner{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {99, 99, 99}};
    ExpectNear(Utils::GetBezierPoint(corner, 0.5f), {2.5f, 0, 7.5f});
    ExpectNear(Utils::GetBezierPoint(corner, 1.0f), {10, 0, 10});
    ExpectNear(Utils::GetBezierPoint(corner, 0.0f), {0, 0, 0});
}

TEST(UtilsBoardTest, ShortPointListsRepeatTheirLastPointInsteadOfReadingPastTheEnd) {
    ExpectNear(Utils::GetBezierPoint({}, 0.5f), {0, 0, 0});
    ExpectNear(Utils::GetBezierPoint({{1, 2, 3}}, 0.5f), {1, 2, 3});
    // The missing third point becomes a second (4, 0, 0): 4/2 + 4/4 = 3.
    ExpectNear(Utils::GetBezierPoint({{0, 0, 0}, {4, 0, 0}}, 0.5f), {3, 0, 0});
}

TEST(UtilsBoardTest, SmoothCornerGivesTwentyPointsFromAFifthOfATenthToTheEnd) {
    const std::vector<glm::vec3> corner{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    std::vector<glm::vec3> arc = Utils::SmoothCorner(corner);
    ASSERT_EQ(arc.size(), 20u);
    // Steps of 0.05 run from 0.05 to 1, so index 9 is the middle at 0.5.
    ExpectNear(arc.front(), Utils::GetBezierPoint(corner, 0.05f));
    ExpectNear(arc[9], Utils::GetBezierPoint(corner, 0.5f));
    // The last point is the corner's end exactly, not a hair short of it.
    EXPECT_EQ(arc.back(), glm::vec3(10, 0, 10));
    for (const glm::vec3& p : arc)
        EXPECT_GT(glm::length(p), 1e-3f) << "the start point is not part of the arc";
}

TEST(UtilsBoardTest, SetLayerReachesEveryDescendant) {
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("root");
    engine::GameObject* child = engine::GameObject::Create("child", &root->Transform());
    engine::GameObject* leaf = engine::GameObject::Create("leaf", &child->Transform());
    engine::GameObject* sibling = engine::GameObject::Create("sibling", &root->Transform());
    engine::GameObject* outside = engine::GameObject::Create("outside");
    Utils::SetLayer(&root->Transform(), 7);
    for (engine::GameObject* o : {root, child, leaf, sibling})
        EXPECT_EQ(o->Layer(), 7) << o->Name();
    EXPECT_EQ(outside->Layer(), 0);
    // The change goes downwards only: leaf follows child to 9, while root keeps 7.
    Utils::SetLayer(&child->Transform(), 9);
    EXPECT_EQ(root->Layer(), 7);
    EXPECT_EQ(leaf->Layer(), 9);
    Utils::SetLayer(nullptr, 3);  // nothing to do, and no crash
}
