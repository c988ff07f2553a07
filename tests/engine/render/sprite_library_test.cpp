/*
 * Exercises a store of named pictures: pixels handed over with Set, and pixels a source callback
 * makes when Find asks for a name. Each test builds its own library and reads the outcome through
 * Find, backed by the revision number or, where a source is set, by a counter the callback raises.
 * A Find answered from memory leaves that counter alone, which is how the tests tell a remembered
 * answer from a new ask.
 */
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

using engine::SpriteImage;
using engine::SpriteLibrary;

namespace {
SpriteImage Pixel(uint8_t r, uint8_t g, uint8_t b) { return {1, 1, {r, g, b, 255}}; }
}  // namespace

TEST(SpriteLibraryTest, KeepsValidPixelsByNameAndRefusesTheRest) {
    SpriteLibrary library;
    EXPECT_FALSE(library.Set("empty", SpriteImage{}));
    EXPECT_FALSE(library.Set("short", SpriteImage{2, 2, {0, 0, 0, 255}})) << "4 of 16 bytes";
    EXPECT_EQ(library.Find("empty"), nullptr);
    EXPECT_EQ(library.Find("short"), nullptr);

    const uint64_t before = library.Revision();
    ASSERT_TRUE(library.Set("coin", Pixel(255, 200, 0)));
    EXPECT_GT(library.Revision(), before) << "renderers look again";
    ASSERT_NE(library.Find("coin"), nullptr);
    EXPECT_EQ(library.Find("coin")->rgba[1], 200);

    const uint64_t set = library.Revision();
    library.Remove("coin");
    EXPECT_GT(library.Revision(), set);
    EXPECT_EQ(library.Find("coin"), nullptr);
}

TEST(SpriteLibraryTest, TheSourceIsAskedOnceForEachNameUntilItChanges) {
    SpriteLibrary library;
    int asked = 0;
    library.SetSource([&](const std::string& name, SpriteImage& out) {
        ++asked;
        if (name != "ticket")
            return false;
        out = Pixel(60, 120, 250);
        return true;
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(library.Find("ticket"), nullptr);
        EXPECT_EQ(library.Find("nothing"), nullptr);
    }
    // Six finds but two asks: the hit and the miss count once each, so a refusal is remembered
    // just as a picture is.
    EXPECT_EQ(asked, 2);

    // A new source may know what the old one did not.
    library.SetSource([&](const std::string&, SpriteImage& out) {
        ++asked;
        out = Pixel(0, 0, 0);
        return true;
    });
    // The loop above left this name as a remembered miss, so finding it shows that setting a
    // source drops such misses.
    EXPECT_NE(library.Find("nothing"), nullptr);
    EXPECT_EQ(asked, 3);
}

TEST(SpriteLibraryTest, MadePixelsCanBeLetGoAndAreMadeAgainWhileGivenOnesStay) {
    SpriteLibrary library;
    int made = 0;
    library.SetPrefixSource("icon/", [&](const std::string&, SpriteImage& out) {
        ++made;
        out = Pixel(10, 20, 30);
        return true;
    });
    ASSERT_TRUE(library.Set("icon/given", Pixel(1, 2, 3)));
    // Read after Set, which raises the revision itself. The find and the two calls that let go
    // must then leave it where it is.
    const uint64_t revision = library.Revision();

    ASSERT_NE(library.Find("icon/star"), nullptr);
    library.LetGoMadePixels("icon/star");
    library.LetGoMadePixels("icon/given");
    EXPECT_EQ(library.Revision(), revision) << "letting go changes no picture";
    ASSERT_NE(library.Find("icon/star"), nullptr) << "made again on the next ask";
    EXPECT_EQ(made, 2);
    ASSERT_NE(library.Find("icon/given"), nullptr) << "pixels given with Set are kept";
    EXPECT_EQ(library.Find("icon/given")->rgba[0], 1);
    EXPECT_EQ(made, 2);
}

TEST(SpriteLibraryTest, ForgettingAPrefixAsksItsSourceAgainForMissesAndMadePictures) {
    SpriteLibrary library;
    // Captured by reference, so the source's answer can change without setting a source again,
    // which could itself clear the remembered miss.
    bool knows = false;
    int made = 0;
    library.SetPrefixSource("rig/", [&](const std::string&, SpriteImage& out) {
        if (!knows)
            return false;
        ++made;
        out = Pixel(9, 9, 9);
        return true;
    });
    EXPECT_EQ(library.Find("rig/hand/dot"), nullptr);
    knows = true;
    EXPECT_EQ(library.Find("rig/hand/dot"), nullptr) << "a miss is remembered";
    library.ForgetMade("rig/other/");
    EXPECT_EQ(library.Find("rig/hand/dot"), nullptr) << "another prefix changes nothing";
    library.ForgetMade("rig/hand/");
    ASSERT_NE(library.Find("rig/hand/dot"), nullptr);
    library.ForgetMade("rig/hand/");
    ASSERT_NE(library.Find("rig/hand/dot"), nullptr) << "made pictures are made again";
    EXPECT_EQ(made, 2);
}
