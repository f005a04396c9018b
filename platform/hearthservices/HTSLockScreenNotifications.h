#pragma once

// Posted system-wide through the notify center when an unlock from the lock screen into an
// application has completed and no lock state remains.
inline constexpr const char* kHTSFinishedUnlockingFromLockScreenToAppNotification =
    "com.varnel.hearthservices.finishedUnlockingFromLockScreenToApp";
