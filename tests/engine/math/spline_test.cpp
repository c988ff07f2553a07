#include "engine/math/spline.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {
using test_support::ExpectNear;
}  // namespace

TEST(SplineTest, PlacesAtEqualFractionsAreEvenlySpacedAlongTheCurve) {
    // Control points far from evenly spaced: a plain parameter would bunch places near the
    // close points and stretch them over the long leg.
    Spline s({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0.3f}, {6, 0, 3}, {7, 0, 9}, {6, 0, 10}});
    const int n = 40;
    std::vector<float> steps;
    for (int i = 0; i < n; ++i)
        steps.push_back(glm::length(s.Evaluate((i + 1) / float(n)) - s.Evaluate(i / float(n))));
    float expected = s.Length() / n;
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(steps[i], expected, expected * 0.02f) << "step " << i;
}

TEST(SplineTest, EndsAtItsEndPointsAndPassesThroughEveryPoint) {
    std::vector<glm::vec3> pts = {{0, 0, 0}, {2, 1, 0}, {3, 0, 4}, {-1, 0, 5}};
    Spline s(pts);
    EXPECT_EQ(s.Evaluate(0.0f), pts.front());
    EXPECT_EQ(s.Evaluate(1.0f), pts.back());
    EXPECT_EQ(s.Evaluate(-1.0f), pts.front());
    EXPECT_EQ(s.Evaluate(2.0f), pts.back());
    ASSERT_EQ(s.SegmentCount(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectNear(s.EvaluateSegment(i, 0.0f), pts[i]);
    ExpectNear(s.EvaluateSegment(2, 1.0f), pts[3]);
    // Longer than the straight legs between the points, but not by much.
    float chords = 0;
    for (int i = 0; i < 3; ++i)
        chords += glm::length(pts[i + 1] - pts[i]);
    EXPECT_GE(s.Length(), chords);
    EXPECT_LT(s.Length(), chords * 1.2f);
}

TEST(SplineTest, OneAndTwoPoints) {
    Spline one({{1, 2, 3}});
    EXPECT_EQ(one.Evaluate(0.7f), glm::vec3(1, 2, 3));
    EXPECT_EQ(one.Length(), 0.0f);
    EXPECT_EQ(one.Tangent(0.5f), glm::vec3(0.0f));

    Spline line({{0, 0, 0}, {3, 4, 0}});
    EXPECT_NEAR(line.Length(), 5.0f, 1e-4f);
    ExpectNear(line.Evaluate(0.5f), {1.5f, 2, 0});
    ExpectNear(line.Evaluate(0.2f), {0.6f, 0.8f, 0});
    ExpectNear(line.Tangent(0.0f), {0.6f, 0.8f, 0});
    ExpectNear(line.Tangent(1.0f), {0.6f, 0.8f, 0});

    Spline empty;
    EXPECT_EQ(empty.Evaluate(0.5f), glm::vec3(0.0f));
}

TEST(SplineTest, StraightPointsGiveAStraightEvenLine) {
    Spline s({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(s.Length(), 10.0f, 1e-3f);
    for (float t : {0.1f, 0.5f, 0.9f})
        ExpectNear(s.Evaluate(t), {10 * t, 0, 0}, 1e-3f);
}

TEST(SplineTest, ClosedSplineComesBackAround) {
    // Four points on a circle: by symmetry each quarter of the length reaches the next point.
    // Between them the curve rounds the square off, inside the circle but well outside the
    // square's sides.
    Spline s({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}, true);
    EXPECT_EQ(s.SegmentCount(), 4);
    ExpectNear(s.Evaluate(0.0f), {1, 0, 0});
    ExpectNear(s.Evaluate(1.0f), {1, 0, 0});
    ExpectNear(s.Evaluate(0.25f), {0, 0, 1}, 2e-3f);
    ExpectNear(s.Evaluate(0.5f), {-1, 0, 0}, 2e-3f);
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        EXPECT_GT(glm::length(s.Evaluate(t)), 0.85f) << t;
        EXPECT_LT(glm::length(s.Evaluate(t)), 1.0f + 1e-4f) << t;
    }
    EXPECT_NEAR(glm::length(s.Evaluate(0.125f)), glm::length(s.Evaluate(0.625f)), 1e-3f);
}

TEST(SplineTest, TangentFollowsTheCurve) {
    Spline s({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    ExpectNear(s.Tangent(0.0f), {1, 0, 0}, 0.05f);
    ExpectNear(s.Tangent(1.0f), {0, 0, 1}, 0.05f);
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
        glm::vec3 step = glm::normalize(s.Evaluate(t + 0.01f) - s.Evaluate(t - 0.01f));
        EXPECT_GT(glm::dot(s.Tangent(t), step), 0.99f) << t;
        EXPECT_NEAR(glm::length(s.Tangent(t)), 1.0f, 1e-4f);
    }
}
