/*
 * Draws a frame of a world with OpenGL: meshes, blob shadows and particles, then the overlay on
 * top. Render decides how much work a frame needs: it may leave the last frame standing, show a
 * held copy of the world, or draw the world through DrawWorld and one DrawPass for each camera
 * pass. A fingerprint of what the picture is made of tells it whether the world changed. The
 * methods hand GL state and the members viewProj_, spriteScratch_ and stats_ on to one another, so
 * the order of calls inside a pass matters.
 */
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
// A sprite vertex: position (3), corner (2), sRGB color with alpha (4), core (1).
constexpr int kSpriteFloats = 10;

// The clamp comes first, so pow never sees a negative base and values above 1 come out as 1.
// Linear 0.5 becomes about 0.735.
float ToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Alpha is coverage, not light, so it passes through without the curve.
glm::vec4 ToSrgb(const glm::vec4& linear) {
    return {ToSrgb(linear.r), ToSrgb(linear.g), ToSrgb(linear.b), linear.a};
}

void ClearColor(const glm::vec4& linear) {
    glClearColor(ToSrgb(linear.r), ToSrgb(linear.g), ToSrgb(linear.b), linear.a);
}
}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // A name is still 0 when Init failed before making it. Each vertex array is made together with
    // its buffer, so one test serves for the pair.
    if (coverVao_) {
        glDeleteVertexArrays(1, &coverVao_);
        glDeleteBuffers(1, &coverVbo_);
    }
    if (spriteVao_) {
        glDeleteVertexArrays(1, &spriteVao_);
        glDeleteBuffers(1, &spriteVbo_);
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
    // Stops at the first program that does not compile, so error holds that one's reason. No
    // vertex array or buffer of the renderer's own exists yet at this point.
    if (!meshShader_.Compile(src::kMeshVertex, src::kMeshFragment, error) ||
        !spriteShader_.Compile(src::kSpriteVertex, src::kSpriteFragment, error) ||
        !coverShader_.Compile(src::kCoverVertex, src::kCoverFragment, error))
        return false;
    coverViewport_ = coverShader_.Location("uViewport");
    held_.BuildWithTheOthers();
    glGenVertexArrays(1, &coverVao_);
    glGenBuffers(1, &coverVbo_);
    glBindVertexArray(coverVao_);
    glBindBuffer(GL_ARRAY_BUFFER, coverVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    mesh_.model = meshShader_.Location("uModel");
    mesh_.viewProj = meshShader_.Location("uViewProj");
    mesh_.normalMatrix = meshShader_.Location("uNormalMatrix");
    mesh_.slotColor = meshShader_.Location("uSlotColor");
    mesh_.unlit = meshShader_.Location("uUnlit");

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const GLsizei stride = kSpriteFloats * sizeof(float);
    auto attrib = [stride](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    // Offsets count floats and follow the order AddSprite writes: 3 + 2 + 4 + 1 fill the 10 of a
    // vertex, a stride of 40 bytes. Changing one side means changing the other and kSpriteFloats.
    attrib(0, 3, 0);
    attrib(1, 2, 3);
    attrib(2, 4, 5);
    attrib(3, 1, 9);
    glBindVertexArray(0);
    // GL keeps an error flag until it is read, so one check here answers for all the calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error)
            *error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

namespace {

// Hashes the bytes of plain values: what a world's picture depends on, in drawing order.
struct PictureHash {
    uint64_t h = 0xcbf29ce484222325ULL;
    template <typename T>
    void Add(const T& value) {
        // Takes in the raw bytes of the value, so a pointer counts by its address and not by what
        // it points to. Each byte is mixed into the running hash, which makes the order of the Add
        // calls part of the result.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            h = (h ^ bytes[i]) * 0x100000001b3ULL;
    }
};

}  // namespace

// Covers the light, the screen size, and each pass's camera and items. A value that changes the
// picture but is not added here would let Render go on showing a stale copy. Particles are left
// out: Render asks for their count separately.
uint64_t Renderer::WorldFingerprint() const {
    PictureHash hash;
    hash.Add(light_.direction);
    hash.Add(light_.keyColor);
    hash.Add(light_.skyColor);
    hash.Add(light_.groundColor);
    hash.Add(light_.shadow);
    hash.Add(light_.background);
    hash.Add(width_);
    hash.Add(height_);
    for (const CameraPass& pass : list_.passes) {
        const Camera& cam = *pass.camera;
        hash.Add(&cam);
        hash.Add(cam.ViewMatrix());
        hash.Add(cam.ProjectionMatrix());
        hash.Add(cam.PixelRect());
        hash.Add(cam.ClearFlags());
        hash.Add(cam.ClearColor());
        for (const auto* items : {&pass.opaque, &pass.transparent}) {
            // The count marks where one list ends, so an item moving from opaque to transparent
            // changes the hash even when the order of items stays the same.
            hash.Add(items->size());
            for (uint32_t index : *items) {
                const DrawItem& item = list_.items[index];
                hash.Add(item.mesh);
                hash.Add(item.model);
                hash.Add(item.blobShadow);
                for (const MaterialPtr& m : item.renderer->Materials()) {
                    // The address is added even when null, so an emptied slot differs from a
                    // filled one. The fields follow because a material can be edited in place and
                    // keep its address.
                    hash.Add(m.get());
                    if (m) {
                        hash.Add(m->color);
                        hash.Add(m->unlit);
                        hash.Add(m->transparent);
                    }
                }
            }
        }
    }
    return hash.h;
}

bool Renderer::Render(World& world, bool mayKeepLastFrame) {
    width_ = std::max(1, world.ScreenWidth());
    height_ = std::max(1, world.ScreenHeight());
    stats_ = FrameStats{};
    // Asked first, so a frame where nothing changed can be left undrawn.
    const bool overlayChanged = overlayChanged_ ? overlayChanged_(width_, height_) : true;

    // Nothing of the world is drawn under a held picture: neither its particles nor its draw
    // list are needed.
    bool still = false;
    bool showHeld = hold_ && held_.Holds(width_, height_);
    if (!showHeld) {
        particles_.Update(world);
        builder_.Build(world, list_);
        // A world whose picture is made of just what made the last one, with nothing in the
        // air, shows the same pixels: it is held as under a popup until something moves.
        const uint64_t print = WorldFingerprint();
        // Stillness takes two equal frames in a row. Frame 1 has a new print and lets the copy go;
        // frame 2 matches it, draws the world once more and captures it; frame 3 shows the copy;
        // frame 4 may be skipped altogether.
        still = holdStill_ && print == lastFingerprint_ && particles_.LiveCount() == 0;
        lastFingerprint_ = print;
        if (!hold_ && !still)
            held_.Release();
        showHeld = still && held_.Holds(width_, height_);
    }
    // True when the last frame already showed this very capture at this size. The capture number
    // matters because a copy can be retaken between two frames that both show one.
    const bool sameAsShown = showHeld && lastShownHeld_ && capture_ == shownCapture_ &&
                             width_ == shownWidth_ && height_ == shownHeight_;
    // False tells the caller that nothing was drawn and the picture already shown still stands. A
    // changed overlay rules this out, even over a still world.
    if (mayKeepLastFrame && sameAsShown && !overlayChanged) {
        showedHeld_ = true;
        stats_.drawCalls = 0;
        return false;
    }

    showedHeld_ = showHeld && held_.Draw(hidden_);
    if (showedHeld_) {
        stats_.drawCalls = 1;
        stats_.triangles = 1;
    } else {
        if (showHeld) {
            // The held picture could not be drawn (and was let go): the world is drawn.
            particles_.Update(world);
            // Under hold_ the list was not built this frame, so it may be old. In the still case
            // this repeats the work above, harmlessly: the clock has not moved, so the second
            // Update emits no stream particles.
            builder_.Build(world, list_);
        }
        const bool deferWorld = firstFrame_ && !hold_ && HiddenAllOver();
        firstFrame_ = false;
        // A picture to be held must be whole: the overlay over it may move off.
        hideUnderOverlay_ = !(hold_ || still);
        if (deferWorld)
            ClearWorld();
        else
            DrawWorld();
        hideUnderOverlay_ = false;
        if (deferWorld) {
            // A run's first frame with the world all under an opaque interface (a launch's
            // loading screen) draws the interface alone: the world's first draw, with the
            // pipelines a software driver builds for it, falls in the next frame, still under
            // the screen, rather than doubling the frame that draws the interface first.
            lastFingerprint_ = 0;
        } else if (hold_ || still) {
            // The frame may be going to an offscreen target and not the window, so the copy is
            // taken from whatever framebuffer is bound for drawing.
            GLint target = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
            held_.Capture(static_cast<unsigned>(target), width_, height_);
            ++capture_;
        } else {
            held_.Release();
        }
    }
    lastShownHeld_ = showedHeld_;
    shownCapture_ = capture_;
    shownWidth_ = width_;
    shownHeight_ = height_;

    // The last pass leaves its own scissor and viewport behind; without this the overlay would be
    // cut to that camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glBindVertexArray(0);
    if (overlay_)
        overlay_(width_, height_);
    return true;
}

void Renderer::ClearWorld() {
    // glClear obeys the scissor box and the depth mask, so both are opened first. A leftover
    // camera rectangle would otherwise leave the rest of the screen with old pixels.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    ClearColor(light_.background);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Renderer::HiddenAllOver() const {
    // The overlay's covers stand a pixel in from the screen's edge (its shapes' soft rims).
    constexpr float kEdge = 2.0f;
    // One rectangle must cover the screen alone; two halves side by side do not count. At 1280x720
    // it has to start at 2 or less and reach at least 1278 and 718.
    for (const auto& [a, b] : hidden_)
        if (a.x <= kEdge && a.y <= kEdge && b.x >= width_ - kEdge && b.y >= height_ - kEdge)
            return true;
    return false;
}

void Renderer::DrawWorld() {
    ClearWorld();

    meshShader_.Use();
    // Uniforms stay with their program, so the light is set once here and holds for all passes,
    // even though other programs are used in between.
    meshShader_.Set("uLightDir", glm::normalize(light_.direction));
    meshShader_.Set("uLightColor", light_.keyColor);
    meshShader_.Set("uSkyColor", light_.skyColor);
    meshShader_.Set("uGroundColor", light_.groundColor);

    if (!warmed_ && !list_.passes.empty())
        Prewarm(list_.passes.front());
    for (const CameraPass& pass : list_.passes)
        DrawPass(pass);
    stats_.passes = static_cast<int>(list_.passes.size());
}

void Renderer::DrawPass(const CameraPass& pass) {
    const Camera& cam = *pass.camera;
    ViewportRect px = cam.PixelRect();
    int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
    // Rounds the two edges and subtracts, rather than rounding the width, so neighbouring views
    // meet without a gap or overlap. Two halves of a 101 pixel screen get 0 to 51 and 51 to 101;
    // rounded widths would give 51 each, one column too many.
    int w = static_cast<int>(std::lround(px.x + px.width)) - x;
    int h = static_cast<int>(std::lround(px.y + px.height)) - y;
    x = std::clamp(x, 0, width_);
    y = std::clamp(y, 0, height_);
    w = std::clamp(w, 0, width_ - x);
    h = std::clamp(h, 0, height_ - y);
    // A camera wholly off the screen ends here, before it clears anything or counts its culled
    // items.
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
    // Has to follow the clear, which would wipe the covers' depth, and come before the first mesh
    // that is to be tested against it.
    if (hideUnderOverlay_ && !hidden_.empty())
        HideUnderOverlay(x, y, w, h);
    stats_.culled += pass.culled;

    const glm::mat4 view = cam.ViewMatrix();
    // Kept in a member because DrawItems culls mesh parts with it and DrawSprites sends it to the
    // sprite shader.
    viewProj_ = cam.ProjectionMatrix() * view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    meshShader_.Use();
    glUniformMatrix4fv(mesh_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    DrawItems(pass.opaque, view);

    // Shadows fill the front of the buffer and particles the rest, so one upload serves both draws
    // below. Shadows go down before the transparent meshes that may stand on them, and particles
    // are blended over both.
    const int shadows = StreamSprites(pass);
    const int quads = static_cast<int>(spriteScratch_.size() / (6 * kSpriteFloats));
    BeginBlended();
    DrawSprites(0, shadows);
    if (!pass.transparent.empty()) {
        meshShader_.Use();
        DrawItems(pass.transparent, view);
    }
    DrawSprites(shadows, quads - shadows);
    EndBlended();
}

void Renderer::HideUnderOverlay(int x, int y, int w, int h) {
    coverScratch_.clear();
    // Two triangles for each rectangle, both using the corners a and b.
    for (const auto& [a, b] : hidden_)
        for (const glm::vec2& p : {a, glm::vec2(a.x, b.y), b, a, b, glm::vec2(b.x, a.y)})
            coverScratch_.push_back(p);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // GL writes no depth while the depth test is off, so it is turned on and set to pass
    // everything. Only depth is left behind: the colour mask keeps the cleared background as it
    // was.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    coverShader_.Use();
    glUniform4f(coverViewport_, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                static_cast<float>(h));
    glBindVertexArray(coverVao_);
    glBindBuffer(GL_ARRAY_BUFFER, coverVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coverScratch_.size() * sizeof(glm::vec2)),
                 coverScratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(coverScratch_.size()));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

void Renderer::BeginBlended() {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque picture keeps it opaque: 0.25 over
    // 1 gives 0.25 + 0.75 = 1. With the colour factors it would drop to 0.8125, and a saved
    // picture would have see-through spots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but no longer written, so a faded surface does not hide what is
    // blended after it.
    glDepthMask(GL_FALSE);
}

void Renderer::EndBlended() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Prewarm(const CameraPass& pass) {
    // A software driver builds its pipeline for each GL state on the first draw in it: about
    // a tenth of a second on a first launch. The first frame (which builds the meshes anyway)
    // draws nothing visible in the blended states, so the first shadow or fading part later
    // does not stall an animation.
    warmed_ = true;
    const Camera& cam = *pass.camera;
    viewProj_ = cam.ProjectionMatrix() * cam.ViewMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    spriteScratch_.clear();
    // A unit in front of the camera, inside its view volume.
    const glm::vec3 at = cam.Transform().Position() + cam.Transform().Forward();
    AddSprite(at, cam.Transform().Right(), cam.Transform().Up(), glm::vec4(0.0f), 0.0f);
    UploadSprites();
    // The invisible quad is not part of the picture, so the counters are put back after it.
    const FrameStats counted = stats_;
    BeginBlended();
    DrawSprites(0, 1);
    EndBlended();
    stats_ = counted;
    spriteScratch_.clear();
}

// Draws the items in the order given, which matters for blending. The caller has set the mesh
// program, its view matrix and the blend state; only the mesh, material and winding change here.
void Renderer::DrawItems(const std::vector<uint32_t>& items, const glm::mat4& view) {
    const float viewSign = glm::determinant(glm::mat3(view)) < 0.0f ? -1.0f : 1.0f;
    int boundMesh = -1;
    const GpuMeshCache::Buffers* buffers = nullptr;
    std::array<glm::vec4, kMaxMaterialSlots> colors;
    for (uint32_t index : items) {
        const DrawItem& item = list_.items[index];
        // Neighbouring items that share a mesh skip the lookup and the bind.
        if (item.mesh != boundMesh) {
            buffers = &gpu_.Get(catalog_, item.mesh);
            if (buffers->vao)
                glBindVertexArray(buffers->vao);
            boundMesh = item.mesh;
        }
        if (!buffers->vao || buffers->indexCount == 0)
            continue;
        const MeshCatalog::Entry& entry = catalog_.Get(item.mesh);
        if (entry.parts.empty()) {
            // A mesh without parts is drawn whole, as a single range. One with parts keeps just
            // the ranges VisibleParts finds in view, and the rest add to the culled count.
            ranges_.assign(1, IndexRange{0, static_cast<uint32_t>(buffers->indexCount)});
        } else {
            stats_.culled += VisibleParts(entry.parts, viewProj_ * item.model, ranges_);
            if (ranges_.empty())
                continue;
        }
        const auto& materials = item.renderer->Materials();
        bool unlit = false;
        for (int s = 0; s < kMaxMaterialSlots; ++s) {
            const MaterialPtr* m =
                s < static_cast<int>(materials.size()) && materials[s] ? &materials[s] : nullptr;
            // A slot with no material, or an empty one, falls back to the mesh's own default
            // colour. Materials past kMaxMaterialSlots are not read, and slot 0 alone decides
            // whether the whole item is unlit.
            colors[s] = m ? (*m)->color : entry.defaultColors[s];
            if (s == 0 && m)
                unlit = (*m)->unlit;
        }
        const glm::mat3 linear(item.model);
        // A mirrored transform turns the winding round; the view's own mirror is counted in.
        glFrontFace(viewSign * glm::determinant(linear) > 0.0f ? GL_CCW : GL_CW);
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
        // where the model matrix itself would tilt them.
        const glm::mat3 normal = glm::inverseTranspose(linear);
        glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(mesh_.slotColor, kMaxMaterialSlots, glm::value_ptr(colors[0]));
        glUniform1f(mesh_.unlit, unlit ? 1.0f : 0.0f);
        for (const IndexRange& r : ranges_) {
            // GL wants the start as a byte offset: index 300 with 2-byte indices begins at byte
            // 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), buffers->indexType,
                           reinterpret_cast<const void*>(r.first * buffers->indexSize));
            stats_.drawCalls++;
            stats_.triangles += r.count / 3;
        }
    }
}

// Appends a quad as two triangles. The right and up vectors reach from the centre to an edge, so
// they are half the sprite's size; the shader gets the corner as -1 to 1 and can tell how far out
// a pixel lies.
void Renderer::AddSprite(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                         const glm::vec4& color, float core) {
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& k : corners) {
        const glm::vec3 v = centre + right * k.x + up * k.y;
        spriteScratch_.insert(spriteScratch_.end(),
                              {v.x, v.y, v.z, k.x, k.y, color.r, color.g, color.b, color.a, core});
    }
}

int Renderer::StreamSprites(const CameraPass& pass) {
    spriteScratch_.clear();
    // Blob shadows: a soft ellipse a little larger than the footprint, just above the lowest
    // point, in the renderer's own placement.
    const glm::vec4 shadow = ToSrgb(light_.shadow);
    int shadows = 0;
    for (const auto* list : {&pass.opaque, &pass.transparent})
        for (uint32_t index : *list) {
            const DrawItem& item = list_.items[index];
            if (!item.blobShadow)
                continue;
            const Bounds& b = catalog_.Get(item.mesh).natural;
            const glm::vec3 centre(item.model *
                                   glm::vec4(b.center.x, b.Min().y + 0.01f, b.center.z, 1.0f));
            // The model's first and third columns carry its turn and scale, so the ellipse follows
            // the object; the extents are half sizes, as AddSprite expects.
            const glm::vec3 right(item.model[0] * (b.extents.x * 1.45f));
            const glm::vec3 forward(item.model[2] * (b.extents.z * 1.25f));
            AddSprite(centre, right, forward, shadow, 0.0f);
            ++shadows;
        }

    // Particles face the camera, pop in, shrink a little and fade as they go; a brighter
    // core reads as a spark rather than a flat disc.
    const Camera& cam = *pass.camera;
    const glm::vec3 right = cam.Transform().Right(), up = cam.Transform().Up();
    const double now = particles_.Now();
    for (const ParticleSimulator::Emitter& e : particles_.Emitters()) {
        if (!cam.Draws(e.layer))
            continue;
        for (const Particle& p : e.particles) {
            const float t = std::clamp(ParticleSimulator::LifeFraction(p, now), 0.0f, 1.0f);
            const glm::vec3 c = ParticleSimulator::PositionAt(p, now);
            // Starts at 0.3 of full size, is fully grown after about 6% of its life and has shrunk
            // to 0.6 at the end. A particle of size 0.3 thus goes from a half width of 0.045 at
            // birth to 0.09 when it dies.
            const float s = p.size * 0.5f * (1.0f - 0.4f * t) * std::min(1.0f, t * 12.0f + 0.3f);
            const glm::vec4 color(ToSrgb(p.color.r), ToSrgb(p.color.g), ToSrgb(p.color.b),
                                  p.color.a * (1.0f - t));
            AddSprite(c, right * s, up * s, color, 0.35f);
            ++stats_.particles;
        }
    }
    if (spriteScratch_.empty())
        return 0;
    UploadSprites();
    return shadows;
}

void Renderer::UploadSprites() {
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // Orphan and refill: the driver never waits for last frame's copy.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteScratch_.size() * sizeof(float)),
                 spriteScratch_.data(), GL_STREAM_DRAW);
}

// Counts in quads of six vertices. The sprites must already be uploaded, and viewProj_ must belong
// to the current camera.
void Renderer::DrawSprites(int firstQuad, int quads) {
    if (quads <= 0)
        return;
    spriteShader_.Use();
    spriteShader_.Set("uViewProj", viewProj_);
    glBindVertexArray(spriteVao_);
    glDisable(GL_CULL_FACE);
    // Pulled towards the camera so a blob wins over the ground it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArrays(GL_TRIANGLES, firstQuad * 6, quads * 6);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Sprites are drawn with both faces showing, but the transparent meshes that follow the
    // shadows rely on culling being on again.
    glEnable(GL_CULL_FACE);
    stats_.drawCalls++;
    stats_.triangles += quads * 2;
}

bool Renderer::Screenshot(const std::string& path) {
    if (width_ <= 0 || height_ <= 0) {
        Log::Error("Cannot write {}: nothing has been drawn yet", path);
        return false;
    }
    // Reads the framebuffer bound for reading at the size of the last Render, so it has to be
    // called while that frame is still there. Rows come bottom first, which WritePng takes by
    // default.
    return WritePng(path, width_, height_, ReadFramebuffer(width_, height_));
}

}  // namespace engine
