/*
 * Writes a small picture, reads it back and compares every byte, then checks that a corrupt file
 * and a missing one each give no image and exactly one error line naming the file. A log listener
 * collects the errors during the whole test.
 */
#include "engine/render/png_reader.h"

#include "engine/core/log.h"
#include "engine/render/png_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

TEST(PngReaderTest, FilesLoadAndBadOnesAreRefusedInOneLine) {
    fs::path dir = fs::temp_directory_path() / ("tollberry-images-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> errors;
    int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            errors.push_back(line);
    });

    // 3 x 2, rows top to bottom: red green blue / white black half-clear.
    std::vector<uint8_t> rgba = {255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255,
                                 255, 255, 255, 255, 0, 0,   0, 255, 10, 20, 30,  128};
    std::string good = (dir / "good.png").string();
    ASSERT_TRUE(WritePng(good, 3, 2, rgba, false));
    auto image = ReadPng(good);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // The last pixel, at alpha 128, shows that colors come back unmultiplied, and the two
    // different rows show that their order is kept.
    EXPECT_EQ(image->rgba, rgba);

    EXPECT_TRUE(errors.empty());

    std::string corrupt = (dir / "corrupt.png").string();
    // The signature is a valid PNG one, so the file looks right at first and has to be refused for
    // what follows.
    std::ofstream(corrupt, std::ios::binary) << "\x89PNG\r\n\x1a\nthis is not really a picture";
    std::string missing = (dir / "missing.png").string();
    for (const std::string& bad : {corrupt, missing}) {
        // Emptied for each file, so the count of one belongs to this read alone.
        errors.clear();
        EXPECT_FALSE(ReadPng(bad).has_value()) << bad;
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find(bad), std::string::npos) << errors[0];
    }

    // A flag from Debian's package, when it is installed.
    const char* flag = "/usr/share/iso-flags-png-320x240/vn.png";
    if (fs::exists(flag)) {
        auto vn = ReadPng(flag);
        ASSERT_TRUE(vn.has_value());
        EXPECT_EQ(vn->width, 320);
    }
    // The listener refers to the local list of errors, so it has to go before that list does.
    Log::RemoveListener(id);
    fs::remove_all(dir);
}
