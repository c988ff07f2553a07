#pragma once
// The interface's shader, bodies only (Shader adds the version line for the context, so the
// same text runs on desktop OpenGL 3.3 and OpenGL ES 3.0).
//
// One shader text draws every interface quad: solid, rounded, soft-edged (shadows), filled in
// part, textured by a sprite or by a text bitmap from the text atlas. It is built into a few
// programs, each with only the parts (features) its quads need: a batch of quads draws with
// the program for the union of their features. Textures hold premultiplied alpha and the fragment
// shader returns premultiplied colour (blend ONE, ONE_MINUS_SRC_ALPHA): filtering between a glyph's
// ink and its transparent border then never darkens or tints the edge.
#include <string>

namespace engine::ui_shader_sources {

extern const char* const kUiVertex;
extern const char* const kUiFragment;
// The cached interface picture laid over the screen: quads in screen pixels, each pixel taking
// its own texel of the picture (premultiplied).
extern const char* const kLayOverVertex;
extern const char* const kLayOverFragment;

// What a quad needs of the fragment shader, as bits.
constexpr unsigned kFeatureShape = 1;     // rounded corners or a soft edge
constexpr unsigned kFeatureTextured = 2;  // sampled from a sprite or a text page
constexpr unsigned kFeatureFill = 4;      // drawn in part (progress bars, radial timers)
constexpr unsigned kFeatureSets = 8;

// The fragment shader body with only the given features built in.
std::string FragmentFor(unsigned features);

// Values of the per-vertex mode attribute.
constexpr float kModeSolid = 0.0f;
constexpr float kModeSprite = 1.0f;
constexpr float kModeText = 2.0f;

}  // namespace engine::ui_shader_sources
