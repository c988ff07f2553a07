#pragma once
// The sound output: one-shot effects mixed on a handful of channels, and one music stream
// under them with its own volume. Opened once by the program; a machine without a sound
// device (a server, a container, SDL_AUDIODRIVER naming a driver that is not there) gets one
// line in the log and a silent game: every call below is then a harmless no-op.
//
// Main thread only, except that the music stream is rendered on the audio thread.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;
class MusicStream;

class AudioDevice {
  public:
    // Effects that can sound at once; a further one is dropped while all are busy.
    static constexpr int kEffectChannels = 16;

    // Opens the default output. True when sound will be heard; false (and one log line, only
    // the first time) when the game runs silent. Opening an open device does nothing.
    static bool Open();
    // Stops everything and releases the device. Clips stay usable for a later Open.
    static void Close();
    static bool IsOpen();

    // --- effects ---
    // Plays clip once at volume 0..1; the channel it plays on, or -1 when silent or all busy.
    static int PlayEffect(const AudioClip& clip, float volume);
    static bool IsEffectPlaying(int channel);
    // How many effects have started since the device opened.
    static int64_t EffectsStarted();
    static void StopEffects();
    static void PauseEffects(bool pause);

    // --- music ---
    // The stream the music plays from (nullptr: none). Stops the music that was playing.
    static void SetMusic(std::shared_ptr<MusicStream> stream);
    static const std::shared_ptr<MusicStream>& Music();
    // Starts the stream from its beginning.
    static void PlayMusic();
    static void StopMusic();
    static bool IsMusicPlaying();
    // Pausing keeps the position; PlayMusic still starts again from the beginning.
    static void PauseMusic(bool pause);
    static bool IsMusicPaused();
    // While the game is out of sight (a hidden page or window) the music is silent and keeps
    // its place; the game's own pause and play are untouched by it and apply when it is back.
    static void SetOutOfSight(bool outOfSight);
    // 0..1. Changes glide over a few milliseconds on the audio thread, so a fade stepped once
    // a frame never crackles.
    static void SetMusicVolume(float volume);
    static float MusicVolume();
    // Frames the music stream has rendered since the device opened (it is being heard).
    static int64_t MusicFramesRendered();

    // Tests only: lets the next failed Open report again.
    static void ForgetSilenceReportForTests();
};

}  // namespace engine
