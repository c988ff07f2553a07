#include "engine/render/vector_image.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

glm::u8vec4 Pixel(const SpriteImage& im, int x, int y) {
    const uint8_t* p = &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(VectorImageTest, ShapesPaintInOrderWithSoftEdges) {
    VectorImage vi;
    vi.size = {100, 100};
    VectorShape disc;
    disc.kind = VectorShapeKind::Circle;
    disc.radii = glm::vec2(40);
    disc.fill = {1, 0, 0, 1};
    disc.stroke = {0, 0, 1, 1};
    disc.strokeWidth = 4;
    VectorShape tri;  // a triangle in the upper right quarter, over the disc
    tri.kind = VectorShapeKind::Polygon;
    tri.points = {{10, 10}, {45, 10}, {10, 45}};
    tri.fill = {0, 1, 0, 1};
    vi.shapes = {disc, tri};
    SpriteImage im = RasterizeVectorImage(vi, 2.0f);
    ASSERT_TRUE(im.Valid());
    EXPECT_EQ(im.width, 200);
    EXPECT_EQ(Pixel(im, 100, 140), glm::u8vec4(255, 0, 0, 255));  // inside, below the centre
    EXPECT_EQ(Pixel(im, 130, 60), glm::u8vec4(0, 255, 0, 255));   // inside the triangle (y up)
    EXPECT_EQ(Pixel(im, 100, 180), glm::u8vec4(0, 0, 255, 255));  // on the outline, r = 40
    EXPECT_EQ(Pixel(im, 2, 2).a, 0);                              // outside everything
    // Along the outline's outer edge there is partial coverage, not a hard step.
    int partial = 0;
    for (int k = 50; k < 70; ++k) {  // along the diagonal, across r = 42
        uint8_t a = Pixel(im, 100 + k, 100 + k).a;
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 1);
    EXPECT_TRUE(RasterizeVectorImage(VectorImage{}, 1.0f).rgba.empty());
}

TEST(VectorImageTest, GradientsAndLinesAndColours) {
    VectorImage vi;
    vi.size = {20, 100};
    VectorShape bar;
    bar.kind = VectorShapeKind::Rect;
    bar.min = {-10, -50};
    bar.max = {10, 50};
    bar.fill = {1, 1, 1, 1};
    bar.fillBottom = {0, 0, 0, 1};
    vi.shapes = {bar};
    SpriteImage im = RasterizeVectorImage(vi);
    EXPECT_GT(Pixel(im, 10, 2).r, 240);  // top light
    EXPECT_LT(Pixel(im, 10, 97).r, 15);  // bottom dark
    EXPECT_NEAR(Pixel(im, 10, 50).r, 128, 6);

    VectorShape stroke;
    stroke.kind = VectorShapeKind::Line;
    stroke.points = {{-10, 0}, {10, 0}};
    stroke.fill = {1, 0, 0, 1};  // a line with no stroke colour draws in its fill colour
    stroke.strokeWidth = 6;
    vi.shapes = {stroke};
    im = RasterizeVectorImage(vi);
    EXPECT_EQ(Pixel(im, 10, 50), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(im, 10, 40).a, 0);

    glm::vec4 c;
    EXPECT_TRUE(ParseHexColor("#3E7BFA", c));
    EXPECT_NEAR(c.r, 0x3E / 255.0f, 1e-6f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_TRUE(ParseHexColor("#FFFFFF80", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    for (const char* bad : {"3E7BFA", "#3E7BF", "#GGGGGG", "", "#FFF"})
        EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}
