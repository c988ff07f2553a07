#pragma once
// The bounds of the command-line options and the one-line messages that name them. The option
// library's own checks answer with its number types' limits ("not in range 0.000000 to 1797...",
// a 309-digit number); these say the range the game can honour, in words.
#include "game/app/game_app.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct OptionChecks {
    // An hour at 60 Hz: more than any level needs, and far from the int limit the frame
    // counters would overflow at.
    static constexpr int64_t kMaxFrames = 60 * 60 * 60;
    static constexpr int64_t kMaxLevel = 2147483647;
    static constexpr int64_t kMinSize = 64;
    static constexpr int64_t kMaxSize = 8192;

    // Empty when text is a whole number in [min, max]; else "must be <what> from <min> to
    // <max>, got <text>" (the text quoted and escaped).
    static std::string WholeNumber(std::string_view text, int64_t min, int64_t max,
                                   std::string_view what);
    // Empty when text is a decimal number in [min, max]; "nan", "inf" and trailing junk are
    // refused (the option library's range check lets NaN through: no comparison fails).
    static std::string Number(std::string_view text, double min, double max, std::string_view what);
    // Empty when text can name a folder: an empty one would fall back to the player's own saves.
    static std::string Folder(std::string_view text);
    // A seed: any whole number that fits 64 bits unsigned.
    static std::optional<uint64_t> Seed(std::string_view text, std::string& error);
    // Empty when every tap lands on the screen and within the run; else the first problem.
    static std::string Taps(const GameOptions& options);
};
