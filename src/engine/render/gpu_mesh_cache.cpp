/*
 * Turns catalog meshes into OpenGL buffers on first request and hands back the same record
 * afterwards. Get packs the vertices, fills a vertex and an index buffer under one vertex array,
 * then releases the catalog's copy of the data. A nonzero vao marks a filled slot, and the
 * destructor, the count and Get rely on that mark. Uploading, and destroying what was uploaded,
 * need the GL context to be current.
 */
#include "engine/render/gpu_mesh_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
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

namespace {
// Clamps before scaling, so an out-of-range value saturates instead of wrapping in the cast. With
// lo -1 and scale 127, -1 gives -127 and 0.5 gives 64 (63.5 rounds away from zero).
template <typename T>
T Quantize(float v, float lo, float scale) {
    return static_cast<T>(std::lround(std::clamp(v, lo, 1.0f) * scale));
}
}  // namespace

GpuMeshCache::PackedVertex GpuMeshCache::Pack(const MeshVertex& v) {
    PackedVertex p{};
    // A zero normal stays zero: normalizing it would divide by zero and feed NaN to the cast.
    const glm::vec3 n = glm::length(v.normal) > 0.0f ? glm::normalize(v.normal) : v.normal;
    for (int i = 0; i < 3; ++i) {
        p.position[i] = v.position[i];
        p.normal[i] = Quantize<int8_t>(n[i], -1.0f, 127.0f);
        p.color[i] = Quantize<uint16_t>(v.color[i], 0.0f, 65535.0f);
    }
    // paint.x is rounded but not scaled: 3.0 is stored as 3. Anything above 255 saturates.
    p.paint[0] = static_cast<uint8_t>(std::clamp(std::lround(v.paint.x), 0l, 255l));
    for (int i = 1; i < 4; ++i)
        p.paint[i] = Quantize<uint8_t>(v.paint[i], 0.0f, 255.0f);
    return p;
}

const GpuMeshCache::Buffers& GpuMeshCache::Get(MeshCatalog& catalog, int id) {
    // id must not be negative. Growing the vector can move the records, so a reference from an
    // earlier call may not outlive a call with a higher id.
    if (static_cast<size_t>(id) >= buffers_.size())
        buffers_.resize(static_cast<size_t>(id) + 1);
    Buffers& b = buffers_[static_cast<size_t>(id)];
    if (b.vao)
        return b;
    MeshCatalog::Entry& entry = catalog.Get(id);
    if (!entry.data)
        return b;  // nothing to upload: drawn as empty
    const MeshData& mesh = *entry.data;
    std::vector<PackedVertex> packed;
    packed.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices)
        packed.push_back(Pack(v));
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while b.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    // The highest index is one less than the vertex count, so 65,536 vertices still fit 16 bits.
    if (mesh.vertices.size() <= 0x10000) {
        std::vector<uint16_t> shorts(mesh.indices.begin(), mesh.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                     GL_STATIC_DRAW);
        b.indexType = GL_UNSIGNED_SHORT;
        b.indexSize = sizeof(uint16_t);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        b.indexType = GL_UNSIGNED_INT;
        b.indexSize = sizeof(uint32_t);
    }
    const GLsizei stride = sizeof(PackedVertex);
    auto attrib = [stride](GLuint index, GLint size, GLenum type, GLboolean normalized,
                           size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, position));
    attrib(1, 3, GL_BYTE, GL_TRUE, offsetof(PackedVertex, normal));
    attrib(2, 3, GL_UNSIGNED_SHORT, GL_TRUE, offsetof(PackedVertex, color));
    // Not normalized: the slot stays a whole number; the shader scales the other three.
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(PackedVertex, paint));
    glBindVertexArray(0);
    b.indexCount = static_cast<int>(mesh.indices.size());
    // glBufferData has copied everything, and later calls return at the vao test before they look
    // for the data.
    entry.data.reset();
    return b;
}

}  // namespace engine
