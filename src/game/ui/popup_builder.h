#pragma once
// The skeleton every view template starts from: the view's root stretched over its layer, the
// full-screen dimming mask (black, clear until the view opens, a raycast target so it catches
// the pointer) and the panel (a canvas group, scaled and faded by the animations) holding the
// warm face the view's content goes on.
//
//   PopupParts parts = PopupBuilder::Make("ToolView", {600, 700});
//   auto* view = parts.root->AddComponent<ToolView>();
//   PopupBuilder::Wire(view, parts);
//   ... content under parts.face ...
#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui
class Popup;

struct PopupParts {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::Image* mask = nullptr;
    engine::ui::CanvasGroup* panel = nullptr;
    // The warm panel face (null when made without one).
    engine::ui::RectTransform* face = nullptr;
};

class PopupBuilder {
  public:
    // With panelSize 0 the panel gets no face: it fills the view for content of its own.
    static PopupParts Make(const std::string& name, glm::vec2 panelSize);
    static void Wire(Popup* view, const PopupParts& parts);
};
