#pragma once
// The calendar time of the player's device, behind one replaceable clock so every rule that
// depends on the date (daily calendars, growth per launch) can be run at any date: tests install
// a FakeClock, a run started with --now a clock shifted to that moment.
//
// Times are local wall-clock times with no zone: a player's "day" is the day their own clock
// shows. Stored as text they use ISO 8601 without an offset ("2026-12-31T23:59:00"), written
// and read back by the functions below.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // 1 for 1 January, up to 365 or 366.
    int DayOfYear() const;
    // Days since 1970-01-01 (negative before), for ordering and counting calendar days.
    long DayNumber() const;
    // This time moved by whole seconds (negative goes back), across days, months and years.
    LocalDateTime PlusSeconds(long long seconds) const;
    LocalDateTime PlusDays(long days) const { return PlusSeconds(days * 86400LL); }

    // Whether the fields name a real moment: a valid date (leap years counted), 0..23 hours,
    // 0..59 minutes and seconds.
    bool Valid() const;

    auto operator<=>(const LocalDateTime&) const = default;
};

// "YYYY-MM-DDTHH:MM:SS", years 0000 to 9999.
std::string FormatIso8601(const LocalDateTime& time);
// Reads what FormatIso8601 writes, and the shorter "YYYY-MM-DD" and "YYYY-MM-DDTHH:MM" (a space
// may stand for the T). Empty for anything else, including an impossible date like 02-30.
std::optional<LocalDateTime> ParseIso8601(std::string_view text);

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual LocalDateTime Now() const = 0;

    // The clock the game reads; the system clock until SetCurrent installs another.
    // SetCurrent(nullptr) goes back to the system clock.
    static const WallClock& Current();
    static void SetCurrent(std::unique_ptr<WallClock> clock);
};

// The device's own clock in its local time zone.
class SystemClock : public WallClock {
  public:
    LocalDateTime Now() const override;
};

// Stands still at the time it is given until told to move: tests step it across midnight,
// over missed days or backwards.
class FakeClock : public WallClock {
  public:
    explicit FakeClock(LocalDateTime now) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    void Set(LocalDateTime now) { now_ = now; }
    void AdvanceSeconds(long long seconds) { now_ = now_.PlusSeconds(seconds); }
    void AdvanceDays(long days) { now_ = now_.PlusDays(days); }

  private:
    LocalDateTime now_;
};

// Starts at a chosen moment and runs on at the pace of real time, so a run can begin on any
// date and still see the minutes pass.
class ShiftedClock : public WallClock {
  public:
    explicit ShiftedClock(LocalDateTime start);
    LocalDateTime Now() const override;

  private:
    LocalDateTime start_;
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace engine
