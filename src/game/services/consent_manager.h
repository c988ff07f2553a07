#pragma once
// Settles the player's privacy answer before any ad can start. Our consent service is local:
// the answer lives in the preference store under "privacy_consent" (1 accepted, 0 declined);
// while there is none, the form is required. The form is shown with game time stopped; the
// answer is stored, handed to the ad provider as its privacy data, and the completion runs. A
// run with no way to show the form leaves consent unsettled, and no ad is requested in it.
#include "engine/object/component.h"
#include "engine/routine/routine.h"
#include "game/core/callback_list.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillfenSDK {

// Shows the question and reports the answer once (true: accepted); false when it cannot be
// shown in this run.
class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    virtual bool Show(std::function<void(bool accepted)> answered) = 0;
};

class ConsentManager : public engine::Behaviour {
  public:
    static constexpr const char* ANSWER_KEY = "privacy_consent";

    static ConsentManager* Instance() { return instance_; }
    // The form the game shows (its view); without one the form cannot be shown.
    static void SetFormFactory(std::function<std::unique_ptr<ConsentForm>()> factory) {
        formFactory_ = std::move(factory);
    }

    void InitConsent(std::function<void()> callback, std::function<void()> pauseFunc,
                     std::function<void()> resumeFunc);
    // The settings' "privacy" entry: shows the form again; a changed answer applies from then.
    void ShowPrivacyOptions();
    // The same for a caller without the instance (the settings view's button).
    static void OpenPrivacyForm() {
        if (instance_)
            instance_->ShowPrivacyOptions();
    }

    static std::optional<bool> StoredAnswer();
    bool IsSettled() const { return settled_; }
    // Raised with each answer given (the mediation passes it on to the provider).
    static inline CallbackList<bool> onConsentAnswer;

    static void ResetForNewRun();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine RequestConsent();
    void ShowForm(std::function<void(bool)> answered);

    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;
    std::function<void()> _callback, _pauseFunc, _resumeFunc;
    std::unique_ptr<ConsentForm> form_;
    bool settled_ = false;
    bool tagForUnderAgeOfConsent_ = false;
    static inline ConsentManager* instance_ = nullptr;
    static inline std::function<std::unique_ptr<ConsentForm>()> formFactory_;
};

}  // namespace QuillfenSDK
