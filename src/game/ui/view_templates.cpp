/*
 * Keeps one program-wide registry of view builders, together with the function that fills it, so
 * the game's full set can be registered again after single paths were replaced.
 */
#include "game/ui/view_templates.h"

namespace {
std::function<void()>& GameViews() {
    static std::function<void()> registerAll;
    return registerAll;
}
}  // namespace

ViewTemplates::Registry& ViewTemplates::Views() {
    static Registry registry;
    return registry;
}

void ViewTemplates::Register(const std::string& path, Registry::Builder builder) {
    Views().Register(path, std::move(builder));
}

void ViewTemplates::SetGameViews(std::function<void()> registerAll) {
    GameViews() = std::move(registerAll);
    RegisterGameViews();
}

void ViewTemplates::RegisterGameViews() {
    // Does nothing until SetGameViews has installed a function.
    if (GameViews())
        GameViews()();
}
