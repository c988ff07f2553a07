/*
 * Builds one screen of labels, each with its own way of fitting or failing, and scans it once for
 * text that does not show whole. The scan starts at the object it is given and names each problem
 * by its path from there, with a reason. Labels that should pass are checked by finding no entry
 * for their path.
 */
#include "engine/ui/text_fit_scan.h"

#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace ui_test;

class TextFitScanTest : public UiFixture {
  protected:
    // Wrapping is off, so a long string can only run out sideways.
    Text* Label(const std::string& name, RectTransform* parent, glm::vec2 pos, glm::vec2 size,
                const std::string& s) {
        Text* t = Box(name, parent, pos, size)->GameObject()->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(40);
        t->SetWrap(false);
        return t;
    }
    // An empty result means the element was not reported, which is how the passing labels are
    // checked.
    std::string Why(const std::vector<TextFitProblem>& found, const std::string& element) {
        for (const TextFitProblem& p : found)
            if (p.element == element)
                return p.why;
        return "";
    }
};

TEST_F(TextFitScanTest, EachTextThatDoesNotShowWholeIsNamedWithWhy) {
    RectTransform* view = Box("View", Root(), {0, 0}, {800, 1600});
    RectTransform* panel = Box("Panel", view, {0, 0}, {700, 1000});
    Label("Fits", panel, {0, 400}, {600, 80}, "Play");
    Label("TooLong", panel, {0, 300}, {200, 80}, "Tiếp tục chơi màn này");
    Text* shrunk = Label("Shrunk", panel, {0, 200}, {120, 40}, "Продолжить игру");
    shrunk->SetBestFit(true, 24, 40);
    Text* fitted = Label("Fitted", panel, {0, 100}, {400, 60}, "Продолжить игру");
    fitted->SetBestFit(true, 16, 40);
    // Centred 940 up and 80 tall, the box ends at 980, while the screen ends 960 above its centre.
    // View ends at 800 but has no mask, so it cuts nothing.
    Label("OffScreen", view, {0, 940}, {300, 80}, "Top");  // its top is past the screen's
    // A clipped frame cuts the label hanging out of it.
    RectTransform* frame = Box("Frame", panel, {0, -200}, {300, 100});
    frame->GameObject()->AddComponent<RectMask>();
    Label("Hanging", frame, {0, 60}, {280, 80}, "Hi");
    // A list's rows pass under its edge as they scroll: not a problem.
    RectTransform* list = Box("List", panel, {0, -400}, {300, 100});
    list->GameObject()->AddComponent<ScrollRect>();
    // Placed just as Hanging is: it spans 20 to 100 while its frame ends at 50. Only the scroll
    // view around it makes the difference.
    Label("Row", list, {0, 60}, {280, 80}, "Row");
    // Inactive and empty labels are not asked.
    Label("Hidden", panel, {0, 0}, {10, 10}, "Hidden text")->GameObject()->SetActive(false);
    Label("Empty", panel, {0, -100}, {10, 10}, "");

    auto found = ScanTextFit(view->GameObject());
    // TooLong, Shrunk, OffScreen and Hanging. The count also covers Hidden and Empty, which have
    // no check of their own.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(Why(found, "View/Panel/Fits"), "");
    EXPECT_EQ(Why(found, "View/Panel/Fitted"), "");
    EXPECT_NE(Why(found, "View/Panel/TooLong").find("overflows its box"), std::string::npos);
    EXPECT_NE(Why(found, "View/Panel/Shrunk").find("below its best-fit minimum"),
              std::string::npos);
    EXPECT_EQ(Why(found, "View/OffScreen"), "is cut off by the edge of the screen");
    EXPECT_EQ(Why(found, "View/Panel/Frame/Hanging"), "is cut off by the mask of View/Panel/Frame");
    EXPECT_EQ(Why(found, "View/Panel/List/Row"), "");
    for (const TextFitProblem& p : found)
        ASSERT_NE(p.text, nullptr);
}
