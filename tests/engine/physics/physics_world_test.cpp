/*
 * Checks the scene queries against box colliders: rays, swept boxes and overlap tests. A test
 * places colliders through game objects, calls the static Physics functions and compares the
 * collider, distance, normal and point with values worked out by hand. Queries run straight after
 * a change, mostly without a world step, so they must see colliders as they are at that moment.
 * Layers, disabled or destroyed colliders and an ignored caster then narrow what may be reported.
 */
#include "engine/physics/physics_world.h"
#include "support/expect_near.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Absolute tolerance in world units, tight enough to tell a true face distance from one that is
// off by a small margin or skin.
constexpr float kTight = 1e-4f;

using test_support::ExpectNear;

// Holds a fresh World for each test, and Box places a collider in whichever World is current, so a
// test that declares its own World can use the same helper.
class PhysicsTest : public ::testing::Test {
  protected:
    // The size is the full edge length, whereas the box casts and overlaps below take half
    // extents: a default box is matched by glm::vec3(0.5f).
    BoxCollider* Box(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                     const glm::vec3& euler = glm::vec3(0.0f), int layer = 0) {
        auto* o = GameObject::Create("box");
        o->Transform().SetPosition(position);
        o->Transform().SetEulerAngles(euler);
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>(size);
    }

    World world;
};

// --- ray casts ---

struct RayCase {
    std::string name;
    glm::vec3 origin, direction;
    glm::vec3 normal;
    float distance;
};

// Distance is in world units whatever the length of the direction: (0, 0, 5) still gives 9. The
// slanted ray meets the same face at z = 9, but its path is longer, 9 * sqrt(1 + 0.05²) = about
// 9.011.
TEST_F(PhysicsTest, RayReportsPointNormalAndDistanceOfTheFaceItEnters) {
    BoxCollider* box = Box({0, 0, 10}, glm::vec3(2.0f));
    const std::vector<RayCase> cases = {
        {"from -z", {0, 0, 0}, {0, 0, 1}, {0, 0, -1}, 9},
        {"from +z", {0, 0, 20}, {0, 0, -1}, {0, 0, 1}, 9},
        {"from -x", {-10, 0.5f, 10}, {1, 0, 0}, {-1, 0, 0}, 9},
        {"from +y", {0.3f, 10, 10.2f}, {0, -1, 0}, {0, 1, 0}, 9},
        {"direction not unit", {0, 0, 0}, {0, 0, 5}, {0, 0, -1}, 9},
        {"slanted", {0, 0, 0}, {0.05f, 0, 1}, {0, 0, -1}, 9 * glm::length(glm::vec2(0.05f, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider, box);
        ExpectNear(hit.normal, c.normal, kTight);
        EXPECT_NEAR(hit.distance, c.distance, kTight);
        ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, kTight);
    }
}

TEST_F(PhysicsTest, RayHitsRotatedBoxOnTheTrueFace) {
    // Turned 45°, the box shows a corner to -z; a ray just right of it meets its +x face.
    Box({0, 0, 10}, glm::vec3(1.0f), {0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 0, 0}, {0, 0, 1}, hit));
    ExpectNear(hit.normal, {0.70710678f, 0, -0.70710678f}, kTight);
    // The corner is at z = 10 - 0.7071, and the face falls back one unit for each unit sideways,
    // so at x = 0.2 the distance is about 9.493.
    EXPECT_NEAR(hit.distance, 10 - 0.70710678f + 0.2f, kTight);
}

TEST_F(PhysicsTest, RayFindsNearestAndRaycastAllListsAllNearestFirst) {
    // Created out of distance order, so neither creation order nor its reverse can pass for
    // nearest first.
    BoxCollider* far = Box({0, 0, 15});
    BoxCollider* near = Box({0, 0, 5});
    BoxCollider* mid = Box({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near);
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, mid);
    EXPECT_EQ(all[2].collider, far);
    EXPECT_NEAR(all[2].distance, 14.5f, kTight);
}

TEST_F(PhysicsTest, RayStartingInsideAColliderDoesNotReportIt) {
    BoxCollider* around = Box({0, 0, 0}, glm::vec3(4.0f));
    RaycastHit hit;
    // The box reaches 2 units from the origin, so the ray leaves it at z = 2; that exit does not
    // count as a hit either.
    EXPECT_FALSE(Physics::Raycast({0.5f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::RaycastAll({0.5f, 0, 0}, {0, 0, 1}).empty());

    BoxCollider* ahead = Box({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0.2f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, ahead);
    auto all = Physics::RaycastAll({0.2f, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider, ahead);
    // From outside, the same collider is hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, around);
}

// The face at 9.5 lies between the two reaches, 9.4 and 9.6. A zero direction has no heading and
// must give no hit, and the ray at y = 2 passes above the box's top at 0.5.
TEST_F(PhysicsTest, RayRespectsMaxDistanceDirectionAndZeroDirection) {
    Box({0, 0, 10});  // front face at 9.5
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 1000.0f));
}

TEST_F(PhysicsTest, ColliderCenterSizeAndParentPlacementMakeTheWorldBox) {
    auto* parent = GameObject::Create("parent");
    parent->Transform().SetPosition({5, 0, 0});
    parent->Transform().SetLocalScale(glm::vec3(2.0f));
    auto* child = GameObject::Create("child", &parent->Transform());
    child->Transform().SetLocalPosition({0, 0, 1});
    // The parent's scale applies to the child's offset and to the collider's centre alike: z = 2 *
    // 1 + 2 * 0.5 = 3. The ray from z = -10 then meets the near face at z = 2 after 12 units.
    auto* box = child->AddComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0, 0, 0.5f));
    // World box: centre (5, 0, 3), half extents 1.
    ExpectNear(box->WorldCenter(), {5, 0, 3}, kTight);
    ExpectNear(box->WorldHalfExtents(), glm::vec3(1.0f), kTight);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 12.0f, kTight);
    // Turning the parent swings the box round it: centre (8, 0, 0).
    parent->Transform().SetEulerAngles({0, 90, 0});
    // A yaw of 90 takes the offset of 3 along z to x, so the centre is 5 + 3 = 8 and the near face
    // is at 7.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 7.0f, kTight);
}

// --- a collider is always seen where it is now ---

TEST_F(PhysicsTest, MovedColliderIsFoundAtItsNewPlaceInTheSameFrame) {
    BoxCollider* box = Box({0, 0, 10});
    RaycastHit hit;
    // Querying before the move matters: bounds remembered from this cast would make the casts
    // after the move answer for the old place.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->Transform().SetPosition({5, 0, 10});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::BoxCast({5, 0, 0}, glm::vec3(0.25f), {0, 0, 1}, hit));
    EXPECT_EQ(Physics::OverlapBox({5, 0, 10}, glm::vec3(0.1f)).size(), 1u);
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 10}, glm::vec3(0.1f)).empty());
}

TEST_F(PhysicsTest, MovingTurningOrChangingParentMovesTheCollider) {
    auto* parent = GameObject::Create("parent");
    auto* other = GameObject::Create("other");
    other->Transform().SetPosition({0, 0, 30});
    auto* child = GameObject::Create("child", &parent->Transform());
    child->Transform().SetLocalPosition({0, 0, 10});
    // A long thin box along z.
    auto* box = child->AddComponent<BoxCollider>(glm::vec3(0.2f, 1, 6));
    RaycastHit hit;
    // Writes to the shared hit, so a later check of hit.distance refers to the latest call. It
    // demands this very box, not just a hit.
    auto hitsAt = [&](glm::vec3 origin, glm::vec3 dir) {
        return Physics::Raycast(origin, dir, hit) && hit.collider == box;
    };
    EXPECT_TRUE(hitsAt({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(hitsAt({2, 0, 0}, {0, 0, 1}));

    parent->Transform().SetPosition({2, 0, 0});
    EXPECT_TRUE(hitsAt({2, 0, 0}, {0, 0, 1}));

    // Turned crosswise, it now spans x 2-3..2+3 at z 10.
    child->Transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(hitsAt({4.5f, 0, 0}, {0, 0, 1}));

    child->Transform().SetParent(&other->Transform(), false);
    // Moved without keeping its world placement, the child keeps local z 10 and its yaw under a
    // parent at z 30. It now spans x -3..3 at z 40, so x = 4.5 misses, x = 2.5 hits, and the near
    // face is at 40 - 0.1 = 39.9.
    EXPECT_FALSE(hitsAt({4.5f, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(hitsAt({2.5f, 0, 0}, {0, 0, 1}));
    EXPECT_NEAR(hit.distance, 39.9f, kTight);

    // The long side still runs along world x, so a length of 20 reaches from -10 to 10 and takes
    // in 9.5.
    box->SetSize({0.2f, 1, 20});
    EXPECT_TRUE(hitsAt({9.5f, 0, 0}, {0, 0, 1}));
    // Lifts the box to y 4.5..5.5 without moving its object, so the ray at y = 0 now passes
    // underneath.
    box->SetCenter({0, 5, 0});
    EXPECT_FALSE(hitsAt({9.5f, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(hitsAt({9.5f, 5, 0}, {0, 0, 1}));
}

// --- invisibility: every query, every way of hiding a collider ---

enum class Hide {
    DisableCollider,
    DeactivateObject,
    DeactivateParent,
    ScaleToZero,
    ScaleParentToZero,
    DestroyCollider,
    DestroyObject,
};

struct HideCase {
    std::string name;
    Hide hide;
    bool comesBack;  // undoing it makes the collider visible again
};

// Runs one test body for each way of hiding, and asks the four queries together so that one of
// them lagging behind the others shows up as a single differing flag.
class HiddenColliderTest : public PhysicsTest, public ::testing::WithParamInterface<HideCase> {
  protected:
    // Which of the four queries report the target at (0, 0, 10).
    std::vector<bool> Seen(BoxCollider* target) {
        // Flags come back in the order ray, all, cast, overlap. The target is compared by address,
        // so it must still exist: the destroying cases do not call this after the collider is
        // gone.
        RaycastHit hit;
        bool ray = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) && hit.collider == target;
        bool all = false;
        for (auto& h : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}))
            all |= h.collider == target;
        bool cast =
            Physics::BoxCast({0, 0, 0}, glm::vec3(0.25f), {0, 0, 1}, hit) && hit.collider == target;
        bool overlap = false;
        for (auto* c : Physics::OverlapBox({0, 0, 10}, glm::vec3(0.25f)))
            overlap |= c == target;
        return {ray, all, cast, overlap};
    }
};

TEST_P(HiddenColliderTest, IsInvisibleToEveryQuery) {
    const HideCase& c = GetParam();
    auto* parent = GameObject::Create("parent");
    auto* o = GameObject::Create("target", &parent->Transform());
    o->Transform().SetPosition({0, 0, 10});
    auto* box = o->AddComponent<BoxCollider>();
    // It sits at x 4.5..5.5, clear of the four queries, so it cannot be mistaken for the target.
    Box({5, 0, 10});  // an unrelated collider keeps the world non-empty
    world.Step(1.0 / 60);
    const std::vector<bool> all(4, true), none(4, false);
    // Shows that the target is visible to begin with; otherwise the hidden check could pass on a
    // target that was never found.
    ASSERT_EQ(Seen(box), all);

    // Undoing a hide restores the starting state, including a scale of 1. The destroying cases pay
    // no heed to the argument and step the world, since destruction waits for the end of the
    // frame.
    auto apply = [&](bool hidden) {
        switch (c.hide) {
            case Hide::DisableCollider: box->SetEnabled(!hidden); break;
            case Hide::DeactivateObject: o->SetActive(!hidden); break;
            case Hide::DeactivateParent: parent->SetActive(!hidden); break;
            case Hide::ScaleToZero: o->Transform().SetLocalScale(glm::vec3(hidden ? 0 : 1)); break;
            case Hide::ScaleParentToZero:
                parent->Transform().SetLocalScale(glm::vec3(hidden ? 0 : 1));
                break;
            case Hide::DestroyCollider:
                o->DestroyComponent(box);
                world.Step(1.0 / 60);
                break;
            case Hide::DestroyObject:
                o->Destroy();
                world.Step(1.0 / 60);
                break;
        }
    };
    apply(true);
    if (c.hide == Hide::DestroyCollider || c.hide == Hide::DestroyObject) {
        // The box is gone: nothing at its place is reported at all.
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_TRUE(Physics::OverlapBox({0, 0, 10}, glm::vec3(0.25f)).empty());
        // Leaves early because box now points to a destroyed component and must not be handed to
        // Seen.
        return;
    }
    EXPECT_EQ(Seen(box), none);
    if (c.comesBack) {
        apply(false);
        EXPECT_EQ(Seen(box), all);
    }
}

// The last argument names each run after its case. GoogleTest needs these names to be unique and
// made of letters and digits, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenColliderTest,
    ::testing::Values(HideCase{"DisableCollider", Hide::DisableCollider, true},
                      HideCase{"DeactivateObject", Hide::DeactivateObject, true},
                      HideCase{"DeactivateParent", Hide::DeactivateParent, true},
                      HideCase{"ScaleToZero", Hide::ScaleToZero, true},
                      HideCase{"ScaleParentToZero", Hide::ScaleParentToZero, true},
                      HideCase{"DestroyCollider", Hide::DestroyCollider, false},
                      HideCase{"DestroyObject", Hide::DestroyObject, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, ColliderAddedToInactiveObjectJoinsWhenActivated) {
    auto* o = GameObject::Create("late");
    o->SetActive(false);
    o->Transform().SetPosition({0, 0, 10});
    o->AddComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The collider is not registered while its object is inactive; activation registers it at
    // once, and the ray below finds it with no step in between.
    EXPECT_EQ(world.Get<PhysicsWorld>().ColliderCount(), 0u);
    o->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(world.Get<PhysicsWorld>().ColliderCount(), 1u);
}

TEST_F(PhysicsTest, ColliderGrowingFromZeroScaleIsFoundAtEachSize) {
    BoxCollider* box = Box({0, 0, 10}, glm::vec3(2.0f));
    box->Transform().SetLocalScale(glm::vec3(0.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // With size 2, the half extent equals the scale, so the near face is at 10 - s: 9.99, 9.5 and
    // 9.
    for (float s : {0.01f, 0.5f, 1.0f}) {
        SCOPED_TRACE(s);
        box->Transform().SetLocalScale(glm::vec3(s));
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 10 - s, kTight);
    }
}

// --- layers ---

struct LayerCase {
    int layer;
    uint32_t mask;
    bool found;
};

TEST_F(PhysicsTest, LayerMasksFilterEveryQuery) {
    const std::vector<LayerCase> cases = {
        {0, Layers::kAll, true},
        {9, Layers::Bit(9), true},
        {9, Layers::Bit(0), false},
        {9, Layers::Bit(3) | Layers::Bit(9), true},
        {2, Physics::kDefaultRaycastLayers, false},
        {2, Layers::kAll, true},
        {31, Layers::Bit(31), true},
        {31, ~Layers::Bit(31), false},
        {0, 0u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " mask " + std::to_string(c.mask));
        // A new World for each case keeps earlier boxes out: the layer 0 box of the first case
        // would otherwise answer the Bit(0) query of the third.
        World w;
        auto* o = GameObject::Create("box");
        o->SetLayer(c.layer);
        o->Transform().SetPosition({0, 0, 10});
        o->AddComponent<BoxCollider>();
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask), c.found);
        EXPECT_EQ(!Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, c.mask).empty(),
                  c.found);
        EXPECT_EQ(Physics::BoxCast({0, 0, 0}, glm::vec3(0.25f), {0, 0, 1}, hit,
                                   glm::quat(1, 0, 0, 0), Physics::kInfinity, c.mask),
                  c.found);
        EXPECT_EQ(!Physics::OverlapBox({0, 0, 10}, glm::vec3(0.25f), glm::quat(1, 0, 0, 0), c.mask)
                       .empty(),
                  c.found);
    }
}

TEST_F(PhysicsTest, ChangingAnObjectsLayerChangesWhichMasksFindIt) {
    BoxCollider* box = Box({0, 0, 10}, glm::vec3(1.0f), glm::vec3(0.0f), 9);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Bit(9)));
    // The layer is changed after a query has already found the box, so masks must be matched
    // against the object's present layer.
    box->GameObject()->SetLayer(7);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Bit(9)));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Bit(7)));
}

// --- box casts ---

TEST_F(PhysicsTest, BoxCastReportsTheFirstColliderInTheWay) {
    Box({0, 0, 10});
    BoxCollider* first = Box({0.8f, 0, 5});  // overlaps the swept path by 0.2 at the side
    Box({3, 0, 2});                          // beside the path
    RaycastHit hit;
    // The direction has length 2, yet the distance stays in world units: 5 - 0.5 for the near
    // face, less 0.5 for the cast box's own front, gives 4.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, glm::vec3(0.5f), {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, first);
    EXPECT_NEAR(hit.distance, 4.0f, kTight);
    ExpectNear(hit.normal, {0, 0, -1}, kTight);
    // Just z is checked, since two parallel faces meet over an area and not at a single point.
    EXPECT_NEAR(hit.point.z, 4.5f, kTight);
}

TEST_F(PhysicsTest, BoxCastSkipsCollidersOverlappingItsStart) {
    Box({0, 0, -0.6f});                                     // overlaps the start box's back
    BoxCollider* around = Box({0, 0, 0}, glm::vec3(5.0f));  // holds the whole start box
    BoxCollider* ahead = Box({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, glm::vec3(0.5f), {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, ahead);
    // Near face at 9.5 less the cast box's half depth of 0.5.
    EXPECT_NEAR(hit.distance, 9.0f, kTight);
    // Backwards, the only collider left to meet is the one it already overlaps: none.
    around->SetEnabled(false);
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, glm::vec3(0.5f), {0, 0, -1}, hit));
}

TEST_F(PhysicsTest, BoxCastNeverReportsTheCaster) {
    // A vehicle casts its own box from where it stands: its collider is where the box starts.
    BoxCollider* self = Box({0, 0.5f, 0}, {1.5f, 1, 3});
    BoxCollider* blocker = Box({0, 0.5f, 8}, {1.5f, 1, 3});
    RaycastHit hit;
    // The cast starts in the caster's own place, so the rule on starting overlaps leaves it out
    // without an ignore argument. The gap to the blocker is 8 - 1.5 - 1.5 = 5.
    ASSERT_TRUE(Physics::BoxCast(self->WorldCenter(), self->Size() * 0.5f, {0, 0, 1}, hit,
                                 self->WorldRotation()));
    EXPECT_EQ(hit.collider, blocker);
    EXPECT_NEAR(hit.distance, 5.0f, kTight);
    // Started from behind itself, the caster would be in its own way; ignore says it is not.
    ASSERT_TRUE(Physics::BoxCast({0, 0.5f, -10}, self->Size() * 0.5f, {0, 0, 1}, hit,
                                 glm::quat(1, 0, 0, 0), Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, self));
    EXPECT_EQ(hit.collider, blocker);
    // The same cast without ignore meets the caster itself, which shows that the result above came
    // from the argument.
    ASSERT_TRUE(Physics::BoxCast({0, 0.5f, -10}, self->Size() * 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, self);
}

TEST_F(PhysicsTest, BoxCastIsBlockedByABoxFlushInFrontButSlidesPastOnesFlushBeside) {
    // Cars on an exact grid: bumpers and sides meet with no gap at all. Turned grids put them a
    // rounding error apart or into each other, which must not change the answer.
    for (float yaw : {0.0f, 90.0f, 30.0f, -135.0f}) {
        SCOPED_TRACE(yaw);
        World w;
        glm::quat turn = Transform::EulerToQuat({0, yaw, 0});
        // Turns the grid position and the car by the same yaw, so the layout is one and the same
        // in all four passes and differs just in rounding.
        auto car = [&](glm::vec3 at) { return Box(turn * at, {1.5f, 1, 3}, {0, yaw, 0}); };
        BoxCollider* self = car({0, 0, 0});
        BoxCollider* side = car({1.5f, 0, 0});
        // One row ahead and one column over: its side lies at x = -0.75, exactly on the edge of
        // the swept path, so it must not block.
        BoxCollider* sideAhead = car({-1.5f, 0, 3});
        BoxCollider* ahead = car({0, 0, 3});
        glm::vec3 forward = self->Transform().Forward();
        RaycastHit hit;
        ASSERT_TRUE(Physics::BoxCast(self->WorldCenter(), {0.75f, 0.5f, 1.5f}, forward, hit,
                                     self->WorldRotation()));
        EXPECT_EQ(hit.collider, ahead);
        // Touching in front counts as blocked at distance 0, although the two boxes already share
        // a face at the start.
        EXPECT_NEAR(hit.distance, 0.0f, kTight);
        ExpectNear(hit.normal, -forward, kTight);
        // With the car in front out of the way, the two flush at the sides are all that remains,
        // and the cast must run past both.
        ahead->SetEnabled(false);
        EXPECT_FALSE(Physics::BoxCast(self->WorldCenter(), {0.75f, 0.5f, 1.5f}, forward, hit,
                                      self->WorldRotation()));
        // Flush neighbours touch the box, so an overlap test counts them.
        auto touching =
            Physics::OverlapBox(self->WorldCenter(), {0.75f, 0.5f, 1.5f}, self->WorldRotation());
        // Looked up by address because the caster's own collider and other touching cars are in
        // the result too.
        EXPECT_NE(std::find(touching.begin(), touching.end(), side), touching.end());
        auto touchingAhead =
            Physics::OverlapBox(turn * glm::vec3(0, 0, 3), {0.75f, 0.5f, 1.5f}, turn);
        EXPECT_NE(std::find(touchingAhead.begin(), touchingAhead.end(), sideAhead),
                  touchingAhead.end());
    }
}

TEST_F(PhysicsTest, BoxCastMeetsATurnedBoxExactlyAtItsCorner) {
    // Turned by 0.5 rad, the obstacle's nearest corner is the first thing in the way.
    const float a = 0.5f;
    Box({1.3f, 0.5f, 10}, {1.5f, 1, 3}, {0, glm::degrees(a), 0});
    // The local corner (0.75, -1.5) turned by a. With cos 0.8776 and sin 0.4794 it lies at about x
    // = 1.239, z = 8.324, so the cast box, with a half depth of 1.5, travels 6.824.
    const glm::vec3 corner{1.3f + 0.75f * std::cos(a) - 1.5f * std::sin(a), 0.5f,
                           10 - 0.75f * std::sin(a) - 1.5f * std::cos(a)};
    // Sideways shifts that keep the corner within the cast box's width, so distance, normal and
    // point must not change.
    for (float dx : {0.0f, -0.3f, 0.5f}) {
        SCOPED_TRACE(dx);
        RaycastHit hit;
        ASSERT_TRUE(Physics::BoxCast({1.3f + dx, 0.5f, 0}, {0.75f, 0.5f, 1.5f}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, corner.z - 1.5f, kTight);
        ExpectNear(hit.normal, {0, 0, -1}, kTight);
        ExpectNear(hit.point, corner, kTight);
    }
}

// A cast box, its turn and its reach, with whether it should meet the one obstacle.
struct CastCase {
    std::string name;
    glm::vec3 halfExtents;
    glm::vec3 euler;  // of the cast box
    float maxDistance;
    bool found;
};

TEST_F(PhysicsTest, BoxCastUsesTheBoxOrientationAndReach) {
    Box({1.5f, 0, 10});  // x 1..2, front face at z 9.5
    const std::vector<CastCase> cases = {
        {"narrow box passes", {0.25f, 0.5f, 1.5f}, {0, 0, 0}, 1000, false},
        {"turned crosswise it is wide enough", {0.25f, 0.5f, 1.5f}, {0, 90, 0}, 1000, true},
        {"wide box just clears", {0.99f, 0.5f, 0.5f}, {0, 0, 0}, 1000, false},
        {"wide box just catches", {1.01f, 0.5f, 0.5f}, {0, 0, 0}, 1000, true},
        {"stops short", {1.5f, 0.5f, 0.5f}, {0, 0, 0}, 8.9f, false},
        {"reaches", {1.5f, 0.5f, 0.5f}, {0, 0, 0}, 9.1f, true},
    };
    // The obstacle begins at x = 1, so a half width of 0.99 clears it and 1.01 does not; turned by
    // 90 degrees, the half depth of 1.5 becomes the width. With a half depth of 0.5 the gap ahead
    // is 9.5 - 0.5 = 9, between the reaches 8.9 and 9.1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        EXPECT_EQ(Physics::BoxCast({0, 0, 0}, c.halfExtents, {0, 0, 1}, hit,
                                   Transform::EulerToQuat(c.euler), c.maxDistance),
                  c.found);
    }
}

TEST_F(PhysicsTest, BoxCastAlongARotatedHeading) {
    // A vehicle turned 90° casts along its forward (+x) with its own orientation.
    glm::quat heading = Transform::EulerToQuat({0, 90, 0});
    BoxCollider* blocker = Box({10, 0, 0}, {3, 1, 1.5f});
    // Lies along +z, where a cast that left its direction unturned would end up.
    Box({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.75f, 0.5f, 1.5f}, heading * glm::vec3(0, 0, 1), hit,
                                 heading));
    EXPECT_EQ(hit.collider, blocker);
    // Half the blocker's length in x and the cast box's half depth, which now points along x: 10 -
    // 1.5 - 1.5 = 7.
    EXPECT_NEAR(hit.distance, 10 - 1.5f - 1.5f, kTight);
    ExpectNear(hit.normal, {-1, 0, 0}, kTight);
}

// --- overlap ---

struct OverlapCase {
    std::string name;
    glm::vec3 target;
    float yaw;  // of the query box
    bool found;
};

// The target's near face is half a unit before its centre. At x = 1.15 it is at 0.65, beyond the
// straight query box's 0.5 but within the 0.707 that its corner reaches when turned by 45 degrees.
TEST_F(PhysicsTest, OverlapBoxFindsTouchingCollidersButNotNearMisses) {
    const std::vector<OverlapCase> cases = {
        {"overlapping", {0.9f, 0, 0}, 0, true},
        {"inside", {0, 0, 0}, 0, true},
        {"near miss", {1.01f, 0, 0}, 0, false},
        {"above", {0, 1.02f, 0}, 0, false},
        {"corner miss", {1.15f, 0, 0}, 0, false},
        {"turned corner reaches", {1.15f, 0, 0}, 45, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps each case down to its one target, so the result must hold exactly one collider or
        // none.
        World w;
        auto* target = GameObject::Create("t");
        target->Transform().SetPosition(c.target);
        auto* box = target->AddComponent<BoxCollider>();
        auto found =
            Physics::OverlapBox({0, 0, 0}, glm::vec3(0.5f), Transform::EulerToQuat({0, c.yaw, 0}));
        EXPECT_EQ(found.size(), c.found ? 1u : 0u);
        if (c.found && !found.empty()) {
            EXPECT_EQ(found[0], box);
        }
    }
}

TEST_F(PhysicsTest, OverlapBoxListsEachColliderOnceAndHonoursIgnore) {
    BoxCollider* big = Box({0, 0, 0}, glm::vec3(3.0f));
    BoxCollider* side = Box({1.2f, 0, 0});
    Box({5, 0, 0});
    // The query spans x 0..1: big covers -1.5..1.5, side starts at 0.7, and the third box at 4.5
    // is out of reach. The checks accept either order.
    auto found = Physics::OverlapBox({0.5f, 0, 0}, glm::vec3(0.5f));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), big), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), side), found.end());
    // Rotation and mask are spelled out here just to reach the ignore argument that follows them.
    found = Physics::OverlapBox({0.5f, 0, 0}, glm::vec3(0.5f), glm::quat(1, 0, 0, 0), Layers::kAll,
                                big);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], side);
}

// With no colliders at all, the queries must return false or an empty list and not fail on an
// empty store.
TEST_F(PhysicsTest, QueriesOnAnEmptyWorldFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, glm::vec3(1.0f), {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, glm::vec3(1.0f)).empty());
}

}  // namespace
