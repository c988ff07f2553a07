/*
 * Draws an animated rig as one quad for each visible bone, fitted into the element's rectangle.
 * Update advances the animator; BuildDrawItems takes the pose, composes the bones' world
 * transforms into buffers kept between draws, and appends the quads to the context's list in the
 * rig's bone order. Without a rig nothing is drawn.
 */
#include "engine/ui/rig_graphic.h"

#include "engine/anim/rig_library.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine::ui {

bool RigGraphic::SetRig(const std::string& name) {
    auto rig = RigLibrary::Shared().Get(name);
    SetRig(rig);
    return rig != nullptr;
}

void RigGraphic::SetRig(std::shared_ptr<const RigData> rig) { animator_.SetRig(std::move(rig)); }

// Overrides are kept by bone name and outlive a change of rig, so a bone of the same name in the
// next rig takes them too.
void RigGraphic::SetBoneSprite(const std::string& bone, const std::string& sprite) {
    if (sprite.empty())
        boneSprites_.erase(bone);
    else
        boneSprites_[bone] = sprite;
}

void RigGraphic::Update() {
    animator_.Update(static_cast<float>(unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()));
}

glm::mat3 RigGraphic::RigToLocal() const {
    const auto& rig = Rig();
    UiRect r = Rect()->Rect();
    if (!rig)
        return glm::mat3(1.0f);
    // The smaller ratio wins: a 100 by 100 rig in a 200 by 100 rectangle gets scale 1.
    float s = std::min(r.Width() / rig->size.x, r.Height() / rig->size.y);
    glm::vec2 c = r.Center();
    return glm::mat3(s, 0, 0, 0, s, 0, c.x, c.y, 1);
}

void RigGraphic::BuildDrawItems(UiDrawContext& ctx) {
    const auto& rig = Rig();
    if (!rig)
        return;
    float tint = Color().a * ctx.alpha;
    if (tint <= 0.0f)
        return;
    animator_.Pose(poses_);
    WorldTransforms(*rig, poses_, world_, alpha_);
    glm::mat3 fit = RigToLocal();
    for (size_t i = 0; i < rig->bones.size(); ++i) {
        const RigBone& bone = rig->bones[i];
        auto over = boneSprites_.find(bone.name);
        const std::string& sprite = over != boneSprites_.end() ? over->second : bone.sprite;
        if (sprite.empty() || alpha_[i] <= 0.0f)
            continue;
        glm::mat3 m = fit * world_[i];
        glm::vec2 lo = -bone.pivot * bone.size;
        glm::vec2 hi = lo + bone.size;
        glm::vec2 local[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        UiDrawItem& item = ctx.list->items.emplace_back();
        for (int k = 0; k < 4; ++k) {
            glm::vec3 p = m * glm::vec3(local[k], 1.0f);
            item.corners[k] = glm::vec2(ctx.toScreen * glm::vec4(p.x, p.y, 0.0f, 1.0f));
        }
        item.sizePx = glm::vec2(glm::length(item.corners[3] - item.corners[0]),
                                glm::length(item.corners[1] - item.corners[0]));
        item.color = bone.color * Color();
        // Replaces the alpha of the product above, so the widget's own alpha, already in tint,
        // counts once.
        item.color.a = bone.color.a * alpha_[i] * tint;
        item.sprite = sprite;
        item.clip = ctx.clip;
        item.canvasSortOrder = ctx.sortOrder;
    }
}

}  // namespace engine::ui
