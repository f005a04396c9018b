#pragma once

#include <memory>

class HTApplication;

// Which application a phone call interrupted and whether it interrupted the lock screen, for the
// phone application to go back to; both are published to other processes as notify states
// ("com.varnel.hearth.callinterruptedapp": 1 while an application is recorded, else 0;
// "com.varnel.hearth.lockinterrupted": the flag). Main thread only.

inline constexpr const char* HTCallInterruptedAppNotifyName = "com.varnel.hearth.callinterruptedapp";
inline constexpr const char* HTLockInterruptedNotifyName = "com.varnel.hearth.lockinterrupted";

std::shared_ptr<HTApplication> HTWorkspaceApplicationInterruptedByCall();
// Unless forced, nothing is recorded while a call is in progress; in setup mode nil stands for
// the setup application. Nothing recorded also clears the lock-interrupted flag. The state is
// published on every call.
void HTWorkspaceSetApplicationInterruptedByCall(const std::shared_ptr<HTApplication>& application, bool force);
// Published only when the flag changes.
void HTWorkspaceSetLockInterrupted(bool flag);
bool HTWorkspaceIsLockInterrupted();
