#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTApplication;
class PWAction;

// What the workspace's exit, home and relaunch paths ask of subsystems the shell does not have
// yet, each through one function to switch to the owner's call when the owner lands. Until then a
// missing collaborator reads as "no". Main thread.

// The car screen: whether its alert manager shows an alert, and whether it shows its home screen.
bool HTNeighbourCarScreenHasActiveAlert();
bool HTNeighbourIsShowingCarHomeScreen();
// The shell's caches drop what they can, as for a memory warning.
void HTNeighbourShellDidReceiveMemoryWarning();

// Counts leaving reachability by going home, when a home button press is what goes home.
void HTNeighbourCountReachabilityDismissalByHome();

// Whether the application's information marks it a watch application.
bool HTNeighbourIsWatchApplication(const std::shared_ptr<HTApplication>& application);
// No restore from backup or reset runs on the simulated device.
bool HTNeighbourIsSyncRestoring();
bool HTNeighbourIsSyncResetting();
void HTNeighbourSyncFinishedTerminatingApplications();
// The end of setup: the switcher's item goes (there is no switcher yet).
void HTNeighbourRemoveStewardFromSwitcher();
// No performance test runs, so there is none to report as failed.
void HTNeighbourReportFailedTestForExitOf(const std::string& bundleIdentifier);

// The rest of the exit preparation: no overheat screen exists yet, so the step has nothing to do.
void HTNeighbourLogThermalExitIfShowingOverheatUI();

// Other processes' requests: whether the requester runs full screen on the active car screen
// (its requests then launch on the car).
bool HTNeighbourRunsFullScreenOnActiveAurigaScreen(const std::shared_ptr<HTApplication>& application);
// The shell's own main scene takes the actions a request without an application sends: it opens
// the URL of an open-URL action; it has no handler for any other kind, which it logs.
void HTNeighbourSendActionsToShellMainScene(const std::vector<std::shared_ptr<PWAction>>& actions);
// Taps on a double-height status bar: the in-call bar's brings the call screen back. The
// recording application is the first one with a process recording audio; no application locates
// in the background yet.
void HTNeighbourReactivateInCallAlertFromStatusBarTap();
std::shared_ptr<HTApplication> HTNeighbourNowRecordingApplication();
std::shared_ptr<HTApplication> HTNeighbourLeastRecentlyForegroundLocatingApplication();
