#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>

class HTApplication;
class SHSDisplay;

// Sending the main display home, and what the main display shows: the applications in its roles,
// the applications whose scenes are in the foreground, and the idle times that follow from them.
// Main thread.

using HTApplicationSet = std::set<std::shared_ptr<HTApplication>>;

// Home with alerts deactivatable and a running interruptible transaction interrupted; the forced
// form fails whatever transaction is current when the request is made.
void HTWorkspaceActivateHearth();
void HTWorkspaceForceActivateHearth();
// Home without touching alerts, only while the application is in the foreground.
void HTWorkspaceSuspendApplicationIfForeground(const std::shared_ptr<HTApplication>& application);
// Answers whether a request was executed; one that is not made hears 0 through the result block.
bool HTWorkspaceActivateHearthWithOptions(bool canDeactivateAlerts, bool interrupt, bool fail,
                                          std::function<void(int)> result);

// Screen kinds: 0 the main display, 1 the car display.
bool HTWorkspaceIsShowingHomeScreen();
bool HTWorkspaceIsShowingHomeScreenOnScreen(int screenKind);

// The registry's application in the main display's primary role (four names, one answer), and
// in its side role; nullptr for the home screen or an application the registry does not know.
std::shared_ptr<HTApplication> HTWorkspaceFrontmostApplication();
std::shared_ptr<HTApplication> HTWorkspaceTopApplication();
std::shared_ptr<HTApplication> HTWorkspaceCurrentApplication();
std::shared_ptr<HTApplication> HTWorkspacePrimaryApplication();
std::shared_ptr<HTApplication> HTWorkspaceSideApplication();
bool HTWorkspaceIsSideApplicationOverlaid();
// Nothing is a display stub any longer.
std::shared_ptr<HTApplication> HTWorkspaceTopmostDisplayStub();

bool HTWorkspaceHasForegroundApplicationScenes();
bool HTWorkspaceHasForegroundApplicationScenesOnDisplay(const std::shared_ptr<SHSDisplay>& display);
// Never nil; processes the registry does not know are left out.
HTApplicationSet HTWorkspaceForegroundApplications();
HTApplicationSet HTWorkspaceForegroundApplicationsOnDisplay(const std::shared_ptr<SHSDisplay>& display);
// Only occluded scenes; nullopt (not an empty set) when none is.
std::optional<HTApplicationSet> HTWorkspaceObscuredForegroundApplications();
std::optional<HTApplicationSet> HTWorkspaceObscuredForegroundApplicationsOnDisplay(const std::shared_ptr<SHSDisplay>& display);

// A foreground scene of the main display keeps the idle timer off, or its process is being debugged.
bool HTWorkspaceIsIdleTimerDisabledByForegroundScene();
// The idle times in force, in seconds: -1 while a foreground scene disables the idle timer, else
// the active alert's preference while an alert is up, else the process-wide defaults.
double HTWorkspaceAutoDimTime();
double HTWorkspaceAutoLockTime();
