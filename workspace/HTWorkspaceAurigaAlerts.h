#pragma once

#include <memory>

class HTAlert;
class HTAlertManager;
class HTAurigaScreenController;

// Shows a full-screen alert on a car screen: queues the workspace event "ActivateAurigaAlert = %@"
// (the alert's class), which runs the car's app-to-alert transaction, or its alert-to-alert one
// while another car alert is in front; nothing happens when the alert is already active there or
// the screen has gone.
void HTWorkspaceActivateAurigaAlert(const std::shared_ptr<HTAurigaScreenController>& controller,
                                    const std::shared_ptr<HTAlert>& alert);
// Takes a full-screen alert off a car screen: queues the workspace event "DeactivateAurigaAlert = %@"
// (the alert's class). An alert that is not in front goes at once; the one in front gives way to
// the next stacked alert, or else to what the phone has in front (a main-display activation whose
// car child leaves the alert). False for no alert.
bool HTWorkspaceDeactivateAurigaAlert(const std::shared_ptr<HTAurigaScreenController>& controller,
                                      const std::shared_ptr<HTAlert>& alert);
// The alert manager of the car screen; nullptr while it is locked out or once it has gone.
std::shared_ptr<HTAlertManager> HTWorkspaceAurigaAlertManager(const std::shared_ptr<HTAurigaScreenController>& controller);
