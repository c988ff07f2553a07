/*
 * Turns animation names into timed entries on tracks, and the tracks into a bone pose. Names are
 * resolved once against the rig, and entries then keep raw pointers into it, so they must not
 * outlive it. Update is the only place where clocks advance, callbacks run and queued entries take
 * over; Pose just reads the clocks and can be called any number of times between updates.
 * Callbacks may change tracks in the middle of an Update, which a generation number on each track
 * makes detectable.
 */
#include "engine/anim/rig_animator.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

// Clearing the tracks is required, as their entries point into the previous rig, which may be
// freed by the assignment. No completion callbacks run for what was playing.
void RigAnimator::SetRig(std::shared_ptr<const RigData> rig) {
    rig_ = std::move(rig);
    ClearTracks();
}

const RigAnimation* RigAnimator::Find(const std::string& name) const {
    if (!rig_) {
        Log::Warn("Rig animation \"{}\" asked of a widget with no rig", name);
        return nullptr;
    }
    const RigAnimation* a = rig_->FindAnimation(name);
    if (!a)
        Log::Warn("Rig \"{}\" has no animation \"{}\"", rig_->name, name);
    return a;
}

// Creates the tracks up to the one asked for, so a first use of track 3 makes four. A negative
// number lands on track 0.
RigAnimator::Track& RigAnimator::TrackAt(int track) {
    size_t index = static_cast<size_t>(std::max(0, track));
    while (tracks_.size() <= index)
        tracks_.emplace_back();
    return tracks_[index];
}

void RigAnimator::Start(Track& t, Entry e, float carry) {
    t.time = carry - e.delay;
    t.current = std::move(e);
    t.playing = true;
    t.ended = false;
}

bool RigAnimator::SetAnimation(int track, const std::string& name, bool loop, Callback done) {
    // Looked up before the track is touched, so an unknown name leaves the current animation and
    // queue as they were.
    const RigAnimation* a = Find(name);
    if (!a)
        return false;
    Track& t = TrackAt(track);
    t.queue.clear();
    ++t.generation;
    Start(t, Entry{a, loop, 0.0f, std::move(done)}, 0.0f);
    return true;
}

bool RigAnimator::AddAnimation(int track, const std::string& name, bool loop, float delay,
                               Callback done) {
    const RigAnimation* a = Find(name);
    if (!a)
        return false;
    Track& t = TrackAt(track);
    Entry e{a, loop, std::max(0.0f, delay), std::move(done)};
    // A track holding its last frame counts as free. During a completion callback the track is
    // still playing and not yet ended, so an entry added there is queued, and Update then starts
    // it with the leftover time.
    if (!t.playing || (t.ended && t.queue.empty())) {
        ++t.generation;
        Start(t, std::move(e), 0.0f);
    } else {
        t.queue.push_back(std::move(e));
    }
    return true;
}

void RigAnimator::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size())
        return;
    Track& t = tracks_[track];
    t.playing = false;
    t.ended = false;
    t.queue.clear();
    t.current = Entry{};
    ++t.generation;
}

void RigAnimator::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i)
        ClearTrack(static_cast<int>(i));
}

void RigAnimator::Complete(int index, Track& t) {
    // Copies: a callback may set the track anew.
    Callback own = t.current.onComplete;
    // The listener gets the name of the animation that finished, even if the entry's own callback
    // has just replaced it.
    std::string name = t.current.animation->name;
    if (own)
        own();
    if (onComplete)
        onComplete(index, name);
}

void RigAnimator::Update(float seconds) {
    if (seconds < 0.0f)
        seconds = 0.0f;
    // Indexed, with the size read again each turn, because a callback may add tracks; that would
    // invalidate deque iterators, though not the Track reference below.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.playing || t.ended)
            continue;
        t.time += seconds;
        // A long step can finish several passes or queued entries; a zero-length loop ends
        // once a step so it cannot spin.
        for (int guard = 0; guard < 1000 && t.playing && !t.ended && t.time >= 0.0f; ++guard) {
            float duration = t.current.animation->duration;
            if (t.time < duration)
                break;
            // Time past the end is passed on so that long steps lose nothing. A 0.2 s loop at time
            // 0 given 0.5 s completes with 0.3 over, completes again with 0.1 over, and rests at
            // 0.1.
            float over = t.time - duration;
            uint64_t generation = t.generation;
            Complete(static_cast<int>(i), t);
            if (t.generation != generation)
                break;  // the callback set or cleared the track: that stands
            // The queue is checked before the loop flag, which is how a looping animation gives
            // way at the end of a pass.
            if (!t.queue.empty()) {
                Entry next = std::move(t.queue.front());
                t.queue.pop_front();
                Start(t, std::move(next), over);
            } else if (t.current.loop) {
                t.time = over;
                if (duration <= 0.0f)
                    break;
            } else {
                t.time = duration;
                // From here Update skips the track, so a once animation completes a single time.
                t.ended = true;
            }
        }
    }
}

void RigAnimator::Pose(std::vector<BonePose>& poses) const {
    if (!rig_) {
        poses.clear();
        return;
    }
    SetupPose(*rig_, poses);
    for (const Track& t : tracks_) {
        if (!t.playing || !t.current.animation)
            continue;
        // A track still in its delay has a negative time and shows the animation's first frame.
        float time = std::clamp(t.time, 0.0f, t.current.animation->duration);
        ApplyAnimation(*rig_, *t.current.animation, time, poses);
    }
}

std::string RigAnimator::Current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size())
        return "";
    const Track& t = tracks_[track];
    return t.playing && t.current.animation ? t.current.animation->name : "";
}

// Negative while a delay runs, and equal to the duration once a once animation is held.
float RigAnimator::TrackTime(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track].playing)
        return 0.0f;
    return tracks_[track].time;
}

bool RigAnimator::IsLooping(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track].playing)
        return false;
    return tracks_[track].current.loop;
}

// A track that was never created counts as complete. A looping one does not while it plays,
// because only once animations set the ended flag.
bool RigAnimator::IsComplete(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size())
        return true;
    const Track& t = tracks_[track];
    return !t.playing || (t.ended && t.queue.empty());
}

}  // namespace engine
