/*
 * Checks that layout groups put their children at exact pixels and that fitters size an object
 * from its content. Each test builds boxes under the canvas root, gives their children preferred
 * sizes or text, runs a layout and then reads the results back. The layout runs either as a forced
 * rebuild of one box or as the frame's own pass, and the expected places hold only after one of
 * them. The numbers assume the fixture's screen, where one canvas unit is one pixel and the centre
 * is (540, 960).
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace ui_test;

class LayoutGroupTest : public UiFixture {
  protected:
    // A child with a preferred size; -1 leaves that axis to the child.
    RectTransform* Child(RectTransform* parent, const std::string& name, float prefW, float prefH) {
        // The 40 x 40 box matters only on an axis the group does not control, as in the row test,
        // where the children stay 40 high.
        RectTransform* rt = Box(name, parent, {0, 0}, {40, 40});
        auto* le = rt->GameObject()->AddComponent<LayoutElement>();
        le->preferredWidth = prefW;
        le->preferredHeight = prefH;
        return rt;
    }
    // Sets only the direction; every other setting keeps its default until the test changes it.
    LayoutGroup* Group(RectTransform* rt, LayoutDirection dir) {
        auto* g = rt->GameObject()->AddComponent<LayoutGroup>();
        g->direction = dir;
        return g;
    }
};

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopWithPaddingAndSpacing) {
    RectTransform* box = Box("Column", Root(), {0, 0}, {400, 600});  // x 340..740, y 660..1260
    LayoutGroup* g = Group(box, LayoutDirection::Vertical);
    g->padding = {10, 10, 20, 20};
    g->spacing = 5;
    // The children state no width, so this stretches them over the 380 units between the side
    // paddings: x 350..730 in every case, whatever the horizontal alignment.
    g->childForceExpandWidth = true;
    RectTransform* a = Child(box, "A", -1, 100);
    RectTransform* b = Child(box, "B", -1, 50);
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);

    // Worked from the top: the padding puts A's top at 1260 - 20 = 1240 and its bottom at 1140,
    // and after the gap of 5 B runs from 1135 down to 1085. The inner height is 600 - 40 = 560,
    // which leaves 405 beside the 155 of content. Expanding gives each child 202.5 of that, so A
    // becomes 302.5 high and B 252.5.
    struct Expect {
        const char* what;
        TextAnchor align;
        bool expandHeight;
        UiRect a, b;
    } cases[] = {
        {"upper left",
         TextAnchor::UpperLeft,
         false,
         {{350, 1140}, {730, 1240}},
         {{350, 1085}, {730, 1135}}},
        // 405 spare units split above and below the 155 of content.
        {"middle centre",
         TextAnchor::MiddleCenter,
         false,
         {{350, 937.5f}, {730, 1037.5f}},
         {{350, 882.5f}, {730, 932.5f}}},
        {"lower",
         TextAnchor::LowerCenter,
         false,
         {{350, 735}, {730, 835}},
         {{350, 680}, {730, 730}}},
        // Force expand hands the spare room out evenly.
        {"expanded",
         TextAnchor::UpperLeft,
         true,
         {{350, 937.5f}, {730, 1240}},
         {{350, 680}, {730, 932.5f}}},
    };
    for (const Expect& c : cases) {
        g->childAlignment = c.align;
        g->childForceExpandHeight = c.expandHeight;
        // The rebuild has to come after both settings and before the rectangles are read, or a
        // case would measure the arrangement of the one before it.
        LayoutRebuilder::ForceRebuildLayoutImmediate(box);
        UiRect ra = a->ScreenRect(), rb = b->ScreenRect();
        EXPECT_NEAR(ra.min.y, c.a.min.y, 1e-3f) << c.what;
        EXPECT_NEAR(ra.max.y, c.a.max.y, 1e-3f) << c.what;
        EXPECT_NEAR(rb.min.y, c.b.min.y, 1e-3f) << c.what;
        EXPECT_NEAR(rb.max.y, c.b.max.y, 1e-3f) << c.what;
        EXPECT_NEAR(ra.min.x, c.a.min.x, 1e-3f) << c.what;
        EXPECT_NEAR(ra.max.x, c.a.max.x, 1e-3f) << c.what;
    }

    float min, pref, flex;
    g->childForceExpandHeight = false;
    // Axis 1 is the vertical one. The preferred total counts both paddings and the gap between the
    // two children, 195 in all, not the 600 the box really has.
    g->TotalSizes(1, min, pref, flex);
    EXPECT_FLOAT_EQ(pref, 20 + 100 + 5 + 50 + 20);

    // Inactive children and ignored ones take no room.
    b->GameObject()->SetActive(false);
    RectTransform* loose = Child(box, "Loose", -1, 70);
    loose->GameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    g->TotalSizes(1, min, pref, flex);
    // Only A still counts, so the gap of 5 goes as well: spacing lies between children, and one
    // child has none.
    EXPECT_FLOAT_EQ(pref, 20 + 100 + 20);
}

TEST_F(LayoutGroupTest, HorizontalRowAlignedRightWithUncontrolledHeights) {
    RectTransform* box = Box("Row", Root(), {0, 0}, {400, 100});  // x 340..740, y 910..1010
    LayoutGroup* g = Group(box, LayoutDirection::Horizontal);
    g->spacing = 10;
    g->childAlignment = TextAnchor::MiddleRight;
    // With height control off the group still places the children vertically but leaves their size
    // alone.
    g->childControlHeight = false;
    RectTransform* kids[3] = {Child(box, "1", 100, -1), Child(box, "2", 100, -1),
                              Child(box, "3", 100, -1)};
    Frame();  // the frame's own layout pass
    // Three widths of 100 and two gaps of 10 make 320 of the 400. Aligned right, the 80 left over
    // lies before the first child: 340 + 80 = 420.
    float x = 420;
    for (RectTransform* k : kids) {
        UiRect r = k->ScreenRect();
        EXPECT_NEAR(r.min.x, x, 1e-3f);
        EXPECT_NEAR(r.max.x, x + 100, 1e-3f);
        EXPECT_NEAR(r.min.y, 940, 1e-3f);  // its own 40 high, centred
        EXPECT_NEAR(r.max.y, 980, 1e-3f);
        x += 110;
    }

    g->reverseArrangement = true;
    Frame();
    // The last child now takes the leftmost place, while the block as a whole stays at the right.
    EXPECT_NEAR(kids[2]->ScreenRect().min.x, 420, 1e-3f);
}

TEST_F(LayoutGroupTest, FitterSizesContentToItsRowsAndTextMeasures) {
    RectTransform* list = Box("Content", Root(), {0, 0}, {400, 10});
    // With the pivot on the top edge, the list grows downward from a fixed top when the fitter
    // changes its height.
    list->SetPivot({0.5f, 1});
    LayoutGroup* g = Group(list, LayoutDirection::Vertical);
    g->spacing = 10;
    g->childForceExpandWidth = true;
    auto* fit = list->GameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i)
        Child(list, "Row", -1, 80);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // The fitter replaces the starting height of 10 with 350: four rows and the three gaps between
    // them.
    EXPECT_NEAR(list->Size().y, 4 * 80 + 3 * 10, 1e-3f);

    // A text row takes its measured height, taller when it wraps to more lines.
    GameObject* label = world->CreateObject("Label", &list->Transform());
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("Short");
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    float oneLine = RectTransform::Of(label)->Size().y;
    // The exact line height depends on the font, so the test only brackets it around the font size
    // of 40.
    EXPECT_GT(oneLine, 30.0f);
    EXPECT_LT(oneLine, 80.0f);
    text->SetText("A message long enough that it has to wrap over several lines of the row");
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    float wrapped = RectTransform::Of(label)->Size().y;
    EXPECT_GT(wrapped, 2.5f * oneLine);
    // The label is a fifth child, which brings a fourth gap.
    EXPECT_NEAR(list->Size().y, 4 * 80 + 4 * 10 + wrapped, 1e-2f);
    EXPECT_NEAR(RectTransform::Of(label)->Size().x, 400, 1e-3f);
}

TEST_F(LayoutGroupTest, FitterAloneFitsATextBothWays) {
    GameObject* o = world->CreateObject("Toast", &Root()->Transform());
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(40);
    // Without wrapping, a longer text can grow only in width, so the two heights below must agree.
    text->SetWrap(false);
    auto* fit = o->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = FitMode::PreferredSize;
    fit->verticalFit = FitMode::PreferredSize;
    text->SetText("Hi");
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(o));
    glm::vec2 small = RectTransform::Of(o)->Size();
    text->SetText("Hello there, player");
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(o));
    glm::vec2 big = RectTransform::Of(o)->Size();
    EXPECT_GT(big.x, 3.0f * small.x);
    EXPECT_NEAR(big.y, small.y, 1e-3f);
    EXPECT_NEAR(big.x, text->PreferredWidth(), 1e-3f);
}

TEST_F(LayoutGroupTest, TheFramePassArrangesGroupsMadeAfterOthersCameAndWent) {
    // The frame's layout pass skips its walks while the world has no fitter or group awake;
    // its count must follow groups that never woke and groups that were destroyed.
    Frame();
    RectTransform* sleeper = Box("Sleeper", Root(), {0, 0}, {100, 100});
    // Deactivated before the group is added, so the group never wakes. Destroying it must not
    // lower a count it never raised.
    sleeper->GameObject()->SetActive(false);
    Group(sleeper, LayoutDirection::Vertical);
    sleeper->GameObject()->Destroy();
    RectTransform* gone = Box("Gone", Root(), {0, 0}, {100, 100});
    Group(gone, LayoutDirection::Vertical);
    // This frame runs while the second group is awake, so its destruction afterwards has to be
    // counted too.
    Frame();
    gone->GameObject()->Destroy();
    Frame();

    RectTransform* box = Box("Row", Root(), {0, 0}, {400, 100});  // x 340..740
    Group(box, LayoutDirection::Horizontal);
    RectTransform* a = Child(box, "A", 100, 40);
    RectTransform* b = Child(box, "B", 50, 40);
    // No rebuild is forced here: the children reach their places only if the frame's pass did not
    // skip its walk.
    Frame();
    EXPECT_NEAR(a->ScreenRect().min.x, 340.0f, 1e-3f);
    EXPECT_NEAR(b->ScreenRect().min.x, 440.0f, 1e-3f);
    // With no spacing set, B starts where A ends, 340 + 100 = 440, and ends at 490; the spare 250
    // units stay to the right.
    EXPECT_NEAR(b->ScreenRect().max.x, 490.0f, 1e-3f);
}
