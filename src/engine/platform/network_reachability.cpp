/*
 * Decides whether a network is reachable, with a forced answer taking precedence over a cached
 * system one. The state is shared by the whole process and has no locking.
 */
#include "engine/platform/network_reachability.h"

#include <chrono>
#include <cstring>

namespace engine {

namespace {

std::optional<bool> forced;
bool cached = false;
bool haveCached = false;
std::chrono::steady_clock::time_point checkedAt;

}  // namespace

bool NetworkReachability::AnyReachable(const std::vector<InterfaceAddress>& addresses) {
    for (const InterfaceAddress& a : addresses)
        if (a.up && !a.loopback && a.hasAddress && !a.loopbackAddress)
            return true;
    return false;
}

bool NetworkReachability::IsReachable() {
    if (forced)
        return *forced;
    const auto now = std::chrono::steady_clock::now();
    // A steady clock keeps changes to the wall time from stretching or cutting the interval.
    if (!haveCached || now - checkedAt >= std::chrono::duration<double>(kRecheckSeconds)) {
        cached = SystemSaysReachable();
        haveCached = true;
        checkedAt = now;
    }
    return cached;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    forced = reachable;
    // Drops the cached answer, so lifting an override asks the system at once.
    haveCached = false;
}

std::optional<bool> NetworkReachability::Override() { return forced; }

}  // namespace engine
