#pragma once
// The colour symbol of one car or passenger: a small plate with the shape of its colour, shown
// while the "Colour symbols" setting is on. Players who cannot tell some of the ten colours
// apart read the shape instead; each colour has its own (ShapeOf), the same on cars and people.
//
// The component sits on an object that stays active (the car's body, the passenger) and shows
// or hides the plate, a child of it: it follows the setting as soon as it changes. The plate
// turns to face the main camera whatever its holder does, so a symbol is never seen askew or
// squashed by the camera's tilt.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class ColorSymbol : public engine::Behaviour {
  public:
    // The shape of a colour id (0..9): one per colour, different in outline.
    static int ShapeOf(int colorId);
    // The mesh that draws it.
    static std::string MeshOf(int colorId);

    // Puts a plate of `diameter` world units, centred at localPosition, under holder, and the
    // component that drives it on holder.
    static ColorSymbol* Attach(engine::GameObject* holder, int colorId, glm::vec3 localPosition,
                               float diameter);

    // Scene authoring: the plate's renderer (on a child object).
    void SetPlate(engine::MeshRenderer* plate) { _plate = plate; }
    engine::MeshRenderer* Plate() const { return _plate.Get(); }
    void SetColor(int colorId);
    int ColorId() const { return _colorId; }
    // Hidden whatever the setting (a passenger sitting in its car).
    void SetSuppressed(bool suppressed);
    // Whether the plate shows now.
    bool Showing() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Refresh();

    engine::Handle<engine::MeshRenderer> _plate;
    int _colorId = 0;
    bool _suppressed = false;
    bool _listening = false;
};
