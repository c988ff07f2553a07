#pragma once
// The view templates the interface manager opens, by their "Popups/..." paths. A template
// builds the view's object (a Popup on it) in the current world; the manager parents it under
// its layer. A view also takes its kind's ViewHandOver interface, through which the manager
// hands it its arguments. The views themselves live in the rooms above the interface shell, so
// the list of the game's views is installed from above (GameViews, where scenes are built).
#include "engine/resource/template_registry.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class ViewTemplates {
  public:
    using Registry = engine::TemplateRegistry<engine::GameObject*>;

    // The program's registry.
    static Registry& Views();
    // Registering a path again replaces its template.
    static void Register(const std::string& path, Registry::Builder builder);
    // Installs what registers every view of the game, and runs it.
    static void SetGameViews(std::function<void()> registerAll);
    // Puts the game's own views back (tests that replaced one call it when done).
    static void RegisterGameViews();
};
