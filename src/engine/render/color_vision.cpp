/*
 * Shows colours as a dichromat sees them and measures the distance and brightness of colours.
 * Simulation, Lab conversion and luminance first decode sRGB to linear light, since their weights
 * apply there and not to encoded values. Simulate then multiplies by the matrix for the deficiency
 * and encodes the result again, and SimulatePicture runs it over the pixels with a cache that
 * lives for one call. DeltaE is the plain distance between two ToLab results.
 */
#include "engine/render/color_vision.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Decodes one channel: 0.5 gives about 0.214. It does not clamp, so ToLab and Luminance clamp
// before they call it.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// Clamps because the matrices can leave the range: pure blue through kProtan has a red of
// -0.204868, which becomes 0.
float ToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
glm::vec3 Linear(glm::vec3 s) { return {ToLinear(s.r), ToLinear(s.g), ToLinear(s.b)}; }

// Rows of the published matrices (severity 1.0), applied to a column of linear RGB.
constexpr float kProtan[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}};
// Each row sums to 1 within rounding, so greys, white included, stay as they are.
constexpr float kDeutan[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                 {0.280085f, 0.672501f, 0.047413f},
                                 {-0.011820f, 0.042940f, 0.968881f}};
constexpr float kTritan[3][3] = {{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}};

// Gives a pointer to the first row, or null for None, which the callers take to mean that no
// simulation is needed.
const float (*MatrixOf(ColorDeficiency d))[3] {
    switch (d) {
        case ColorDeficiency::Protanopia: return kProtan;
        case ColorDeficiency::Deuteranopia: return kDeutan;
        case ColorDeficiency::Tritanopia: return kTritan;
        case ColorDeficiency::None: break;
    }
    return nullptr;
}

// Cube root with a straight piece near black. The two meet at e, where both give 24/116, about
// 0.207.
float LabF(float t) {
    constexpr float e = 216.0f / 24389.0f;
    constexpr float k = 24389.0f / 27.0f;
    return t > e ? std::cbrt(t) : (k * t + 16.0f) / 116.0f;
}

}  // namespace

const char* ColorVision::Name(ColorDeficiency d) {
    switch (d) {
        case ColorDeficiency::Protanopia: return "protanopia";
        case ColorDeficiency::Deuteranopia: return "deuteranopia";
        case ColorDeficiency::Tritanopia: return "tritanopia";
        case ColorDeficiency::None: break;
    }
    return "normal";
}

glm::vec3 ColorVision::Simulate(glm::vec3 srgb, ColorDeficiency d) {
    const float(*m)[3] = MatrixOf(d);
    if (!m)
        return glm::clamp(srgb, 0.0f, 1.0f);
    const glm::vec3 l = Linear(srgb);
    glm::vec3 out;
    for (int r = 0; r < 3; ++r)
        out[r] = ToSrgb(m[r][0] * l.r + m[r][1] * l.g + m[r][2] * l.b);
    return out;
}

void ColorVision::SimulatePicture(std::vector<uint8_t>& rgba, ColorDeficiency d) {
    if (!MatrixOf(d))
        return;
    // A picture holds few distinct colours: remember each one worked out.
    std::vector<int32_t> cache(1 << 18, -1);
    // A tail of fewer than four bytes is left alone.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // 6 bits a channel for the cache key; the result is worked out from the full value.
        const int key = ((rgba[i] >> 2) << 12) | ((rgba[i + 1] >> 2) << 6) | (rgba[i + 2] >> 2);
        // Values 200 to 203 share key 50, so only a colour with all low bits zero may use the
        // cache; the others are worked out each time.
        const bool exact = (rgba[i] & 3) == 0 && (rgba[i + 1] & 3) == 0 && (rgba[i + 2] & 3) == 0;
        int32_t packed = exact ? cache[key] : -1;
        // A packed colour fills 24 bits and is never negative, so -1 can mark an empty entry.
        if (packed < 0) {
            glm::vec3 s = Simulate(glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f, d);
            packed = (static_cast<int32_t>(std::lround(s.r * 255.0f)) << 16) |
                     (static_cast<int32_t>(std::lround(s.g * 255.0f)) << 8) |
                     static_cast<int32_t>(std::lround(s.b * 255.0f));
            if (exact)
                cache[key] = packed;
        }
        rgba[i] = static_cast<uint8_t>(packed >> 16);
        rgba[i + 1] = static_cast<uint8_t>((packed >> 8) & 0xFF);
        rgba[i + 2] = static_cast<uint8_t>(packed & 0xFF);
    }
}

glm::vec3 ColorVision::ToLab(glm::vec3 srgb) {
    const glm::vec3 l = Linear(glm::clamp(srgb, 0.0f, 1.0f));
    // sRGB to XYZ, then relative to the D65 white.
    const float x = (0.4124564f * l.r + 0.3575761f * l.g + 0.1804375f * l.b) / 0.95047f;
    const float y = 0.2126729f * l.r + 0.7151522f * l.g + 0.0721750f * l.b;
    const float z = (0.0193339f * l.r + 0.1191920f * l.g + 0.9503041f * l.b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    // White has all three ratios near 1 and gets L = 100; black gets 116 * 16/116 - 16 = 0.
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float ColorVision::DeltaE(glm::vec3 srgbA, glm::vec3 srgbB) {
    return glm::length(ToLab(srgbA) - ToLab(srgbB));
}

float ColorVision::Luminance(glm::vec3 srgb) {
    const glm::vec3 l = Linear(glm::clamp(srgb, 0.0f, 1.0f));
    return 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
}

}  // namespace engine
