#include "engine/ui/dropdown.h"

#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace ui_test;

class DropdownTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Image* box = ImageBox("Language", Root(), {0, 200}, {400, 100});  // y 1110..1210
        dropdown = box->GameObject()->AddComponent<Dropdown>();
        GameObject* label = world->CreateObject("Caption", &box->Transform());
        caption = label->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        dropdown->SetOptions({"English", "Tiếng Việt", "Русский"});
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }
    // The centre of option i's row while the list is open below the drop-down.
    glm::vec2 Row(int i) { return Px({0, 150 - 96.0f * i - 48.0f}); }

    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, TapOpensTheListAndAnOptionChoosesAndCloses) {
    EXPECT_EQ(caption->GetText(), "English");
    Tap(Px({0, 200}));
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = dropdown->List();
    EXPECT_EQ(list->Transform().ChildCount(), 3);
    // The list is drawn over the rest of the canvas: it is the canvas's last child.
    EXPECT_EQ(list->Transform().Parent(), &Root()->Transform());
    EXPECT_EQ(list->Transform().SiblingIndex(), Root()->Transform().ChildCount() - 1);
    EXPECT_NEAR(RectTransform::Of(list)->ScreenRect().max.y, 1110.0f, 1e-3f);

    Tap(Row(2));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "Русский");
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_FALSE(dropdown->IsExpanded());
    Frame();
    EXPECT_EQ(Root()->Transform().ChildCount(), 1);  // list and blocker are gone
}

TEST_F(DropdownTest, TappingOutsideClosesWithoutChoosing) {
    Tap(Px({0, 200}));
    ASSERT_TRUE(dropdown->IsExpanded());
    // Anything under the open list is shielded by the blocker.
    EXPECT_TRUE(EventSystem::Of(*world).IsPointerOverUI(Px({0, -700})));
    Tap(Px({0, -700}));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, OpensUpwardNearTheBottomAndClampsValues) {
    RectTransform::Of(dropdown->GameObject())->SetAnchoredPosition({0, -850});
    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    // 60..160 on screen: too low to open below, so the list sits on top of it.
    EXPECT_NEAR(RectTransform::Of(dropdown->List())->ScreenRect().min.y, 160.0f, 1e-3f);
    dropdown->Hide();

    dropdown->SetValue(99);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->Value(), 0);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->GetText(), "Tiếng Việt");
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}
