/*
 * Checks option values while they are still text, or once parsed in the case of taps, and words
 * the refusal for the player. The text and tap checks answer with an empty string for a good value
 * and a message otherwise, while the seed check returns the parsed number and fills an error
 * string. Nothing is stored between calls.
 */
#include "game/app/option_checks.h"

#include "engine/resource/log_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The whole text as a number of type T; empty on anything else (a sign where none belongs,
// trailing text, a number past T's range).
template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that does not fit, so "12x" leaves stop short of end,
    // and "-1" fails outright for an unsigned T.
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::string OptionChecks::WholeNumber(std::string_view text, int64_t min, int64_t max,
                                      std::string_view what) {
    std::optional<int64_t> value = Whole<int64_t>(text);
    if (value && *value >= min && *value <= max)
        return {};
    return fmt::format("must be {} from {} to {}, got {}", what, min, max, engine::Quoted(text));
}

std::string OptionChecks::Number(std::string_view text, double min, double max,
                                 std::string_view what) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    const double value = copy.empty() ? 0.0 : std::strtod(copy.c_str(), &end);
    if (!copy.empty() && end == copy.c_str() + copy.size() && errno == 0 && std::isfinite(value) &&
        value >= min && value <= max)
        return {};
    return fmt::format("must be {} from {} to {}, got {}", what, min, max, engine::Quoted(text));
}

std::string OptionChecks::Folder(std::string_view text) {
    if (!text.empty())
        return {};
    return "must name a folder; an empty one would mean the player's own saves (leave the "
           "option out for those)";
}

std::optional<uint64_t> OptionChecks::Seed(std::string_view text, std::string& error) {
    std::optional<uint64_t> value = Whole<uint64_t>(text);
    // On success error is left as it was; callers should test the returned value, not the text.
    if (!value)
        error = fmt::format("must be a whole number from 0 to {}, got {}", UINT64_MAX,
                            engine::Quoted(text));
    return value;
}

std::string OptionChecks::Taps(const GameOptions& options) {
    for (const ScriptedTap& tap : options.taps) {
        // Frames count from 0, so with a budget of 60 the last usable tap is at 59. A budget of 0
        // sets no such limit.
        if (options.frames > 0 && tap.frame >= options.frames)
            return fmt::format(
                "a tap at frame {} would never happen: the run stops after {} "
                "frames (--frames)",
                tap.frame, options.frames);
        // Vehicle taps carry no pixel to check. The range test is written positively and then
        // negated so that a NaN coordinate, which fails each comparison, is refused too.
        if (tap.vehicle < 0 &&
            !(tap.x >= 0 && tap.x < options.width && tap.y >= 0 && tap.y < options.height))
            return fmt::format(
                "the tap at frame {} ({}, {}) is off the {}x{} screen: x must be "
                "from 0 to {} and y from 0 to {}",
                tap.frame, tap.x, tap.y, options.width, options.height, options.width - 1,
                options.height - 1);
    }
    return {};
}
