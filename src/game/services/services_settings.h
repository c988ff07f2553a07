#pragma once
// Where the services talk to and within which limits: read from content/data/services.json, then
// overridden by the run's options. With no remote source and no events endpoint nothing leaves
// the machine.
#include <cstddef>
#include <filesystem>
#include <string>

namespace QuillfenSDK {

struct ServicesSettings {
    static constexpr const char* RESOURCE_PATH = "data/services";

    // An http(s) URL, a file:// URL or a file path; empty: no remote values are fetched.
    std::string remoteConfigSource;
    double remoteTimeLimitSeconds = 10.0;
    size_t remoteMaxBytes = 256 * 1024;

    // An http(s) URL the events are posted to; empty: they stay in the event store.
    std::string eventsEndpoint;
    // Sent with every batch (the body is newline-delimited JSON either way).
    std::string eventsContentType = "application/x-ndjson";
    // Credentials for the events store (HTTP Basic): from the file's events.user and
    // events.password, or TOLLBERRY_EVENTS_USER and TOLLBERRY_EVENTS_PASSWORD, which win. Sent
    // only over https, or plain http to this machine; never logged.
    std::string eventsUser;
    std::string eventsPassword;
    static constexpr const char* EVENTS_USER_ENV = "TOLLBERRY_EVENTS_USER";
    static constexpr const char* EVENTS_PASSWORD_ENV = "TOLLBERRY_EVENTS_PASSWORD";
    size_t eventsBatchSize = 200;
    size_t eventsMaxStored = 100000;
    double eventsTimeLimitSeconds = 10.0;
    double retryFirstSeconds = 1.0;
    double retryMaxSeconds = 60.0;

    // The ads switch a fresh install starts with, before any remote value arrived.
    bool showAdsOnFreshInstall = true;
    // The test-ad provider: share of requests that find a video, and how long one takes to load.
    double adFill = 1.0;
    int adLoadMs = 1500;

    // Where the event store and the remote-value cache live; empty: in memory only.
    std::filesystem::path dataDir;

    // The maker's file; a missing file gives the defaults above, a bad field is named in one
    // line and keeps its default.
    static ServicesSettings Load(const std::string& path = RESOURCE_PATH);

    // The settings of this run (the defaults until SetCurrent).
    static const ServicesSettings& Current();
    static void SetCurrent(const ServicesSettings& settings);
};

}  // namespace QuillfenSDK
