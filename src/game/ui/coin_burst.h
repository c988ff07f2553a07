#pragma once
// A small burst of gold sparks from the coin icon, played when a premium amount lands on the
// counter. The sparks are interface images made once and reused; they fly out, shrink and fade
// on unscaled time.
#include "engine/object/handle.h"
#include "game/core/singleton.h"

#include <vector>

namespace engine::ui {
class Image;
}

class CoinBurst : public engine::Behaviour {
  public:
    static constexpr int kSparks = 12;
    static constexpr float kDuration = 0.55f;

    void Play();
    bool IsPlaying() const;

  private:
    void MakeSparks();

    std::vector<engine::Handle<engine::ui::Image>> _sparks;
};
