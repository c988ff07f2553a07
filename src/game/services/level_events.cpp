/*
 * Each event becomes one text line that is appended to a process-wide list and written to the log;
 * the once-only variant asks UserData for the name first and stops if it is already known.
 */
#include "game/services/level_events.h"

#include "engine/core/log.h"
#include "game/core/user_data.h"

namespace {
// The list is built on first use, so a call made during another file's static initialization still
// finds it constructed.
std::vector<std::string>& Log() {
    static std::vector<std::string> sent;
    return sent;
}
void Record(const std::string& line) {
    Log().push_back(line);
    engine::Log::Info("Event {}", line);
}
}  // namespace

void LevelEvents::AddTrackingEvent(const std::string& name) { Record("track:" + name); }

void LevelEvents::AddFirstTrackingEvent(const std::string& name) {
    if (UserData::CheckUniqueKey(name))
        return;
    UserData::SetUniqueKey(name);
    AddTrackingEvent(name);
}

void LevelEvents::PushAttributionEvent(const std::string& name) { Record("attr:" + name); }

void LevelEvents::PushAttributionEventAchieved(int level) {
    Record("attr:af_achieved_level complete_level=" + std::to_string(level));
}

void LevelEvents::SendEventWithValue(const std::string& name, const std::string& parameter,
                                     double value) {
    // The cast drops the fraction: 12.9 is recorded as 12.
    Record("track:" + name + " " + parameter + "=" + std::to_string(static_cast<long long>(value)));
}

const std::vector<std::string>& LevelEvents::Sent() { return Log(); }

void LevelEvents::Clear() { Log().clear(); }
