/*
 * Reads a remote value in two steps: the name is looked up among the declarations held by
 * RemoteServicesManager, then the preference store is asked for it with the parsed default text as
 * the fallback. The getter chosen decides how the default is parsed; the declared Type is not
 * consulted here. The Read functions serve callers that already hold the entry.
 */
#include "game/services/qf_data.h"

#include "engine/prefs/preference_store.h"
#include "game/services/qf_remote_config.h"
#include "game/services/qf_utils.h"
#include "game/services/remote_services_manager.h"

#include <charconv>
#include <cstdlib>

namespace QuillfenSDK {

namespace {

// With no manager instance the answer is the same nullptr as for an undeclared name, so the
// getters fall back in the same way.
const RemoteConfigData* Lookup(const std::string& key) {
    RemoteServicesManager* manager = RemoteServicesManager::Instance();
    return manager ? manager->GetRemoteConfigData(key) : nullptr;
}

bool Missing(const RemoteConfigData* entry, const std::string& key) {
    if (entry)
        return false;
    QF_Utils::Log("Fetching Remote Config Data Key " + key + " not found!", LogType::Warning);
    return true;
}

}  // namespace

// The whole text must be a number that fits an int. "42" gives 42, while "42px", " 42", "+42" and
// empty text give 0, as does a number out of range.
int QF_Data::ParseIntDefault(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return 0;
    return value;
}

// Follows the same whole-text rule and ignores the locale, so the decimal mark is a point: "1.5"
// gives 1.5 and "1,5" gives 0.
float QF_Data::ParseFloatDefault(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return 0.0f;
    return value;
}

int QF_Data::ReadInt(const RemoteConfigData* entry, const std::string& key) {
    if (Missing(entry, key))
        return 0;
    return engine::PreferenceStore::Current().GetInt(entry->VariableName,
                                                     ParseIntDefault(entry->DefaultValue));
}

float QF_Data::ReadFloat(const RemoteConfigData* entry, const std::string& key) {
    if (Missing(entry, key))
        return 0.0f;
    return engine::PreferenceStore::Current().GetFloat(entry->VariableName,
                                                       ParseFloatDefault(entry->DefaultValue));
}

bool QF_Data::ReadBool(const RemoteConfigData* entry, const std::string& key) {
    if (Missing(entry, key))
        return false;
    const int fallback = QF_Utils::StringToBool(entry->DefaultValue) ? 1 : 0;
    // Booleans are stored as integers and only 1 counts as true; a stored 2 reads as false.
    return engine::PreferenceStore::Current().GetInt(entry->VariableName, fallback) == 1;
}

std::optional<std::string> QF_Data::ReadString(const RemoteConfigData* entry,
                                               const std::string& key) {
    if (Missing(entry, key))
        return std::nullopt;
    return engine::PreferenceStore::Current().GetString(entry->VariableName, entry->DefaultValue);
}

int QF_Data::GetIntData(const std::string& key) { return ReadInt(Lookup(key), key); }
float QF_Data::GetFloatData(const std::string& key) { return ReadFloat(Lookup(key), key); }
bool QF_Data::GetBoolData(const std::string& key) { return ReadBool(Lookup(key), key); }
std::optional<std::string> QF_Data::GetStringData(const std::string& key) {
    return ReadString(Lookup(key), key);
}

}  // namespace QuillfenSDK
