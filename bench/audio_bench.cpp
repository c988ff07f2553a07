// What the sound costs: one audio block (1024 frames, 23 ms of sound) of the background music
// rendered on the audio thread, and the effect clips made on first use. The music has to stay a
// small share of one core, since the audio thread competes with the renderer on a two-core
// software-rendered machine.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/score_player.h"
#include "game/ui/sound_library.h"

#include <vector>

namespace {

void BM_MusicBlock(benchmark::State& state) {
    engine::ScorePlayer music(SoundLibrary::BackgroundScore(), engine::AudioClip::kSampleRate);
    std::vector<float> block(1024 * 2);
    for (auto _ : state) {
        music.Render(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    // Share of one core the music takes while it plays.
    state.counters["core_share"] = benchmark::Counter(
        1024.0 / engine::AudioClip::kSampleRate,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicBlock);

void BM_RenderEffect(benchmark::State& state) {
    const engine::ClipRecipe& recipe = SoundLibrary::EffectRecipes()[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::RenderClip(recipe));
    state.SetLabel(recipe.name);
}
BENCHMARK(BM_RenderEffect)
    ->DenseRange(0, SoundLibrary::SOUND_COUNT - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
