#pragma once
// The rating prompt: asks once, at the level the remote values name, for a rating, and opens
// the game's store page when the player agrees. Neither button records whether the player
// rated: the prompt is shown once whatever they do (the level-load check sets its key). Its two
// buttons are the whole way out: rate, or later.
#include "game/ui/popup.h"

namespace engine {
class GameObject;
}

class RateView : public Popup {
  public:
    static inline const char* PATH = "Popups/RateView";
    static engine::GameObject* Build();

    // The store page, then the fade-out close.
    void OnRate();
    void OnClickClose();
};
