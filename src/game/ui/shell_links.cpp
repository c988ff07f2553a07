/*
 * Forwards each shell request to the function held for it in one shared Links set, doing nothing,
 * or answering false, where that function is empty.
 */
#include "game/ui/shell_links.h"

ShellLinks::Links& ShellLinks::Current() {
    static Links links;
    return links;
}

// Replaces the whole set, so a link left empty in the new one is dropped.
void ShellLinks::Install(Links links) { Current() = std::move(links); }

bool ShellLinks::BoardRefusesTaps() {
    return Current().boardRefusesTaps && Current().boardRefusesTaps();
}

void ShellLinks::OpenHomeShop() {
    if (Current().openHomeShop)
        Current().openHomeShop();
}

void ShellLinks::GoHome() {
    if (Current().goHome)
        Current().goHome();
}

void ShellLinks::ReplayLevel() {
    if (Current().replayLevel)
        Current().replayLevel();
}

void ShellLinks::OpenPrivacyForm() {
    if (Current().openPrivacyForm)
        Current().openPrivacyForm();
}

void ShellLinks::Track(const std::string& eventName) {
    if (Current().track)
        Current().track(eventName);
}
