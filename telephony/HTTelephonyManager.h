#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The shell's view of the device's calls, as far as the rest of the shell asks it today: whether a
// call is up. The simulated device has no telephony of its own yet; a call shows only as the audio
// system's "PhoneCall" category.
class HTTelephonyManager : public FNObject {
public:
    // The manager, made on first ask only when told to; nullptr otherwise.
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(bool create);

    bool inCall() const;
};
