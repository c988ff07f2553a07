#include "engine/platform/network_reachability.h"

#include <emscripten.h>

namespace engine {

// A page sees no interfaces.
std::vector<NetworkReachability::InterfaceAddress> NetworkReachability::ReadInterfaces() {
    return {};
}

// The browser keeps navigator.onLine current as its online and offline events fire.
bool NetworkReachability::SystemSaysReachable() {
    return MAIN_THREAD_EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace engine
