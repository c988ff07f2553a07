#include "game/meta/store_link.h"

#include "engine/core/log.h"

namespace {
StoreLink::Opener& Installed() {
    static StoreLink::Opener opener;
    return opener;
}
std::vector<std::string>& Record() {
    static std::vector<std::string> urls;
    return urls;
}
bool Send(const std::string& url) {
    if (Installed())
        return Installed()(url);
    Record().push_back(url);
    engine::Log::Info("Store page: {} (no URL opener here; recorded only)", url);
    return true;
}
}  // namespace

bool StoreLink::Open() {
    if (Send(URL))
        return true;
    return Send(WEB_URL);
}

void StoreLink::SetOpener(Opener opener) { Installed() = std::move(opener); }
const std::vector<std::string>& StoreLink::Recorded() { return Record(); }
void StoreLink::ClearRecorded() { Record().clear(); }
