/*
 * Checks that the peak resident size rises on Linux once memory is written, and reads zero
 * elsewhere.
 */
#include "engine/platform/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(ProcessMemoryTest, PeakGrowsByWhatTheProcessTouches) {
    const size_t before = engine::PeakResidentBytes();
#if defined(__linux__)
    ASSERT_GT(before, 1u << 20) << "a running test binary holds more than a megabyte";
    constexpr size_t kTouched = 64u << 20;
    auto block = std::make_unique<char[]>(kTouched);
    std::memset(block.get(), 1, kTouched);
    const size_t after = engine::PeakResidentBytes();
    // Touching 64 MiB must add at least 32 MiB; a kilobyte count would grow by only about 65536.
    EXPECT_GE(after, before + kTouched / 2) << "bytes, not kilobytes";
    EXPECT_LT(after, before + 4 * kTouched);
    EXPECT_EQ(block[kTouched - 1], 1);
#else
    EXPECT_EQ(before, 0u);
#endif
}
