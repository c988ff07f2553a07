#pragma once
// Stand-in for the analytics and attribution sending layer, until the services package is
// built: the board's level events under their final names, written to the log at info and kept
// in memory so tests can read what was sent. Once-only events use the same guards in the
// preference store the real layer will use.
#include <string>
#include <vector>

class LevelEvents {
  public:
    static void AddTrackingEvent(const std::string& name);
    // At most once per install: the guard is the event name itself in the preference store.
    static void AddFirstTrackingEvent(const std::string& name);
    static void PushAttributionEvent(const std::string& name);
    static void PushAttributionEventAchieved(int level);
    // An analytics event with one numeric parameter.
    static void SendEventWithValue(const std::string& name, const std::string& parameter,
                                   double value);

    // Everything sent since the last Clear, as "kind:name" lines (kinds: track, attr).
    static const std::vector<std::string>& Sent();
    static void Clear();
};
