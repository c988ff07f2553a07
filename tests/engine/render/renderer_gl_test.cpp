// The renderer on a real GL context (SDL's offscreen driver: EGL, no display), once on desktop
// OpenGL 3.3 core and once on OpenGL ES 3.0, where phones and the web would run the same
// shaders. Every test skips, saying why, on a machine where that context cannot be made.
#include "engine/render/renderer.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_target.h"
#include "engine/render/render_to_png.h"
#include "engine/render/shader.h"
#include "engine/render/world_picture_hold.h"
#include "support/gl_test_context.h"
#include "support/pixel_checks.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {
constexpr int kSize = 64;

using test_support::Near;
using test_support::Rgb;

// What a linear color becomes in the picture.
Rgb Expected(glm::vec4 linear) {
    // Linear light to sRGB: a straight line near black and a power curve above it, rounded to a
    // byte. For example 0.2 becomes 0.4845 and then 124. Values outside 0 to 1 are clamped first,
    // and alpha is ignored.
    auto enc = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
        return static_cast<int>(std::lround(s * 255.0f));
    };
    return {enc(linear.r), enc(linear.g), enc(linear.b)};
}

// Tests run side by side in separate processes: each gets its own files.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name);
}

std::string NoContextMessage(const std::string& error) {
    return "no OpenGL context under SDL_VIDEODRIVER=offscreen on this machine: " + error;
}

class RendererGlTest : public ::testing::TestWithParam<GlApi> {
  protected:
    // The context comes first, because both the target and the renderer create GL objects in it. A
    // skip here leaves the later members null, and TearDown still runs; resetting null pointers
    // does nothing.
    void SetUp() override {
        std::string error;
        context = test_support::MakeGlContext(kSize, kSize, &error, GetParam());
        if (!context)
            GTEST_SKIP() << NoContextMessage(error);
        // Makes sure the parameter took effect, so the ES run is not quietly repeating the desktop
        // one.
        ASSERT_EQ(context->IsGles(), GetParam() == GlApi::Gles) << context->Description();
        target = RenderTarget::Create(kSize, kSize, 0, &error);
        ASSERT_TRUE(target) << error;
        renderer = Renderer::Create(&error);
        ASSERT_TRUE(renderer) << error;
        // Cameras turn world points into pixels by the world's screen size, so it has to match the
        // target for AtWorld to look in the right place.
        world.SetScreenSize(kSize, kSize);
    }
    // The reverse of SetUp: GL objects must be deleted while their context still exists.
    void TearDown() override {
        renderer.reset();
        target.reset();
        context.reset();
    }

    // The size is half the height of the view: with size 2 on the 64 pixel target, the camera sees
    // 4 units and one unit is 16 pixels. Angles are in degrees.
    Camera* AddCamera(glm::vec3 position, glm::vec3 euler, float size, glm::vec4 clear) {
        GameObject* o = GameObject::Create("camera");
        o->Transform().SetPosition(position);
        o->Transform().SetEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(size);
        c->SetClearColor(clear);
        return c;
    }
    // Unlit by default, so a pixel can be compared with Expected(color) without working out any
    // lighting. The empty bounds leave the mesh at its natural size.
    MeshRenderer* AddMesh(const std::string& mesh, glm::vec3 position, glm::vec4 color,
                          bool unlit = true, int layer = 0) {
        GameObject* o = GameObject::Create(mesh);
        o->Transform().SetPosition(position);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(mesh, {});
        MaterialPtr m = Material::Make(mesh, color);
        m->unlit = unlit;
        r->SetMaterial(m);
        return r;
    }
    // Binding has to come before rendering so the picture lands in the target, and the pixels are
    // a copy: a change to the scene shows in At only after another Draw.
    void Draw() {
        target->Bind();
        renderer->Render(world);
        pixels = target->ReadPixels();
    }
    // Pixel in bottom-left screen coordinates.
    Rgb At(float x, float y) const {
        // Clamped, so a point on or past the edge reads the nearest pixel instead of running
        // outside the buffer.
        int px = std::clamp(static_cast<int>(x), 0, kSize - 1);
        int py = std::clamp(static_cast<int>(y), 0, kSize - 1);
        // Four bytes per pixel, with the bottom row first as GL reads them back, so y needs no
        // flip here.
        const uint8_t* p = &pixels[(static_cast<size_t>(py) * kSize + px) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(const Camera* cam, glm::vec3 point) const {
        glm::vec3 s = cam->WorldToScreenPoint(point);
        return At(s.x, s.y);
    }

    World world;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<Renderer> renderer;
    std::vector<uint8_t> pixels;

    const glm::vec4 sky{0.2f, 0.3f, 0.5f, 1.0f};
    const glm::vec4 red{0.8f, 0.1f, 0.05f, 1.0f};
    const glm::vec4 green{0.1f, 0.7f, 0.2f, 1.0f};
};
}  // namespace

TEST_P(RendererGlTest, BoxShowsItsColorWhereTheCameraProjectsItAndTheClearColorElsewhere) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    // Off centre, so a flipped axis would put it somewhere else.
    const glm::vec3 where(0.8f, -0.5f, 0.0f);
    AddMesh("box", where, red)->Transform().SetLocalScale(glm::vec3(0.6f));
    Draw();
    // One unit is 16 pixels and the centre is at 32, so the box lies around (44.8, 24) and its
    // mirrored spot, which must show sky, at (19.2, 40).
    glm::vec3 s = cam->WorldToScreenPoint(where);
    ASSERT_GT(s.x, kSize / 2) << "right of centre on screen";
    ASSERT_LT(s.y, kSize / 2) << "below centre on screen";
    EXPECT_TRUE(Near(At(s.x, s.y), Expected(red)));
    EXPECT_TRUE(Near(At(kSize - s.x, kSize - s.y), Expected(sky))) << "mirrored spot is empty";
    EXPECT_TRUE(Near(At(1, 1), Expected(sky)));
    EXPECT_TRUE(Near(At(kSize - 2, kSize - 2), Expected(sky)));
    EXPECT_EQ(renderer->LastFrame().passes, 1);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
}

TEST_P(RendererGlTest, ShadersStillBuildAndDrawAfterTheCompilerIsReleased) {
    // The window run releases the compiler once its renderers are made; a renderer made later
    // (a second window, a screenshot context) must still get working shaders.
    Shader::ReleaseCompiler();
    std::string error;
    // The new renderer is made while the old one still exists; the old one is destroyed by the
    // assignment, and the new shaders must keep working after that.
    renderer = Renderer::Create(&error);
    ASSERT_TRUE(renderer) << error;
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    AddMesh("box", {0, 0, 0}, red);
    Draw();
    EXPECT_TRUE(Near(AtWorld(cam, {0, 0, 0}), Expected(red)));
    // GL keeps errors until asked, so this also catches one raised by an earlier call that left
    // the picture looking right.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererGlTest, CullingMaskLeavesOutTheLayersItDoesNotName) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    AddMesh("box", {0, 0, 0}, red, true, 3);
    cam->SetCullingMask(Layers::kAll & ~Layers::Bit(3));
    Draw();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), Expected(sky)));
    // Only the mask changes between the two draws, so the renderer has to read it afresh each
    // frame.
    cam->SetCullingMask(Layers::Bit(3));
    Draw();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), Expected(red)));
}

TEST_P(RendererGlTest, HigherDepthCameraClearingDepthOnlyDrawsItsLayerOverTheMask) {
    // The tutorial set-up: the main camera draws the lot and a dark full-screen mask in front
    // of it; the highlight camera, later and clearing only depth, draws layer 7 on top.
    Camera* main = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    main->SetCullingMask(Layers::kAll & ~Layers::Bit(7));
    AddMesh("box", {0, 0, -3}, green)->Transform().SetLocalScale({0.8f, 0.8f, 0.1f});  // blocker
    // At z = -5 the mask is nearer than the blocker at -3 and the red box at 0. Its alpha of 0.6
    // makes it blend over what lies behind, and at 10 units wide it covers the whole 4 unit view.
    MeshRenderer* mask = AddMesh("box", {0, 0, -5}, {0.02f, 0.02f, 0.05f, 0.6f});
    mask->Transform().SetLocalScale({10, 10, 0.1f});
    AddMesh("box", {0, 0, 0}, red, true, 7)->Transform().SetLocalScale(glm::vec3(0.5f));

    Draw();
    // A corner pixel, away from the blocker, which spans only about 6 pixels either side of the
    // centre. It shows sky seen through the mask and is kept for comparison with the second draw.
    Rgb masked = At(2, 2);
    EXPECT_LT(masked.Luma(), Expected(sky).Luma() - 20) << "the mask darkens the scene";
    EXPECT_FALSE(Near(At(kSize / 2, kSize / 2), Expected(red), 20))
        << "without the highlight camera layer 7 is not drawn";

    Camera* highlight = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    // The higher depth puts this camera after the main one; drawn first, its box would be wiped by
    // the main camera's clear.
    highlight->SetDepth(1);
    highlight->SetCullingMask(Layers::Bit(7));
    // Clearing depth forgets the blocker and the mask, so the red box passes the depth test
    // although it is farther away, while the colors already drawn stay.
    highlight->SetClearFlags(CameraClear::DepthOnly);
    Draw();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), Expected(red)))
        << "over the mask and the nearer blocker";
    EXPECT_TRUE(Near(At(2, 2), masked)) << "the rest keeps what the main camera drew";
    EXPECT_EQ(renderer->LastFrame().passes, 2);
}

TEST_P(RendererGlTest, CameraDrawsOnlyInsideItsViewport) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    // The rectangle is in fractions of the screen, so this is the left half: column 16 is inside
    // it and column 48 outside.
    cam->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
    Draw();
    EXPECT_TRUE(Near(At(kSize / 4, kSize / 2), Expected(sky)));
    // Pixels outside every viewport get the renderer's own background and not a camera's clear
    // color.
    EXPECT_TRUE(Near(At(3 * kSize / 4, kSize / 2), Expected(renderer->Light().background)));
}

TEST_P(RendererGlTest, WarmKeyLightFromTheUpperLeftAndNoBlackShadeSide) {
    // The game's view: pitched 55 degrees down. A white box turned 45 degrees shows its top
    // and two side faces; the face towards the key light is the brighter one.
    Camera* cam = AddCamera({0, 0, 0}, {55, 0, 0}, 1.5f, sky);
    // Stepping back along its own forward direction keeps the box at the origin in the middle of
    // the view.
    cam->Transform().SetPosition(-cam->Transform().Forward() * 10.0f);
    MeshRenderer* box = AddMesh("box", {0, 0, 0}, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), false);
    box->Transform().SetEulerAngles({0, 45, 0});
    Draw();

    const glm::vec3 light = glm::normalize(renderer->Light().direction);
    struct Face {
        float towardsLight;
        Rgb seen;
    };
    std::vector<Face> faces;
    // The underside is left out of the list, since a camera looking down can never see it.
    for (glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                        glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        glm::vec3 worldN = box->Transform().TransformDirection(n);
        // Forward is about (0, -0.82, 0.57). The top gives -0.82 and the two near sides, turned by
        // 45 degrees, give -0.41, while the far sides give +0.41 and are skipped; hence the three
        // faces below.
        if (glm::dot(worldN, cam->Transform().Forward()) > -0.1f)
            continue;  // turned away from the camera
        // The box mesh is a unit cube, so a face's centre is half a unit out along its normal.
        glm::vec3 centre = box->Transform().TransformPoint(n * 0.5f);
        faces.push_back({glm::dot(worldN, light), AtWorld(cam, centre)});
    }
    ASSERT_EQ(faces.size(), 3u);
    std::sort(faces.begin(), faces.end(),
              [](const Face& a, const Face& b) { return a.towardsLight < b.towardsLight; });
    // Sorted from least to most lit, so each face needs to be brighter than the one before it, by
    // more than rounding could explain.
    for (size_t i = 1; i < faces.size(); ++i)
        EXPECT_GT(faces[i].seen.Luma(), faces[i - 1].seen.Luma() + 3)
            << "faces turned more towards the light are brighter";
    for (const Face& f : faces) {
        EXPECT_GT(f.seen.r, 60) << "no black";
        EXPECT_GT(f.seen.b, 60) << "no black";
    }
    // The box is a neutral grey, so any lean towards red comes from the light and not from the
    // material.
    const Rgb lit = faces.back().seen;
    EXPECT_GE(lit.r, lit.b) << "the key light is warm";
}

TEST_P(RendererGlTest, VehiclesCastASoftShadowBesideThem) {
    // Straight down on a vehicle standing on a flat ground.
    Camera* cam = AddCamera({0, 10, 0}, {90, 0, 0}, 2.0f, sky);
    // Centred at -0.05 and 0.1 thick, the ground has its top at y = 0, where the vehicle stands.
    // Both are unlit, so only the shadow can darken it.
    MeshRenderer* ground = AddMesh("box", {0, -0.05f, 0}, {0.5f, 0.5f, 0.5f, 1.0f});
    ground->Transform().SetLocalScale({20, 0.1f, 20});
    AddMesh("vehicle:4", {0, 0, 0}, red);
    Draw();
    const Rgb open = AtWorld(cam, {1.8f, 0, 0});
    // The vehicle is 1 wide, so its side is at x = 0.5 and this point lies 0.08 beyond it. The
    // open point at 1.8 must keep the plain ground color, so the shadow has to fade out before
    // reaching it.
    const Rgb beside = AtWorld(cam, {0.58f, 0, 0});
    EXPECT_TRUE(Near(open, Expected({0.5f, 0.5f, 0.5f, 1.0f})));
    EXPECT_LT(beside.Luma(), open.Luma() - 8) << "darker just outside the body";
}

TEST_P(RendererGlTest, BurstParticlesAreDrawnWhereTheEffectPlays) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    GameObject* fx = GameObject::Create("fx");
    fx->Transform().SetPosition({-1, 0, 0});
    auto* burst = fx->AddComponent<ParticleSystem>();
    burst->settings.color = glm::vec4(1.0f, 0.85f, 0.1f, 1.0f);
    burst->settings.speed = 0.0f;  // stays put, so the test knows where to look
    burst->settings.gravity = 0.0f;
    burst->settings.size = 0.8f;
    burst->settings.lifetime = 1.0f;
    burst->Play();
    // World time has to move after Play, as in the simulator's tests; the particles are then well
    // inside their one second life.
    world.Step(1.0 / 60.0);
    Draw();
    EXPECT_EQ(renderer->LastFrame().particles, burst->settings.burstCount);
    const Rgb centre = AtWorld(cam, {-1, 0, 0});
    // The sky's red is 124, so the centre must reach more than 184, which the yellow particles
    // give and the sky alone does not.
    EXPECT_GT(centre.r, Expected(sky).r + 60);
    EXPECT_TRUE(Near(AtWorld(cam, {1, 0, 0}), Expected(sky))) << "nothing on the other side";
}

TEST_P(RendererGlTest, OffScreenPartsOfTheGroundAndOffScreenRenderersAreNotDrawn) {
    // Looking straight down at a corner of a big lot: most of its land and trees lie outside.
    AddCamera({0, 10, 0}, {90, 0, 0}, 3, sky);
    const Bounds lot{{0, 0, 0}, {6, 0, 8}};
    GameObject* o = GameObject::Create("ground");
    o->AddComponent<MeshRenderer>()->SetMesh("ground:0", lot);
    AddMesh("box", {30, 0, 0}, red);
    Draw();
    const FrameStats& stats = renderer->LastFrame();
    EXPECT_GT(stats.culled, 10) << "ground parts and the far box";
    // Built again from the same name and bounds, so the count is that of the mesh the renderer was
    // given, before anything was left out.
    const size_t groundTriangles = MeshLibrary::Build("ground:0", lot)->TriangleCount();
    EXPECT_LT(stats.triangles, static_cast<long long>(groundTriangles) / 2);
    // What is on screen still shows: the pavement under the camera, not the clear color.
    EXPECT_FALSE(Near(At(kSize / 2, kSize / 2), Expected(sky), 20));
}

TEST_P(RendererGlTest, ScreenshotAndRenderToPngWriteThePictureDrawn) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    AddMesh("box", {0.8f, -0.5f, 0}, red)->Transform().SetLocalScale(glm::vec3(0.6f));
    const auto dir = TempPath("tollberry_render_test");
    std::filesystem::remove_all(dir);

    const std::string shot = (dir / "shot.png").string();
    // Neither the folder nor its subfolder exists at this point, so both writers have to create
    // the folders on the way.
    const std::string big = (dir / "sub" / "big.png").string();
    Draw();
    ASSERT_TRUE(renderer->Screenshot(shot));
    ASSERT_TRUE(RenderToPng(world, big, 90, 160));
    // RenderToPng draws at 90 x 160, and the later frames of this world still need the old size.
    EXPECT_EQ(world.ScreenWidth(), kSize) << "the screen size is given back";

    for (auto [path, w, h] : {std::tuple{shot, kSize, kSize}, std::tuple{big, 90, 160}}) {
        int pw = 0, ph = 0, channels = 0;
        // The final 4 asks for four channels whatever the file holds, which the pointer arithmetic
        // below depends on.
        unsigned char* data = stbi_load(path.c_str(), &pw, &ph, &channels, 4);
        ASSERT_NE(data, nullptr) << path;
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        // Files run top row first; the box is right of centre and below it.
        world.SetScreenSize(w, h);
        // The projection depends on the screen size, so the world takes the picture's size just
        // for this call and gets its own back straight after.
        glm::vec3 s = cam->WorldToScreenPoint({0.8f, -0.5f, 0});
        world.SetScreenSize(kSize, kSize);
        // Screen y counts up from the bottom and file rows count down from the top. In the 90 x
        // 160 picture one unit is 40 pixels, so the box is at about (77, 60) on screen, which is
        // row 99 of the file.
        int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
        EXPECT_TRUE(Near({p[0], p[1], p[2]}, Expected(red))) << path;
        const unsigned char* corner = data;
        EXPECT_TRUE(Near({corner[0], corner[1], corner[2]}, Expected(sky))) << path;
        stbi_image_free(data);
    }
    std::filesystem::remove_all(dir);
}

TEST_P(RendererGlTest, AHeldWorldPictureIsShownUnchangedUnderAFreshOverlayUntilLetGo) {
    // On a plain and on a multisampled target: the copy resolves the samples.
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        std::string error;
        target = RenderTarget::Create(kSize, kSize, samples, &error);
        ASSERT_TRUE(target) << error;
        world.DestroyAllObjects();
        Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
        MeshRenderer* box = AddMesh("box", {0.8f, -0.5f, 0}, red);
        box->Transform().SetLocalScale(glm::vec3(0.6f));
        // The overlay paints one corner pixel a new shade each frame.
        int overlays = 0;
        renderer->SetOverlay([&](int, int) {
            ++overlays;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            glClearColor(overlays * 40 / 255.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        });

        renderer->HoldWorldPicture(true);
        Draw();
        EXPECT_FALSE(renderer->ShowedHeldPicture()) << "the first frame draws the world";
        const std::vector<uint8_t> live = pixels;
        box->Transform().SetPosition({-0.8f, 0.5f, 0});
        Draw();
        EXPECT_TRUE(renderer->ShowedHeldPicture());
        EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
        EXPECT_TRUE(Near(AtWorld(cam, {0.8f, -0.5f, 0}), Expected(red))) << "where it was";
        EXPECT_TRUE(Near(AtWorld(cam, {-0.8f, 0.5f, 0}), Expected(sky))) << "not where it went";
        EXPECT_EQ(At(0, 0).r, 80) << "the overlay is drawn anew over the held picture";
        std::vector<uint8_t> held = pixels, first = live;
        held[0] = first[0] = 0;  // the overlay's own pixel
        EXPECT_EQ(held, first) << "the held picture is the live one, pixel for pixel";

        renderer->HoldWorldPicture(false);
        Draw();
        EXPECT_FALSE(renderer->ShowedHeldPicture());
        EXPECT_TRUE(Near(AtWorld(cam, {-0.8f, 0.5f, 0}), Expected(red))) << "the world again";
        // Held again: the picture is taken anew, not the old one.
        renderer->HoldWorldPicture(true);
        Draw();
        box->Transform().SetPosition({0.8f, -0.5f, 0});
        Draw();
        EXPECT_TRUE(Near(AtWorld(cam, {-0.8f, 0.5f, 0}), Expected(red)));
        renderer->HoldWorldPicture(false);
        renderer->SetOverlay(nullptr);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_P(RendererGlTest, ALetGoPictureKeepsItsStorageForTheNextUntilUnusedAWhile) {
    // A world that stands still again soon after it moved takes its next picture in the same
    // storage; one that keeps moving gives it back.
    WorldPictureHold hold;
    const auto capture = [&](float shade) {
        target->Bind();
        glClearColor(shade, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GLint fbo = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
        hold.Capture(static_cast<unsigned>(fbo), kSize, kSize);
    };
    capture(1.0f);
    ASSERT_TRUE(hold.Holds(kSize, kSize));
    hold.Release();
    hold.Release();
    EXPECT_FALSE(hold.Holds(kSize, kSize)) << "let go at once";
    EXPECT_TRUE(hold.HasStorage()) << "kept for the next picture";
    capture(0.5f);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(hold.Draw());
    pixels = target->ReadPixels();
    EXPECT_NEAR(At(kSize / 2, kSize / 2).r, 128, 1) << "the new picture, not the kept one";
    EXPECT_EQ(At(kSize / 2, kSize / 2).b, 0);

    hold.KeepUnusedFor(std::chrono::milliseconds(0));
    hold.Release();
    EXPECT_TRUE(hold.HasStorage()) << "the first call only starts the wait";
    hold.Release();
    EXPECT_FALSE(hold.HasStorage()) << "freed once unused for the time given";
    capture(1.0f);
    EXPECT_TRUE(hold.Holds(kSize, kSize)) << "and allocated again when needed";
    hold.FreeStorage();
    EXPECT_FALSE(hold.HasStorage());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererGlTest, AHeldWorldPictureIsNotCopiedWhereTheOverlayPaintsOpaque) {
    // Under a popup's panel the held picture would be painted over at once: it is copied only
    // around the overlay's opaque covers (here the left half, which this overlay, for the
    // test, leaves as it finds it).
    AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    renderer->SetOverlay([](int, int) {},
                         [&](int, int) {
                             renderer->SetHiddenByOverlay(
                                 {{glm::vec2(-5.0f), glm::vec2(kSize / 2.0f, kSize + 5.0f)}});
                             return false;
                         });
    renderer->HoldWorldPicture(true);
    Draw();
    ASSERT_FALSE(renderer->ShowedHeldPicture());
    target->Bind();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Draw();
    ASSERT_TRUE(renderer->ShowedHeldPicture());
    EXPECT_TRUE(Near(At(kSize * 0.25f, kSize * 0.5f), Rgb{255, 0, 255})) << "under the cover";
    EXPECT_TRUE(Near(At(kSize * 0.75f, kSize * 0.5f), Expected(sky))) << "beside it";
    renderer->HoldWorldPicture(false);
    renderer->SetOverlay(nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererGlTest, AWorldThatStandsStillIsHeldAndAFrameThatChangesNothingIsNotDrawn) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    MeshRenderer* box = AddMesh("box", {0.8f, -0.5f, 0}, red);
    box->Transform().SetLocalScale(glm::vec3(0.6f));
    bool overlayChanged = false;
    int overlays = 0;
    renderer->SetOverlay(
        [&](int, int) {
            ++overlays;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            glClearColor(overlays * 40 / 255.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        },
        [&](int, int) { return overlayChanged; });
    // Each frame: what changes before it, whether it is drawn, whether it shows the held
    // picture, and where the box must be seen.
    struct Frame {
        const char* what;
        std::function<void()> change;
        bool drawn, held;
        glm::vec3 boxAt;
    };
    const glm::vec3 first(0.8f, -0.5f, 0), second(-0.8f, 0.5f, 0);
    const std::vector<Frame> frames = {
        {"the first frame", [] {}, true, false, first},
        {"still once: drawn, and its picture taken", [] {}, true, false, first},
        {"still again: the picture shown", [] {}, true, true, first},
        {"nothing changed at all: not drawn", [] {}, false, true, first},
        {"the overlay changed: drawn over the picture", [&] { overlayChanged = true; }, true, true,
         first},
        {"the box moved: the world drawn",
         [&] {
             overlayChanged = false;
             box->Transform().SetPosition(second);
         },
         true, false, second},
        {"recoloured: the world drawn", [&] { box->Materials()[0]->color = sky; }, true, false,
         second},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        f.change();
        target->Bind();
        const int before = overlays;
        EXPECT_EQ(renderer->Render(world, true), f.drawn);
        EXPECT_EQ(renderer->ShowedHeldPicture(), f.held);
        EXPECT_EQ(overlays - before, f.drawn ? 1 : 0);
        if (!f.drawn)
            continue;
        pixels = target->ReadPixels();
        if (std::string(f.what).rfind("recoloured", 0) == 0)
            EXPECT_TRUE(Near(AtWorld(cam, f.boxAt), Expected(sky)));
        else
            EXPECT_TRUE(Near(AtWorld(cam, f.boxAt), Expected(red)));
    }
    EXPECT_TRUE(renderer->Render(world)) << "a caller who does not allow it gets a frame";
    renderer->SetOverlay(nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererGlTest, TheWorldUnderTheOverlaysOpaqueCoversIsNotShadedUnlessItsPictureIsKept) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    const glm::vec3 under(0.8f, -0.5f, 0), beside(-0.8f, 0.5f, 0);
    AddMesh("box", under, red)->Transform().SetLocalScale(glm::vec3(0.6f));
    AddMesh("box", beside, red)->Transform().SetLocalScale(glm::vec3(0.6f));
    // An overlay that draws nothing but says it hides the lower right quarter: what is left
    // there shows whether the world was shaded under it.
    renderer->SetOverlay([](int, int) {}, [](int, int) { return true; });
    const float half = kSize / 2.0f;
    renderer->SetHiddenByOverlay({{glm::vec2(half, 0.0f), glm::vec2(kSize, half)}});
    Draw();
    EXPECT_TRUE(Near(AtWorld(cam, under), Expected(sky))) << "not shaded under the cover";
    EXPECT_TRUE(Near(AtWorld(cam, beside), Expected(red))) << "beside it, drawn";
    Draw();  // still: its picture is taken, so it is drawn whole
    EXPECT_TRUE(Near(AtWorld(cam, under), Expected(red)));
    Draw();
    EXPECT_TRUE(renderer->ShowedHeldPicture());
    EXPECT_TRUE(Near(AtWorld(cam, under), Expected(red))) << "the held picture is whole";
    // A new overlay has said nothing of what it hides.
    renderer->SetOverlay(nullptr);
    world.DestroyAllObjects();
    cam = AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    AddMesh("box", under, green)->Transform().SetLocalScale(glm::vec3(0.6f));
    Draw();
    EXPECT_TRUE(Near(AtWorld(cam, under), Expected(green)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A launch's first frame under a loading screen that hides the whole world draws the screen
// alone; the world's first draw comes on the next frame (and on every frame after it), and a
// first frame with the world in sight is drawn as ever.
TEST_P(RendererGlTest, AFirstFrameWhollyUnderTheOverlayLeavesTheWorldForTheNextFrame) {
    struct Case {
        const char* what;
        glm::vec2 coverFrom, coverTo;
        bool firstDrawsWorld;
    } cases[] = {
        {"the whole screen, a pixel in from its edge", {1, 1}, {kSize - 1, kSize - 1}, false},
        {"the lower half", {0, 0}, {kSize, kSize / 2.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        renderer = Renderer::Create(&error);  // a fresh renderer: its first frame
        ASSERT_TRUE(renderer) << error;
        world.DestroyAllObjects();
        AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
        AddMesh("box", {0, 0, 0}, red);
        renderer->SetOverlay([](int, int) {}, [](int, int) { return true; });
        renderer->SetHiddenByOverlay({{c.coverFrom, c.coverTo}});
        Draw();
        EXPECT_EQ(renderer->LastFrame().drawCalls > 0, c.firstDrawsWorld);
        Draw();
        EXPECT_GT(renderer->LastFrame().drawCalls, 0) << "the next frame draws the world";
        renderer->SetOverlay(nullptr);
    }
}

TEST_P(RendererGlTest, PictureThatCannotBeWrittenIsReportedAsAFailure) {
    AddCamera({0, 0, -10}, {0, 0, 0}, 2.0f, sky);
    const auto file = TempPath("tollberry_not_a_folder");
    // An ordinary file stands where the path needs a folder, so creating the picture fails
    // whatever the user's permissions.
    std::ofstream(file) << "x";
    const std::string inside = (file / "shot.png").string();
    Draw();
    EXPECT_FALSE(renderer->Screenshot(inside));
    EXPECT_FALSE(RenderToPng(world, inside, 32, 32));
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Apis, RendererGlTest, ::testing::Values(GlApi::Desktop, GlApi::Gles),
                         [](const ::testing::TestParamInfo<GlApi>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // version numbers go without their dot.
                             return info.param == GlApi::Gles ? "Gles30" : "Desktop33";
                         });

TEST(RenderToPngTest, MakesItsOwnContextWhenNoneIsCurrent) {
    {
        // Probe (and keep the driver mapped), then let RenderToPng make a context of its own.
        std::string error;
        // The context made here is a temporary that is destroyed as soon as the condition has been
        // checked, so none is left current for the call below.
        if (!test_support::MakeGlContext(16, 16, &error))
            GTEST_SKIP() << NoContextMessage(error);
    }
    World world;
    GameObject* o = GameObject::Create("camera");
    o->Transform().SetPosition({0, 0, -10});
    o->AddComponent<Camera>()->SetClearColor({0.0f, 1.0f, 0.0f, 1.0f});
    const auto path = TempPath("tollberry_own_context.png");
    ASSERT_TRUE(RenderToPng(world, path.string(), 40, 30));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // Byte 1 is the green of the first pixel. Full green encodes to exactly 255, so no tolerance
    // is needed.
    EXPECT_EQ(data[1], 255);
    stbi_image_free(data);
    std::filesystem::remove(path);
}
