/*
 * Checks the wheel's rules without opening its view. A spin passes through them in order: the
 * player's level and the saved spin level decide whether it may start, a roll picks one of six
 * slots, the slot fixes a target angle, and the loaded curve turns elapsed time into the wheel's
 * angle on the way there. Paying a gift and refusing a malformed wheel record are tested apart
 * from that path. The rules share the saved user data, so a started spin changes what the next
 * call is allowed to do.
 */
#include "game/meta/lucky_wheel.h"

#include "engine/prefs/preference_store.h"
#include "engine/resource/resources.h"
#include "game/core/record_reader.h"
#include "game/core/user_data.h"
#include "meta_fixture.h"

#include <cmath>

using Reward = Configs::TYPE_REWARD;
using Tool = Configs::TYPE_TOOL;

namespace {

class LuckyWheelTest : public MetaFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first because it installs the in-memory preference store that
        // gives each test a fresh save.
        MetaFixture::SetUp();
        auto loaded = WheelData::Load();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on an
        // empty wheel.
        ASSERT_TRUE(loaded);
        wheel = *loaded;
    }

    // The spin routine's loop: time added frame by frame until the spin's time is up.
    float FinalAngle(float target, double frameTime) const {
        double t = 0;
        float angle = 0;
        // The frame is added before the angle is read, so the last reading falls at or past
        // TIME_ROTATE. It equals the target only if WheelAngleAt holds its end value there.
        while (t < LuckyWheel::TIME_ROTATE) {
            t += frameTime;
            angle = LuckyWheel::WheelAngleAt(wheel.curve, target, t);
        }
        return angle;
    }

    WheelData wheel;
};

TEST_F(LuckyWheelTest, ProgressCountsTheFiveLevelsSinceTheLastSpin) {
    // levelSpin is the level at which the next spin opens, so the count is level - (levelSpin -
    // 5), capped at 5. Level 13 with 17 gives 1; level 40 with 17 gives 28, shown as 5.
    const struct {
        int level, levelSpin;
        const char* text;
        bool allowed;
    } cases[] = {
        {1, 6, "0/5", false},  // fresh save
        {2, 6, "1/5", false},   {5, 6, "4/5", false},
        {6, 6, "5/5", true},    {12, 17, "0/5", false},  // just spun at 12
        {13, 17, "1/5", false}, {16, 17, "4/5", false},
        {17, 17, "5/5", true},  {40, 17, "5/5", true},  // spins are not lost by playing on
    };
    for (const auto& c : cases) {
        auto p = LuckyWheel::ProgressAt(c.level, c.levelSpin);
        EXPECT_EQ(p.Text(), c.text) << c.level << " " << c.levelSpin;
        EXPECT_EQ(p.allowed, c.allowed) << c.level << " " << c.levelSpin;
        EXPECT_FLOAT_EQ(p.Fill(), p.played * 0.2f);
    }
    EXPECT_EQ(LuckyWheel::CurrentProgress().Text(), "0/5");  // fresh save: level 1, spin at 6
}

TEST_F(LuckyWheelTest, RollTable) {
    // Each pair of neighbouring rolls, such as 30 and 31, pins both sides of a slot's boundary.
    const int cases[][2] = {{0, 0},  {30, 0}, {31, 1}, {45, 1}, {46, 2}, {65, 2},
                            {66, 3}, {75, 3}, {76, 4}, {90, 4}, {91, 5}, {100, 5}};
    for (auto [roll, slot] : cases)
        EXPECT_EQ(LuckyWheel::CheckRatioRange(roll), slot) << roll;
    // Chances out of the 101 rolls.
    int rolls[6] = {};
    // Both ends count, which makes 101 rolls: slot 0 takes 0 to 30 and so has 31 of them.
    for (int r = 0; r <= 100; ++r)
        ++rolls[LuckyWheel::CheckRatioRange(r)];
    EXPECT_EQ(std::vector<int>(rolls, rolls + 6), (std::vector<int>{31, 15, 20, 10, 15, 10}));
}

TEST_F(LuckyWheelTest, SpinGateAndTheNextSpinFiveLevelsLater) {
    engine::Random random(12);
    UserData::SetCurrentLevel(5);
    // A refused spin must leave the save alone: the gate stays at 6 and the first-claim key stays
    // unset, so the first real spin still reports the first-claim event.
    EXPECT_FALSE(LuckyWheel::StartSpin(random));  // toast 64, nothing else
    EXPECT_EQ(UserData::LevelSpin(), 6);
    EXPECT_FALSE(engine::PreferenceStore::Current().HasKey(LuckyWheel::FIRST_CLAIM_KEY));

    UserData::SetCurrentLevel(6);
    auto first = LuckyWheel::StartSpin(random);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->eventName, "First_claim_wheel");
    EXPECT_EQ(UserData::LevelSpin(), 11);
    EXPECT_GE(first->roll, 0);
    EXPECT_LE(first->roll, 100);
    EXPECT_EQ(first->slot, LuckyWheel::CheckRatioRange(first->roll));
    EXPECT_FLOAT_EQ(first->targetAngle, 3600.0f + 60.0f * first->slot);
    // The spin at level 6 moved the gate to 11, so a second one at the same level is refused.
    EXPECT_FALSE(LuckyWheel::StartSpin(random));
    EXPECT_EQ(LuckyWheel::CurrentProgress().Text(), "0/5");

    UserData::SetCurrentLevel(12);  // one level past the gate
    auto second = LuckyWheel::StartSpin(random);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->eventName, "Claim_wheel");
    // The new gate counts from the level spun at, not from the old gate: 12 + 5 is 17, where 11 +
    // 5 would be 16.
    EXPECT_EQ(UserData::LevelSpin(), 17);

    // A seed repeats its rolls.
    engine::Random a(99), b(99);
    // Levels 17 and 22 each stand exactly on the gate left by the spin before, so both results
    // hold a value when dereferenced.
    UserData::SetCurrentLevel(17);
    int rollA = LuckyWheel::StartSpin(a)->roll;
    UserData::SetCurrentLevel(22);
    EXPECT_EQ(LuckyWheel::StartSpin(b)->roll, rollA);
}

TEST_F(LuckyWheelTest, TheSpinLandsTheRolledGiftAtTheTop) {
    for (int slot = 0; slot < LuckyWheel::NUM_OF_GIFT; ++slot) {
        const float target = LuckyWheel::TargetAngle(slot);
        // Different frame lengths end the loop at different times, yet each must finish on the
        // same angle.
        for (double frame : {1.0 / 60, 1.0 / 30, 0.037}) {
            const float end = FinalAngle(target, frame);
            EXPECT_FLOAT_EQ(end, target) << slot << " " << frame;
            // The slot's own angle plus the wheel's is a whole number of turns: it is on top.
            const float onWheel = std::fmod(end + LuckyWheel::SlotAngle(slot), 360.0f);
            EXPECT_NEAR(onWheel, 0.0f, 1e-3f) << slot;
        }
    }
    // Slots sit 60 degrees apart in the negative direction, and a target is ten full turns plus
    // the slot's share. Slot 2 gets 3600 + 120 = 3720, and adding its own -120 leaves 3600, a
    // whole number of turns.
    EXPECT_FLOAT_EQ(LuckyWheel::SlotAngle(2), -120.0f);
    EXPECT_FLOAT_EQ(LuckyWheel::TargetAngle(5), 3900.0f);
}

TEST_F(LuckyWheelTest, TheAuthoredCurveTurnsOneWayAndSlowsToItsEnd) {
    const float target = LuckyWheel::TargetAngle(3);
    float last = 0;
    for (int i = 0; i <= 500; ++i) {
        const float angle = LuckyWheel::WheelAngleAt(wheel.curve, target, i * 0.01);
        // The small slack absorbs float rounding between neighbouring samples.
        EXPECT_GE(angle, last - 1e-3f) << i * 0.01 << " s";
        last = angle;
    }
    // Mid-spin the wheel is well on its way; the last half second moves it little.
    EXPECT_GT(LuckyWheel::WheelAngleAt(wheel.curve, target, 2.5), 0.6f * target);
    // Slot 3's target is 3780 degrees, so at 2.5 s the wheel must be between 2268 and 3591, and at
    // 4.5 s past 3742.
    EXPECT_LT(LuckyWheel::WheelAngleAt(wheel.curve, target, 2.5), 0.95f * target);
    EXPECT_GT(LuckyWheel::WheelAngleAt(wheel.curve, target, 4.5), 0.99f * target);
}

TEST_F(LuckyWheelTest, GiftsPay) {
    auto gift = [](Reward type, int count) {
        DataGiftWheel g;
        g.TypeReward = type;
        g.Count = count;
        return g;
    };
    LuckyWheel::ClaimGift(gift(Reward::COIN, 300));
    EXPECT_EQ(UserData::Coin(), 300);
    LuckyWheel::ClaimGift(gift(Reward::SORT, 3));
    // Count sets the coins paid, but not the tools: gifts of 3 and 5 both leave a tool count of 1.
    EXPECT_EQ(UserData::GetToolBoster(Tool::SORT), 1);
    LuckyWheel::ClaimGift(gift(Reward::VIP_SLOT, 5));
    EXPECT_EQ(UserData::GetToolBoster(Tool::VIP_SLOT), 1);
    LuckyWheel::ClaimGift(gift(Reward::SHUFFLE, 1));
    EXPECT_EQ(UserData::GetToolBoster(Tool::SHUFFLE), 1);
    LuckyWheel::ClaimGift(gift(Reward::TICKET, 10));
    EXPECT_EQ(UserData::Ticket(), 50);
    // Still 300: the tool and ticket gifts must not touch the coins.
    EXPECT_EQ(UserData::Coin(), 300);
}

TEST_F(LuckyWheelTest, ABadWheelFileNamesFileFieldAndProblem) {
    nlohmann::json good = *engine::Resources::LoadJson(WheelData::RESOURCE);
    auto parse = [](const nlohmann::json& j) { WheelData::Parse(j); };
    EXPECT_EQ(RecordFile::Check(good, parse), "");
    EXPECT_EQ(wheel.gifts.size(), 6u);
    EXPECT_EQ(wheel.gifts[5].TypeReward, Reward::COIN);

    auto with = [&](auto change) {
        // Each case changes its own copy of the good record, so the reported line comes from that
        // one change.
        nlohmann::json j = good;
        change(j);
        return RecordFile::Check(j, parse);
    };
    EXPECT_EQ(with([](auto& j) { j["gifts"].erase(0); }), "gifts: must hold 6 gifts, has 5");
    EXPECT_EQ(with([](auto& j) { j["gifts"][2]["TypeReward"] = "GEM"; }),
              "gifts[2].TypeReward: must be COIN, TICKET, SHUFFLE, SORT or VIP_SLOT, got 'GEM'");
    EXPECT_EQ(with([](auto& j) { j["gifts"][1]["Count"] = 0; }),
              "gifts[1].Count: must be 1 to 1000000, got 0");
    // The curve has to end at time 1, value 1, since that end point is what brings a spin exactly
    // onto its target angle.
    EXPECT_EQ(with([](auto& j) { j["curve"]["keys"][3]["value"] = 0.9; }),
              "curve.keys[3]: must be time 1, value 1");
    EXPECT_EQ(with([](auto& j) { j["curve"]["keys"][2]["time"] = 0.1; }),
              "curve.keys[2].time: must come after the key before it");
    EXPECT_EQ(with([](auto& j) { j.erase("curve"); }), "curve: missing");
}

}  // namespace
