#include "game/board/path_finder.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "game/core/utils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PathFinderTest : public ::testing::Test {
  protected:
    void TearDown() override { world.DestroyAllObjects(); }

    PathFinder* MakeFinder(const std::vector<std::vector<glm::vec3>>& sections) {
        engine::GameObject* o = engine::GameObject::Create("edge");
        auto* finder = o->AddComponent<PathFinder>();
        std::vector<Waypoint> waypoints;
        for (const auto& points : sections) {
            Waypoint w;
            for (const glm::vec3& p : points) {
                engine::GameObject* point = engine::GameObject::Create("pos", &o->Transform());
                point->Transform().SetPosition(p);
                w.Pos.emplace_back(point);
            }
            waypoints.push_back(std::move(w));
        }
        finder->SetWaypoints(std::move(waypoints));
        return finder;
    }

    static bool Contains(const std::vector<glm::vec3>& path, glm::vec3 p) {
        return std::any_of(path.begin(), path.end(),
                           [&](glm::vec3 q) { return glm::distance(p, q) < 1e-4f; });
    }

    engine::World world;
};

TEST_F(PathFinderTest, StagingCloseToTheEntryTurnsInBesideIt) {
    PathFinder* finder = MakeFinder({});
    const glm::vec3 entry(0, 0, 10), slot(0, 0, 12);
    const struct {
        glm::vec3 staging;
        bool besideEntry;
    } cases[] = {
        {{2, 0, 10}, true},   // 2 units away
        {{3, 0, 10}, true},   // exactly _minPace counts as close
        {{4, 0, 10}, false},  // 4 units away goes straight in
        {{0, 0, 2}, false},
    };
    for (auto c : cases) {
        std::vector<glm::vec3> raw{{-5, 0, 0},
                                   c.staging,
                                   c.besideEntry ? entry + PathFinder::NEAR_ENTRY_OFFSET : entry,
                                   slot};
        EXPECT_EQ(finder->GeneratePath({-5, 0, 0}, c.staging, entry, slot), finder->SmoothPath(raw))
            << c.staging.x << "," << c.staging.z;
    }
}

TEST_F(PathFinderTest, WaypointSectionsJoinTheRouteByCount) {
    const glm::vec3 vehicle(0, 0, -4), staging(0, 0, 0), entry(20, 0, 20), slot(20, 0, 22);
    // With two or more sections, the nearest one's points all join, in order.
    PathFinder* two = MakeFinder({{{10, 0, 0}, {10, 0, 10}}, {{1, 0, 0}, {1, 0, 5}, {8, 0, 8}}});
    EXPECT_EQ(two->GeneratePath(vehicle, staging, entry, slot),
              two->SmoothPath({vehicle, staging, {1, 0, 0}, {1, 0, 5}, {8, 0, 8}, entry, slot}));
    // With exactly one section only its first point joins.
    PathFinder* one = MakeFinder({{{1, 0, 0}, {1, 0, 5}, {8, 0, 8}}});
    EXPECT_EQ(one->GeneratePath(vehicle, staging, entry, slot),
              one->SmoothPath({vehicle, staging, {1, 0, 0}, entry, slot}));
    // With none the staging point leads straight to the entry.
    PathFinder* none = MakeFinder({});
    EXPECT_EQ(none->GeneratePath(vehicle, staging, entry, slot),
              none->SmoothPath({vehicle, staging, entry, slot}));
}

TEST_F(PathFinderTest, ClosestWaypointKeepsTheEarlierOnATie) {
    PathFinder* finder =
        MakeFinder({{{-3, 0, 0}, {0, 0, 9}}, {{3, 0, 0}, {5, 0, 9}}, {{0, 0, 2.5f}}});
    const struct {
        glm::vec3 p;
        int expected;
    } cases[] = {
        {{0, 0, -4}, 0},  // 5 from both of the first two: the first wins
        {{2, 0, 0}, 1},   // strictly nearer the second
        {{0, 0, 2}, 2},   // the last entry when it is strictly nearest
    };
    for (auto c : cases) {
        const Waypoint* w = finder->GetClosestWaypoint(c.p);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w - finder->Waypoints().data(), c.expected) << c.p.x << "," << c.p.z;
    }
    EXPECT_EQ(MakeFinder({})->GetClosestWaypoint({0, 0, 0}), nullptr);
}

TEST_F(PathFinderTest, ShortRoutesComeBackUnchanged) {
    PathFinder* finder = MakeFinder({});
    const std::vector<std::vector<glm::vec3>> routes{{}, {{1, 0, 1}}, {{1, 0, 1}, {5, 0, 5}}};
    for (const auto& r : routes)
        EXPECT_EQ(finder->SmoothPath(r), r);
}

TEST_F(PathFinderTest, CornerRadiusDependsOnTheLegLengths) {
    PathFinder* finder = MakeFinder({});  // radius 2, min pace 3
    const glm::vec3 b(0, 0, 10);
    const struct {
        glm::vec3 a, c;
        float radius;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 10}, 2.0f},  // both legs long
        {{0, 0, 9}, {10, 0, 10}, 0.5f},  // incoming leg of 1 unit: tight on both sides
        {{0, 0, 0}, {2, 0, 10}, 0.5f},   // outgoing leg short
        {{0, 0, 7}, {3, 0, 10}, 2.0f},   // exactly min pace is not short
    };
    for (auto c : cases) {
        std::vector<glm::vec3> path = finder->SmoothPath({c.a, b, c.c});
        ASSERT_EQ(path.size(), 21u);
        glm::vec3 p0 = b + c.radius * glm::normalize(c.a - b);
        glm::vec3 p2 = b + c.radius * glm::normalize(c.c - b);
        EXPECT_EQ(path,
                  [&] {
                      std::vector<glm::vec3> arc = Utils::SmoothCorner({p0, b, p2});
                      arc.push_back(c.c);
                      return arc;
                  }())
            << "radius " << c.radius;
        // The vehicle's own position is never a point to drive to.
        EXPECT_FALSE(Contains(path, c.a));
    }
}

TEST_F(PathFinderTest, RepeatedPointsAreDroppedAndDegenerateLegsCollapseOntoTheCorner) {
    PathFinder* finder = MakeFinder({});
    const glm::vec3 b(0, 0, 10), c(10, 0, 10);
    // A corner with no legs at all is twenty copies of one point (up to rounding): only exact
    // repeats are dropped. The next corner's incoming leg has no direction either, so its arc
    // starts on the corner itself.
    std::vector<glm::vec3> path = finder->SmoothPath({b, b, b, c});
    ASSERT_LT(path.size(), 41u);
    for (size_t i = 0; i < path.size(); ++i)
        for (size_t j = i + 1; j < path.size(); ++j)
            EXPECT_NE(path[i], path[j]) << i << " " << j;
    EXPECT_LT(glm::distance(path.front(), b), 1e-5f);
    EXPECT_EQ(path.back(), c);
    // Two ordinary corners: 20 arc points each, then the end point.
    std::vector<glm::vec3> two = finder->SmoothPath({{0, 0, 0}, b, c, {10, 0, 20}});
    EXPECT_EQ(two.size(), 41u);
}

}  // namespace
