/*
 * Checks how transforms turn angles into directions, combine a parent's placement with a child's,
 * and keep children in order. Positions, rotations and scales are set through one object and read
 * back in world space through another, to a small tolerance. Objects need a live World, while the
 * angle conversions are static and run without one.
 */
#include "engine/core/world.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
using test_support::ExpectNear;
}  // namespace

TEST(TransformTest, YawOfMinus30TurnsForwardToTheLeft) {
    World world;
    auto* o = GameObject::Create();
    o->Transform().SetEulerAngles({0, -30, 0});
    // Yaw turns +z towards +x, so -30 degrees gives x = sin(-30) = -0.5 and z = cos(-30) = 0.866.
    // The angle reads back as 330, not -30.
    ExpectNear(o->Transform().Forward(), {-0.5f, 0, 0.8660254f});
    ExpectNear(o->Transform().EulerAngles(), {0, 330, 0});
}

TEST(TransformTest, EulerRoundTripsInZxyOrder) {
    const glm::vec3 cases[] = {{10, 20, 30}, {45, 0, 0}, {0, 0, 90}, {-20, 135, 5}};
    for (auto e : cases) {
        glm::quat q = Transform::EulerToQuat(e);
        glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        // Rotations are compared instead of angles, since -20 may come back as 340. The absolute
        // value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Z is applied first: a roll then a yaw leaves the right axis pointing back.
    ExpectNear(Transform::EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(TransformTest, ParentingKeepsOrDropsWorldPlacement) {
    World world;
    auto* parent = GameObject::Create("p");
    parent->Transform().SetPosition({10, 0, 0});
    parent->Transform().SetEulerAngles({0, 90, 0});
    parent->Transform().SetLocalScale({2, 2, 2});
    auto* kept = GameObject::Create("kept");
    kept->Transform().SetPosition({1, 2, 3});
    kept->Transform().SetParent(&parent->Transform(), true);
    ExpectNear(kept->Transform().Position(), {1, 2, 3});
    // Keeping the world size under a parent scaled by 2 means a local scale of 0.5.
    ExpectNear(kept->Transform().LossyScale(), {1, 1, 1});

    auto* moved = GameObject::Create("moved");
    moved->Transform().SetLocalPosition({0, 0, 1});
    moved->Transform().SetParent(&parent->Transform(), false);
    // Parent's forward is +X after a 90 degree yaw, scaled by 2.
    ExpectNear(moved->Transform().Position(), {12, 0, 0});
    ExpectNear(moved->Transform().Forward(), {1, 0, 0});
}

TEST(TransformTest, SiblingOrderCanBeChanged) {
    World world;
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", &p->Transform());
    auto* b = GameObject::Create("b", &p->Transform());
    auto* c = GameObject::Create("c", &p->Transform());
    c->Transform().SetAsFirstSibling();
    EXPECT_EQ(p->Transform().GetChild(0), &c->Transform());
    // The order is now c, a, b; after a goes last it is c, b, a, which puts b at 1.
    EXPECT_EQ(a->Transform().SiblingIndex(), 1);
    a->Transform().SetAsLastSibling();
    EXPECT_EQ(b->Transform().SiblingIndex(), 1);
    EXPECT_EQ(p->FindChild("a"), a);
    // An object cannot become its own ancestor.
    p->Transform().SetParent(&a->Transform());
    EXPECT_EQ(p->Transform().Parent(), nullptr);
}
