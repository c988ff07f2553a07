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

    // How many sparks, how big, how far they fly and their colours (cycled). The default is
    // the counter's small gold burst; a larger one serves as confetti.
    struct Look {
        int sparks = kSparks;
        float size = 18.0f;
        float minReach = 70.0f;
        float maxReach = 140.0f;
        std::vector<unsigned> colors{0xFFF1A8, 0xF7CE2A, 0xF7CE2A};
    };
    // Before the first Play.
    void SetLook(Look look) { _look = std::move(look); }
    const Look& GetLook() const { return _look; }

    void Play();
    bool IsPlaying() const;

  private:
    void MakeSparks();

    Look _look;
    std::vector<engine::Handle<engine::ui::Image>> _sparks;
};
