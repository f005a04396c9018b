#pragma once

#include <string>

// The setup assistant's library, as the shell uses it: whether the assistant still has to run on
// this device, and the launch sentinel it finds when the shell started it in this boot.

// The assistant's preferences domain (also the setup application's bundle identifier).
inline constexpr const char* kSTSetupAssistantDomain = "com.varnel.mauvelsteward";
// True in that domain once the assistant has finished.
inline constexpr const char* kSTSetupDoneKey = "SetupDone";

// True until the assistant's domain records "SetupDone"; read afresh on every call, since the
// assistant writes it from its own process.
bool STSetupAssistantNeedsToRun();
// Whether the assistant's record was damaged or unreadable, with no good copy of it left: its
// missing "SetupDone" then says nothing about whether the device was set up.
bool STSetupAssistantRecordWasDamaged();

// Writes the sentinel (a property list {"NeedsToRun": answer now}) into the device's temporary
// directory, which a boot starts without. A failure is logged and answered false.
bool STSetupAssistantPrepareLaunchSentinel();
std::string STSetupAssistantLaunchSentinelPath();
