#pragma once
// The loading screen, over everything, from the launch to the first scene and behind every
// scene change after it. At the launch it fills its bar over MAX_LOAD_TIME (or faster once the
// game's own start-up is done, ForceDoneInit), then fades its blurred backdrop and hides; until
// that first fill is over every show or hide request is ignored. After it, ShowLoading plays
// the "Show" or "Hide" clip and runs the caller's callback when the clip ends (one callback at
// a time: a new request replaces the one waiting).
//
// The clips are short fades of the whole screen on unscaled time; "Show" also restarts the
// bar's stripes and the logo's drop-in.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <functional>

namespace engine::ui {
class CanvasGroup;
class Image;
class RigGraphic;
}  // namespace engine::ui
class BarMaterial;

class Loading : public engine::Behaviour {
  public:
    static constexpr double MAX_LOAD_TIME = 10.0;
    // A forced fill, the backdrop's fade and the two clips, in seconds.
    static constexpr float kForcedFillTime = 0.5f;
    static constexpr float kBlurFadeTime = 0.5f;
    static constexpr float kShowTime = 0.3f;
    static constexpr float kHideTime = 0.35f;
    // The stripes slide this many periods over one fill.
    static constexpr float kRepeatTo = 5.0f;
    static constexpr double kRepeatTime = 10.0;
    static constexpr const char* LOGO_ANIMATION = "animation";

    struct Parts {
        engine::ui::CanvasGroup* screen = nullptr;  // the whole screen, faded by the clips
        engine::ui::Image* loadingProgress = nullptr;
        BarMaterial* barMaterial = nullptr;
        engine::ui::CanvasGroup* blur = nullptr;
        engine::ui::RigGraphic* logo = nullptr;
    };
    // Set once, before the screen's object first wakes.
    void SetParts(const Parts& parts);

    void ShowLoading(bool isShow, std::function<void()> callback);
    // The ends of the two clips.
    void OnShow();
    void OnHide();
    // Ends the first fill early: the bar fills in kForcedFillTime and the end-of-load step
    // follows. Nothing once the first fill is over.
    void ForceDoneInit();

    bool IsLoadDone() const { return _isLoadDone; }
    // True when the screen stands over the game (shown, or in a clip).
    bool IsShowing() const;
    // A scene asked to hide the screen while the first fill ran: it is ready to be seen. The
    // request itself was ignored (its callback dropped).
    bool HideAskedDuringFill() const { return _hideAskedDuringFill; }
    // Told at once when a hide is asked during the first fill, so the root may end the fill in
    // that same frame rather than on its next look.
    void SetHideAskedListener(std::function<void()> listener) {
        _hideAskedListener = std::move(listener);
    }
    float Fill() const;
    float BlurAlpha() const;
    engine::ui::RigGraphic* Logo() const { return _logo.Get(); }
    BarMaterial* Material() const { return _material.Get(); }
    // Seconds after the process started at which the first fill's hide ended (negative until).
    double FirstHideAt() const { return _firstHideAt; }

    // The home screen's level-progression check, run by the end of the first fill when the home
    // scene is the one loaded (the home scene registers it; none: nothing).
    static void SetHomeProgressionCheck(std::function<void()> check);

  protected:
    void Awake() override;

  private:
    void StartBarAnimation();
    void StopBarAnimation();
    void EndOfLoad();
    void PlayClip(bool show);
    void RunCallback();

    engine::Handle<engine::ui::CanvasGroup> _screen;
    engine::Handle<engine::ui::Image> _loadingProgress;
    engine::Handle<BarMaterial> _material;
    engine::Handle<engine::ui::CanvasGroup> _blur;
    engine::Handle<engine::ui::RigGraphic> _logo;
    std::function<void()> _callback;
    std::function<void()> _hideAskedListener;
    bool _isLoadDone = false;
    bool _hideAskedDuringFill = false;
    bool _hiddenOnce = false;
    double _firstHideAt = -1.0;

    static inline std::function<void()> homeProgressionCheck_;
};
