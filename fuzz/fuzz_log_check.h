#pragma once
// What every fuzz target asks of the log besides not crashing: the program's output is
// silenced for speed, and any line that would span two lines or carry bytes a terminal could
// act on stops the run as a finding.
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

inline void CheckLogLines() {
    spdlog::set_level(spdlog::level::off);
    engine::Log::AddListener([](engine::LogLevel, const std::string& line) {
        for (unsigned char c : line) {
            if (c < 0x20 || c == 0x7f) {
                std::fprintf(stderr, "log line with control byte 0x%02x: %s\n", c, line.c_str());
                std::abort();
            }
        }
    });
}

}  // namespace fuzz
