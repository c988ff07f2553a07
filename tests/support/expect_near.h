#pragma once
// Component-wise closeness of two points, with the failing axis named in the message.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace test_support {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

}  // namespace test_support
