// Rig widgets and icon sprites drawn for real: through the renderer with the interface
// attached, on SDL's offscreen GL driver (skipped where no context can be made).
#include "engine/anim/rig_library.h"
#include "engine/core/world.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/icon_font.h"
#include "engine/ui/image.h"
#include "engine/ui/rig_graphic.h"
#include "support/gl_test_context.h"
#include "support/pixel_checks.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;
using test_support::Near;
using test_support::Rgb;

TEST(RigGraphicGlTest, ARigsPicturesAndAnIconLandOnScreen) {
    constexpr int kSize = 128;
    std::string error;
    auto context = test_support::MakeGlContext(kSize, kSize, &error);
    if (!context)
        GTEST_SKIP() << "no OpenGL context under SDL_VIDEODRIVER=offscreen: " << error;
    auto target = RenderTarget::Create(kSize, kSize, 0, &error);
    ASSERT_TRUE(target) << error;

    // A red disc on a bone that the animation "in" slides 20 units to the right.
    auto rig = std::make_shared<RigData>();
    rig->name = "gl_test_disc";
    rig->size = {64, 64};
    VectorShape disc;
    disc.radii = glm::vec2(14);
    disc.fill = {1, 0, 0, 1};
    rig->images["disc"] = VectorImage{{32, 32}, {disc}};
    RigBone bone;
    bone.name = "disc";
    bone.sprite = "rig/gl_test_disc/disc";
    bone.size = {32, 32};
    rig->bones.push_back(bone);
    rig->animations.push_back(
        {"in", 0.5f, {{0, RigChannel::Translate, {{0, {0, 0}}, {0.5f, {20, 0}}}}}});
    RigLibrary::Shared().Add(rig);
    IconFont::Shared().InstallSprites(SpriteLibrary::Shared(), 64);

    World world;
    world.SetScreenSize(kSize, kSize);
    auto renderer = Renderer::Create(&error);
    ASSERT_TRUE(renderer) << error;
    AttachUi(*renderer, world);
    auto* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({kSize, kSize});
    // The rig in the lower half, 64 x 64 units as designed.
    GameObject* r = world.CreateObject("Rig", &canvas->Transform());
    RectTransform::Of(r)->Place({0.5f, 0}, {0.5f, 0}, {0, 32}, {64, 64});
    auto* widget = r->AddComponent<RigGraphic>();
    widget->SetRig("gl_test_disc");
    widget->SetAnimation(0, "in", false);
    // A blue round button with a white close icon in the upper half.
    GameObject* b = world.CreateObject("Button", &canvas->Transform());
    RectTransform::Of(b)->Place({0.5f, 1}, {0.5f, 1}, {0, -4}, {56, 56});
    auto* button = b->AddComponent<Image>();
    button->SetColor({0.243f, 0.482f, 0.980f, 1});
    button->SetCornerRadius(28);
    GameObject* i = world.CreateObject("Icon", &b->Transform());
    RectTransform::Of(i)->Stretch({6, 6}, {-6, -6});
    i->AddComponent<Image>()->SetSprite("icon/close");
    world.RunFrames(40);  // past the slide's end

    target->Bind();
    renderer->Render(world);
    std::vector<uint8_t> px = target->ReadPixels();
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(Near(at(64 + 20, 64), {255, 0, 0}, 6)) << "the disc, slid 20 to the right";
    EXPECT_FALSE(Near(at(64 - 10, 64), {255, 0, 0}, 60)) << "no longer where it started";
    // The cross's centre is white; the button's rim beside it is blue.
    EXPECT_TRUE(Near(at(64, kSize - 32), {255, 255, 255}, 10)) << "the icon's glyph";
    EXPECT_TRUE(Near(at(64 - 24, kSize - 32), {62, 123, 250}, 10)) << "the button around it";
}
