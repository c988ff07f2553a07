// The colour-vision simulation and the colour distance the colour-blind check relies on.
#include "engine/render/color_vision.h"

#include <gtest/gtest.h>

namespace {

using engine::ColorDeficiency;
using engine::ColorVision;

glm::vec3 Hex(unsigned rgb) {
    return glm::vec3((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) / 255.0f;
}

TEST(ColorVisionTest, GreysAndWhiteLookTheSameToEveryone) {
    for (ColorDeficiency d : {ColorDeficiency::None, ColorDeficiency::Protanopia,
                              ColorDeficiency::Deuteranopia, ColorDeficiency::Tritanopia})
        for (float grey : {0.0f, 0.5f, 1.0f}) {
            const glm::vec3 seen = ColorVision::Simulate(glm::vec3(grey), d);
            EXPECT_LT(ColorVision::DeltaE(seen, glm::vec3(grey)), 1.5f)
                << ColorVision::Name(d) << " grey " << grey;
        }
}

// The confusions each deficiency is known for, on the game's own colours (green against orange
// and red against brown for the red-blind, red against green for the green-blind, orange against
// pink for the blue-blind), and pairs each keeps. Lost: closer than 15 in CIELAB.
TEST(ColorVisionTest, EachDeficiencyLosesItsKnownPairAndKeepsTheOthers) {
    const struct {
        ColorDeficiency d;
        unsigned a, b;
        bool lost;
    } cases[] = {
        {ColorDeficiency::None, 0xE5484D, 0x3DB54A, false},
        {ColorDeficiency::Protanopia, 0x3DB54A, 0xF7862A, true},
        {ColorDeficiency::Protanopia, 0xE5484D, 0x9A6B3F, true},
        {ColorDeficiency::Protanopia, 0x3E7BFA, 0xF7CE2A, false},
        {ColorDeficiency::Deuteranopia, 0xE5484D, 0x3DB54A, true},
        {ColorDeficiency::Tritanopia, 0xE5484D, 0x3DB54A, false},
        {ColorDeficiency::Tritanopia, 0xF7862A, 0xF76FB2, true},
    };
    for (const auto& c : cases) {
        const float before = ColorVision::DeltaE(Hex(c.a), Hex(c.b));
        const float after = ColorVision::DeltaE(ColorVision::Simulate(Hex(c.a), c.d),
                                                ColorVision::Simulate(Hex(c.b), c.d));
        EXPECT_EQ(after < 15.0f, c.lost) << ColorVision::Name(c.d) << " " << std::hex << c.a << "/"
                                         << c.b << ": " << before << " -> " << after;
    }
}

TEST(ColorVisionTest, LabAndLuminanceOfTheEnds) {
    const glm::vec3 white = ColorVision::ToLab(glm::vec3(1.0f));
    EXPECT_NEAR(white.x, 100.0f, 0.1f);
    EXPECT_NEAR(white.y, 0.0f, 0.1f);
    EXPECT_NEAR(white.z, 0.0f, 0.1f);
    EXPECT_NEAR(ColorVision::ToLab(glm::vec3(0.0f)).x, 0.0f, 0.1f);
    EXPECT_NEAR(ColorVision::Luminance(glm::vec3(1.0f)), 1.0f, 1e-4f);
    EXPECT_NEAR(ColorVision::Luminance(glm::vec3(0.5f)), 0.214f, 1e-3f);
}

// A picture goes through the same simulation pixel by pixel, alpha untouched.
TEST(ColorVisionTest, APictureIsSimulatedPixelByPixel) {
    std::vector<uint8_t> rgba = {0xE5, 0x48, 0x4D, 0x80, 0x3D, 0xB5, 0x4A, 0xFF};
    std::vector<uint8_t> copy = rgba;
    ColorVision::SimulatePicture(rgba, ColorDeficiency::Deuteranopia);
    for (int px = 0; px < 2; ++px) {
        const glm::vec3 expected = ColorVision::Simulate(
            glm::vec3(copy[px * 4], copy[px * 4 + 1], copy[px * 4 + 2]) / 255.0f,
            ColorDeficiency::Deuteranopia);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(rgba[px * 4 + ch], expected[ch] * 255.0f, 1.0f);
        EXPECT_EQ(rgba[px * 4 + 3], copy[px * 4 + 3]);
    }
}

}  // namespace
