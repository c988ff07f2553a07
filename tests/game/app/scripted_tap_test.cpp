/*
 * Checks how text becomes scripted taps and option values, and how bad input is refused.
 * ParseScriptedTap reads a frame followed by either a vehicle number or a pixel, and
 * OptionChecks::Taps then holds the parsed taps against the screen and the length of the run. The
 * WholeNumber, Number, Folder and Taps checks answer with an empty string for accepted input and
 * with the message otherwise. The tables compare the start of a message, so a row can leave out
 * its tail.
 */
#include "game/app/game_app.h"
#include "game/app/option_checks.h"

#include <gtest/gtest.h>

TEST(ScriptedTapTest, ReadsPixelsAndVehiclesAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        // A vehicle of -1 marks a pixel tap: "120:270,480" gives frame 120, vehicle -1 and the
        // point (270, 480). A vehicle tap such as "0:v12" leaves the point at (0, 0).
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
        // The zeros in the refused rows are only filler; what a failed parse leaves in the tap is
        // not checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(tap.frame, c.frame) << c.text;
        EXPECT_EQ(tap.vehicle, c.vehicle) << c.text;
        EXPECT_FLOAT_EQ(tap.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(tap.y, c.y) << c.text;
    }
}

TEST(ScriptedTapTest, EveryPartIsBoundedAndTheMessageNamesTheBound) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"5:nan,nan", "the x must be a pixel from 0 to 8191, got \"nan\""},
        {"5:1e400,2", "the x must be a pixel from 0 to 8191, got \"1e400\""},
        {"5:2,inf", "the y must be a pixel from 0 to 8191, got \"inf\""},
        {"99999999999:v0", "the frame must be a whole number from 0 to 216000"},
        {"4294967297:v0", "the frame must be a whole number from 0 to 216000"},
        {"216001:1,1", "the frame must be a whole number from 0 to 216000"},
        {"5:v4294967296", "the vehicle must be a whole number from 0 to 399"},
        {"5:v\n", "the vehicle must be a whole number from 0 to 399, got \"\\n\""},
    };
    // 4294967297 is 2^32 + 1 and would wrap to frame 1 in 32 bits, while 216001 is just one past
    // the limit. The last row's line break comes back escaped, which keeps the message on one
    // line.
    for (const auto& c : cases) {
        ScriptedTap tap;
        std::string error;
        EXPECT_FALSE(ParseScriptedTap(c.text, tap, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(ScriptedTapTest, TapsMustLandOnTheScreenAndWithinTheRun) {
    GameOptions options;  // 540 x 960
    const struct {
        ScriptedTap tap;
        int frames;
        const char* error;  // empty: accepted
    } cases[] = {
        {{10, -1, 0, 0}, 0, ""},
        {{10, -1, 539, 959}, 0, ""},
        {{10, -1, 540, 10}, 0, "the tap at frame 10 (540, 10) is off the 540x960 screen"},
        {{10, -1, -1, 10}, 0, "the tap at frame 10 (-1, 10) is off"},
        {{10, 3, 0, 0}, 11, ""},
        {{10, 3, 0, 0}, 10, "a tap at frame 10 would never happen: the run stops after 10"},
    };
    // With frames at 0 the tap at frame 10 is accepted, so 0 sets no end to the run. With 11
    // frames, numbered from 0, frame 10 is the last one; with 10 it is never reached. The screen's
    // edge works alike: x 539 is on it, 540 is off.
    for (const auto& c : cases) {
        options.taps = {c.tap};
        options.frames = c.frames;
        const std::string error = OptionChecks::Taps(options);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // Needed beside the check above, because every string starts with an empty one: without
        // this line an accepted row would pass even if it gave an error.
        EXPECT_EQ(error.empty(), *c.error == 0) << error;
    }
}

TEST(OptionChecksTest, NumbersAreCheckedAsTextAgainstTheGamesRange) {
    EXPECT_EQ(OptionChecks::WholeNumber("7", 1, 10, "a level number"), "");
    EXPECT_EQ(OptionChecks::WholeNumber("0", 1, 2147483647, "a level number"),
              "must be a level number from 1 to 2147483647, got \"0\"");
    EXPECT_EQ(OptionChecks::WholeNumber("abc", 1, 9, "a level number"),
              "must be a level number from 1 to 9, got \"abc\"");
    // 2147483647 fits an int but lies above 216000, and the longest row does not fit 64 bits. The
    // rows with spaces show that the whole text must be the number.
    for (const char* bad : {"-5", "2147483647", "1e3", "", " 5", "5 ", "99999999999999999999"})
        EXPECT_NE(OptionChecks::WholeNumber(bad, 0, 216000, "frames"), "") << bad;
    std::string error;
    // The largest seed is 2^64 - 1. One more must be refused, not wrapped round to 0.
    EXPECT_EQ(OptionChecks::Seed("18446744073709551615", error), UINT64_MAX);
    EXPECT_FALSE(OptionChecks::Seed("18446744073709551616", error));
    EXPECT_EQ(error,
              "must be a whole number from 0 to 18446744073709551615, got "
              "\"18446744073709551616\"");
    EXPECT_FALSE(OptionChecks::Seed("-1", error));
}

TEST(OptionChecksTest, AShareMustBeAFiniteNumberInRangeAndAFolderNotEmpty) {
    const struct {
        const char* text;
        bool ok;
    } shares[] = {{"0", true},    {"1", true},     {"0.25", true},  {"nan", false},
                  {"NaN", false}, {"inf", false},  {"-0.1", false}, {"1.5", false},
                  {"", false},    {"0.5x", false}, {"1e400", false}};
    for (const auto& c : shares) {
        // Names the text in every failure of this pass, since the checks inside do not all print
        // it.
        SCOPED_TRACE(c.text);
        // Both ends of the range are accepted. 1e400 is too large for a double, and nan needs
        // refusing in its own right because it compares false with either bound.
        const std::string error = OptionChecks::Number(c.text, 0.0, 1.0, "a share");
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (!c.ok) {
            EXPECT_EQ(error.rfind("must be a share from 0 to 1, got ", 0), 0u) << error;
        }
    }
    EXPECT_EQ(OptionChecks::Folder("/tmp/saves"), "");
    EXPECT_NE(OptionChecks::Folder("").find("must name a folder"), std::string::npos);
}
