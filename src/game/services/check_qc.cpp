/*
 * Starts ad mediation only after two steps have finished in order. Awake seeds the stored switch
 * and subscribes to the remote config event; the first notification, successful or not, asks
 * ConsentManager to settle consent. Only that completion reads the switch, so a run where consent
 * stays unsettled never reaches InitializeMediation from here.
 */
#include "game/services/check_qc.h"

#include "engine/prefs/preference_store.h"
#include "game/services/consent_manager.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/qf_utils.h"
#include "game/services/remote_services_manager.h"

namespace QuillfenSDK {

void CheckQC::Awake() {
    instance_ = this;
    _isEnableQC = defaultEnableQC_;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // The marker "remote_check_qc" makes this seeding happen once per preference store; without it
    // each launch would overwrite a switch value saved earlier.
    if (store.GetInt("remote_check_qc", 0) != 1) {
        store.SetInt("hien_qc", _isEnableQC ? 1 : 0);
        store.SetInt("remote_check_qc", 1);
    }
    RemoteServicesManager::OnRemoteConfigFetched.Add(this, &CheckQC::OnRemoteConfigFetched);
    listening_ = true;
}

void CheckQC::OnDestroy() {
    // The flag is already false once the first notification has unsubscribed, so the handler is
    // not removed twice.
    if (listening_)
        RemoteServicesManager::OnRemoteConfigFetched.Remove(this, &CheckQC::OnRemoteConfigFetched);
    listening_ = false;
    if (instance_ == this)
        instance_ = nullptr;
}

void CheckQC::OnRemoteConfigFetched(bool isSuccess) {
    // Only the first notification of the run decides.
    RemoteServicesManager::OnRemoteConfigFetched.Remove(this, &CheckQC::OnRemoteConfigFetched);
    listening_ = false;
    QF_Utils::Log(std::string("Remote config fetched: ") + (isSuccess ? "True" : "False"));
    CheckQCState();
}

void CheckQC::CheckQCState() {
    if (ConsentManager* consent = ConsentManager::Instance())
        consent->InitConsent([this] { OnConsentSettled(); }, nullptr, nullptr);
}

void CheckQC::OnConsentSettled() {
    // Read at this point, not at the fetch, so the value stored when consent settles decides.
    if (CheckCondition()) {
        if (MediationManager* mediation = MediationManager::Instance())
            mediation->InitializeMediation();
        QF_Utils::Log("Check QC Done, value t");
    } else {
        QF_Utils::Log("Check QC Done, value f");
    }
}

bool CheckQC::CheckCondition() const {
    return _isAndroidPlatform ? QF_Data::GetBoolData("hien_qc") : true;
}

}  // namespace QuillfenSDK
