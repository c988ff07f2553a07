/*
 * Checks that a mapped file exposes the bytes on disk, hands them on through move construction and
 * move assignment, and is empty when there is nothing to map. The fixture gives each test a
 * scratch folder, writes the input files into it and removes it afterwards.
 */
#include "engine/platform/mapped_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

struct MappedFileTest : ::testing::Test {
    // The running test's name is part of the path, so two tests of this fixture do not share a
    // folder.
    fs::path dir =
        fs::temp_directory_path() /
        ("tollberry-mapped-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before its path is handed out.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
};

std::string Bytes(const engine::MappedFile& f) {
    // The explicit size keeps zero bytes from ending the string early.
    return std::string(reinterpret_cast<const char*>(f.Data()), f.Size());
}

TEST_F(MappedFileTest, HoldsTheFilesBytesAndKeepsThemThroughAMove) {
    // Bigger than a page, with zero bytes in it: a font is binary.
    std::string bytes(70000, 'x');
    bytes[10] = '\0';
    bytes.back() = 'z';
    const engine::MappedFile mapped(Write("font.ttf", bytes));
    ASSERT_EQ(mapped.Size(), bytes.size());
    EXPECT_EQ(Bytes(mapped), bytes);

    engine::MappedFile source(Write("font.ttf", bytes));
    engine::MappedFile moved(std::move(source));
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ(Bytes(moved), bytes);
    engine::MappedFile assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(moved.Empty());
    EXPECT_EQ(Bytes(assigned), bytes);
#if defined(__linux__)
    EXPECT_TRUE(assigned.Mapped());
#endif
}

TEST_F(MappedFileTest, NothingToMapIsEmpty) {
    // A zero-length file, a path with no file and a folder: construction must give an empty object
    // for each, not throw.
    for (const std::string& path :
         {Write("empty.ttf", ""), (dir / "missing.ttf").string(), dir.string()}) {
        const engine::MappedFile f(path);
        EXPECT_TRUE(f.Empty()) << path;
        EXPECT_EQ(f.Size(), 0u) << path;
        EXPECT_FALSE(f.Mapped()) << path;
    }
}

}  // namespace
