/*
 * Converts packed 0xRRGGBB colors to linear floats through the sRGB curve, leaving alpha as given;
 * a channel of 0x80 becomes about 0.216.
 */
#include "engine/render/material.h"

#include <cmath>

namespace engine {

namespace {
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

glm::vec4 ColorFromHex(unsigned rgb, float alpha) {
    float r = ((rgb >> 16) & 0xFF) / 255.0f;
    float g = ((rgb >> 8) & 0xFF) / 255.0f;
    float b = (rgb & 0xFF) / 255.0f;
    return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b), alpha};
}

}  // namespace engine
