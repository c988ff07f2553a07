#include "game/app/game_app.h"

#include <gtest/gtest.h>

TEST(ScriptedTapTest, ReadsPixelsAndVehiclesAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int frame, vehicle;
        float x, y;
    } cases[] = {
        {"30:v0", true, 30, 0, 0, 0},
        {"0:v12", true, 0, 12, 0, 0},
        {"120:270,480", true, 120, -1, 270, 480},
        {"5:10.5,20.25", true, 5, -1, 10.5f, 20.25f},
        {"30", false, 0, 0, 0, 0},
        {"30:v", false, 0, 0, 0, 0},
        {"-1:v0", false, 0, 0, 0, 0},
        {"30:v-2", false, 0, 0, 0, 0},
        {"30:1,2,3", false, 0, 0, 0, 0},
        {"30:v1x", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptedTap tap;
        ASSERT_EQ(ParseScriptedTap(c.text, tap), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(tap.frame, c.frame) << c.text;
        EXPECT_EQ(tap.vehicle, c.vehicle) << c.text;
        EXPECT_FLOAT_EQ(tap.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(tap.y, c.y) << c.text;
    }
}
