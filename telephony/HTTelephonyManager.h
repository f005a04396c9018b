#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The shell's view of the device's calls and radios, as far as the rest of the shell asks it today:
// whether a call is up, and airplane mode. The simulated device has no telephony of its own yet; a
// call shows only as the audio system's "PhoneCall" category.
class HTTelephonyManager : public FNObject {
public:
    // The manager, made on first ask only when told to; nullptr otherwise.
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(bool create);
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManager()
    {
        return sharedTelephonyManagerCreatingIfNecessary(true);
    }

    bool inCall() const;
    bool isInAirplaneMode() const { return inAirplaneMode_; }
    void setIsInAirplaneMode(bool on);

private:
    bool inAirplaneMode_ = false;
};
