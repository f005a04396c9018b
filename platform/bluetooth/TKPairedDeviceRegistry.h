#pragma once

#include "foundation/FNObject.h"

#include <memory>

inline constexpr const char* TKPairedDeviceRegistryPairingDidChangeNotification = "TKPairedDeviceRegistryPairingDidChangeNotification";

// Whether a watch is paired with the device, simulated in the process; a change is posted on the
// default centre. Main thread.
class TKPairedDeviceRegistry : public FNObject {
public:
    static std::shared_ptr<TKPairedDeviceRegistry> sharedInstance();
    bool isPaired() const { return paired_; }
    // The simulated device.
    void setPaired(bool paired);

private:
    bool paired_ = false;
};
