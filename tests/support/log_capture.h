#pragma once
// The log lines of a case, every level, for the tests that check what the game says.
#include "engine/core/log.h"

#include <string>
#include <vector>

class LogCapture {
  public:
    LogCapture() {
        id_ = engine::Log::AddListener(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Has(const std::string& part) const { return Count(part) > 0; }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

  private:
    int id_;
};
