#pragma once
// The game's persistent root, made by the start scene and kept for the whole run with the
// loading screen, the connection watch and the services' managers under it. When made it counts
// the session, sets the frame settings, logs what the device has and loads the first playable
// scene: the board for a player still on level 1, home for everyone else. Every later scene
// change goes through LoadScene, behind the fully shown loading screen; the arriving scene
// hides the screen itself.
//
// At a launch the loading screen fills its bar over ten seconds unless the game's own start-up
// is done sooner: once the first scene has arrived and asks for the screen to go (or stops to
// wait for the player behind a view), the root ends the fill early (ForceDoneLoad).
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/configs.h"
#include "game/core/singleton.h"
#include "game/services/remote_services_manager.h"

class Loading;

class GameManager : public Singleton<GameManager> {
  public:
    // Which scene a launch opens.
    enum class FirstScene {
        ByProgress,  // the rule: the board on level 1, home after it
        Gameplay,    // straight to the board (a run that names its level)
        Home,        // straight to the home screen (--home)
        None,        // none: the caller loads its own (a test harness)
    };

    // The rule for a launch: the board while the player is on level 1 (or below), home after.
    static Configs::SCENE_INDEX FirstSceneFor(int currentLevel);

    // Set before the root's object first wakes.
    void SetFirstScene(FirstScene first) { _firstScene = first; }
    void SetLoading(Loading* loading);
    Loading* GetLoading() const { return _loading.Get(); }

    // Shows the loading screen, then loads scene behind it. Every caller passes
    // isAutoCloseSplash false: the arriving scene hides the screen.
    void LoadScene(Configs::SCENE_INDEX scene, bool isAutoCloseSplash);
    // Ends the launch's first fill early.
    void ForceDoneLoad();
    // True from a LoadScene until its scene has arrived.
    bool IsChangingScene() const { return _changingScene; }

    // The connection requirement, overwritten by each completed remote-values copy.
    int RequireConnectLevel() const { return _connection.RequireConnectLevel; }
    bool Require_connection() const { return _connection.Require_connection; }
    QuillfenSDK::RootConnection& Connection() { return _connection; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine LoadAsynch(int sceneIndex, bool isSplash,
                               engine::SceneSwitch when = engine::SceneSwitch::AfterAFrame);
    // A scene that is not there (the home scene in a build without it) becomes the board, with
    // one line saying so.
    int Resolve(int sceneIndex) const;
    // Ends the launch's first fill once the first scene is in and has asked to be seen (or
    // waits for the player behind a view); asked each frame and at once on a hide request.
    void EndFirstFillIfReady();

    engine::Handle<Loading> _loading;
    FirstScene _firstScene = FirstScene::ByProgress;
    QuillfenSDK::RootConnection _connection;
    bool _changingScene = false;
};
