#pragma once
// The ads switch: after the first remote-value notification of the run it settles consent and,
// when the switch "hien_qc" is on at that moment, starts the ad mediation. A fresh install
// starts with the maker's switch; later runs keep the last fetched value.
#include "engine/object/component.h"

namespace QuillfenSDK {

class CheckQC : public engine::Behaviour {
  public:
    static CheckQC* Instance() { return instance_; }

    void OnRemoteConfigFetched(bool isSuccess);
    void CheckQCState();
    bool CheckCondition() const;

    // The maker's switch for a fresh install; set before the component is created.
    static void SetEnableQC(bool enable) { defaultEnableQC_ = enable; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnConsentSettled();

    bool _isEnableQC = true;
    bool _isAndroidPlatform = true;
    bool listening_ = false;
    static inline CheckQC* instance_ = nullptr;
    static inline bool defaultEnableQC_ = true;
};

}  // namespace QuillfenSDK
