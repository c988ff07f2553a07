#pragma once
// The test ad on screen: the whole screen dark, "TEST AD" across the top so nobody takes it for
// a real advertiser, a moving picture in the middle, the seconds left, and a close button. Closed
// before the countdown ends it earns nothing; at the end it says the reward is earned.
#include "game/ui/popup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace QuillfenSDK {

class TestAdProvider;

class TestAdView : public Popup {
  public:
    static constexpr const char* PATH = "Popups/TestAdView";
    static constexpr const char* TEST_LABEL = "TEST AD";
    static engine::GameObject* Build();
    // Registers the template and lets the provider open it.
    static void Install();
    // Opens the view in front of everything for provider's video.
    static TestAdView* Open(TestAdProvider& provider);

    void Play(TestAdProvider& provider);
    void OnClickClose();
    engine::ui::Button* CloseButton() const { return _close.Get(); }
    engine::ui::Text* Countdown() const { return _countdown.Get(); }

  protected:
    void Update() override;

  private:
    engine::Handle<TestAdProvider> provider_;
    engine::Handle<engine::ui::Text> _countdown;
    engine::Handle<engine::GameObject> _earned;
    engine::Handle<engine::GameObject> _hint;
    engine::Handle<engine::ui::RectTransform> _ball;
    engine::Handle<engine::ui::Image> _screen;
    engine::Handle<engine::ui::Button> _close;
    double clock_ = 0.0;
};

}  // namespace QuillfenSDK
