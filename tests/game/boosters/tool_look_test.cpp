// Each booster has one look everywhere: the offer's animated rigs paint their badge and its icon
// from the same table as the level's buttons and the reward pictures.
#include "game/boosters/tool_look.h"

#include "engine/resource/resources.h"
#include "game/meta/meta_look.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The rig's colours are compared as text, so case and padding matter: 0x00AB0F becomes "#00AB0F",
// and the same colour written in lower case in a rig would fail.
std::string Hex(unsigned rgb) { return fmt::format("#{:06X}", rgb); }

TEST(ToolLookTest, TheOfferRigsBadgesUseTheTablesColourAndIcon) {
    const struct {
        int tool;
        const char* rig;
        const char* badge;
    } rigs[] = {{0, "rigs/tool_shuffle", "badge_shuffle"},
                {1, "rigs/tool_sort", "badge_low_priority"}};
    for (const auto& r : rigs) {
        SCOPED_TRACE(r.rig);
        std::optional<nlohmann::json> rig = engine::Resources::LoadJson(r.rig);
        ASSERT_TRUE(rig.has_value());
        const ToolLook::Look& look = ToolLook::Of(r.tool);
        // Only the first shape of the badge image carries the two table colours checked here;
        // further shapes are not compared.
        const nlohmann::json& shape = (*rig)["images"][r.badge]["shapes"][0];
        EXPECT_EQ(shape["fill"], Hex(look.face));
        EXPECT_EQ(shape["stroke"], Hex(look.lip));
        // Without this flag, a rig that has no "badge_icon" bone would pass, because the
        // expectation inside the loop would never run.
        bool iconFound = false;
        for (const nlohmann::json& bone : (*rig)["bones"])
            if (bone.value("name", "") == "badge_icon") {
                iconFound = true;
                EXPECT_EQ(bone.value("sprite", ""), std::string("icon/") + look.icon);
            }
        EXPECT_TRUE(iconFound);
    }
}

// A reward kind with no booster behind it maps to -1, which cannot be mistaken for index 0, the
// shuffle.
TEST(ToolLookTest, RewardKindsMapOntoTheirBoosters) {
    using R = Configs::TYPE_REWARD;
    EXPECT_EQ(MetaLook::ToolOf(R::SHUFFLE), 0);
    EXPECT_EQ(MetaLook::ToolOf(R::SORT), 1);
    EXPECT_EQ(MetaLook::ToolOf(R::VIP_SLOT), 2);
    EXPECT_EQ(MetaLook::ToolOf(R::COIN), -1);
    EXPECT_EQ(MetaLook::ToolOf(R::TICKET), -1);
}

}  // namespace
