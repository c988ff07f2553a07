/*
 * Checks which interface element a canvas point hits and how presses turn into button events. Hit
 * tests ask the world's EventSystem directly, at canvas points measured from the canvas centre and
 * turned into pixels. Pointer tests drive Input, mostly through the fixture's press, move and
 * release helpers, and then read flags or counters raised by listeners. The button tests build on
 * the hit-test fixture and share its canvas. The order in which boxes are made matters, since a
 * later sibling lies on top of an earlier one.
 */
#include "engine/ui/event_system.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace ui_test;

class EventSystemTest : public UiFixture {
  protected:
    EventSystem& Events() { return EventSystem::Of(*world); }
    GameObject* TopAt(glm::vec2 canvasPoint) { return Events().Raycast(Px(canvasPoint)); }
};

TEST_F(EventSystemTest, TopmostTargetWins) {
    // Back spans -200..200 on both axes, Front -100..100 and the child 100..200, so each point
    // probed below lies in a different set of boxes.
    Image* back = ImageBox("Back", Root(), {0, 0}, {400, 400});
    Image* front = ImageBox("Front", Root(), {0, 0}, {200, 200});
    Image* child = ImageBox("ChildOfBack", back->Rect(), {150, 150}, {100, 100});

    // Later siblings draw on top; a child draws over its parent.
    EXPECT_EQ(TopAt({0, 0}), front->GameObject());
    EXPECT_EQ(TopAt({150, 150}), child->GameObject());
    EXPECT_EQ(TopAt({-150, -150}), back->GameObject());
    EXPECT_EQ(TopAt({300, 300}), nullptr);

    // Reordering siblings changes who is on top.
    back->Transform().SetAsLastSibling();
    EXPECT_EQ(TopAt({0, 0}), back->GameObject());

    // All targets under the point come back, topmost first. Front ends at 100, so it is not under
    // 150 and two remain.
    auto all = Events().RaycastAll(Px({150, 150}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], child);
    EXPECT_EQ(all[1], back);
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsOnTopWhateverTheOrderMade) {
    // Under is made last yet must lie lowest, so sort order has to beat creation order. The boxes
    // reach 50, 100 and 150 from the centre: 80 is past the overlay's box, and 140 is past the
    // main one too.
    Canvas* overlay = MakeCanvas("Overlay", 10);
    Canvas* under = MakeCanvas("Under", -5);
    Image* onMain = ImageBox("Main", Root(), {0, 0}, {200, 200});
    Image* onOverlay = ImageBox("Overlay", overlay->Rect(), {0, 0}, {100, 100});
    Image* onUnder = ImageBox("Under", under->Rect(), {0, 0}, {300, 300});
    EXPECT_EQ(TopAt({0, 0}), onOverlay->GameObject());
    EXPECT_EQ(TopAt({80, 80}), onMain->GameObject());
    EXPECT_EQ(TopAt({140, 140}), onUnder->GameObject());
}

TEST_F(EventSystemTest, WhatIsSkippedByHitTests) {
    Image* back = ImageBox("Back", Root(), {0, 0}, {400, 400});
    Image* front = ImageBox("Front", Root(), {0, 0}, {200, 200});
    EXPECT_EQ(TopAt({0, 0}), front->GameObject());

    // Each step hides Front from hit tests in one way and then reverts it. The group added by the
    // first step stays on the object, so its undo just turns blocking back on.
    struct Step {
        const char* what;
        std::function<void()> change, undo;
    } steps[] = {
        {"canvas group that does not block",
         [&] { front->GameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         [&] { front->GameObject()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true); }},
        {"inactive object", [&] { front->GameObject()->SetActive(false); },
         [&] { front->GameObject()->SetActive(true); }},
        {"disabled graphic", [&] { front->SetEnabled(false); }, [&] { front->SetEnabled(true); }},
        {"not a raycast target", [&] { front->SetRaycastTarget(false); },
         [&] { front->SetRaycastTarget(true); }},
        {"inactive canvas", [&] { canvas->GameObject()->SetActive(false); },
         [&] { canvas->GameObject()->SetActive(true); }},
    };
    for (auto& s : steps) {
        s.change();
        // Front and Back share this canvas, so switching it off leaves nothing to hit; in the
        // other steps the hit falls through to Back.
        GameObject* expected =
            std::string(s.what) == "inactive canvas" ? nullptr : back->GameObject();
        EXPECT_EQ(TopAt({0, 0}), expected) << s.what;
        s.undo();
        EXPECT_EQ(TopAt({0, 0}), front->GameObject()) << s.what << " undone";
    }

    // A transparent target still catches the pointer (a dimming mask fading in).
    front->SetAlpha(0.0f);
    EXPECT_EQ(TopAt({0, 0}), front->GameObject());
}

TEST_F(EventSystemTest, NonBlockingGroupLetsTheWholeSubtreeThroughUnlessAChildIgnoresIt) {
    Image* back = ImageBox("Back", Root(), {0, 0}, {400, 400});
    Image* panel = ImageBox("Panel", Root(), {0, 0}, {300, 300});
    Image* inner = ImageBox("Inner", panel->Rect(), {0, 0}, {100, 100});
    // The setting reaches down the tree. At (0, 0) both Panel and Inner lie over Back, at (120, 0)
    // Panel alone, since Inner ends at 50; both points must fall through.
    panel->GameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(TopAt({0, 0}), back->GameObject());
    EXPECT_EQ(TopAt({120, 0}), back->GameObject());

    auto* own = inner->GameObject()->AddComponent<CanvasGroup>();
    // A group that ignores its parents answers for itself, so Inner blocks again although Panel's
    // group still lets the pointer through.
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ(TopAt({0, 0}), inner->GameObject());
}

TEST_F(EventSystemTest, MaskClipsHitsOutsideTheViewport) {
    Image* view = ImageBox("View", Root(), {0, 0}, {200, 200});
    view->GameObject()->AddComponent<RectMask>();
    // The row spans y 50..250 and the viewport ends at 100, which leaves 50..100 to hit: 90 is in
    // that strip, 150 is on the row but beyond the mask.
    Image* row = ImageBox("Row", view->Rect(), {0, 150}, {200, 200});
    EXPECT_EQ(TopAt({0, 90}), row->GameObject());
    // Above the viewport the row is cut away; nothing else is there.
    EXPECT_EQ(TopAt({0, 150}), nullptr);
}

TEST_F(EventSystemTest, PointerOverUiIsAnsweredForInput) {
    Image* panel = ImageBox("Panel", Root(), {0, 0}, {200, 200});
    EXPECT_TRUE(Events().IsPointerOverUI(Px({0, 0})));
    EXPECT_FALSE(Events().IsPointerOverUI(Px({300, 0})));

    Input::Move(Px({50, 50}));
    EXPECT_TRUE(Input::PointerOverUI());
    Input::Move(Px({300, 300}));
    EXPECT_FALSE(Input::PointerOverUI());

    panel->GameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Input::Move(Px({50, 50}));
    EXPECT_FALSE(Input::PointerOverUI());
}

namespace {
// Reads the answer from Update, as the board does when it handles a tap.
class OverUiProbe : public Behaviour {
  public:
    int pressesOverUi = 0, pressesElsewhere = 0;

  protected:
    void Update() override {
        if (Input::PointerDown())
            (Input::PointerOverUI() ? pressesOverUi : pressesElsewhere)++;
    }
};
}  // namespace

TEST_F(EventSystemTest, TheBoardsUpdateSeesThisFramesAnswer) {
    auto* probe = world->CreateObject("Board")->AddComponent<OverUiProbe>();
    Frame();
    // A popup opened this frame, before the press arrives, already counts.
    Image* popup = ImageBox("Popup", Root(), {0, 0}, {200, 200});
    Press(Px({0, 0}));
    Release(Px({0, 0}));
    popup->GameObject()->SetActive(false);
    Press(Px({0, 0}));
    Release(Px({0, 0}));
    EXPECT_EQ(probe->pressesOverUi, 1);
    EXPECT_EQ(probe->pressesElsewhere, 1);
}

// Puts a 200 x 100 button at the canvas centre and counts its three events. The base SetUp has to
// run first, because placing the button needs Root().
class ButtonTest : public EventSystemTest {
  protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        image = ImageBox("Button", Root(), {0, 0}, {200, 100});
        button = image->GameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { clicks++; });
        button->onPointerDown.AddListener([this] { downs++; });
        button->onPointerUp.AddListener([this] { ups++; });
    }
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0, downs = 0, ups = 0;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverIt) {
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    // Pressed on it, released elsewhere: press and release, no click.
    Press(Px({0, 0}));
    EXPECT_TRUE(button->IsPressed());
    Release(Px({400, 400}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);

    // Pressed elsewhere and released on it: nothing at all.
    Press(Px({400, 400}));
    Release(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 2);

    // Sliding off and back on before release still clicks (no drag handler took it).
    Press(Px({0, 0}));
    MoveTo(Px({400, 0}));
    MoveTo(Px({10, 0}));
    Release(Px({10, 0}));
    EXPECT_EQ(clicks, 2);

    // Press and release within one frame (a replayed tap).
    Input::BeginFrame();
    // Both edges are fed in before the single Frame below, so the pointer is already up when that
    // frame runs and the click must come from the recorded edges.
    Input::Press(Px({0, 0}));
    Input::Release(Px({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, ALabelOnTheButtonPassesThePressToIt) {
    // The label is the topmost hit but has no Button of its own, so the press has to climb to its
    // parent.
    ImageBox("Label", image->Rect(), {0, 0}, {100, 50});
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableWhenItsGroupsSaySo) {
    auto* group = world->CreateObject("Group", &Root()->Transform())->AddComponent<CanvasGroup>();
    RectTransform::Of(group->GameObject())->Stretch();
    // Passing false keeps the local placement; as the group fills the root, the button stays at
    // the centre, where the taps land.
    image->Transform().SetParent(&group->Transform(), false);
    group->SetInteractable(false);
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
    // Still over the interface: the group blocks the pointer even while not interactable.
    EXPECT_TRUE(Events().IsPointerOverUI(Px({0, 0})));

    group->SetInteractable(true);
    button->SetInteractable(false);
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ABlockerAboveTakesThePress) {
    // Made after the button, the mask lies on top. It is a sibling, not a child like the label
    // above, so its press does not climb through the button.
    ImageBox("Mask", Root(), {0, 0}, {1080, 1920});
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
}

TEST_F(ButtonTest, PressGetsItsReleaseEvenIfTheButtonTurnsOff) {
    Press(Px({0, 0}));
    button->SetInteractable(false);
    Release(Px({0, 0}));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DraggingTheListBehindCancelsTheClick) {
    // The button sits in a scrolling list: a drag scrolls the list and releases the button.
    GameObject* list = world->CreateObject("List", &Root()->Transform());
    RectTransform::Of(list)->Place({.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 600});
    list->AddComponent<Image>();
    auto* scroll = list->AddComponent<ScrollRect>();
    RectTransform* content = Box("Content", RectTransform::Of(list), {0, 0}, {600, 2000});
    scroll->SetContent(content);
    scroll->horizontal = false;
    image->Transform().SetParent(&content->Transform(), false);

    Press(Px({0, 0}));
    EXPECT_EQ(downs, 1);
    MoveTo(Px({0, 5}));  // under the drag threshold: still a press
    EXPECT_TRUE(button->IsPressed());
    MoveTo(Px({0, 60}));
    // The drag has begun, so the button gets its pointer-up now, before the pointer is lifted.
    // Going back and releasing over the button then brings neither a click nor a second
    // pointer-up.
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(scroll->IsDragging());
    MoveTo(Px({0, 0}));
    Release(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(scroll->IsDragging());
}
