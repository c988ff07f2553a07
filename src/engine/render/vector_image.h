#pragma once
// Pictures drawn from a few vector shapes (circles, ellipses, rounded boxes, polygons, stroked
// lines, a line of text) and rasterized once into a sprite: the interface's characters and
// badges are made this way at start-up instead of being shipped as pixel files.
//
// Shapes are in image units with the origin at the image's centre and y up; they are painted
// in order, each over the ones before. Edges are antialiased from each shape's signed distance,
// so the picture stays clean at any raster scale.
#include "engine/render/sprite_library.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

enum class VectorShapeKind { Circle, Ellipse, Rect, Polygon, Line, Text };

struct VectorShape {
    VectorShapeKind kind = VectorShapeKind::Circle;
    // Circle: center, radii.x. Ellipse: center, radii. Rect: min, max, corner.
    // Polygon: points (closed). Line: points (open, stroked only). Text: center, text, textSize.
    glm::vec2 center{0.0f};
    glm::vec2 radii{0.0f};
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float corner = 0.0f;
    std::vector<glm::vec2> points;
    std::string text;
    float textSize = 0.0f;
    bool bold = true;

    glm::vec4 fill{0.0f};  // alpha 0: not filled
    // When its alpha is above 0, the fill fades from `fill` at the shape's top to this at its
    // bottom (a soft shine on a body).
    glm::vec4 fillBottom{0.0f};
    glm::vec4 stroke{0.0f};  // alpha 0: no outline
    float strokeWidth = 0.0f;
};

struct VectorImage {
    glm::vec2 size{0.0f};  // image units
    std::vector<VectorShape> shapes;
};

// The picture at `pixelsPerUnit` (2 draws a 100-unit image as 200 pixels). Empty when the size
// is not positive.
SpriteImage RasterizeVectorImage(const VectorImage& image, float pixelsPerUnit = 1.0f);

// "#RRGGBB" or "#RRGGBBAA" as 0..1 RGBA; false for anything else.
bool ParseHexColor(const std::string& text, glm::vec4& out);

}  // namespace engine
