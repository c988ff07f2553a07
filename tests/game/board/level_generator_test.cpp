#include "game/board/level_generator.h"

#include "game/board/level_loader.h"
#include "game/board/vehicle_factory.h"

#include <gtest/gtest.h>

namespace {

const LevelSolver::Timing kTiming{};

TEST(LevelGeneratorTest, AFreshLevelIsTheSameFromItsNumberAndProvenWinnable) {
    // A level past the campaign, a hard one (a puzzle of order) and the dip after it.
    for (int level : {23, 25, 26}) {
        SCOPED_TRACE(level);
        const std::optional<LevelGenerator::Made> first = LevelGenerator::Make(level, kTiming);
        const std::optional<LevelGenerator::Made> again = LevelGenerator::Make(level, kTiming);
        ASSERT_TRUE(first && again);
        EXPECT_EQ(LevelLoader::ToJson(first->level), LevelLoader::ToJson(again->level));
        const LevelSolver::Analysis a = LevelSolver::Analyze(first->level);
        EXPECT_TRUE(a.problems.empty());
        EXPECT_TRUE(LevelSolver::Play(a, kTiming, first->solved.order).won);
        EXPECT_EQ(LevelSolver::Greedy(a, kTiming).won, !LevelGenerator::PlanFor(level).puzzle);
    }
}

TEST(LevelGeneratorTest, AJobCutIntoTheSmallestStepsMakesTheLevelMakeMakes) {
    // A level past the campaign and a hard one; the first level is made in one go.
    for (int level : {1, 21, 25}) {
        SCOPED_TRACE(level);
        const std::optional<LevelGenerator::Made> whole = LevelGenerator::Make(level, kTiming);
        LevelGenerator::Job job(level, kTiming);
        int steps = 0;
        // A step that is already late does one piece of work and stops.
        while (!job.Step(std::chrono::steady_clock::now()))
            ++steps;
        EXPECT_EQ(steps > 0, level > 1);
        ASSERT_TRUE(job.Done());
        ASSERT_EQ(job.Result().has_value(), whole.has_value());
        ASSERT_TRUE(whole);
        EXPECT_EQ(LevelLoader::ToJson(job.Result()->level), LevelLoader::ToJson(whole->level));
        EXPECT_EQ(job.Result()->solved.order, whole->solved.order);
        EXPECT_EQ(job.Result()->winRate, whole->winRate);
    }
}

TEST(LevelGeneratorTest, LargeLotsHoldTheVehiclesAskedForWithoutOverlaps) {
    for (int count : {80, 160, 320}) {
        SCOPED_TRACE(count);
        const LevelData lot = LevelGenerator::LargeLot(count, 7);
        ASSERT_EQ(lot.VehicleCount(), count);
        // Bodies as rectangles on the ground, 0.2 apart at least (so the box casts see them).
        struct Rect {
            glm::vec2 lo, hi;
        };
        std::vector<Rect> rects;
        for (const LotVehicleData& v : lot.vehicles) {
            const glm::vec3 size = VehicleFactory::BodySize(v.seats);
            const bool across = v.heading == 90.0f || v.heading == 270.0f;
            const glm::vec2 half =
                (across ? glm::vec2(size.z, size.x) : glm::vec2(size.x, size.z)) * 0.5f;
            rects.push_back({v.position - half, v.position + half});
        }
        int overlaps = 0;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].lo.x < rects[j].hi.x + 0.2f && rects[j].lo.x < rects[i].hi.x + 0.2f &&
                    rects[i].lo.y < rects[j].hi.y + 0.2f && rects[j].lo.y < rects[i].hi.y + 0.2f)
                    ++overlaps;
        EXPECT_EQ(overlaps, 0);
        // The lot loads as any level does.
        EXPECT_FALSE(lot.pathFinders.empty());
        std::string error;
        EXPECT_TRUE(LevelLoader::Parse(LevelLoader::ToJson(lot), error)) << error;
    }
}

}  // namespace
