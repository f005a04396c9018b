#pragma once

#include "foundation/FNObject.h"

#include <memory>

// Posted system-wide (FCNotifyCenter) whenever lost mode starts or ends.
inline constexpr const char* kLostModeChangedNotification = "com.varnel.lostdevice.lostmodechanged";

// The lost-device service: whether the owner has put the device into lost mode. The simulated
// device says so in device.plist under "LostMode" (a boolean); tests may set it.
class LFDLFTXManager : public FNObject {
public:
    static std::shared_ptr<LFDLFTXManager> sharedInstance();

    bool lostModeIsActive() const;
    // The owner's passcode on the device itself (or a remote request) ends lost mode.
    void disableLostModeFromRemoteRequest(bool remote);
    void setLostModeActiveForTesting(bool active) { override_ = active ? 1 : 0; }

private:
    int override_ = -1;
};
