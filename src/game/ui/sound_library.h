#pragma once
// The game's sounds, made by the synthesizer from the recipes in sound_library.cpp: one effect
// clip per SOUND_INDEX and the background music's score. No recordings ship with the game.
#include "engine/audio/clip_synth.h"
#include "engine/audio/score_player.h"
#include "game/core/configs.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

class SoundLibrary {
  public:
    static constexpr int SOUND_COUNT = 17;

    // The recipe of each effect, indexed by SOUND_INDEX.
    static const std::vector<engine::ClipRecipe>& EffectRecipes();
    // The clip of one effect (nullptr outside the table), rendered the first time it is asked
    // for and kept for the rest of the run: a silent run never spends the time, and all of
    // them together take well under a megabyte and a half.
    static const std::shared_ptr<engine::AudioClip>& EffectClip(Configs::SOUND_INDEX index);
    // The background music: a cheerful loop in C major.
    static engine::Score BackgroundScore();
};
