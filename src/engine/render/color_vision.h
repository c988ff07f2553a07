#pragma once
// How colours look to someone with one of the three dichromacies, and how far apart two colours
// are to the eye. The simulation is the one of Machado, Oliveira and Fernandes (2009) at full
// severity: a 3 x 3 matrix on linear RGB. Distances are CIE 1976 delta E in CIELAB (D65).
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class ColorDeficiency { None, Protanopia, Deuteranopia, Tritanopia };

class ColorVision {
  public:
    // A lower-case name ("protanopia"); "normal" for None.
    static const char* Name(ColorDeficiency d);
    // sRGB in 0..1, as the person sees it, in sRGB 0..1 (clamped).
    static glm::vec3 Simulate(glm::vec3 srgb, ColorDeficiency d);
    // The same on every pixel of an RGBA picture (alpha kept).
    static void SimulatePicture(std::vector<uint8_t>& rgba, ColorDeficiency d);
    static glm::vec3 ToLab(glm::vec3 srgb);
    static float DeltaE(glm::vec3 srgbA, glm::vec3 srgbB);
    // Relative luminance (0 black .. 1 white) of an sRGB colour.
    static float Luminance(glm::vec3 srgb);
};

}  // namespace engine
