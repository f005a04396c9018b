#pragma once

#include "workspace/HTWorkspaceHome.h"

#include <memory>

class HTAlert;

// The main workspace's stack of full-screen alerts, and what the idle timer reads of what the main
// display shows. Main thread.

// The alert on top, nullptr when none is active.
std::shared_ptr<HTAlert> HTWorkspaceActiveAlert();
// Puts the alert on top (an alert already in the stack moves there).
void HTWorkspaceActivateAlert(const std::shared_ptr<HTAlert>& alert);
// Takes the alert out of the stack; the one below it, if any, becomes active.
void HTWorkspaceDeactivateAlert(const std::shared_ptr<HTAlert>& alert);
bool HTWorkspaceIsAlertActiveOrPending(const std::shared_ptr<HTAlert>& alert);
