#pragma once
// The interface canvas and everything on it that lives for the whole run: the UIManager with
// its layers (popups, hard level, the currency display, overlay), the coin and ticket
// counters with the coin burst, and the toast template. The root survives scene changes; each
// scene that is built asks for it, and it is made the first time.
class UIManager;
namespace engine::ui {
class Canvas;
}

class InterfaceRoot {
  public:
    // Above the board's labels and the in-level HUD.
    static constexpr int SORT_ORDER = 100;
    // The design frame (portrait).
    static constexpr float REFERENCE_WIDTH = 720.0f;
    static constexpr float REFERENCE_HEIGHT = 1280.0f;

    // The live interface, made (and kept across scene changes) when there is none.
    static UIManager* Ensure();
    // For a scene being built: the interface, with every view of the last scene closed.
    static UIManager* EnterScene();
    // Gives a canvas the interface's design frame and scaling rule, so a scene's own canvas
    // (the level's HUD) lines up with the interface.
    static void ScaleLikeTheInterface(engine::ui::Canvas* canvas);

  private:
    static UIManager* Create();
};
