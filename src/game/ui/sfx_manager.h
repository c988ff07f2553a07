#pragma once
// Sound effects by SOUND_INDEX and the background music. Effects honour the sound setting at
// each play, the music follows the music setting whenever CheckMusic runs (the music toggle
// and SOUND_CHANGED run it). The clips are made by SoundLibrary; the sound itself goes out
// through engine::AudioDevice, which is silent on a machine without one, so everything here
// also runs headless.
#include "engine/tween/tween_handle.h"
#include "game/core/configs.h"
#include "game/core/singleton.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class MusicStream;
class Routine;
}  // namespace engine

class SFXManager : public Singleton<SFXManager> {
  public:
    static constexpr float MAX_BGM_VOL = 1.0f;
    // What PlayMusic(false) ducks the music to.
    static constexpr float DUCKED_BGM_VOL = 0.25f;
    static constexpr float MUSIC_FADE = 0.5f;

    // A BUTTON_UI press also vibrates for 100 ms (when vibration is on); the clip plays once
    // when sound is on.
    void PlaySound(Configs::SOUND_INDEX soundIndex, float volume = 1.0f);
    // Plays the clip once at volume 1 after delay seconds of game time, if sound is on now
    // (turning sound off meanwhile does not cancel it). CheckMusic and PlayMusic cancel it.
    void PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay);
    // count delayed plays, intervalThreshold seconds apart, the first after delay.
    void PlayInterval(Configs::SOUND_INDEX soundIndex, int count, float intervalThreshold,
                      float delay);
    void StopSFXAudio();
    // Pauses (or resumes) effects and music, then the attached pause action.
    void PauseAudio(bool isPause);
    // Runs the attached play action when sound is on, the stop action when it is off.
    void ReplayAudio();
    // Cancels pending delayed sounds; starts the music from its beginning when music is on,
    // else stops it.
    void CheckMusic();
    // Cancels pending delayed sounds and any fade, then fades the music to full (true) or
    // down to a quarter (false) over 0.5 s.
    void PlayMusic(bool isPlaying);
    // Fades the music out over 0.5 s, then for index 0 puts on the background music (started
    // when music is on) and fades it in over 0.5 s; any other index leaves it stopped.
    void SwitchMusic(int index);

    // Optional actions other components attach; called by PauseAudio and ReplayAudio.
    std::function<void()> PauseSoundFX, UnPauseSoundFX, PlaySoundFX, StopSoundFX;

    // --- for tests and tools ---
    // The clip of an index, made on first use; nullptr outside the table.
    const std::shared_ptr<engine::AudioClip>& Clip(Configs::SOUND_INDEX soundIndex);
    // The channel of the last effect started (-1: none, or the game is silent).
    int LastChannel() const { return _lastChannel; }
    // Effects asked for and allowed by the setting (heard or not), by SOUND_INDEX.
    const std::vector<int>& PlayCounts() const { return _playCounts; }
    bool IsFading() const { return _musicFade.IsActive(); }
    // Whether every clip is made (with sound to be heard, a frame after the last is made).
    bool AllClipsMade() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void PlayOnce(Configs::SOUND_INDEX soundIndex, float volume);
    engine::Routine DelayedPlay(Configs::SOUND_INDEX soundIndex, float delay);
    void FadeMusic(float to, std::function<void()> then = nullptr);

    std::vector<std::shared_ptr<engine::AudioClip>> _listSound;
    std::vector<std::shared_ptr<engine::MusicStream>> _listBGMusic;
    engine::TweenHandle _musicFade;
    std::vector<int> _playCounts;
    int _lastChannel = -1;
    // The next clip Update makes (SOUND_COUNT: none left).
    int _nextClipToMake = 0;
    bool _subscribed = false;
};
