#pragma once
// A rig: a small tree of bones, each placed against its parent and optionally carrying an
// image, with named animations that key the bones' rotation, position, scale and alpha over
// time. The interface's animated characters and icons are rigs (a mascot that cheers, a gift
// box that bounces, a logo that drops in).
//
// Space: rig units, y up, rotation in degrees counter-clockwise. `size` is the box the rig is
// designed in (centred on the origin); a widget fits that box into its rectangle.
//
// Animated rotation and position are offsets added to the bone's setup pose (a bone keyed to
// 0 stays where it was set up); animated scale and alpha are the values themselves (so a bone
// set up hidden, alpha 0 or scale 0, can be keyed into view). A bone no animation keys keeps
// its setup pose. Alpha passes down to
// the bone's children (fading a box fades its lid).
#include "engine/render/vector_image.h"
#include "engine/tween/ease.h"

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct RigBone {
    std::string name;
    int parent = -1;  // always before the bone in the list: parents draw under their children
    glm::vec2 position{0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{1.0f};
    float alpha = 1.0f;
    // What the bone shows, drawn with its pivot (0..1 of the image) on the bone's origin:
    // a sprite library name, empty for none.
    std::string sprite;
    glm::vec2 size{0.0f};  // in rig units
    glm::vec2 pivot{0.5f};
    glm::vec4 color{1.0f};
};

enum class RigChannel { Rotate, Translate, Scale, Alpha };

// One key: at `time` the channel holds `value` (Rotate and Alpha use x); `ease` shapes the way
// from this key to the next.
struct RigKey {
    float time = 0.0f;
    glm::vec2 value{0.0f};
    Ease ease = Ease::Linear;
};

struct RigTimeline {
    int bone = 0;
    RigChannel channel = RigChannel::Rotate;
    std::vector<RigKey> keys;  // by time
};

struct RigAnimation {
    std::string name;
    float duration = 0.0f;  // the last key's time unless the file says longer
    std::vector<RigTimeline> timelines;
};

struct RigData {
    std::string name;
    glm::vec2 size{100.0f};
    std::vector<RigBone> bones;
    std::vector<RigAnimation> animations;
    // The rig's own pictures, registered in the sprite library as "rig/<rig>/<image>".
    std::unordered_map<std::string, VectorImage> images;

    int BoneIndex(const std::string& bone) const;
    const RigAnimation* FindAnimation(const std::string& animation) const;
};

// A bone's pose at one moment, relative to its parent.
struct BonePose {
    glm::vec2 position{0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{1.0f};
    float alpha = 1.0f;
};

// The setup pose of every bone.
void SetupPose(const RigData& rig, std::vector<BonePose>& poses);
// The channel's value at time t: held before the first key and after the last.
glm::vec2 SampleTimeline(const RigTimeline& timeline, float t);
// Applies an animation at time t over the setup pose (see the header note).
void ApplyAnimation(const RigData& rig, const RigAnimation& animation, float t,
                    std::vector<BonePose>& poses);
// Each bone's rig-space transform (2D affine as a 3x3) and its alpha down the tree.
void WorldTransforms(const RigData& rig, const std::vector<BonePose>& poses,
                     std::vector<glm::mat3>& world, std::vector<float>& alpha);

}  // namespace engine
