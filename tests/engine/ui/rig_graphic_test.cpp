#include "engine/ui/rig_graphic.h"

#include "engine/ui/ui_draw_list_builder.h"
#include "ui_fixture.h"

using namespace ui_test;

namespace {

// A 100 x 100 design box with one 20 x 10 picture on a bone that "slide" moves 50 to the right
// over one second.
std::shared_ptr<RigData> SlideRig() {
    auto rig = std::make_shared<RigData>();
    rig->name = "slide";
    rig->size = {100, 100};
    RigBone b;
    b.name = "block";
    b.sprite = "rig/slide/block";
    b.size = {20, 10};
    rig->bones.push_back(b);
    rig->animations.push_back(
        {"slide", 1.0f, {{0, RigChannel::Translate, {{0, {0, 0}}, {1, {50, 0}}}}}});
    return rig;
}

}  // namespace

class RigGraphicTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 400 x 200 rectangle: the 100-unit box fits twice over (the height limits it).
        GameObject* o = world->CreateObject("Rig", &Root()->Transform());
        RectTransform::Of(o)->Place({.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 200});
        rig = o->AddComponent<RigGraphic>();
        rig->SetRig(SlideRig());
    }
    std::vector<UiDrawItem> Drawn() {
        UiDrawList list;
        UiDrawListBuilder(false).Build(*world, list);
        return list.items;
    }
    RigGraphic* rig = nullptr;
};

TEST_F(RigGraphicTest, BonesDrawAsQuadsFittedIntoTheRectangle) {
    auto items = Drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].sprite, "rig/slide/block");
    // 20 x 10 at twice the size, centred on the screen centre (540, 960).
    EXPECT_NEAR(items[0].corners[0].x, 540 - 20, 1e-3f);
    EXPECT_NEAR(items[0].corners[0].y, 960 - 10, 1e-3f);
    EXPECT_NEAR(items[0].corners[2].x, 540 + 20, 1e-3f);
    EXPECT_NEAR(items[0].corners[2].y, 960 + 10, 1e-3f);
    EXPECT_FALSE(rig->RaycastTarget());

    // Another sprite on the bone; the widget's alpha tints it; alpha 0 draws nothing.
    rig->SetBoneSprite("block", "icon/home");
    rig->SetColor({1, 1, 1, 0.5f});
    items = Drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].sprite, "icon/home");
    EXPECT_NEAR(items[0].color.a, 0.5f, 1e-6f);
    rig->SetAlpha(0.0f);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(RigGraphicTest, AnimationsPlayOnUnscaledTimeWhileTheGameIsPaused) {
    bool done = false;
    ASSERT_TRUE(rig->SetAnimation(0, "slide", false, [&] { done = true; }));
    world->SetTimeScale(0.0);  // a popup paused the game
    world->RunFrames(30);      // half a second of real time
    auto items = Drawn();
    ASSERT_EQ(items.size(), 1u);
    // 25 rig units along, twice the size on screen.
    EXPECT_NEAR((items[0].corners[0].x + items[0].corners[2].x) * 0.5f, 540 + 50, 1.0f);
    EXPECT_FALSE(done);
    world->RunFrames(31);
    EXPECT_TRUE(done);

    // On game time it stands still while paused.
    rig->SetUnscaledTime(false);
    rig->SetAnimation(0, "slide", false);
    world->RunFrames(30);
    EXPECT_EQ(rig->Animator().TrackTime(0), 0.0f);
}
