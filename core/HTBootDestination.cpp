/*
 * Maps the boot facts to one destination by testing them in order of precedence, and gives each
 * destination a readable name. The choice has no side effects and depends only on its inputs.
 */
#include "core/HTBootDestination.h"

HTBootDestination HTChooseBootDestination(const HTBootDestinationInputs& in)
{
    if (in.loginUser)
        return HTBootDestination::LockScreenForLoginUser;
    if (in.loginOverlay) {
        // Under a login overlay a restriction outranks setup; without one, setup outranks it. A
        // passcode-locked device in setup thus gets the lock screen here, but Setup below.
        if (in.restricted())
            return HTBootDestination::LockScreenThenDismissLoginOverlay;
        if (in.inSetup)
            return HTBootDestination::SetupForUserSwitch;
        return HTBootDestination::HomeScreenFromOverlay;
    }
    if (in.inSetup)
        return HTBootDestination::Setup;
    if (in.restricted())
        return HTBootDestination::LockScreen;
    if (in.hasRelaunchURL)
        return HTBootDestination::RelaunchURL;
    // Locking is the default: either flag alone is enough to reach the home screen.
    if (!in.dontLockAfterCrash && !in.dontLockEver)
        return HTBootDestination::LockScreen;
    return HTBootDestination::HomeScreen;
}

const char* HTBootDestinationName(HTBootDestination destination)
{
    switch (destination) {
    case HTBootDestination::LockScreenForLoginUser:
        return "lock screen for the login user";
    case HTBootDestination::LockScreenThenDismissLoginOverlay:
        return "lock screen, then dismiss the login overlay";
    case HTBootDestination::SetupForUserSwitch:
        return "setup for a user switch";
    case HTBootDestination::HomeScreenFromOverlay:
        return "home screen from an overlay";
    case HTBootDestination::Setup:
        return "setup";
    case HTBootDestination::LockScreen:
        return "lock screen";
    case HTBootDestination::RelaunchURL:
        return "relaunch URL";
    case HTBootDestination::HomeScreen:
        return "home screen";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}
