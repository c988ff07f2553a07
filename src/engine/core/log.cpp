/*
 * Sends each line to spdlog if it reaches the minimum level, then to the registered listeners
 * whatever its level. Listeners, the id counter and the level are shared by the whole process and
 * have no lock.
 */
#include "engine/core/log.h"

#include <spdlog/spdlog.h>

#include <map>

namespace engine {
namespace {
// Built on first use, so listeners can be added during static initialization.
std::map<int, Log::Listener>& Listeners() {
    static std::map<int, Log::Listener> listeners;
    return listeners;
}
int nextListenerId = 1;
LogLevel minLevel = LogLevel::Info;
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
    if (level >= minLevel) {
        switch (level) {
            case LogLevel::Info: spdlog::info("{}", line); break;
            case LogLevel::Warn: spdlog::warn("{}", line); break;
            case LogLevel::Error: spdlog::error("{}", line); break;
        }
    }
    // Copy so a listener may remove itself while being called.
    auto listeners = Listeners();
    // Runs in order of id; a listener removed during this loop is still called for this line.
    for (auto& [id, listener] : listeners)
        listener(level, line);
}

int Log::AddListener(Listener listener) {
    int id = nextListenerId++;
    Listeners()[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) { Listeners().erase(id); }

void Log::SetMinLevel(LogLevel level) { minLevel = level; }

}  // namespace engine
