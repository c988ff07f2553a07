#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_sources.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
float ToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

void ClearColor(const glm::vec4& linear) {
    glClearColor(ToSrgb(linear.r), ToSrgb(linear.g), ToSrgb(linear.b), linear.a);
}
}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (blobVao_) {
        glDeleteVertexArrays(1, &blobVao_);
        glDeleteBuffers(1, &blobVbo_);
    }
    if (particleVao_) {
        glDeleteVertexArrays(1, &particleVao_);
        glDeleteBuffers(1, &particleVbo_);
    }
}

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    std::string why;
    if (!r->Init(&why)) {
        Log::Error("Renderer: {}", why);
        if (error)
            *error = why;
        return nullptr;
    }
    return r;
}

bool Renderer::Init(std::string* error) {
    namespace src = shader_sources;
    if (!meshShader_.Compile(src::kMeshVertex, src::kMeshFragment, error) ||
        !blobShader_.Compile(src::kBlobVertex, src::kBlobFragment, error) ||
        !particleShader_.Compile(src::kParticleVertex, src::kParticleFragment, error))
        return false;
    mesh_.model = meshShader_.Location("uModel");
    mesh_.viewProj = meshShader_.Location("uViewProj");
    mesh_.normalMatrix = meshShader_.Location("uNormalMatrix");
    mesh_.slotColor = meshShader_.Location("uSlotColor");
    mesh_.unlit = meshShader_.Location("uUnlit");

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &blobVao_);
    glGenBuffers(1, &blobVbo_);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error)
            *error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

void Renderer::Render(World& world) {
    width_ = std::max(1, world.ScreenWidth());
    height_ = std::max(1, world.ScreenHeight());
    stats_ = FrameStats{};

    particles_.Update(world);
    builder_.Build(world, list_);

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    ClearColor(light_.background);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    meshShader_.Use();
    meshShader_.Set("uLightDir", glm::normalize(light_.direction));
    meshShader_.Set("uLightColor", light_.keyColor);
    meshShader_.Set("uSkyColor", light_.skyColor);
    meshShader_.Set("uGroundColor", light_.groundColor);

    for (const CameraPass& pass : list_.passes)
        DrawPass(pass);
    stats_.passes = static_cast<int>(list_.passes.size());

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glBindVertexArray(0);
    if (overlay_)
        overlay_(width_, height_);
}

void Renderer::DrawPass(const CameraPass& pass) {
    const Camera& cam = *pass.camera;
    ViewportRect px = cam.PixelRect();
    int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
    int w = static_cast<int>(std::lround(px.x + px.width)) - x;
    int h = static_cast<int>(std::lround(px.y + px.height)) - y;
    x = std::clamp(x, 0, width_);
    y = std::clamp(y, 0, height_);
    w = std::clamp(w, 0, width_ - x);
    h = std::clamp(h, 0, height_ - y);
    if (w <= 0 || h <= 0)
        return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    switch (cam.ClearFlags()) {
        case CameraClear::SolidColor:
            ClearColor(cam.ClearColor());
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }

    const glm::mat4 view = cam.ViewMatrix();
    viewProj_ = cam.ProjectionMatrix() * view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    meshShader_.Use();
    glUniformMatrix4fv(mesh_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    DrawItems(pass.opaque, view);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawShadows(pass);
    meshShader_.Use();
    DrawItems(pass.transparent, view);
    DrawParticles(pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawItems(const std::vector<uint32_t>& items, const glm::mat4& view) {
    const float viewSign = glm::determinant(glm::mat3(view)) < 0.0f ? -1.0f : 1.0f;
    int boundMesh = -1;
    const GpuMeshCache::Buffers* buffers = nullptr;
    std::array<glm::vec4, kMaxMaterialSlots> colors;
    for (uint32_t index : items) {
        const DrawItem& item = list_.items[index];
        if (item.mesh != boundMesh) {
            buffers = &gpu_.Get(catalog_, item.mesh);
            if (buffers->vao)
                glBindVertexArray(buffers->vao);
            boundMesh = item.mesh;
        }
        if (!buffers->vao || buffers->indexCount == 0)
            continue;
        const MeshCatalog::Entry& entry = catalog_.Get(item.mesh);
        const auto& materials = item.renderer->Materials();
        bool unlit = false;
        for (int s = 0; s < kMaxMaterialSlots; ++s) {
            const MaterialPtr* m =
                s < static_cast<int>(materials.size()) && materials[s] ? &materials[s] : nullptr;
            colors[s] = m ? (*m)->color : entry.defaultColors[s];
            if (s == 0 && m)
                unlit = (*m)->unlit;
        }
        const glm::mat3 linear(item.model);
        // A mirrored transform turns the winding round; the view's own mirror is counted in.
        glFrontFace(viewSign * glm::determinant(linear) > 0.0f ? GL_CCW : GL_CW);
        const glm::mat3 normal = glm::inverseTranspose(linear);
        glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(mesh_.slotColor, kMaxMaterialSlots, glm::value_ptr(colors[0]));
        glUniform1f(mesh_.unlit, unlit ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
        stats_.drawCalls++;
        stats_.triangles += buffers->indexCount / 3;
    }
}

void Renderer::DrawShadows(const CameraPass& pass) {
    blobShader_.Use();
    blobShader_.Set("uViewProj", viewProj_);
    blobShader_.Set("uShadow", light_.shadow);
    glBindVertexArray(blobVao_);
    glDisable(GL_CULL_FACE);
    // Pulled towards the camera so the blob wins over the ground it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const auto* list : {&pass.opaque, &pass.transparent})
        for (uint32_t index : *list) {
            const DrawItem& item = list_.items[index];
            if (!item.blobShadow)
                continue;
            const Bounds& b = catalog_.Get(item.mesh).natural;
            // A soft ellipse a little larger than the footprint, just above the lowest point.
            glm::mat4 local(1.0f);
            local[0][0] = b.extents.x * 1.45f;
            local[2][2] = b.extents.z * 1.25f;
            local[3] = glm::vec4(b.center.x, b.Min().y + 0.01f, b.center.z, 1.0f);
            blobShader_.Set("uModel", item.model * local);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            stats_.drawCalls++;
            stats_.triangles += 2;
        }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void Renderer::DrawParticles(const CameraPass& pass) {
    const Camera& cam = *pass.camera;
    const glm::vec3 right = cam.Transform().Right(), up = cam.Transform().Up();
    const double now = particles_.Now();
    particleScratch_.clear();
    int count = 0;
    for (const ParticleSimulator::Emitter& e : particles_.Emitters()) {
        if (!cam.Draws(e.layer))
            continue;
        for (const Particle& p : e.particles) {
            float t = std::clamp(ParticleSimulator::LifeFraction(p, now), 0.0f, 1.0f);
            glm::vec3 c = ParticleSimulator::PositionAt(p, now);
            // Pops in, shrinks a little and fades as it goes.
            float s = p.size * 0.5f * (1.0f - 0.4f * t) * std::min(1.0f, t * 12.0f + 0.3f);
            float a = p.color.a * (1.0f - t);
            const glm::vec2 uv[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const glm::vec2& k : uv) {
                glm::vec3 v = c + (right * k.x + up * k.y) * s;
                particleScratch_.insert(particleScratch_.end(), {v.x, v.y, v.z, k.x, k.y, p.color.r,
                                                                 p.color.g, p.color.b, a});
            }
            ++count;
        }
    }
    stats_.particles += count;
    if (count == 0)
        return;
    particleShader_.Use();
    particleShader_.Set("uViewProj", viewProj_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Orphan and refill: the driver never waits for last frame's copy.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(float)),
                 particleScratch_.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, count * 6);
    glEnable(GL_CULL_FACE);
    stats_.drawCalls++;
    stats_.triangles += count * 2;
}

bool Renderer::Screenshot(const std::string& path) {
    if (width_ <= 0 || height_ <= 0) {
        Log::Error("Cannot write {}: nothing has been drawn yet", path);
        return false;
    }
    return WritePng(path, width_, height_, ReadFramebuffer(width_, height_));
}

}  // namespace engine
