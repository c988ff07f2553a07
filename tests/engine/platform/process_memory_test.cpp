#include "engine/platform/process_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

TEST(ProcessMemoryTest, PeakGrowsByWhatTheProcessTouches) {
    const size_t before = engine::PeakResidentBytes();
#if defined(__linux__)
    ASSERT_GT(before, 1u << 20) << "a running test binary holds more than a megabyte";
    constexpr size_t kTouched = 64u << 20;
    auto block = std::make_unique<char[]>(kTouched);
    std::memset(block.get(), 1, kTouched);
    const size_t after = engine::PeakResidentBytes();
    EXPECT_GE(after, before + kTouched / 2) << "bytes, not kilobytes";
    EXPECT_LT(after, before + 4 * kTouched);
    EXPECT_EQ(block[kTouched - 1], 1);
#else
    EXPECT_EQ(before, 0u);
#endif
}

#if defined(__GLIBC__)
namespace {
// What the process holds now (not its peak), from the kernel's page counts.
size_t ResidentBytesNow() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long pages = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * 4096 : 0;
}
}  // namespace

TEST(ProcessMemoryTest, FreedMemoryInTheMiddleOfTheHeapGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs the plain build: the sanitizer's allocator keeps freed blocks";
#endif
    // Many small blocks (the heap's own, not mapped one by one), all freed but the last, which
    // keeps the heap from shrinking at its top by itself.
    constexpr size_t kBlocks = 16384, kBlock = 2048;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        std::memset(blocks.back().get(), 1, kBlock);
    }
    std::unique_ptr<char[]> last = std::move(blocks.back());
    blocks.clear();
    const size_t held = ResidentBytesNow();
    engine::ReturnFreedMemory();
    const size_t after = ResidentBytesNow();
    EXPECT_LT(after + kBlocks * kBlock / 2, held) << "most of the 32 MB freed is given back";
    EXPECT_EQ(last[0], 1);
}
#endif
