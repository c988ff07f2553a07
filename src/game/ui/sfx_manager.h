#pragma once
// Sound effects by SOUND_INDEX. Until the audio layer is built this is the least that keeps the
// board's sequences correct: it honours the sound setting and logs each effect at info, so runs
// and tests can see what would have played.
#include "game/core/configs.h"
#include "game/core/singleton.h"

class SFXManager : public Singleton<SFXManager> {
  public:
    void PlaySound(Configs::SOUND_INDEX soundIndex, float volume = 1.0f);

  protected:
    // Only marks itself valid.
    void Awake() override { SetValid(true); }
};
