/*
 * Plays one-shot effects on SDL_mixer's channels and renders the music itself, in a hook the mixer
 * calls for each block. The main thread changes the shared music state and MixMusic reads it on
 * the audio thread, both under one mutex; the volume target and the frame count are atomics
 * instead. PlayMusic needs a stream from SetMusic and has to come after Open, which clears the
 * playing flag but keeps the stream.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/music_stream.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Small enough that a tap is heard at once, large enough for a software mixer on a busy core.
constexpr int kChunkFrames = 1024;
// How fast the music volume follows a new setting: full scale in about 10 ms.
constexpr float kVolumeStepPerFrame = 1.0f / (0.01f * AudioClip::kSampleRate);

struct MusicState {
    std::mutex mutex;  // guards stream, position and the scratch buffer against the mixer
    std::shared_ptr<MusicStream> stream;
    std::vector<float> scratch;
    bool playing = false;
    bool paused = false;
    bool outOfSight = false;  // the game cannot be seen: silent, position kept
    float gain = 1.0f;        // where the volume is now, on the audio thread
    // The target gain glides towards; atomic, so setting it never waits for a block being
    // rendered.
    std::atomic<float> volume{1.0f};
    std::atomic<int64_t> framesRendered{0};
};

bool deviceOpen = false;
// Outlives Close and a successful Open, so repeated failures stay at one log line.
bool silenceReported = false;
int64_t effectsStarted = 0;
MusicState music;

// Runs on the audio thread before the effect channels are mixed over it.
void MixMusic(void* /*user*/, Uint8* bytes, int length) {
    auto* out = reinterpret_cast<int16_t*>(bytes);
    const int frames = length / static_cast<int>(sizeof(int16_t) * AudioClip::kChannels);
    std::lock_guard lock(music.mutex);
    // The stream is not rendered here, so its position, the gain and the frame count all stand
    // still.
    if (!music.stream || !music.playing || music.paused || music.outOfSight) {
        std::fill(out, out + frames * AudioClip::kChannels, int16_t{0});
        return;
    }
    music.scratch.resize(static_cast<size_t>(frames) * AudioClip::kChannels);
    music.stream->Render(music.scratch.data(), frames);
    const float target = music.volume.load(std::memory_order_relaxed);
    float gain = music.gain;
    for (int i = 0; i < frames; ++i) {
        // From 1.0 to 0.5 takes about 221 frames (5 ms). The min and max stop the last step at the
        // target; without them the gain would jitter around it.
        if (gain < target)
            gain = std::min(target, gain + kVolumeStepPerFrame);
        else if (gain > target)
            gain = std::max(target, gain - kVolumeStepPerFrame);
        for (int c = 0; c < AudioClip::kChannels; ++c) {
            // Clamped before the cast, since a float beyond the int16_t range has no defined
            // conversion. 0.5 becomes 16383.
            const float v = std::clamp(music.scratch[i * 2 + c] * gain, -1.0f, 1.0f);
            out[i * 2 + c] = static_cast<int16_t>(v * 32767.0f);
        }
    }
    // Kept so a glide longer than this block goes on in the next.
    music.gain = gain;
    music.framesRendered.fetch_add(frames, std::memory_order_relaxed);
}

void ReportSilence(const char* why) {
    if (silenceReported)
        return;
    silenceReported = true;
    Log::Warn("No audio device ({}): the game runs silent", why && *why ? why : "unknown reason");
}

}  // namespace

bool AudioDevice::Open() {
    if (deviceOpen)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportSilence(SDL_GetError());
        return false;
    }
    // The format is fixed so clips made at start-up play without conversion; SDL converts to
    // whatever the hardware wants.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels,
                            kChunkFrames, nullptr, 0) != 0) {
        ReportSilence(Mix_GetError());
        // Undoes the init above, so a later Open starts over from nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kEffectChannels);
    {
        std::lock_guard lock(music.mutex);
        music.playing = false;
        music.paused = false;
        // Starts at the set volume, so the first block does not glide.
        music.gain = music.volume.load();
        music.framesRendered = 0;
    }
    effectsStarted = 0;
    // Hooked only once the state is reset, as the audio thread may call MixMusic right away.
    Mix_HookMusic(&MixMusic, nullptr);
    deviceOpen = true;
    Log::Info("Audio on {} at {} Hz", SDL_GetCurrentAudioDriver(), AudioClip::kSampleRate);
    return true;
}

void AudioDevice::Close() {
    if (!deviceOpen)
        return;
    Mix_HaltChannel(-1);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
    // Locked only after the device is closed: held during the calls above, it could block MixMusic
    // while they wait for the audio thread.
    std::lock_guard lock(music.mutex);
    music.playing = false;
}

bool AudioDevice::IsOpen() { return deviceOpen; }

int AudioDevice::PlayEffect(const AudioClip& clip, float volume) {
    if (!deviceOpen)
        return -1;
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk)
        return -1;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0)
        return -1;
    // A channel keeps the volume of its last effect, so each start sets it again. 0.5 gives 64 of
    // 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    ++effectsStarted;
    return channel;
}

bool AudioDevice::IsEffectPlaying(int channel) {
    return deviceOpen && channel >= 0 && Mix_Playing(channel) != 0;
}

int64_t AudioDevice::EffectsStarted() { return effectsStarted; }

void AudioDevice::StopEffects() {
    if (deviceOpen)
        Mix_HaltChannel(-1);
}

void AudioDevice::PauseEffects(bool pause) {
    if (!deviceOpen)
        return;
    if (pause)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void AudioDevice::SetMusic(std::shared_ptr<MusicStream> stream) {
    // The lock keeps the old stream from being released in the middle of its Render.
    std::lock_guard lock(music.mutex);
    music.stream = std::move(stream);
    music.playing = false;
}

const std::shared_ptr<MusicStream>& AudioDevice::Music() { return music.stream; }

void AudioDevice::PlayMusic() {
    std::lock_guard lock(music.mutex);
    if (!music.stream)
        return;
    // Leaves outOfSight alone: music started while hidden stays silent at its first sample until
    // the game is seen.
    music.stream->Rewind();
    music.playing = true;
    music.paused = false;
}

void AudioDevice::StopMusic() {
    std::lock_guard lock(music.mutex);
    music.playing = false;
}

bool AudioDevice::IsMusicPlaying() {
    std::lock_guard lock(music.mutex);
    // Still true while out of sight, when nothing is heard.
    return music.playing && !music.paused;
}

void AudioDevice::PauseMusic(bool pause) {
    std::lock_guard lock(music.mutex);
    music.paused = pause;
}

void AudioDevice::SetOutOfSight(bool outOfSight) {
    std::lock_guard lock(music.mutex);
    music.outOfSight = outOfSight;
}

bool AudioDevice::IsMusicPaused() {
    std::lock_guard lock(music.mutex);
    return music.paused;
}

void AudioDevice::SetMusicVolume(float volume) {
    music.volume.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

// The volume last set, which the audible gain may still be gliding towards.
float AudioDevice::MusicVolume() { return music.volume.load(std::memory_order_relaxed); }

int64_t AudioDevice::MusicFramesRendered() {
    return music.framesRendered.load(std::memory_order_relaxed);
}

void AudioDevice::ForgetSilenceReportForTests() { silenceReported = false; }

}  // namespace engine
