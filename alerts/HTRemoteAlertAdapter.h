#pragma once

#include "alerts/HTAlert.h"

#include <string>

// An alert whose content is a view service of another process, named by the service's bundle
// identifier; the switcher gives the ones the in-call manager adopts a card of their own.
class HTRemoteAlertAdapter : public HTAlert {
public:
    explicit HTRemoteAlertAdapter(std::string serviceBundleIdentifier)
        : serviceBundleIdentifier_(std::move(serviceBundleIdentifier))
    {
    }

    const std::string& serviceBundleIdentifier() const { return serviceBundleIdentifier_; }
    // Shown under the switcher's card until the user goes to it (an in-call alert while the
    // switcher is up).
    bool isBeingPresentedObscured() const { return beingPresentedObscured_; }
    void setBeingPresentedObscured(bool flag) { beingPresentedObscured_ = flag; }

private:
    const std::string serviceBundleIdentifier_;
    bool beingPresentedObscured_ = false;
};
