/*
 * Checks the closest point on a box collider for points inside, on and outside it, with the box
 * moved, turned and scaled. The transform is set and the query follows directly, with no world
 * step between them, so answers must come from the transform as it stands.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct ClosestCase {
    std::string name;
    glm::vec3 point;
    glm::vec3 expected;
};

TEST(BoxColliderTest, ClosestPointClampsOntoTheTurnedScaledBox) {
    World world;
    auto* o = GameObject::Create("box");
    o->Transform().SetPosition({1, 2, 3});
    o->Transform().SetEulerAngles({0, 90, 0});
    o->Transform().SetLocalScale({1, 1, 2});
    // Local size (2, 2, 2) scaled to (2, 2, 4); turned 90° its long side runs along world x:
    // the box spans x -1..3, y 1..3, z 2..4.
    auto* box = o->AddComponent<BoxCollider>(glm::vec3(2.0f));
    const std::vector<ClosestCase> cases = {
        {"inside", {2.5f, 2.2f, 3.9f}, {2.5f, 2.2f, 3.9f}},
        {"on a face", {3, 2, 3}, {3, 2, 3}},
        {"beyond +x", {10, 2, 3}, {3, 2, 3}},
        {"beyond -x", {-10, 2.5f, 2.5f}, {-1, 2.5f, 2.5f}},
        {"below", {1, -5, 3}, {1, 1, 3}},
        {"off a corner", {10, 10, 10}, {3, 3, 4}},
        {"off an edge", {0, 10, -10}, {0, 3, 2}},
    };
    // Each world axis clamps on its own here: (0, 10, -10) keeps x = 0, since that lies in -1..3,
    // and goes to y = 3 and z = 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 p = box->ClosestPoint(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        // The static form must give the very same floats as the method, hence no tolerance.
        EXPECT_EQ(Physics::ClosestPoint(*box, c.point), p);
    }
}

TEST(BoxColliderTest, PointInsideComesBackExactlyItself) {
    World world;
    auto* o = GameObject::Create("box");
    o->Transform().SetPosition({0.1f, 0.2f, 0.3f});
    o->Transform().SetEulerAngles({10, 33, 5});
    auto* box = o->AddComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.1f, 0, 0));
    // Compared exactly: taking a point into the turned box's space and back would leave rounding
    // errors, so an inside point has to be returned as given.
    for (glm::vec3 p : {glm::vec3(0.2f, 0.2f, 0.3f), glm::vec3(0.3f, 0.1f, 0.4f)})
        EXPECT_EQ(box->ClosestPoint(p), p);
}

TEST(BoxColliderTest, ClosestPointFollowsTheTransformAtOnce) {
    World world;
    auto* o = GameObject::Create("box");
    auto* box = o->AddComponent<BoxCollider>();
    EXPECT_EQ(box->ClosestPoint({5, 0, 0}), glm::vec3(0.5f, 0, 0));
    o->Transform().SetPosition({10, 0, 0});
    // The default box is one unit wide, so its near face lies at 10 - 0.5.
    EXPECT_EQ(box->ClosestPoint({5, 0, 0}), glm::vec3(9.5f, 0, 0));
    // Scaled to nothing, the box is its centre.
    o->Transform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_EQ(box->ClosestPoint({5, 0, 0}), glm::vec3(10, 0, 0));
}

}  // namespace
