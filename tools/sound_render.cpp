// Renders the game's sounds to WAV files, to listen to them as a player would hear them.
//
//   sound_render --out sounds/ [--music-loops 2]
//       one file per effect (00_button_ui.wav ...) and music.wav, the background loop played
//       that many times over (its seam falls between the passes)
#include "engine/audio/audio_clip.h"
#include "engine/audio/score_player.h"
#include "engine/audio/wav_writer.h"
#include "game/ui/sound_library.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

// Stops with 1 at the first file that cannot be written, leaving those already written in place;
// music comes last, after all effects.
int main(int argc, char** argv) {
    CLI::App cli{"Renders the game's sound effects and music to WAV files"};
    std::string out = "sounds";
    int loops = 2;
    cli.add_option("--out", out, "Folder for the WAV files");
    cli.add_option("--music-loops", loops, "Passes of the music loop in music.wav")
        ->check(CLI::Range(1, 8));
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    // This overload reports through ec instead of throwing, so a folder that cannot be made shows
    // up as a failed write below.
    std::filesystem::create_directories(out, ec);
    for (int i = 0; i < SoundLibrary::SOUND_COUNT; ++i) {
        // Relies on the sound indices running from 0 without gaps and on each having a clip, since
        // the result is dereferenced at once.
        const auto& clip = *SoundLibrary::EffectClip(static_cast<Configs::SOUND_INDEX>(i));
        const std::filesystem::path file =
            std::filesystem::path(out) / fmt::format("{:02}_{}.wav", i, clip.Name());
        if (!engine::WriteWav(file, clip.Samples(), engine::AudioClip::kSampleRate)) {
            std::fprintf(stderr, "sound_render: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-24s %5.2f s  peak %.2f  rms %.3f\n", clip.Name().c_str(), clip.Seconds(),
                    clip.Peak(), clip.Rms());
    }
    engine::ScorePlayer music(SoundLibrary::BackgroundScore(), engine::AudioClip::kSampleRate);
    const int64_t frames = music.LoopFrames() * loops;
    // Two floats per frame, left and right: a loop of 441000 frames played twice is 882000 frames
    // and 1764000 floats.
    std::vector<float> mix(static_cast<size_t>(frames) * 2);
    // All passes are rendered in one call, so the seam is the player's own and not a join made
    // here.
    music.Render(mix.data(), static_cast<int>(frames));
    std::vector<int16_t> samples(mix.size());
    float peak = 0.0f;
    for (size_t i = 0; i < mix.size(); ++i) {
        // Measured before clamping, so a printed peak above 1 shows that the mix was clipped.
        peak = std::max(peak, std::abs(mix[i]));
        // 0.5 becomes 16384 and 1.25 is held at 32767; unclamped it would give 40959, which does
        // not fit 16 bits.
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    }
    const std::filesystem::path file = std::filesystem::path(out) / "music.wav";
    if (!engine::WriteWav(file, samples, engine::AudioClip::kSampleRate)) {
        std::fprintf(stderr, "sound_render: cannot write %s\n", file.c_str());
        return 1;
    }
    // The seconds hold for a sample rate of 44100, written out here apart from kSampleRate, so the
    // two must agree.
    std::printf("%-24s %5.2f s  peak %.2f (%d passes of %.2f s)\n", "music", frames / 44100.0, peak,
                loops, music.LoopFrames() / 44100.0);
    return 0;
}
