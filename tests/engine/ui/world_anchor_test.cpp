/*
 * Checks that an element with a WorldAnchor sits on the pixel where the camera sees its target,
 * and that it is hidden when there is nothing to point at. SetUp builds one camera, one target and
 * one label. The tests then change the target, the camera or the anchor, step a frame so the
 * anchor can react, and compare the label's centre with the camera's own projection. Resolved
 * alpha, the draw list and a raycast show whether hiding reaches both drawing and input.
 */
#include "engine/ui/world_anchor.h"

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "ui_fixture.h"

using namespace ui_test;

namespace {

class WorldAnchorTest : public UiFixture {
  protected:
    // The base SetUp has to run first, since it makes the world and the canvas that everything
    // below hangs from. The raw pointers kept here belong to that world and die with it in the
    // base TearDown.
    void SetUp() override {
        UiFixture::SetUp();
        // Looking along +z from z = -10: world x is screen right, world y screen up.
        GameObject* camObject = world->CreateObject("Camera");
        camObject->Transform().SetPosition({0, 0, -10});
        camera = camObject->AddComponent<Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetMain(true);
        target = world->CreateObject("Target");
        target->Transform().SetPosition({1, 2, 0});
        // Starts at the canvas centre, pixel (540, 960), so it can only reach the target's pixel
        // if the anchor moves it.
        label = ImageBox("Label", Root(), {0, 0}, {80, 40});
        anchor = label->GameObject()->AddComponent<WorldAnchor>();
        anchor->SetTarget(&target->Transform());
    }
    glm::vec2 Seen(glm::vec3 p) const { return glm::vec2(camera->WorldToScreenPoint(p)); }
    glm::vec2 LabelCentre() const { return label->Rect()->ScreenRect().Center(); }
    float Alpha() const { return CanvasGroup::Resolve(label->GameObject()).alpha; }
    // Builds a fresh draw list from the world as it stands. The label is the one image in the
    // fixture, so 1 means shown and 0 means hidden.
    size_t Drawn() {
        UiDrawList list;
        UiDrawListBuilder(false).Build(*world, list);
        return list.items.size();
    }

    Camera* camera = nullptr;
    GameObject* target = nullptr;
    Image* label = nullptr;
    WorldAnchor* anchor = nullptr;
};

::testing::AssertionResult NearPx(glm::vec2 got, glm::vec2 want) {
    if (glm::length(got - want) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << "), want (" << want.x << ", " << want.y << ")";
}

}  // namespace

TEST_F(WorldAnchorTest, SitsWhereTheCameraSeesItsTargetAndFollowsIt) {
    Frame();
    EXPECT_TRUE(NearPx(LabelCentre(), Seen({1, 2, 0})));
    // Orthographic size 5 is half the view height, so 1920 pixels cover 10 units. That makes 192
    // pixels a unit, checked here without relying on the camera's projection.
    EXPECT_TRUE(NearPx(LabelCentre(), {540 + 192, 960 + 384})) << "192 px a world unit";

    target->Transform().SetPosition({-2, -1, 3});
    Frame();
    EXPECT_TRUE(NearPx(LabelCentre(), Seen({-2, -1, 3})));

    // The target is now 3 units left of the camera, at x = 540 - 576 = -36. That is off the
    // screen, yet the anchor must still count as visible.
    camera->Transform().SetPosition({1, 0, -10});  // the camera moves: the label keeps up
    Frame();
    EXPECT_TRUE(NearPx(LabelCentre(), Seen({-2, -1, 3})));
    EXPECT_TRUE(anchor->Visible());
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(WorldAnchorTest, OffsetsAddUpInWorldUnitsAndInCanvasUnits) {
    anchor->SetWorldOffset({0, 1, 0});
    anchor->SetOffset({0, 50});
    Frame();
    // The world offset is added before projection and the canvas offset after it: (1, 3, 0) lands
    // on (732, 1536), and 50 more gives y = 1586.
    EXPECT_TRUE(NearPx(LabelCentre(), Seen({1, 3, 0}) + glm::vec2(0, 50)));

    // On a half-size screen the canvas shrinks by half, and so does the offset; placing all
    // anchors (what the interface pass does before drawing) needs no frame.
    world->SetScreenSize(540, 960);
    WorldAnchor::PlaceAll(*world);
    EXPECT_TRUE(NearPx(LabelCentre(), Seen({1, 3, 0}) + glm::vec2(0, 25)));
}

TEST_F(WorldAnchorTest, FixedWorldPositionWithoutATarget) {
    anchor->SetTarget(nullptr);
    anchor->SetWorldPosition({0.5f, -0.5f, 0});
    Frame();
    EXPECT_TRUE(NearPx(LabelCentre(), Seen({0.5f, -0.5f, 0})));
    EXPECT_TRUE(anchor->Visible());
}

TEST_F(WorldAnchorTest, HiddenBehindTheCameraAndWhileTheTargetIsInactive) {
    // Each case must undo its own hiding, because the next one starts by asserting that the label
    // is shown and can be hit.
    struct Case {
        const char* name;
        std::function<void()> hide, show;
    } cases[] = {
        {"behind the camera",
         [&] {
             // The camera stands at z = -10 looking along +z, so z = -20 is 10 units behind it.
             target->Transform().SetPosition({1, 2, -20});
         },
         [&] {
             target->Transform().SetPosition({1, 2, 0});
         }},
        {"target inactive", [&] { target->SetActive(false); }, [&] { target->SetActive(true); }},
        {"no camera", [&] { camera->GameObject()->SetActive(false); },
         [&] { camera->GameObject()->SetActive(true); }},
    };
    EventSystem& events = EventSystem::Of(*world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        const glm::vec2 at = LabelCentre();
        // Proves the label takes the pointer while shown; otherwise the null raycast after hiding
        // would prove nothing.
        ASSERT_EQ(events.Raycast(at), label->GameObject());
        ASSERT_EQ(Drawn(), 1u);

        c.hide();
        Frame();
        EXPECT_FALSE(anchor->Visible());
        EXPECT_EQ(Alpha(), 0.0f);
        EXPECT_EQ(Drawn(), 0u);
        EXPECT_EQ(events.Raycast(LabelCentre()), nullptr) << "the pointer goes through";
        EXPECT_TRUE(label->GameObject()->ActiveSelf()) << "hidden, not deactivated";

        c.show();
        Frame();
        EXPECT_TRUE(anchor->Visible());
        EXPECT_EQ(Alpha(), 1.0f);
        EXPECT_EQ(Drawn(), 1u);
    }
}

TEST_F(WorldAnchorTest, KeepsTheElementsOwnFade) {
    auto* fade = label->GameObject()->AddComponent<CanvasGroup>();
    fade->SetAlpha(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    // Hiding must win over the 0.5 without losing it: the same value has to come back once the
    // target is active again.
    target->SetActive(false);
    Frame();
    EXPECT_EQ(Alpha(), 0.0f);
    target->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
}

TEST_F(WorldAnchorTest, ATargetDestroyedHidesTheElementOrTakesItAlong) {
    // A handle turns false when its object is destroyed, which the raw label pointer cannot tell
    // us.
    Handle<GameObject> element(label->GameObject());
    target->Destroy();
    Frame();
    Frame();
    // Fatal on purpose: the anchor lives on this element, so the lines below may use it only while
    // the element exists.
    ASSERT_TRUE(element);
    EXPECT_FALSE(anchor->Visible()) << "the target gone: nothing to point at";

    GameObject* other = world->CreateObject("Other");
    anchor->SetTarget(&other->Transform());
    anchor->SetDestroyWithTarget(true);
    Frame();
    EXPECT_TRUE(anchor->Visible());
    other->Destroy();
    Frame();
    Frame();
    EXPECT_FALSE(element) << "destroyed with its target";
}

TEST_F(WorldAnchorTest, ADisabledAnchorLeavesTheElementShownWhereItWas) {
    Frame();
    target->SetActive(false);
    Frame();
    ASSERT_EQ(Alpha(), 0.0f);
    anchor->SetEnabled(false);
    // No frame runs in between, so disabling the anchor must itself lift the hiding.
    EXPECT_EQ(Alpha(), 1.0f);
    const glm::vec2 at = LabelCentre();
    target->SetActive(true);
    // An active anchor would take the label to (-36, 960). The target is active again, so only the
    // disabled anchor can explain the label staying put.
    target->Transform().SetPosition({-3, 0, 0});
    Frame();
    EXPECT_TRUE(NearPx(LabelCentre(), at));
}
