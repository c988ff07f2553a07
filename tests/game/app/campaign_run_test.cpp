// Levels 1 to 21 from a fresh save, played through the real views as a player would, end with
// exactly the coins, boosters and box progress the rules and the shipped data give.
#include "game/app/campaign_run.h"
#include "engine/core/world.h"
#include "game/app/board_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CampaignRunTest, TwentyOneLevelsThroughTheInterfaceEndWithTheWorkedOutTotals) {
    CampaignRun::Plan plan;  // 21 levels; odd levels doubled by video; level 6's slot by video
    const CampaignRun::Outcome out = CampaignRun::Play(plan);
    ASSERT_TRUE(out.ok) << out.failure;
    // Worked out by hand:
    //
    // Coins. A fresh save starts with 0. Every full vehicle pays its seats, so a won level pays
    // every passenger of the layout once. Seats per layout (content/levels, lot and tunnels):
    //   1: 12   2: 20   3: 32   4: 46   5: 86   6: 74   7: 108  8: 114  9: 140  10: 202
    //   11: 146 12: 172 13: 178 14: 194 15: 248 16: 216 17: 230 18: 250 19: 222 20: 258
    // Level 21 plays layout 6 again (past 20 the layouts cycle from 6 on): 74.
    //   vehicles: 2948 (levels 1-20) + 74 = 3022
    // The win view pays 100, or 200 with the video: the 11 odd levels by video, the 10 even ones
    // plainly: 11 x 200 + 10 x 100 = 3200.
    // Gift boxes (content/data/reward_boxes.json): levels 3-7 open at 7 (200 coins, shuffle),
    // 8-13 at 13 (250, sort), 14-16 at 16 (300, VIP slot); past the list the default box covers
    // the five levels after 16, 17-21, and opens at 21 (200, shuffle): 950 coins.
    // The slot offer is taken by video: free.
    //   3022 + 3200 + 950 = 7172
    EXPECT_EQ(out.coins, 7172);
    // Tickets: the fresh save's 50; boxes pay no tickets.
    EXPECT_EQ(out.tickets, 50);
    // Boosters: one per box, none used: shuffle 2 (boxes 1 and 4), sort 1, VIP slot 1.
    EXPECT_EQ(out.tools[0], 2);
    EXPECT_EQ(out.tools[1], 1);
    EXPECT_EQ(out.tools[2], 1);
    // Four boxes completed, the last by level 21.
    EXPECT_EQ(out.rewardBoxCount, 4);
    EXPECT_EQ(out.lastLevelReceiveReward, 21);
    EXPECT_EQ(out.boxesOpened, 4);
    // Won 21 levels from level 1.
    EXPECT_EQ(out.levelsWon, 21);
    EXPECT_EQ(out.currentLevel, 22);
    // 11 doubled claims and the slot.
    EXPECT_EQ(out.videosWatched, 12);
    // The claim of level 2 leads home (the first visit); every other claim goes straight on.
    EXPECT_EQ(out.homeVisits, 1);
}

}  // namespace

namespace {

TEST(CampaignRunTest, AfterTheCampaignEachBoosterOnceABuyAContinueAndARetry) {
    CampaignRun::Plan plan;
    // The round plays layout 8 (level 23), of five colors, where this run's careless player
    // still runs out of room with five slots; on layout 7, of four colors, it does not.
    plan.levels = 22;
    plan.boosterRound = true;
    const CampaignRun::Outcome out = CampaignRun::Play(plan);
    ASSERT_TRUE(out.ok) << out.failure;
    const auto& b = out.boosters;
    ASSERT_TRUE(b.played);
    // Level 23, with the stocks the four boxes gave (the fifth opens at 26): shuffle 2, sort 1,
    // VIP slot 1.
    EXPECT_EQ(b.level, 23);
    EXPECT_EQ(b.stocksBefore, (std::array<int, 3>{2, 1, 1}));
    // Each pressed once with a stock: one less of each.
    EXPECT_EQ(b.stocksAfterUse, (std::array<int, 3>{1, 0, 0}));
    EXPECT_TRUE(b.vipTeleported);
    // The sort pressed again with none left opens its offer: bought for its price in
    // content/data/tools.json (120) and used at once, so its stock stays 0.
    EXPECT_EQ(b.buyPrice, 120);
    // The continue offer's price (150) brings the level back with one more slot.
    EXPECT_EQ(b.continuePrice, 150);
    EXPECT_TRUE(b.continueRevived);
    // Lost again: closing the offer opens the lose view, whose retry replays level 23 afresh.
    EXPECT_TRUE(b.loseViewAfterClose);
    EXPECT_TRUE(b.retried);
    EXPECT_EQ(b.stocksAtEnd, (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(out.currentLevel, 23);
    EXPECT_EQ(out.tickets, 50);
}

}  // namespace

namespace {

TEST(CampaignRunTest, EarlyInTheCampaignABoosterWithoutStockIsTakenFromItsOffer) {
    // After level 8 only the first box's shuffle is in stock: the sort and the VIP slot open
    // their offers, taken by video, and each is used at once.
    CampaignRun::Plan plan;
    plan.levels = 8;
    plan.boosterRound = true;
    const CampaignRun::Outcome out = CampaignRun::Play(plan);
    ASSERT_TRUE(out.ok) << out.failure;
    const auto& b = out.boosters;
    ASSERT_TRUE(b.played);
    EXPECT_EQ(b.level, 9);
    EXPECT_EQ(b.stocksBefore, (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(b.stocksAfterUse, (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(b.vipTeleported);
    EXPECT_EQ(b.buyPrice, 120);
    EXPECT_EQ(b.continuePrice, 150);
    EXPECT_TRUE(b.continueRevived);
    EXPECT_TRUE(b.loseViewAfterClose);
    EXPECT_TRUE(b.retried);
    // Levels 1, 3, 5 and 7 doubled, level 6's slot, and the two offers.
    EXPECT_EQ(out.videosWatched, 7);
}

}  // namespace

// A browser replays a recorded run's presses where the game drew what was pressed, so the watch
// must hear every press once, inside the screen: the privacy answer, every car of the winning
// orders (3 for level 1, 5 for level 2) and each win view's Claim.
TEST(CampaignRunTest, ThePressWatchHearsEveryPressOfTheRunOnceOnTheScreen) {
    CampaignRun::Plan plan;
    plan.levels = 2;
    plan.doubleByVideo = [](int) { return false; };
    std::vector<glm::vec2> presses;
    glm::vec2 screen(0.0f);
    plan.onSession = [&](BoardSession& session) {
        screen = {session.World().ScreenWidth(), session.World().ScreenHeight()};
        session.SetPressWatch([&](glm::vec2 at) { presses.push_back(at); });
    };
    const CampaignRun::Outcome out = CampaignRun::Play(plan);
    ASSERT_TRUE(out.ok) << out.failure;
    EXPECT_EQ(presses.size(), 1u + 3u + 5u + 2u);
    for (glm::vec2 at : presses) {
        EXPECT_GE(at.x, 0.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LT(at.x, screen.x);
        EXPECT_LT(at.y, screen.y);
    }
}
