#pragma once

#include "foundation/FNObject.h"

#include <memory>

// Posted (no object, no user info) on the default centre when setup mode changes.
inline constexpr const char* HTInStewardModeDidChangeNotification = "HTInStewardModeDidChangeNotification";
// Posted (no object) on the default centre when the setup assistant ends with setup done.
inline constexpr const char* HTSetupStewardCompletedNotification = "HTSetupStewardCompletedNotification";

// Whether the device is in setup mode: the setup assistant runs instead of the home screen. The
// launch works it out once; whoever ends setup or switches users asks again. Main thread.
class HTSetupManager : public FNObject {
public:
    // Has the setup assistant's library prepare its launch sentinel.
    HTSetupManager();

    static std::shared_ptr<HTSetupManager> sharedInstance();

    bool isInSetupMode() const { return inSetupMode_; }
    // Works setup mode out again, keeps it (telling on a change) and answers it. Setup mode needs
    // the setup application, is off in lost mode while a passcode is set, then follows the
    // assistant, and is off in the login session of a multi-user device.
    bool updateInSetupMode();

    // The setup assistant's own record of how it ended.
    bool setupHasFinishedRestoringFromBackup() const;
    bool setupIsRunningForUpdateInstall() const;

    // Keeps the value, posting the change notification only when it differs; answers it.
    bool _setInSetupMode(bool inSetupMode);

    // Sets the value without working it out or telling anyone.
    void setInSetupModeForTesting(bool inSetupMode) { inSetupMode_ = inSetupMode; }

private:
    bool setupApplicationExists() const;
    bool computeInSetupMode() const;

    bool inSetupMode_ = false;
    mutable bool damagedRecordLogged_ = false;
};
