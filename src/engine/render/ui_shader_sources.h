#pragma once
// The interface's shader, bodies only (Shader adds the version line for the context, so the
// same text runs on desktop OpenGL 3.3 and OpenGL ES 3.0).
//
// One program draws every interface quad: solid, rounded, soft-edged (shadows), filled in part,
// textured by a sprite or by a text bitmap from the text atlas, so a whole HUD batches into a
// few draws. Textures hold premultiplied alpha and the fragment shader returns premultiplied
// colour (blend ONE, ONE_MINUS_SRC_ALPHA): filtering between a glyph's ink and its transparent
// border then never darkens or tints the edge.
namespace engine::ui_shader_sources {

extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Values of the per-vertex mode attribute.
constexpr float kModeSolid = 0.0f;
constexpr float kModeSprite = 1.0f;
constexpr float kModeText = 2.0f;

}  // namespace engine::ui_shader_sources
