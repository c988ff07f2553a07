#pragma once
// The renderer's shaders, bodies only (Shader adds the version line for the context).
namespace engine::shader_sources {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSpriteVertex;
// Screen-pixel rectangles written to depth at the near plane only (no colour): where the
// interface hides the world.
extern const char* const kCoverVertex;
extern const char* const kCoverFragment;
extern const char* const kSpriteFragment;

}  // namespace engine::shader_sources
