#pragma once
// The view templates the interface manager opens, by their "Popups/..." paths. A template
// builds the view's object (a Popup on it) in the current world; the manager parents it under
// its layer. Every view registers itself in RegisterGameViews; a view also takes its kind's
// ViewHandOver interface, through which the manager hands it its arguments.
#include "engine/resource/template_registry.h"

#include <string>

namespace engine {
class GameObject;
}

class ViewTemplates {
  public:
    using Registry = engine::TemplateRegistry<engine::GameObject*>;

    // The program's registry, filled with the game's views on first use.
    static Registry& Views();
    // Registering a path again replaces its template.
    static void Register(const std::string& path, Registry::Builder builder);
    // Puts the game's own views back (tests that replaced one call it when done).
    static void RegisterGameViews();
};
