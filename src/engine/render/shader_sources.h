#pragma once
// The renderer's shaders, bodies only (Shader adds the version line for the context).
namespace engine::shader_sources {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shader_sources
