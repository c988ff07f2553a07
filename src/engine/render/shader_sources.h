#pragma once
// The renderer's shaders, bodies only (Shader adds the version line for the context).
namespace engine::shader_sources {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::shader_sources
