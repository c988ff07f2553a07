#include "game/ui/page_scroller.h"

#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_fixture.h"

#include <utility>
#include <vector>

using namespace ui_test;

namespace {

using Change = std::pair<int, int>;

class PageScrollerTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Build(1200.0f);
    }
    // A 400 x 300 view over a row of pages `contentWidth` wide, its left edge at the view's.
    void Build(float contentWidth) {
        if (view)
            view->GameObject()->Destroy();
        view = ImageBox("Pager", Root(), {0, 0}, {400, 300});
        scroll = view->GameObject()->AddComponent<ScrollRect>();
        scroll->vertical = false;
        GameObject* c = world->CreateObject("Pages", &view->Transform());
        content = RectTransform::Of(c);
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({contentWidth, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        pager = view->GameObject()->AddComponent<PageScroller>();
        pager->OnPageChangeStarted.Add(this, 0, [this](int a, int b) {
            started.push_back({a, b});
        });
        pager->OnPageChangeEnded.Add(this, 1, [this](int a, int b) { ended.push_back({a, b}); });
        world->RunFrames(1);
    }
    float Position() { return scroll->HorizontalNormalizedPosition(); }
    void Seconds(double s) { world->RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
    // A finger drag across the view by dx screen pixels (negative moves the pages left,
    // showing later pages), over a few frames.
    void Drag(float dx) { DragPath(Px({100, 0}), Px({100 + dx, 0}), 8); }

    Image* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    PageScroller* pager = nullptr;
    std::vector<Change> started, ended;
};

}  // namespace

TEST_F(PageScrollerTest, PagesSitAtEvenStepsOfTheNormalizedPosition) {
    EXPECT_EQ(pager->GetPageCount(), 2);
    EXPECT_FLOAT_EQ(pager->GetTargetPagePosition(0), 0.0f);
    EXPECT_FLOAT_EQ(pager->GetTargetPagePosition(1), 0.5f);
    EXPECT_FLOAT_EQ(pager->GetTargetPagePosition(2), 1.0f);
    // Content over view rounded to the nearest, ties to even, then minus one.
    struct Case {
        float width;
        int last;
    } cases[] = {{400, 0}, {1000, 1}, {1400, 3}, {1800, 3}, {2000, 4}, {2100, 4}};
    for (const Case& c : cases) {
        Build(c.width);
        EXPECT_EQ(pager->GetPageCount(), c.last) << c.width;
    }
    // A single page: everything at 0, nothing divides by zero.
    Build(400);
    EXPECT_EQ(pager->GetTargetPagePosition(0), 0.0f);
    pager->ScrollToPage(3);
    Seconds(0.5);
    EXPECT_EQ(pager->CurrentPage(), 0);
}

TEST_F(PageScrollerTest, SetPageJumpsAndScrollToPageSlidesThenReports) {
    pager->SetPage(2);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
    EXPECT_EQ(pager->CurrentPage(), 2);
    EXPECT_EQ(pager->TargetPage(), 2);
    EXPECT_EQ(ended, (std::vector<Change>{{0, 2}}));  // reported from page 0, as set pages are
    EXPECT_TRUE(started.empty());

    ended.clear();
    pager->ScrollToPage(1);
    EXPECT_EQ(started, (std::vector<Change>{{2, 1}}));
    EXPECT_EQ(pager->CurrentPage(), 2);  // until the slide ends
    EXPECT_EQ(pager->TargetPage(), 1);
    // The slide is interface motion: it finishes in a paused game.
    world->SetTimeScale(0.0);
    Seconds(0.15);
    EXPECT_GT(Position(), 0.5f);
    EXPECT_LT(Position(), 1.0f);
    EXPECT_TRUE(ended.empty());
    Seconds(0.2);
    EXPECT_NEAR(Position(), 0.5f, 1e-4f);
    EXPECT_EQ(ended, (std::vector<Change>{{2, 1}}));
    EXPECT_EQ(pager->CurrentPage(), 1);
}

TEST_F(PageScrollerTest, DragsChangePageOnlyPastATenthOfAPage) {
    // 30 px, of which the first 10 only start the drag: 20 units, a twentieth of a page.
    Drag(-30);
    Seconds(0.5);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(ended, (std::vector<Change>{{0, 0}}));
    EXPECT_NEAR(Position(), 0.0f, 1e-4f);

    ended.clear();
    Drag(-100);
    EXPECT_EQ(started, (std::vector<Change>{{0, 1}}));
    Seconds(0.5);
    EXPECT_EQ(ended, (std::vector<Change>{{0, 1}}));
    EXPECT_NEAR(Position(), 0.5f, 1e-4f);

    // Back the other way.
    started.clear();
    ended.clear();
    Drag(100);
    Seconds(0.5);
    EXPECT_EQ(started, (std::vector<Change>{{1, 0}}));
    EXPECT_EQ(ended, (std::vector<Change>{{1, 0}}));

    // Past the last page the target stays on it.
    pager->SetPage(2);
    started.clear();
    ended.clear();
    Drag(-200);
    Seconds(0.5);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(ended, (std::vector<Change>{{2, 2}}));
    EXPECT_NEAR(Position(), 1.0f, 1e-3f);
}

TEST_F(PageScrollerTest, ADragDuringASnapEndsThatChangeAtOnce) {
    pager->ScrollToPage(1);
    Seconds(0.1);
    ASSERT_TRUE(ended.empty());
    Press(Px({100, 0}));
    MoveTo(Px({90, 0}));
    MoveTo(Px({80, 0}));  // the drag begins
    EXPECT_EQ(ended, (std::vector<Change>{{0, 1}}));
    EXPECT_EQ(pager->CurrentPage(), 1);
    EXPECT_FALSE(pager->IsSnapping());
    float held = Position();
    Seconds(0.3);
    EXPECT_NEAR(Position(), held, 1e-4f);  // the finger holds the list, no snap pulls it
    Release(Px({80, 0}));
    Seconds(0.5);
    // Judged from page 1: a short drag settles back on it.
    EXPECT_EQ(ended, (std::vector<Change>{{0, 1}, {1, 1}}));
    EXPECT_NEAR(Position(), 0.5f, 1e-4f);
}

TEST_F(PageScrollerTest, AutomaticAdvanceCyclesAndWaitsAfterADrag) {
    pager->SetEnabled(false);
    pager->_isAutoSlide = true;
    pager->SetEnabled(true);
    Seconds(3.1);
    EXPECT_EQ(started, (std::vector<Change>{{0, 1}}));
    Seconds(3.0);
    Seconds(3.0);
    EXPECT_EQ(started, (std::vector<Change>{{0, 1}, {1, 2}, {2, 0}}));
    Seconds(0.5);
    EXPECT_EQ(pager->CurrentPage(), 0);

    // Game time: a paused game does not advance.
    world->SetTimeScale(0.0);
    Seconds(5);
    EXPECT_EQ(started.size(), 3u);
    world->SetTimeScale(1.0);

    // After a drag the advance rests 7 s, then goes on every 3 s.
    pager->SetPage(0);
    started.clear();
    Drag(-100);
    ASSERT_EQ(started.size(), 1u);  // the drag's own change
    Seconds(9.5);
    EXPECT_EQ(started.size(), 1u);
    Seconds(1.0);
    EXPECT_EQ(started, (std::vector<Change>{{0, 1}, {1, 2}}));

    // Disabled, nothing moves any more: no snap ends, no advance.
    started.clear();
    ended.clear();
    pager->ScrollToPage(0);
    pager->SetEnabled(false);
    Seconds(10);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(ended.empty());
}
