/*
 * Plays sound effects and background music through AudioDevice, keeping the effect clips, the
 * music tracks and the handle of one music fade. An effect passes the sound setting first, then
 * PlayOnce counts it and hands its clip to the device; a delayed effect waits in a routine between
 * those two steps. PlayMusic and SwitchMusic kill the running fade before starting theirs, so that
 * two do not pull on the volume at once. CheckMusic starts or stops the track and, like PlayMusic,
 * drops the waiting routines.
 */
#include "game/ui/sfx_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/score_player.h"
#include "engine/routine/routine.h"
#include "engine/tween/tweens.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/ui/sound_library.h"

using engine::AudioDevice;

void SFXManager::Awake() {
    SetValid(true);
    FindInstance();
    _listSound.assign(SoundLibrary::SOUND_COUNT, nullptr);
    // With sound to be heard the clips are made one a frame from now on (Update), behind the
    // loading screen, rather than all in the frame that builds the scene, which would hold the
    // board back by that much; a sound asked for sooner makes its own clip. A silent run never
    // makes them.
    _nextClipToMake = AudioDevice::IsOpen() ? 0 : SoundLibrary::SOUND_COUNT;
    _listBGMusic = {std::make_shared<engine::ScorePlayer>(SoundLibrary::BackgroundScore(),
                                                          engine::AudioClip::kSampleRate)};
    _playCounts.assign(_listSound.size(), 0);
    PlayMusic(true);
    EventManager::OnSoundChanged.Add(this, &SFXManager::CheckMusic);
    _subscribed = true;
    // Replaces the fade that PlayMusic has just begun; the track goes on the device when this
    // fade-out completes, not within Awake.
    SwitchMusic(0);
    CheckMusic();
}

void SFXManager::Update() {
    if (_nextClipToMake < SoundLibrary::SOUND_COUNT)
        Clip(static_cast<Configs::SOUND_INDEX>(_nextClipToMake++));
}

bool SFXManager::AllClipsMade() const {
    for (const auto& clip : _listSound)
        if (!clip)
            return false;
    return true;
}

void SFXManager::OnDisable() {
    // OnDestroy runs this again, so the flag keeps the handler from being removed twice.
    if (_subscribed)
        EventManager::OnSoundChanged.Remove(this, &SFXManager::CheckMusic);
    _subscribed = false;
}

void SFXManager::OnDestroy() {
    OnDisable();
    Singleton<SFXManager>::OnDestroy();
}

const std::shared_ptr<engine::AudioClip>& SFXManager::Clip(Configs::SOUND_INDEX soundIndex) {
    const int i = static_cast<int>(soundIndex);
    if (i < 0 || i >= static_cast<int>(_listSound.size()))
        return SoundLibrary::EffectClip(soundIndex);  // the library's empty answer
    // Fills only an empty slot, so Update and an earlier request share one clip. The returned
    // reference points into _listSound, which keeps its size after Awake.
    if (!_listSound[i])
        _listSound[i] = SoundLibrary::EffectClip(soundIndex);
    return _listSound[i];
}

void SFXManager::PlayOnce(Configs::SOUND_INDEX soundIndex, float volume) {
    const int i = static_cast<int>(soundIndex);
    if (i < 0 || i >= static_cast<int>(_playCounts.size()))
        return;
    // Counted before the device check, so a silent run still records the request.
    ++_playCounts[i];
    // A silent run never makes the clip: nobody would hear it.
    _lastChannel = AudioDevice::IsOpen() ? AudioDevice::PlayEffect(*Clip(soundIndex), volume) : -1;
}

void SFXManager::PlaySound(Configs::SOUND_INDEX soundIndex, float volume) {
    if (soundIndex == Configs::SOUND_INDEX::BUTTON_UI)
        Utils::Vibrate(100);
    if (UserData::IsSound())
        PlayOnce(soundIndex, volume);
}

void SFXManager::PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay) {
    if (!UserData::IsSound())
        return;
    StartRoutine(DelayedPlay(soundIndex, delay));
}

engine::Routine SFXManager::DelayedPlay(Configs::SOUND_INDEX soundIndex, float delay) {
    co_await engine::Wait(delay);
    // Goes to PlayOnce rather than PlaySound, so the setting is not read again after the wait and
    // a delayed BUTTON_UI does not vibrate.
    PlayOnce(soundIndex, 1.0f);
}

void SFXManager::PlayInterval(Configs::SOUND_INDEX soundIndex, int count, float intervalThreshold,
                              float delay) {
    // With count 3, intervalThreshold 0.2 and delay 0.5 the plays come at 0.5, 0.7 and 0.9 s; a
    // count of 0 plays nothing.
    for (int i = 0; i < count; ++i)
        PlayDelayedSound(soundIndex, i * intervalThreshold + delay);
}

void SFXManager::StopSFXAudio() { AudioDevice::StopEffects(); }

void SFXManager::PauseAudio(bool isPause) {
    AudioDevice::PauseEffects(isPause);
    AudioDevice::PauseMusic(isPause);
    const std::function<void()>& action = isPause ? PauseSoundFX : UnPauseSoundFX;
    if (action)
        action();
}

void SFXManager::ReplayAudio() {
    const std::function<void()>& action = UserData::IsSound() ? PlaySoundFX : StopSoundFX;
    if (action)
        action();
}

void SFXManager::CheckMusic() {
    StopAllRoutines();
    if (UserData::IsMusic())
        AudioDevice::PlayMusic();
    else
        AudioDevice::StopMusic();
}

void SFXManager::FadeMusic(float to, std::function<void()> then) {
    // Real time: a popup that stops the game must not freeze the music half-way.
    engine::Tween& fade =
        engine::Tweens::To([] { return AudioDevice::MusicVolume(); },
                           [](float v) { AudioDevice::SetMusicVolume(v); }, to, MUSIC_FADE, this)
            .SetUpdate(true);
    if (then)
        fade.OnComplete(std::move(then));
    _musicFade = fade;
}

void SFXManager::PlayMusic(bool isPlaying) {
    StopAllRoutines();
    _musicFade.Kill();
    FadeMusic(isPlaying ? MAX_BGM_VOL : DUCKED_BGM_VOL);
}

void SFXManager::SwitchMusic(int index) {
    _musicFade.Kill();
    // The swap sits in the completion callback so that the old track has faded out before it is
    // replaced. CheckMusic comes after SetMusic so that it acts on the new track; it also cancels
    // delayed sounds still waiting then.
    FadeMusic(0.0f, [this, index] {
        if (index != 0) {
            AudioDevice::StopMusic();
            return;
        }
        AudioDevice::SetMusic(_listBGMusic.front());
        CheckMusic();
        FadeMusic(1.0f);
    });
}
