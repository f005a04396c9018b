#pragma once

#include <string>

// What the main display shows first after boot, decided once per launch.
enum class HTBootDestination {
    LockScreenForLoginUser,
    LockScreenThenDismissLoginOverlay,
    SetupForUserSwitch,
    HomeScreenFromOverlay,
    Setup,
    LockScreen,
    RelaunchURL,
    HomeScreen,
};

// The facts the decision reads; the overlays are those left up after settling (a login or logout
// overlay that does not belong to the session is dismissed before).
struct HTBootDestinationInputs {
    bool loginUser = false;
    bool loginOverlay = false;
    bool logoutOverlay = false;
    bool inSetup = false;
    bool blocked = false;
    bool lostMode = false;
    bool passcodeLocked = false;
    bool hasRelaunchURL = false;
    bool dontLockAfterCrash = false;
    bool dontLockEver = false;

    bool restricted() const { return blocked || lostMode || passcodeLocked; }
};

// The first matching line of the boot decision table wins.
HTBootDestination HTChooseBootDestination(const HTBootDestinationInputs& inputs);
const char* HTBootDestinationName(HTBootDestination destination);
