#pragma once

#include "workspace/HTWorkspaceHome.h"

#include <functional>
#include <memory>
#include <string>

class HTAlert;
class HTMainAlertManager;
class HTWorkspaceTransaction;
class HTWorkspaceTransitionRequest;

// The full-screen alerts of the main display: they come and go through workspace transitions,
// like applications, and everything else asks here what is up. Main thread.

// The main workspace's alert manager; nullptr before the main workspace exists.
std::shared_ptr<HTMainAlertManager> HTWorkspaceAlertManager();
// The alert on top, nullptr when none is active or there is no main workspace yet.
std::shared_ptr<HTAlert> HTWorkspaceActiveAlert();
// The alert on top, but nullptr while the app switcher shows it as one of its own cards.
std::shared_ptr<HTAlert> HTWorkspaceActiveAlertIgnoringSwitcherAlerts();
bool HTWorkspaceIsActivatingLockAlert();
bool HTWorkspaceHasStackedAlerts();
std::size_t HTWorkspaceAlertCount();
bool HTWorkspaceIsAlertActiveOrPending(const std::shared_ptr<HTAlert>& alert);
// The alert window's orientation while an alert is active, else 0.
int HTWorkspaceActiveAlertInterfaceOrientation();
bool HTWorkspaceIsAlertTransaction(const std::shared_ptr<HTWorkspaceTransaction>& transaction);
// An alert transition runs, or the request of one waits in the event queue.
bool HTWorkspaceIsAlertActivationPending();

// The orientation the applications come in as the alerts go (the device's, where the shell follows
// it, else the last turn taken meanwhile); 0 without a workspace.
int HTWorkspaceInterfaceOrientationFromUnderAlerts();

// Asks for a transition that brings the alert up; whether the request was accepted.
bool HTWorkspaceActivateAlert(const std::shared_ptr<HTAlert>& alert);
bool HTWorkspaceActivateAlertWithValidator(const std::shared_ptr<HTAlert>& alert,
                                           std::function<bool(const std::shared_ptr<HTWorkspaceTransitionRequest>&)> validator);
// Asks for a transition that takes the alert down (to the next stacked alert, or to what lies
// under the alerts); an alert that is not on top goes at once, without a transition.
bool HTWorkspaceDeactivateAlert(const std::shared_ptr<HTAlert>& alert);
