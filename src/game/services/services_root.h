#pragma once
// Puts the services' managers on one object that survives every scene change, before the first
// frame, so the declarations are loaded and the ads switch listens before any fetch completes.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace QuillfenSDK {

class ServicesRoot {
  public:
    static constexpr const char* NAME = "QuillfenSDK";
    // The object holding the managers (made once per world), under parent when given (the
    // game's persistent root) or a root of its own.
    static engine::GameObject* Start(engine::Transform* parent = nullptr);
    // The views of the services (the privacy question, the test ad), for a run with an
    // interface a player can answer: without them no consent can be given and no ad starts.
    static void InstallInterface();
    // A new run in this process: the managers' run-wide state is forgotten. The backends stay
    // unless dropBackends (tests that want fresh stores).
    static void ResetForNewRun(bool dropBackends);
    // Whether the services have nothing left to do of their own accord: start-up settled (see
    // RemoteServicesManager::StartupSettled) and the sender has posted what it may. A scripted
    // run steps on until this holds, so what it ran is what the services did.
    static bool BackgroundWorkDone();
    // The longest such a run waits for it, from the services' time limits.
    static double BackgroundWorkLimitSeconds();
};

}  // namespace QuillfenSDK
