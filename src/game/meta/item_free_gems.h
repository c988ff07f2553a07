#pragma once
// The shop's free offer: a rewarded video for a few tickets. A watched video adds the tickets,
// flies them from the offer's button to the counter and counts the counter up; a video that
// was not watched (or not there) gives a toast and nothing else.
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
    void Grant();

    engine::Handle<engine::GameObject> _btnGem;
    int _gemsFree = DEFAULT_GEMS_FREE;
};
