/*
 * Does calendar arithmetic by turning a date into a count of days since 1970, moving that integer
 * and turning it back, so month ends and leap years need no special cases. Parsing reads digits at
 * fixed positions and checks the result as a date only at the end. One process-wide slot holds the
 * installed clock, and an empty slot means the system clock. The shifted clock adds elapsed steady
 * time to its starting moment through the same day arithmetic.
 */
#include "engine/core/wall_clock.h"

#include <fmt/format.h>

#include <ctime>

namespace engine {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table directly, so it must already be 1 to 12.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil
// algorithms): exact for every year we can write, no time-zone library involved.
long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and the last term moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    // Integer division truncates toward zero, so negative values are biased first to round down
    // and keep doe in 0..146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Reads exactly `width` digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t width, int& out) {
    // On failure out may hold a partial number; ParseIso8601 then drops the whole result.
    if (pos + width > text.size())
        return false;
    out = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

std::unique_ptr<WallClock>& Installed() {
    static std::unique_ptr<WallClock> clock;
    return clock;
}

}  // namespace

int LocalDateTime::DayOfYear() const {
    // For 2024-03-01 the difference is 31 + 29 = 60 days, which makes it day 61.
    return static_cast<int>(DayNumber() - DaysFromCivil(year, 1, 1)) + 1;
}

long LocalDateTime::DayNumber() const { return DaysFromCivil(year, month, day); }

LocalDateTime LocalDateTime::PlusSeconds(long long seconds) const {
    long long total = static_cast<long long>(DayNumber()) * 86400LL + hour * 3600LL +
                      minute * 60LL + second + seconds;
    // Rounds down so that rest stays in 0..86399: a total of -1 gives day -1 and rest 86399, which
    // is 1969-12-31 at 23:59:59.
    long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    long long rest = total - days * 86400;
    LocalDateTime out;
    CivilFromDays(static_cast<long>(days), out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

bool LocalDateTime::Valid() const {
    // The month is tested before DaysInMonth is called, because that function uses it as an index.
    return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

std::string FormatIso8601(const LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

std::optional<LocalDateTime> ParseIso8601(std::string_view text) {
    LocalDateTime t;
    // The length test must come before text[4] and text[7] are read; a shorter text would be
    // indexed past its end.
    if (!Digits(text, 0, 4, t.year) || text.size() < 10 || text[4] != '-' ||
        !Digits(text, 5, 2, t.month) || text[7] != '-' || !Digits(text, 8, 2, t.day))
        return std::nullopt;
    if (text.size() > 10) {
        // "THH:MM" or "THH:MM:SS" after the date, nothing more.
        if ((text[10] != 'T' && text[10] != ' ') || (text.size() != 16 && text.size() != 19) ||
            !Digits(text, 11, 2, t.hour) || text[13] != ':' || !Digits(text, 14, 2, t.minute))
            return std::nullopt;
        if (text.size() == 19 && (text[16] != ':' || !Digits(text, 17, 2, t.second)))
            return std::nullopt;
    }
    // Digits checks only the shape, so 2026-02-30 gets this far and is turned away here.
    if (!t.Valid())
        return std::nullopt;
    return t;
}

const WallClock& WallClock::Current() {
    static const SystemClock system;
    const auto& installed = Installed();
    return installed ? *installed : static_cast<const WallClock&>(system);
}

// Installing a clock destroys the one before it, so a reference from Current() must not be kept
// across this call.
void WallClock::SetCurrent(std::unique_ptr<WallClock> clock) { Installed() = std::move(clock); }

LocalDateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    // std::tm counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second reads as the last ordinary second of its minute.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return t;
}

ShiftedClock::ShiftedClock(LocalDateTime start)
    : start_(start), startedAt_(std::chrono::steady_clock::now()) {}

LocalDateTime ShiftedClock::Now() const {
    // The steady clock ignores changes to the device's time, and the cast drops fractions: 59.9 s
    // counts as 59.
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - startedAt_);
    return start_.PlusSeconds(elapsed.count());
}

}  // namespace engine
