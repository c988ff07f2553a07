/*
 * Checks the engine's calendar time: turning moments into text and back, day and second arithmetic
 * across month and year ends, and the clocks that supply the current moment. LocalDateTime values
 * carry the results, and a process-wide current clock can be replaced by a fake that a test moves
 * by hand and must put back afterwards.
 */
#include "engine/core/wall_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return {y, mo, d, h, mi, s};
}

TEST(WallClockTest, TextRoundTripsAndRefusesWhatIsNotAMoment) {
    const LocalDateTime t = At(2026, 12, 31, 23, 59, 7);
    EXPECT_EQ(FormatIso8601(t), "2026-12-31T23:59:07");
    EXPECT_EQ(ParseIso8601(FormatIso8601(t)), t);
    EXPECT_EQ(FormatIso8601(At(5, 1, 2)), "0005-01-02T00:00:00");

    // The shorter forms a person types for --now.
    EXPECT_EQ(ParseIso8601("2027-01-01"), At(2027, 1, 1));
    EXPECT_EQ(ParseIso8601("2027-01-01T08:30"), At(2027, 1, 1, 8, 30));
    EXPECT_EQ(ParseIso8601("2027-01-01 08:30:15"), At(2027, 1, 1, 8, 30, 15));
    EXPECT_EQ(ParseIso8601("2024-02-29"), At(2024, 2, 29));

    // These must be refused, not rounded or cut short: 2100 is no leap year because it divides by
    // 100 but not by 400, and a zone letter or fraction after a good time spoils it.
    for (const char* bad :
         {"", "garbage", "2026-13-01", "2026-02-29", "2100-02-29", "2026-04-31", "2026-1-01",
          "2026-01-01T24:00:00", "2026-01-01T12:60", "2026-01-01T12:00:61", "2026-01-01T12",
          "2026-01-01X12:00:00", "2026-01-01T12:00:00Z", "2026-01-01T12:00:00.5", "12/24/2026",
          "-001-01-01", "2026-01-01T1a:00:00"})
        EXPECT_FALSE(ParseIso8601(bad)) << bad;
}

TEST(WallClockTest, CalendarArithmetic) {
    EXPECT_EQ(At(2026, 1, 1).DayOfYear(), 1);
    EXPECT_EQ(At(2026, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
    // 31 days of January, 29 of February in a leap year, plus 1.
    EXPECT_EQ(At(2024, 3, 1).DayOfYear(), 61);
    EXPECT_EQ(At(1970, 1, 1).DayNumber(), 0);
    EXPECT_EQ(At(1969, 12, 31).DayNumber(), -1);
    EXPECT_EQ(At(2027, 1, 1).DayNumber() - At(2026, 12, 31).DayNumber(), 1);

    EXPECT_EQ(At(2026, 12, 31, 23, 59).PlusSeconds(120), At(2027, 1, 1, 0, 1));
    EXPECT_EQ(At(2027, 1, 1, 0, 1).PlusSeconds(-120), At(2026, 12, 31, 23, 59));
    EXPECT_EQ(At(2024, 2, 28, 12).PlusDays(1), At(2024, 2, 29, 12));
    EXPECT_EQ(At(2026, 3, 1).PlusDays(-1), At(2026, 2, 28));
    EXPECT_EQ(At(1970, 1, 1).PlusSeconds(-1), At(1969, 12, 31, 23, 59, 59));
    // Ten years of 365 days plus the leap days of 2028, 2032 and 2036.
    EXPECT_EQ(At(2026, 6, 15).PlusDays(3653), At(2036, 6, 15));

    EXPECT_LT(At(2026, 12, 31, 23, 59, 59), At(2027, 1, 1));
    EXPECT_LT(At(2026, 1, 2), At(2026, 1, 10));
}

TEST(WallClockTest, TheInstalledClockIsTheOneRead) {
    auto fake = std::make_unique<FakeClock>(At(2026, 12, 31, 23, 59));
    // Ownership moves to WallClock on the next line, so this plain pointer is kept to move the
    // clock; it must not be used after SetCurrent(nullptr).
    FakeClock* clock = fake.get();
    WallClock::SetCurrent(std::move(fake));
    EXPECT_EQ(WallClock::Current().Now(), At(2026, 12, 31, 23, 59));
    clock->AdvanceSeconds(120);
    EXPECT_EQ(WallClock::Current().Now(), At(2027, 1, 1, 0, 1));
    clock->AdvanceDays(-3);
    EXPECT_EQ(WallClock::Current().Now(), At(2026, 12, 29, 0, 1));

    // Null brings back the system clock, which also keeps the fake from leaking into later tests.
    WallClock::SetCurrent(nullptr);
    const LocalDateTime system = WallClock::Current().Now();
    EXPECT_TRUE(system.Valid());
    EXPECT_GE(system.year, 2024);
}

TEST(WallClockTest, AShiftedClockStartsAtItsMomentAndRunsOn) {
    ShiftedClock clock(At(2030, 5, 1, 9));
    const LocalDateTime now = clock.Now();
    EXPECT_GE(now, At(2030, 5, 1, 9));
    EXPECT_LT(now, At(2030, 5, 1, 9, 1));
}

}  // namespace
}  // namespace engine
