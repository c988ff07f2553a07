/*
 * Obtains the privacy answer, from the preference store or else from a form, then runs the
 * caller's completion. InitConsent starts RequestConsent, which stops game time one frame later
 * and either announces the stored answer or goes through ShowForm. ShowPrivacyOptions shares that
 * form but passes an empty handler, so it stores and announces an answer without touching settled_
 * or the completion.
 */
#include "game/services/consent_manager.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "game/services/qf_utils.h"

namespace QuillfenSDK {

void ConsentManager::ResetForNewRun() {
    onConsentAnswer.Clear();
    instance_ = nullptr;
}

void ConsentManager::Awake() {
    instance_ = this;
    engine::World::Current().DontDestroyOnLoad(GameObject());
}

void ConsentManager::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

// An absent key means not asked yet, which differs from declined: no key gives nullopt, 0 gives
// false, 1 gives true.
std::optional<bool> ConsentManager::StoredAnswer() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(ANSWER_KEY))
        return std::nullopt;
    return store.GetInt(ANSWER_KEY, 0) == 1;
}

void ConsentManager::InitConsent(std::function<void()> callback, std::function<void()> pauseFunc,
                                 std::function<void()> resumeFunc) {
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    tagForUnderAgeOfConsent_ = false;
    if (_isDebug)
        QF_Utils::Log("Consent in debug mode: asked as in the European Economic Area, " +
                      std::to_string(_testDeviceIds.size()) + " test devices");
    StartRoutine(RequestConsent());
}

engine::Routine ConsentManager::RequestConsent() {
    // The consent information is local; its update completes on the next frame, never with an
    // error.
    co_await engine::NextFrame();
    engine::World::Current().SetTimeScale(0.0);
    if (StoredAnswer()) {
        engine::World::Current().SetTimeScale(1.0);
        settled_ = true;
        // Listeners hear the stored answer before the completion runs, since the completion may
        // start mediation.
        onConsentAnswer.Invoke(*StoredAnswer());
        if (_callback)
            _callback();
        co_return;
    }
    ShowForm([this](bool) {
        settled_ = true;
        if (_callback)
            _callback();
    });
}

void ConsentManager::ShowForm(std::function<void(bool)> answered) {
    // Callers stop time before ShowForm, so each failure path must restart it or the game stays
    // frozen. The answered handler is not called, leaving settled_ unchanged.
    auto cannotShow = [] {
        engine::World::Current().SetTimeScale(1.0);
        QF_Utils::Log("No consent form can be shown in this run; no ads are requested",
                      LogType::Warning);
    };
    if (!formFactory_) {
        cannotShow();
        return;
    }
    // Held in a member because the answer can arrive after this function returns.
    form_ = formFactory_();
    const bool shown = form_->Show([this, answered = std::move(answered)](bool accepted) {
        // Stored before the listeners run, so one that calls StoredAnswer already sees the new
        // value.
        engine::PreferenceStore::Current().SetInt(ANSWER_KEY, accepted ? 1 : 0);
        engine::World::Current().SetTimeScale(1.0);
        QF_Utils::Log(std::string("Privacy answer: ") + (accepted ? "accepted" : "declined"));
        onConsentAnswer.Invoke(accepted);
        answered(accepted);
    });
    if (!shown)
        cannotShow();
}

void ConsentManager::ShowPrivacyOptions() {
    engine::World::Current().SetTimeScale(0.0);
    ShowForm([](bool) {});
}

}  // namespace QuillfenSDK
