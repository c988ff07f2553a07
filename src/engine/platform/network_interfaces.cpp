/*
 * Lists the system's network interfaces as plain records and answers reachability by passing a
 * fresh list to AnyReachable. An interface with several addresses yields one record for each.
 */
#include "engine/platform/network_reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace engine {

namespace {

bool IsLoopbackAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

}  // namespace

std::vector<NetworkReachability::InterfaceAddress> NetworkReachability::ReadInterfaces() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        InterfaceAddress a;
        a.name = i->ifa_name ? i->ifa_name : "";
        // IFF_UP alone means switched on by the administrator; IFF_RUNNING adds that the link is
        // operational.
        a.up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        // Only network addresses count; the link-layer entries (AF_PACKET) name no route.
        const sockaddr* address = i->ifa_addr;
        // ifa_addr may be null for an interface without an address, so it is tested before its
        // family is read.
        a.hasAddress = address && (address->sa_family == AF_INET || address->sa_family == AF_INET6);
        a.loopbackAddress = a.hasAddress && IsLoopbackAddress(address);
        out.push_back(std::move(a));
    }
    freeifaddrs(list);
    return out;
}

bool NetworkReachability::SystemSaysReachable() { return AnyReachable(ReadInterfaces()); }

}  // namespace engine
