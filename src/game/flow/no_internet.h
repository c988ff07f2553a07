#pragma once
// The connection watch: from the level the persistent root names on (RequireConnectLevel, 2
// unless the remote values say otherwise), a player with no network at all gets the
// no-connection view, once, until a retry finds the network again.
#include "game/core/singleton.h"

class NoInternet : public Singleton<NoInternet> {
  public:
    // Any network reachable: carrier data or a local network (an interface that is up with an
    // address other than loopback).
    static bool CheckInternetConnection();

    bool IsCheckShowNoInternet() const { return _isCheckShowNoInternet; }
    void SetIsCheckShowNoInternet(bool shown) { _isCheckShowNoInternet = shown; }

  protected:
    void Update() override;

  private:
    bool _isCheckShowNoInternet = false;
};
