#pragma once
// Puts the services' managers on one object that survives every scene change, before the first
// frame, so the declarations are loaded and the ads switch listens before any fetch completes.
namespace engine {
class GameObject;
}

namespace QuillfenSDK {

class ServicesRoot {
  public:
    static constexpr const char* NAME = "QuillfenSDK";
    // The object holding the managers (made once per world).
    static engine::GameObject* Start();
    // A new run in this process: the managers' run-wide state is forgotten. The backends stay
    // unless dropBackends (tests that want fresh stores).
    static void ResetForNewRun(bool dropBackends);
};

}  // namespace QuillfenSDK
