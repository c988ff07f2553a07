#pragma once
// An interface widget showing an animated rig (engine/anim): the rig's design box is fitted
// into the element's rectangle (kept in proportion, centred), each bone's picture is drawn as a
// quad through the interface renderer, tinted by the widget's colour and alpha.
//
// Animations are played by name on tracks (see RigAnimator). The widget advances them on
// unscaled time by default, so it keeps moving while a popup has paused the game.
//
// Not a raycast target by default: a character or an icon decorates, its button catches taps.
#include "engine/anim/rig_animator.h"
#include "engine/ui/graphic.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::ui {

class RigGraphic : public Graphic {
  public:
    RigGraphic() { SetRaycastTarget(false); }

    // By name from the rig library (content/rigs/<name>.json); false when it has none.
    bool SetRig(const std::string& name);
    void SetRig(std::shared_ptr<const RigData> rig);
    const std::shared_ptr<const RigData>& Rig() const { return animator_.Rig(); }

    RigAnimator& Animator() { return animator_; }
    // Track shortcuts.
    bool SetAnimation(int track, const std::string& name, bool loop,
                      RigAnimator::Callback onComplete = {}) {
        return animator_.SetAnimation(track, name, loop, std::move(onComplete));
    }
    bool AddAnimation(int track, const std::string& name, bool loop, float delay = 0.0f,
                      RigAnimator::Callback onComplete = {}) {
        return animator_.AddAnimation(track, name, loop, delay, std::move(onComplete));
    }
    void ClearTrack(int track) { animator_.ClearTrack(track); }

    // Shows another sprite on one bone (a tab icon on a shared rig); "" puts the rig's back.
    void SetBoneSprite(const std::string& bone, const std::string& sprite);

    bool UnscaledTime() const { return unscaled_; }
    void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

    // Rig units to the element's local units (the fit).
    glm::mat3 RigToLocal() const;
    void BuildDrawItems(UiDrawContext& ctx) override;

  protected:
    void Update() override;

  private:
    std::unordered_map<std::string, std::string> boneSprites_;
    RigAnimator animator_;
    bool unscaled_ = true;
    std::vector<BonePose> poses_;
    std::vector<glm::mat3> world_;
    std::vector<float> alpha_;
};

}  // namespace engine::ui
