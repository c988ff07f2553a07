/*
 * Prints two tab-separated views of a data folder to out, with messages on err and an exit code as
 * the result. PrintEvents checks its time text with ParseSince before it looks at the folder, then
 * lists what the event store's query gives. PrintRemoteConfig reads each declared value through
 * QF_Data, then finds its source by comparing it, as text, with the cached fetch document and the
 * service defaults. Shown and the reading switch must therefore format a value identically and
 * change together.
 */
#include "game/services/services_commands.h"

#include "engine/prefs/preference_store.h"
#include "game/services/event_store.h"
#include "game/services/qf_data.h"
#include "game/services/qf_remote_config.h"
#include "game/services/remote_services_manager.h"
#include "game/services/remote_value_conversion.h"
#include "game/services/safe_json.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace QuillfenSDK {

namespace {

// A converted value written as the command shows a read of the store.
std::string Shown(const RemoteConfigData& e, const nlohmann::json& v) {
    // v must already have the declared type, as ToDeclared leaves it: get throws on a JSON value
    // of another kind.
    switch (e.Type) {
        case DATA_TYPE::NUMBER: return std::to_string(v.get<int>());
        case DATA_TYPE::BOOLEAN: return v.get<bool>() ? "true" : "false";
        case DATA_TYPE::STRING: return SafeJson::Quote(v.get<std::string>());
        case DATA_TYPE::FLOAT:
        default: return fmt::format("{}", v.get<float>());
    }
}

}  // namespace

std::optional<int64_t> ServicesCommands::ParseSince(const std::string& text) {
    int used = 0;
    long long seconds = 0;
    // %n stores the number of characters consumed, so used must equal the whole length:
    // "1700000000" gives 1700000000000 ms, while "2024-01-05" stops after 4 characters and goes on
    // to the date forms. The upper bound keeps the multiplication by 1000 inside 64 bits.
    if (std::sscanf(text.c_str(), "%lld%n", &seconds, &used) == 1 &&
        used == static_cast<int>(text.size()) && seconds >= 0 && seconds < (1LL << 40))
        return seconds * 1000;
    std::tm tm{};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const char* c = text.c_str();
    const int n = static_cast<int>(text.size());
    bool ok = false;
    // Each form must reach the end of the text, save for one Z after a time. "2024-01-05T10:30"
    // stops the first form at character 10 of 16, gives the second only 5 of its 6 numbers, and
    // matches the third with s still 0.
    if (std::sscanf(c, "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3 && used == n)
        ok = true;
    else if (std::sscanf(c, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) == 6 &&
             (used == n || (used + 1 == n && c[used] == 'Z')))
        ok = true;
    else if (std::sscanf(c, "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &used) == 5 &&
             (used == n || (used + 1 == n && c[used] == 'Z')))
        ok = true;
    // Second 60 is let through for leap seconds; timegm carries it into the next minute.
    if (!ok || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || y < 1970)
        return std::nullopt;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC whatever the machine's time zone: 1970-01-02 is 86400
    // seconds, so 86400000.
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

int ServicesCommands::PrintEvents(const std::filesystem::path& dataDir,
                                  const std::optional<std::string>& service,
                                  const std::optional<std::string>& since, std::ostream& out,
                                  std::ostream& err) {
    std::optional<int64_t> sinceMs;
    if (since) {
        sinceMs = ParseSince(*since);
        if (!sinceMs) {
            err << "--since " << SafeJson::Quote(*since)
                << ": expected YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS][Z] (UTC) or seconds since "
                   "1970\n";
            return 2;
        }
    }
    const std::filesystem::path file = dataDir / EventStore::FILE_NAME;
    std::error_code ec;
    // A missing log is a valid answer, hence exit code 0.
    if (!std::filesystem::exists(file, ec)) {
        err << "No events recorded in " << dataDir.string() << " yet\n";
        return 0;
    }
    std::string error;
    // Checked first: a damaged page would otherwise print nothing and look like an empty log.
    auto store = EventStore::OpenExisting(file, &error, true);
    if (!store) {
        err << "Cannot read the event log " << file.string() << ": " << error << "\n";
        return 1;
    }
    // dump with indent -1 stays on one line and escapes tabs and newlines inside strings, so
    // parameters cannot break the columns. The replace handler substitutes invalid UTF-8, where
    // the default handler would throw and end the listing.
    for (const StoredEvent& e : store->Query(service, sinceMs))
        out << EventStore::FormatTime(e.timeMs) << '\t' << e.service << '\t' << e.name << '\t'
            << e.params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\t'
            << (e.sent       ? "sent"
                : e.withheld ? "withheld"
                             : "unsent")
            << '\t' << e.id << '\n';
    return 0;
}

int ServicesCommands::PrintRemoteConfig(const std::filesystem::path& dataDir, std::ostream& out,
                                        std::ostream& err) {
    auto config = QF_RemoteConfig::Load();
    if (!config) {
        err << "No remote values are declared (content/data/remote_config.json)\n";
        return 1;
    }
    // The last activated document, to tell fetched values from older saved ones.
    nlohmann::json active = nlohmann::json::object();
    std::ifstream in(dataDir / "remote_config_cache.json", std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (auto doc = SafeJson::Parse(text.str(), nullptr); doc && doc->is_object())
            active = doc->value("active", nlohmann::json::object());
    }
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    for (const RemoteConfigData& e : config->Data()) {
        const std::string& name = e.VariableName;
        std::string value;
        switch (e.Type) {
            case DATA_TYPE::NUMBER: value = std::to_string(QF_Data::ReadInt(&e, name)); break;
            case DATA_TYPE::BOOLEAN: value = QF_Data::ReadBool(&e, name) ? "true" : "false"; break;
            case DATA_TYPE::STRING: value = SafeJson::Quote(*QF_Data::ReadString(&e, name)); break;
            case DATA_TYPE::FLOAT: value = fmt::format("{}", QF_Data::ReadFloat(&e, name)); break;
        }
        // A value is "remote" only when the store holds what the last activated document
        // gives for it (a refused value leaves an older one in place), "service default" when
        // it holds the service's own default for a name no document sent.
        const std::optional<std::string> held =
            store.HasKey(name) ? std::optional(value) : std::nullopt;
        // usable is read only after the conversion succeeds. With "3" held for a NUMBER, a
        // document's 3 matches and its 4 does not.
        auto gives = [&](const nlohmann::json& v) {
            nlohmann::json usable;
            return RemoteValueConversion::ToDeclared(e, v, usable, nullptr) && held &&
                   Shown(e, usable) == *held;
        };
        const auto serviceDefault = RemoteServicesManager::ServiceDefaults().find(name);
        // The first true test wins. A name the document contains with a value other than the held
        // one ends as "stored", without a look at the service defaults. The end() test must stay
        // ahead of the dereference.
        const char* source =
            !held                                          ? "default"
            : active.contains(name) && gives(active[name]) ? "remote"
            : !active.contains(name) &&
                    serviceDefault != RemoteServicesManager::ServiceDefaults().end() &&
                    gives(serviceDefault->second)
                ? "service default"
                : "stored";
        out << name << '\t' << DataTypeName(e.Type) << '\t' << value << '\t' << source << '\n';
    }
    return 0;
}

}  // namespace QuillfenSDK
