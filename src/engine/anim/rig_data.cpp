/*
 * Turns a rig and a moment in time into bone matrices. SetupPose fills one BonePose per bone,
 * ApplyAnimation overwrites the keyed channels with what SampleTimeline reads, and WorldTransforms
 * multiplies the local poses down the tree. Poses, matrices and alphas all share the index of
 * rig.bones.
 */
#include "engine/anim/rig_data.h"

#include <algorithm>
#include <cmath>

namespace engine {

int RigData::BoneIndex(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone)
            return static_cast<int>(i);
    return -1;
}

const RigAnimation* RigData::FindAnimation(const std::string& animation) const {
    for (const RigAnimation& a : animations)
        if (a.name == animation)
            return &a;
    return nullptr;
}

void SetupPose(const RigData& rig, std::vector<BonePose>& poses) {
    poses.resize(rig.bones.size());
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        poses[i] = BonePose{b.position, b.rotation, b.scale, b.alpha};
    }
}

glm::vec2 SampleTimeline(const RigTimeline& timeline, float t) {
    const auto& keys = timeline.keys;
    if (keys.empty())
        return glm::vec2(0.0f);
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The last key at or before t.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const RigKey& k) { return v < k.time; });
    // The early returns leave t strictly between the first and last key times, so next is neither
    // begin nor end and both neighbours can be read.
    const RigKey& b = *next;
    const RigKey& a = *(next - 1);
    float span = b.time - a.time;
    // Keys at 1 and 3 with t = 1.5 give u = 0.5 / 2 = 0.25 before easing.
    float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, Evaluate(a.ease, u));
}

void ApplyAnimation(const RigData& rig, const RigAnimation& animation, float t,
                    std::vector<BonePose>& poses) {
    // Poses that already have the right size are not reset: a channel this animation does not key
    // keeps what the caller left in it.
    if (poses.size() != rig.bones.size())
        SetupPose(rig, poses);
    for (const RigTimeline& tl : animation.timelines) {
        if (tl.bone < 0 || tl.bone >= static_cast<int>(poses.size()))
            continue;
        const RigBone& setup = rig.bones[tl.bone];
        BonePose& pose = poses[tl.bone];
        glm::vec2 v = SampleTimeline(tl, t);
        switch (tl.channel) {
            // Offsets start from the setup pose, not the current one, so calling this every frame
            // does not accumulate.
            case RigChannel::Rotate: pose.rotation = setup.rotation + v.x; break;
            case RigChannel::Translate: pose.position = setup.position + v; break;
            case RigChannel::Scale: pose.scale = v; break;
            case RigChannel::Alpha: pose.alpha = v.x; break;
        }
    }
}

void WorldTransforms(const RigData& rig, const std::vector<BonePose>& poses,
                     std::vector<glm::mat3>& world, std::vector<float>& alpha) {
    size_t n = std::min(rig.bones.size(), poses.size());
    world.resize(n);
    alpha.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const BonePose& p = poses[i];
        float r = glm::radians(p.rotation);
        float c = std::cos(r), s = std::sin(r);
        // Translate * rotate * scale, column-major.
        glm::mat3 local(c * p.scale.x, s * p.scale.x, 0.0f,   //
                        -s * p.scale.y, c * p.scale.y, 0.0f,  //
                        p.position.x, p.position.y, 1.0f);
        int parent = rig.bones[i].parent;
        // The forward pass needs the parent's result already stored, so a parent index at or after
        // the bone is treated as no parent.
        bool hasParent = parent >= 0 && parent < static_cast<int>(i);
        world[i] = hasParent ? world[parent] * local : local;
        alpha[i] = std::clamp(p.alpha, 0.0f, 1.0f) * (hasParent ? alpha[parent] : 1.0f);
    }
}

}  // namespace engine
