#pragma once
// The option library's validator for a whole-number option, checked as text before the library
// converts it, so the message names the program's range in words instead of the type's limits.
// Header-only: the option library is linked by the programs, not by the game library.
#include "game/app/option_checks.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

inline CLI::Validator NumberOption(double min, double max, std::string what) {
    return CLI::Validator(
        [=](std::string& text) { return OptionChecks::Number(text, min, max, what); },
        std::to_string(min) + ".." + std::to_string(max));
}

inline CLI::Validator FolderOption() {
    return CLI::Validator([](std::string& text) { return OptionChecks::Folder(text); }, "DIR");
}

inline CLI::Validator WholeNumberOption(int64_t min, int64_t max, std::string what) {
    return CLI::Validator(
        [=](std::string& text) { return OptionChecks::WholeNumber(text, min, max, what); },
        std::to_string(min) + ".." + std::to_string(max));
}
