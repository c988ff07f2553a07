/*
 * Drives the random number generator through its seeding, its integer and float ranges and the
 * shared global instance. A seed fixes a whole sequence, so runs of draws are compared after the
 * same calls in the same order. Integer ranges leave their maximum out, while the float checks
 * allow both ends.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Leaves the generator advanced by count draws, so a later call goes on from there; that is why a
// is seeded again before it is asked to repeat itself.
std::vector<int> Draws(Random& random, int count, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.Range(min, max));
    return out;
}

TEST(RandomTest, ASeedRepeatsItsSequence) {
    Random a(42), b(42), c(43);
    auto first = Draws(a, 50, 0, 1000);
    EXPECT_EQ(first, Draws(b, 50, 0, 1000));
    EXPECT_NE(first, Draws(c, 50, 0, 1000));
    a.Seed(42);
    EXPECT_EQ(first, Draws(a, 50, 0, 1000));

    Random::SeedGlobal(7);
    const float global = Random::Global().Value();
    Random::SeedGlobal(7);
    EXPECT_EQ(Random::Global().Value(), global);
}

// Pinned outputs: if these change, saved replays and seeded runs stop repeating.
TEST(RandomTest, ASeedGivesTheSameNumbersOnEveryBuild) {
    Random random(12345);
    EXPECT_EQ(Draws(random, 8, 0, 100), (std::vector<int>{46, 21, 85, 54, 96, 45, 8, 36}));
    random.Seed(12345);
    EXPECT_FLOAT_EQ(random.Range(-5.0f, 5.0f), -1.42370248f);
}

TEST(RandomTest, IntegerRangesStayInBoundsAndReachBothEnds) {
    struct Case {
        int min, max;
    };
    for (auto [min, max] : {Case{0, 2}, Case{-3, 4}, Case{10, 11}, Case{0, 10}}) {
        Random random(min * 31 + max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int value = random.Range(min, max);
            ASSERT_GE(value, min);
            ASSERT_LT(value, max);
            seen.insert(value);
        }
        // Range -3..4 must yield the 7 values -3 to 3, so a smaller set means a value was not
        // reached in 2000 draws.
        EXPECT_EQ(seen.size(), static_cast<size_t>(max - min)) << min << ".." << max;
    }
    Random random(1);
    for (int i = 0; i < 1000; ++i) {
        // The span, 4294967295, does not fit in an int, so a width worked out as max - min in int
        // would overflow.
        int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
    }
}

TEST(RandomTest, EmptyIntegerRangeGivesItsMinimum) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed integer range counts as empty and gives its first argument; the float form
    // accepts swapped ends.
    EXPECT_EQ(random.Range(5, -2), 5);
}

TEST(RandomTest, FloatsStayWithinTheirBounds) {
    Random random(99);
    for (int i = 0; i < 10000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        float wait = random.Range(3.0f, 8.0f);
        ASSERT_GE(wait, 3.0f);
        ASSERT_LE(wait, 8.0f);
        float reversed = random.Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace engine
