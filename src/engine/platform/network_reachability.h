#pragma once
// Whether the machine can reach a network, read from the operating system's interfaces: any
// interface that is up with an address other than loopback counts, the way a phone counts
// carrier data or Wi-Fi. The answer is read at most once a second (the game asks every frame).
// A run or a test can force the answer (an offline run, a test of the no-connection view).
#include <optional>
#include <string>
#include <vector>

namespace engine {

class NetworkReachability {
  public:
    // One address of one interface, as the system lists them.
    struct InterfaceAddress {
        std::string name;
        bool up = false;        // the interface is up (and running)
        bool loopback = false;  // a loopback interface
        bool hasAddress = false;
        bool loopbackAddress = false;  // 127.0.0.0/8 or ::1
    };

    // The rule: some interface is up with an address that is not loopback.
    static bool AnyReachable(const std::vector<InterfaceAddress>& addresses);
    // The system's interface addresses now (empty when it cannot say).
    static std::vector<InterfaceAddress> ReadInterfaces();
    // The system's own answer now: on a desktop the rule over its interfaces, in a browser
    // what the page is told (navigator.onLine, kept current by its online/offline events).
    static bool SystemSaysReachable();

    // The answer for the game: the forced one when set, else the system's (cached for a second).
    static bool IsReachable();
    // Forces the answer (nullopt: the system's again).
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();

    static constexpr double kRecheckSeconds = 1.0;
};

}  // namespace engine
