#pragma once
// Draws a world: every active camera in depth order, each with its viewport, clear settings
// and culling mask, the MeshRenderers it sees lit by one warm key light from the upper left
// and a soft sky, blob shadows under vehicles and passengers, then the particles. The
// interface, when one is attached, is drawn last over the whole screen.
//
// Built to hold its frame rate on a software rasterizer too (no GPU): meshes are lit per
// vertex, so the fragment shader only passes the color on; what lies outside a camera's view
// (whole renderers, and the off-screen parts of the ground) is left out before it reaches the
// GL; blob shadows and particles are quads streamed into one buffer and drawn with one shader.
//
// Colors everywhere (materials, camera clear colors, particle colors) are linear; the
// picture is written in sRGB.
//
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context; one Renderer per context, and it
// must be destroyed while its context is still alive.
#include "engine/render/draw_list.h"
#include "engine/render/gpu_mesh_cache.h"
#include "engine/render/mesh_catalog.h"
#include "engine/render/particle_simulator.h"
#include "engine/render/shader.h"
#include "engine/render/view_culling.h"
#include "engine/render/world_picture_hold.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

struct LightSettings {
    // Towards the light: up, to the left (-x) and a little away from the camera (+z).
    glm::vec3 direction = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.3f));
    glm::vec3 keyColor{0.62f, 0.55f, 0.45f};
    glm::vec3 skyColor{0.55f, 0.58f, 0.66f};
    glm::vec3 groundColor{0.46f, 0.41f, 0.37f};
    // Blob shadow color (linear) and strength.
    glm::vec4 shadow{0.14f, 0.1f, 0.18f, 0.45f};
    // Fills what no camera covers.
    glm::vec4 background{0.12f, 0.13f, 0.16f, 1.0f};
};

struct FrameStats {
    int passes = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int particles = 0;
    // Renderers and mesh parts a camera left out because they lie outside its view.
    int culled = 0;
};

class Renderer {
  public:
    // Nullptr with the reason in *error when the shaders do not build on this context.
    static std::unique_ptr<Renderer> Create(std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame into the bound framebuffer, which must be the world's screen size. The
    // world must be the current one.
    //
    // With `mayKeepLastFrame`, a frame that would show what the last one showed (the world's
    // held picture unchanged and an overlay that says nothing of it changed) is not drawn at
    // all and false is returned: the caller then need not present it. Otherwise true.
    bool Render(World& world, bool mayKeepLastFrame = false);
    // Writes what the last Render drew (read from the bound framebuffer) to a PNG file.
    bool Screenshot(const std::string& path);

    // While on, the cameras' picture is drawn once and then shown again unchanged each frame
    // (the interface overlay is still drawn anew over it): for a world that stands still, such
    // as under a view that stops the game clock. Off, the world is drawn afresh unless its
    // draw list, cameras and light are just what they were last frame with no particle in the
    // air: a world that stands still on its own is held the same way until it moves.
    void HoldWorldPicture(bool hold) {
        // Let go when the hold ends (asked every frame, it must not drop a still world's).
        if (hold_ && !hold)
            held_.Release();
        hold_ = hold;
    }
    // Whether a world that stands still by itself is held (on unless told; a bench that
    // measures drawing the world turns it off).
    void SetHoldStillWorld(bool on) { holdStill_ = on; }
    // Whether the last frame showed the held picture rather than drawing the world.
    bool ShowedHeldPicture() const { return showedHeld_; }

    // Drawn after every camera over the whole screen, given its size in pixels. `changed`,
    // when given, is asked before each frame whether the overlay's pixels changed (and then
    // `overlay` draws what it worked out); without it the overlay counts as changed each frame.
    void SetOverlay(std::function<void(int width, int height)> overlay,
                    std::function<bool(int width, int height)> changed = nullptr) {
        overlay_ = std::move(overlay);
        overlayChanged_ = std::move(changed);
        hidden_.clear();
    }
    // Where the overlay will paint wholly opaque this frame (screen pixels): the world is not
    // shaded there, unless its picture is being taken to be held (the overlay over a held
    // picture may move away). Set by the overlay before each frame is drawn.
    void SetHiddenByOverlay(const std::vector<std::array<glm::vec2, 2>>& covers) {
        hidden_ = covers;
    }
    LightSettings& Light() { return light_; }
    const FrameStats& LastFrame() const { return stats_; }
    const DrawList& LastDrawList() const { return list_; }
    const ParticleSimulator& Particles() const { return particles_; }

  private:
    Renderer();
    bool Init(std::string* error);
    // What the world's picture depends on this frame (draw list, cameras, light), hashed.
    uint64_t WorldFingerprint() const;
    // Clears the screen and draws every camera's pass.
    void DrawWorld();
    // Clears the screen to the background (the start of every world picture).
    void ClearWorld();
    // Whether one of the overlay's opaque covers spans the whole screen.
    bool HiddenAllOver() const;
    void DrawPass(const CameraPass& pass);
    // Fills the depth of the pass's viewport [x, y, w, h] at the near plane where the overlay
    // hides the world, so no fragment there is shaded.
    void HideUnderOverlay(int x, int y, int w, int h);
    // Draws nothing visible in the blended state, once (see the .cpp).
    void Prewarm(const CameraPass& pass);
    // The state shadows, particles and fading meshes are drawn in: blended, no depth writes.
    void BeginBlended();
    void EndBlended();
    void DrawItems(const std::vector<uint32_t>& items, const glm::mat4& view);
    // Fills the sprite buffer with this pass's blob shadows, then its particles; returns the
    // number of shadow quads (the particles follow them).
    int StreamSprites(const CameraPass& pass);
    // Sends the sprite quads gathered so far to the GPU.
    void UploadSprites();
    void AddSprite(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                   const glm::vec4& srgbColor, float core);
    void DrawSprites(int firstQuad, int quads);

    struct MeshUniforms {
        int model = -1, viewProj = -1, normalMatrix = -1, slotColor = -1, unlit = -1;
    };

    MeshCatalog catalog_;
    GpuMeshCache gpu_;
    DrawListBuilder builder_{catalog_};
    DrawList list_;
    ParticleSimulator particles_;
    Shader meshShader_, spriteShader_, coverShader_;
    int coverViewport_ = -1;
    unsigned coverVao_ = 0, coverVbo_ = 0;
    std::vector<std::array<glm::vec2, 2>> hidden_;
    std::vector<glm::vec2> coverScratch_;
    bool hideUnderOverlay_ = false;
    MeshUniforms mesh_;
    unsigned spriteVao_ = 0, spriteVbo_ = 0;
    bool warmed_ = false;
    std::vector<float> spriteScratch_;
    std::vector<IndexRange> ranges_;
    LightSettings light_;
    FrameStats stats_;
    glm::mat4 viewProj_{1.0f};
    int width_ = 0, height_ = 0;
    std::function<void(int, int)> overlay_;
    std::function<bool(int, int)> overlayChanged_;
    WorldPictureHold held_;
    bool hold_ = false, showedHeld_ = false, holdStill_ = true;
    bool firstFrame_ = true;
    uint64_t lastFingerprint_ = 0;
    // Counts pictures taken, so a frame can tell it shows the one the last frame showed.
    uint64_t capture_ = 0, shownCapture_ = 0;
    bool lastShownHeld_ = false;
    int shownWidth_ = 0, shownHeight_ = 0;
};

}  // namespace engine
