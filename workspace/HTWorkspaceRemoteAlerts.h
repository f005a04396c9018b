#pragma once

#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <string>

class HTAlert;

// Alerts whose content another process serves: a request names the view service and the view
// controller class in its options; a known alert comes back, a new one is fetched once at a time
// per service and class. The handlers hear YES when the alert comes up and goes, or NO twice when
// the request fails. Main thread.
void HTWorkspaceActivateRemoteAlert(const std::string& serviceName, const FNValue& options,
                                    std::function<void(bool)> activationHandler, std::function<void(bool)> deactivationHandler);
// An alert the remote-alert controller knows, on the main workspace (type 1) or the car display
// (type 2), with the custom reason of the options' "reason" passed on; whether it was activated.
bool HTWorkspaceTypeActivateRemoteAlertWithOptions(int workspaceType, const std::shared_ptr<HTAlert>& alert, const FNValue& options);
bool HTWorkspaceIsRemoteAlertServiceActive(const std::string& serviceName, const std::string& viewControllerClassName);
// The in-call user interface's remote alert, with the caller's options over the in-call ones.
void HTWorkspaceActivateInCallRemoteAlert(const FNValue& options);
// The call is being ended by a press of the lock button (or no longer is).
void HTWorkspaceEndCallForLockButtonPress(bool ending);
