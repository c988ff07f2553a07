/*
 * Checks the exact results of the Utils conversion helpers by walking tables of inputs and
 * expected outputs. The loops use EXPECT, so one wrong row does not hide the rows after it, and
 * the input is streamed into the message to tell which row failed. The tests share no state and
 * can run in any order.
 */
#include "game/core/utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

TEST(UtilsTest, BoolsAndInts) {
    EXPECT_EQ(Utils::BoolToInt(true), 1);
    EXPECT_EQ(Utils::BoolToInt(false), 0);
    // Only 1 converts to true. 2 and -1 give false here, unlike the built-in conversion from int
    // to bool, where anything but zero is true.
    const struct {
        int input;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto c : cases)
        EXPECT_EQ(Utils::IntToBool(c.input), c.expected) << c.input;
}

TEST(UtilsTest, IntToStringPadsNineAndBelow) {
    // A "0" goes in front of any value of nine or less, whatever its sign, so -3 becomes "0-3".
    // Longer numbers are neither padded nor cut.
    const struct {
        int input;
        const char* expected;
    } cases[] = {{9, "09"},   {10, "10"}, {5, "05"},   {0, "00"},
                 {-3, "0-3"}, {20, "20"}, {123, "123"}};
    for (auto c : cases)
        EXPECT_EQ(Utils::IntToString(c.input), c.expected) << c.input;
}

TEST(UtilsTest, FormatNumber) {
    // Halves round away from zero: 1250 is 1.25 thousands and gives "1.3K", -1250 gives "-1.3K".
    // The unit is chosen before the rounding, so 999999 stays in thousands and reads "1000K", not
    // "1M". Trailing zeros are dropped.
    const struct {
        int64_t input;
        const char* expected;
    } cases[] = {
        // plain
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        // thousands, one decimal
        {1000, "1K"},
        {-1000, "-1K"},
        {1500, "1.5K"},
        {-1500, "-1.5K"},
        {1049, "1K"},
        {1050, "1.1K"},
        {1250, "1.3K"},
        {-1250, "-1.3K"},
        {1949, "1.9K"},
        {1950, "2K"},
        {999949, "999.9K"},
        {999999, "1000K"},
        {-999999, "-1000K"},
        // millions, two decimals
        {1000000, "1M"},
        {-1000000, "-1M"},
        {1234567, "1.23M"},
        {1235000, "1.24M"},
        {-1235000, "-1.24M"},
        {1200000, "1.2M"},
        {999999999, "1000M"},
        // thousand millions, three decimals
        {1000000000, "1B"},
        {-1000000000, "-1B"},
        {1234567890, "1.235B"},
        {1999999999, "2B"},
        {1500000000, "1.5B"},
        {1000500000, "1.001B"},
        {std::numeric_limits<int64_t>::max(), "9223372036.855B"},
        {std::numeric_limits<int64_t>::min(), "-9223372036.855B"},
    };
    for (auto c : cases)
        EXPECT_EQ(Utils::FormatNumber(c.input), c.expected) << c.input;
}

// Each language writes its decimal mark, its digit groups and its units its own way.
TEST(UtilsTest, NumbersFollowTheLanguage) {
    const struct {
        int64_t input;
        int language;
        const char* shortForm;
        const char* grouped;
    } cases[] = {
        {999, 0, "999", "999"},
        {1500, 0, "1.5K", "1,500"},
        {1500, 1, "1,5K", "1.500"},
        {1500, 2, "1,5\u041A", "1\u00A0500"},
        {1500, 3, "1,5K", "1.500"},
        {1500, 4, "1,5\u00A0mil", "1.500"},
        {2340000, 0, "2.34M", "2,340,000"},
        {2340000, 1, "2,34Tr", "2.340.000"},
        {2340000, 2, "2,34\u041C", "2\u00A0340\u00A0000"},
        {2340000, 3, "2,34M", "2.340.000"},
        {2340000, 4, "2,34\u00A0mi", "2.340.000"},
        {-1234567, 3, "-1,23M", "-1.234.567"},
        {1500000000, 2, "1,5\u041C\u043B\u0440\u0434", "1\u00A0500\u00A0000\u00A0000"},
        // An unknown language writes as English does.
        {1500, 9, "1.5K", "1,500"},
    };
    for (auto c : cases) {
        EXPECT_EQ(Utils::FormatNumber(c.input, c.language), c.shortForm)
            << c.input << " in " << c.language;
        EXPECT_EQ(Utils::GroupDigits(c.input, c.language), c.grouped)
            << c.input << " in " << c.language;
    }
}
