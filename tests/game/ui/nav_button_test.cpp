// A navigation tab: selecting plays its icon's "on" and raises it, deselecting plays "off",
// and a press asks for its page.
#include "game/ui/nav_button.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_style.h"
#include "ui_fixture_game.h"

#include <string>
#include <vector>

namespace {

using ui_game_test::InterfaceFixture;

// Builds a tab on the overlay layer, records what it hands to its animation and page callbacks,
// and checks those records along with its selected state and scale.
TEST_F(InterfaceFixture, ANavTabSelectsPlaysItsIconAndAsksForItsPage) {
    engine::ui::RectTransform* rect =
        UiStyle::Box("Tab", ui->LayerTransform(UIManager::Layer::Overlay), glm::vec2(0.5f),
                     glm::vec2(0.0f), glm::vec2(120.0f));
    auto* tab = rect->GameObject()->AddComponent<NavButton>();
    tab->SetIndex(4);
    std::vector<std::string> played;
    std::vector<int> pages;
    tab->SetPreviewAnim([&](const std::string& name) { played.push_back(name); });
    tab->SetNavigator([&](int page) { pages.push_back(page); });

    // Game time stands still from here on, so the tab reaches its selected scale and returns to 1
    // only if its motion ignores the time scale.
    world->SetTimeScale(0.0);
    tab->ToggleSelect(true);
    EXPECT_TRUE(tab->IsSelected());
    EXPECT_TRUE(tab->IsSelect());
    Seconds(0.3);
    EXPECT_NEAR(tab->Transform().LocalScale().x, NavButton::kSelectedScale, 1e-4f);
    tab->ToggleSelect(false);
    Seconds(0.3);
    EXPECT_FALSE(tab->IsSelected());
    EXPECT_NEAR(tab->Transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(played, (std::vector<std::string>{"on", "off"}));

    tab->OnClick();
    // Selecting asked for no page: the list holds just the tab's index, 4, from the one click.
    EXPECT_EQ(pages, (std::vector<int>{4}));
}

}  // namespace
