/*
 * Turns the services' JSON file into a ServicesSettings value and holds the one in use for the
 * run. Load starts from the struct's defaults and passes each known key to Field, which overwrites
 * a setting only when the kind and range fit, so one bad entry costs only itself. Environment
 * credentials are applied on every way out of Load. Load does not touch the current settings: the
 * caller has to pass its result to SetCurrent.
 */
#include "game/services/services_settings.h"

#include "engine/resource/resources.h"
#include "game/services/qf_utils.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace QuillfenSDK {

namespace {

ServicesSettings& Slot() {
    // Built with the defaults on first use. SetCurrent assigns into this same object, so a
    // reference from Current stays valid but shows the new values.
    static ServicesSettings settings;
    return settings;
}

// Reads one field into out when it holds the expected kind of value; names it otherwise.
template <class T>
void Field(const nlohmann::json& section, const std::string& where, const char* key, T& out,
           double low = 0.0, double high = 1e12) {
    // An absent key is normal and keeps the default without a message.
    if (!section.contains(key))
        return;
    const nlohmann::json& value = section[key];
    // The branches are chosen at compile time, since assigning text to a bool or number field, or
    // the reverse, must not be compiled for the wrong T.
    if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) {
            out = value.get<std::string>();
            return;
        }
        // A password is never shown, not even the one kept.
        const bool secret = std::string(key) == "password";
        QF_Utils::Log(
            where + "." + key + ": expected text; kept \"" + (secret ? "***" : out) + "\"",
            LogType::Error);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) {
            out = value.get<bool>();
            return;
        }
        QF_Utils::Log(where + "." + key + ": expected true or false", LogType::Error);
    } else {
        // is_number has to come first, because get<double> throws on other kinds. The range is
        // tested before the cast, so a value too large or negative never reaches an integer field;
        // a fraction is cut off there, 200.9 becoming 200.
        if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= low &&
            value.get<double>() <= high) {
            out = static_cast<T>(value.get<double>());
            return;
        }
        QF_Utils::Log(fmt::format("{}.{}: expected a number from {} to {}; kept {}", where, key,
                                  low, high, out),
                      LogType::Error);
    }
}

// It becomes a request header: one line of printable text with a type and a subtype, so the
// file cannot add headers of its own.
bool IsMediaType(const std::string& text) {
    if (text.empty() || text.size() > 200 || text.find('/') == std::string::npos)
        return false;
    // Carriage return and line feed lie below 0x20, so neither gets through. Bytes above 0x7f are
    // refused whether char is signed (negative, below 0x20) or unsigned (above 0x7e). A space
    // passes, as in "text/plain; charset=utf-8".
    for (char c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

// The environment's credentials win over the file's: a deployment sets them without editing
// the shipped file.
void ReadEventsCredentials(ServicesSettings& s) {
    // An empty user variable leaves the file's user in place, while a password variable that is
    // set but empty does replace the file's password.
    if (const char* user = std::getenv(ServicesSettings::EVENTS_USER_ENV); user && *user)
        s.eventsUser = user;
    if (const char* password = std::getenv(ServicesSettings::EVENTS_PASSWORD_ENV); password)
        s.eventsPassword = password;
}

}  // namespace

ServicesSettings ServicesSettings::Load(const std::string& path) {
    ServicesSettings s;
    auto json = engine::Resources::LoadJson(path);
    if (!json) {
        ReadEventsCredentials(s);
        return s;
    }
    const std::string file = path + ".json";
    if (!json->is_object()) {
        QF_Utils::Log(file + ": expected an object; the services use their defaults",
                      LogType::Error);
        ReadEventsCredentials(s);
        return s;
    }
    if (json->contains("remote_config") && (*json)["remote_config"].is_object()) {
        const auto& r = (*json)["remote_config"];
        const std::string where = file + ": remote_config";
        Field(r, where, "source", s.remoteConfigSource);
        Field(r, where, "time_limit_seconds", s.remoteTimeLimitSeconds, 0.1, 600.0);
        Field(r, where, "max_bytes", s.remoteMaxBytes, 16.0, 64.0 * 1024 * 1024);
    }
    if (json->contains("events") && (*json)["events"].is_object()) {
        const auto& e = (*json)["events"];
        const std::string where = file + ": events";
        Field(e, where, "endpoint", s.eventsEndpoint);
        // Read into a copy, so that a refused text such as "json", which has no slash, never
        // replaces the working value.
        std::string contentType = s.eventsContentType;
        Field(e, where, "content_type", contentType);
        if (IsMediaType(contentType))
            s.eventsContentType = contentType;
        else
            QF_Utils::Log(where +
                              ".content_type: expected a media type such as "
                              "application/json; kept \"" +
                              s.eventsContentType + "\"",
                          LogType::Error);
        Field(e, where, "user", s.eventsUser);
        Field(e, where, "password", s.eventsPassword);
        Field(e, where, "batch_size", s.eventsBatchSize, 1.0, 10000.0);
        Field(e, where, "max_events", s.eventsMaxStored, 100.0, 1e8);
        Field(e, where, "time_limit_seconds", s.eventsTimeLimitSeconds, 0.1, 600.0);
        Field(e, where, "retry_first_seconds", s.retryFirstSeconds, 0.01, 3600.0);
        Field(e, where, "retry_max_seconds", s.retryMaxSeconds, 0.01, 86400.0);
    }
    // Must follow the events section to win over it, and stands outside that block so the
    // variables count even when the file has no such section.
    ReadEventsCredentials(s);
    if (json->contains("ads") && (*json)["ads"].is_object()) {
        const auto& a = (*json)["ads"];
        const std::string where = file + ": ads";
        Field(a, where, "show_ads_on_fresh_install", s.showAdsOnFreshInstall);
        Field(a, where, "fill", s.adFill, 0.0, 1.0);
        Field(a, where, "load_ms", s.adLoadMs, 0.0, 60000.0);
    }
    return s;
}

const ServicesSettings& ServicesSettings::Current() { return Slot(); }
void ServicesSettings::SetCurrent(const ServicesSettings& settings) { Slot() = settings; }

}  // namespace QuillfenSDK
