#pragma once
// Where the level-end views lead: the level in place (the next one after a win, the same one
// after a loss), or the home screen. The home screen is reached through the scene manager when
// the home scene is registered; a run without one stays in the gameplay scene and loads the
// level instead, so a player always has a way on.
class LevelFlow {
  public:
    // (Re)loads the saved current level in the gameplay scene.
    static void LoadLevel();
    // The home scene when there is one (true), else the saved current level in place (false).
    static bool GoHome();
    static bool HasHomeScene();
};
