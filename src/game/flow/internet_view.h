#pragma once
// The no-connection view the connection watch opens: what is wrong and a retry button. The
// retry closes it once the network is back, and says so with a toast while it is not. It has
// no close button: from the level that needs a connection the game waits for one.
#include "engine/object/handle.h"
#include "game/ui/popup.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

class InternetView : public Popup {
  public:
    static inline const char* PATH = "Popups/InternetView";
    static engine::GameObject* Build();

    void OnClickRetry();
    engine::ui::Button* RetryButton() const { return _retry.Get(); }

  private:
    engine::Handle<engine::ui::Button> _retry;
};
