#include "engine/render/gpu_mesh_cache.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

GpuMeshCache::~GpuMeshCache() {
    for (Buffers& b : buffers_) {
        if (!b.vao)
            continue;
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
}

size_t GpuMeshCache::Uploaded() const {
    size_t n = 0;
    for (const Buffers& b : buffers_)
        n += b.vao ? 1 : 0;
    return n;
}

const GpuMeshCache::Buffers& GpuMeshCache::Get(MeshCatalog& catalog, int id) {
    if (static_cast<size_t>(id) >= buffers_.size())
        buffers_.resize(static_cast<size_t>(id) + 1);
    Buffers& b = buffers_[static_cast<size_t>(id)];
    if (b.vao)
        return b;
    MeshCatalog::Entry& entry = catalog.Get(id);
    if (!entry.data)
        return b;  // nothing to upload: drawn as empty
    const MeshData& mesh = *entry.data;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    auto attrib = [stride](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, position));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 3, offsetof(MeshVertex, color));
    attrib(3, 4, offsetof(MeshVertex, paint));
    glBindVertexArray(0);
    b.indexCount = static_cast<int>(mesh.indices.size());
    entry.data.reset();
    return b;
}

}  // namespace engine
