#pragma once
// The shop's free offer: a rewarded video for a few tickets. The tickets are added the moment
// the video reaches its end (a game closed on "Reward earned!" keeps them); once the player
// closes it they fly from the offer's button to the counter and the counter counts up. A video
// that was not watched (or not there) gives a toast and nothing else.
#include "engine/object/component.h"
#include "engine/object/handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ItemFreeGems : public engine::Behaviour {
  public:
    static constexpr int DEFAULT_GEMS_FREE = 2;

    void SetButton(engine::Transform* btnGem);
    void SetGemsFree(int gems) { _gemsFree = gems; }
    int GemsFree() const { return _gemsFree; }

    void OnClickFreeGems();

  private:
    // The flight and the counter, for tickets already added.
    void ShowGrant(int gems);

    engine::Handle<engine::GameObject> _btnGem;
    int _gemsFree = DEFAULT_GEMS_FREE;
};
