/*
 * Turns a JSON declaration list into RemoteConfigData records, which RemoteServicesManager walks
 * to convert and store fetched values. Load checks the entries one by one and passes the good ones
 * to FromEntries. It returns null only when the document as a whole is unusable, so a list whose
 * entries are all bad gives an empty configuration instead. The two type-name functions share one
 * table, which keeps both directions in step.
 */
#include "game/services/qf_remote_config.h"

#include "engine/resource/resources.h"
#include "game/services/qf_utils.h"

#include <fmt/format.h>

#include <set>

namespace QuillfenSDK {

namespace {
constexpr struct {
    DATA_TYPE type;
    const char* name;
} kTypes[] = {{DATA_TYPE::NUMBER, "NUMBER"},
              {DATA_TYPE::BOOLEAN, "BOOLEAN"},
              {DATA_TYPE::STRING, "STRING"},
              {DATA_TYPE::FLOAT, "FLOAT"}};
}  // namespace

// A value outside the table, such as an integer cast to DATA_TYPE, gives "?" and not null, so the
// result can go straight into a message.
const char* DataTypeName(DATA_TYPE type) {
    for (const auto& t : kTypes)
        if (t.type == type)
            return t.name;
    return "?";
}

// The match is exact and case-sensitive: "NUMBER" is found, "number" is not. On false, out keeps
// the value it had.
bool ParseDataType(const std::string& name, DATA_TYPE& out) {
    for (const auto& t : kTypes)
        if (name == t.name) {
            out = t.type;
            return true;
        }
    return false;
}

std::unique_ptr<QF_RemoteConfig> QF_RemoteConfig::Load(const std::string& path) {
    auto json = engine::Resources::LoadJson(path);
    if (!json)
        return nullptr;
    // The extension is added for the log lines only; LoadJson gets the path without it.
    const std::string file = path + ".json";
    if (!json->is_object() || !json->contains("entries") || !(*json)["entries"].is_array()) {
        QF_Utils::Log(file + ": expected an object with an \"entries\" list", LogType::Error);
        return nullptr;
    }
    std::vector<RemoteConfigData> entries;
    std::set<std::string> seen;
    size_t index = 0;
    for (const auto& e : (*json)["entries"]) {
        // The index advances before any check can skip the entry, so the number in a message is
        // the position in the authored list even after earlier entries were refused.
        const std::string where = fmt::format("{}: entries[{}]", file, index++);
        if (!e.is_object() || !e.contains("VariableName") || !e["VariableName"].is_string() ||
            e["VariableName"].get<std::string>().empty()) {
            QF_Utils::Log(where + ": needs a non-empty text \"VariableName\"", LogType::Error);
            continue;
        }
        RemoteConfigData entry;
        entry.VariableName = e["VariableName"].get<std::string>();
        // A missing or non-text "Type" gets the same refusal as an unknown name.
        const std::string typeName =
            e.contains("Type") && e["Type"].is_string() ? e["Type"].get<std::string>() : "";
        if (!ParseDataType(typeName, entry.Type)) {
            QF_Utils::Log(where + " (" + entry.VariableName +
                              "): \"Type\" must be NUMBER, BOOLEAN, STRING or FLOAT",
                          LogType::Error);
            continue;
        }
        // Checked before the read below, because value() throws when the key is present with
        // another type. A missing default is allowed.
        if (e.contains("DefaultValue") && !e["DefaultValue"].is_string()) {
            QF_Utils::Log(where + " (" + entry.VariableName + "): \"DefaultValue\" must be text",
                          LogType::Error);
            continue;
        }
        entry.DefaultValue = e.value("DefaultValue", std::string());
        bool rangeOk = true;
        // Both bounds are looked at before the entry is dropped, so one load reports every bad
        // bound. The second letter picks the field: 'i' in "Min", otherwise Max.
        for (const char* bound : {"Min", "Max"}) {
            if (!e.contains(bound))
                continue;
            if (!e[bound].is_number() ||
                (entry.Type != DATA_TYPE::NUMBER && entry.Type != DATA_TYPE::FLOAT)) {
                QF_Utils::Log(where + " (" + entry.VariableName + "): \"" + bound +
                                  "\" must be a number, on a NUMBER or FLOAT",
                              LogType::Error);
                rangeOk = false;
                continue;
            }
            (bound[1] == 'i' ? entry.Min : entry.Max) = e[bound].get<double>();
        }
        if (!rangeOk)
            continue;
        if (!seen.insert(entry.VariableName).second)
            QF_Utils::Log(where + ": " + entry.VariableName +
                              " is declared twice; the first declaration is the one read",
                          LogType::Warning);
        entries.push_back(std::move(entry));
    }
    return FromEntries(std::move(entries));
}

// Takes the list as it is; the checks are in Load, so a caller building entries in code must keep
// its own names and ranges in order.
std::unique_ptr<QF_RemoteConfig> QF_RemoteConfig::FromEntries(
    std::vector<RemoteConfigData> entries) {
    auto config = std::make_unique<QF_RemoteConfig>();
    config->_data = std::move(entries);
    return config;
}

}  // namespace QuillfenSDK
