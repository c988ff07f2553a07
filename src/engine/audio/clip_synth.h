#pragma once
// Builds an effect clip from a few layered tones, so a game's sounds can be a table of numbers
// instead of recordings.
#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_voice.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ClipTone {
    float at = 0.0f;   // seconds from the clip's start
    float pan = 0.0f;  // -1 left .. 1 right
    Tone tone;
};

struct ClipRecipe {
    std::string name;
    // Loudest sample of the finished clip, 0..1: the mix is scaled to it, so layers can be
    // balanced by their gains alone and the clip can never clip.
    float peak = 0.8f;
    std::vector<ClipTone> tones;
};

// Renders the recipe at AudioClip::kSampleRate. The clip ends where its last tone does, with
// a few milliseconds of fade so it never stops on a click.
std::unique_ptr<AudioClip> RenderClip(const ClipRecipe& recipe);

}  // namespace engine
