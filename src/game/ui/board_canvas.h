#pragma once
// The canvas for labels pinned to the board: the garages' counters and the slot-row warning.
// Each label sits on the screen where the main camera sees its spot (engine::ui::WorldAnchor),
// so it stays crisp and readable whatever the camera's size. The canvas draws under the HUD
// and popups, and its labels never catch the pointer: a tap on a counter reaches the board.
#include "game/core/singleton.h"

#include "engine/object/handle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Transform;
}
namespace engine::ui {
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

class BoardCanvas : public Singleton<BoardCanvas> {
  public:
    // Below the HUD (sort order 0) and everything over it.
    static constexpr int SORT_ORDER = -10;

    // Makes the canvas object (the gameplay scene does it once).
    static BoardCanvas* Create();
    // The scene's board canvas, made when there is none (a board built without the scene).
    static BoardCanvas* Ensure();

    engine::ui::Canvas* Canvas() const;

    // A bold white label with a dark outline, centred on the screen point of `spot` (moved by
    // `offset` canvas units) and sized `size` canvas units. With destroyWithSpot the label goes
    // when the spot's object does.
    engine::ui::Text* AddLabel(const std::string& name, engine::Transform* spot, int fontSize,
                               glm::vec2 size, bool destroyWithSpot,
                               glm::vec2 offset = glm::vec2(0.0f));
    // An empty element of `size` canvas units pinned like a label, for a small picture made of
    // several parts (a button face with an icon and a word); it lets the pointer through. It
    // belongs to the board under it: while the tutorial's mask darkens the board, it darkens
    // with it (SetMasked).
    engine::ui::RectTransform* AddPinned(const std::string& name, engine::Transform* spot,
                                         glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
    // The tutorial's mask is shown (or gone): pinned pictures dim by the mask's own darkness.
    void SetMasked(bool masked, float maskAlpha);
    bool Masked() const { return _masked; }
    // The same label showing the text table's textId in the player's language, following every
    // change of language (a Language component on the label).
    engine::ui::Text* AddLocalizedLabel(const std::string& name, engine::Transform* spot,
                                        int textId, int fontSize, glm::vec2 size,
                                        bool destroyWithSpot, glm::vec2 offset = glm::vec2(0.0f));

  private:
    std::vector<engine::Handle<engine::ui::CanvasGroup>> _shades;
    bool _masked = false;
    float _maskAlpha = 0.0f;
};
