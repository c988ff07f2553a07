#pragma once
// Plays a rig's animations by name on numbered tracks. Each track shows one animation at a
// time, once or looping, and holds a queue of animations to play after it; later tracks apply
// over earlier ones (track 1 can wave an arm while track 0 breathes).
//
// - SetAnimation replaces what the track plays and empties its queue.
// - AddAnimation queues behind the last entry: it starts when a once animation ends, or when a
//   looping one finishes its current pass, after `delay` more seconds. On an empty track it
//   starts at once (after the delay).
// - A once animation that ends with nothing queued holds its last frame.
// - Completion: an entry's own callback and the animator's onComplete run each time the entry
//   reaches its end (every pass of a looping one), in the Update that gets there.
// - An unknown name is refused with one warning line naming the rig and the animation.
//
// Time is whatever Update is given: the interface's widget feeds it unscaled time, so a rig
// keeps moving while a popup pauses the game.
#include "engine/anim/rig_data.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RigAnimator {
  public:
    using Callback = std::function<void()>;

    void SetRig(std::shared_ptr<const RigData> rig);
    const std::shared_ptr<const RigData>& Rig() const { return rig_; }

    bool SetAnimation(int track, const std::string& name, bool loop, Callback onComplete = {});
    bool AddAnimation(int track, const std::string& name, bool loop, float delay = 0.0f,
                      Callback onComplete = {});
    void ClearTrack(int track);
    void ClearTracks();

    void Update(float seconds);
    // The setup pose with every track applied.
    void Pose(std::vector<BonePose>& poses) const;

    // What a track plays now ("" for nothing) and how far into it it is.
    std::string Current(int track) const;
    float TrackTime(int track) const;
    bool IsLooping(int track) const;
    // True when the track has nothing playing, or a once animation has ended with no queue.
    bool IsComplete(int track) const;

    // Runs after the entry's own callback: (track, animation name).
    std::function<void(int, const std::string&)> onComplete;

  private:
    struct Entry {
        const RigAnimation* animation = nullptr;
        bool loop = false;
        float delay = 0.0f;
        Callback onComplete;
    };
    struct Track {
        bool playing = false;
        Entry current;
        float time = 0.0f;   // into the current animation; negative while its delay runs
        bool ended = false;  // a once animation held on its last frame
        std::deque<Entry> queue;
        uint64_t generation = 0;  // bumped whenever the track is set or cleared
    };
    const RigAnimation* Find(const std::string& name) const;
    Track& TrackAt(int track);
    void Start(Track& t, Entry e, float carry);
    void Complete(int index, Track& t);

    std::shared_ptr<const RigData> rig_;
    std::deque<Track> tracks_;  // grows at the end only, so a Track& stays valid
};

}  // namespace engine
