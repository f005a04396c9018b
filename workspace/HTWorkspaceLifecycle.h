#pragma once

#include <functional>
#include <memory>
#include <string>

class HTApplication;
class HTSecureWindow;
class HTSRelaunchAction;
class FNObject;

// Terminating applications.

// Kills every process of the application's bundle identifier for the reason. A graceful reason
// for an application in the foreground waits on the workspace event queue for a running
// transaction; anything else runs at once.
void HTWorkspaceTerminateApplication(const std::shared_ptr<HTApplication>& application, int reason, bool report,
                                     const std::string& description);
// For the user's kill (reason 1) or, when the user did not ask, reason 5; never reported.
void HTWorkspaceTerminateApplicationByUser(const std::shared_ptr<HTApplication>& application, bool userInitiated,
                                           const std::string& description);

// Terminates a group of applications (group 2: all of them) through the event-routing server,
// once the workspace queue is free.
void HTWorkspaceTerminateApplicationGroup(int group, int reason, bool report, const std::string& description);
void HTWorkspaceTerminateAllApplications(int reason, bool report, const std::string& description);

// Powering off or restarting once the last application process has gone.
void HTWorkspaceShutDownWhenFinishedTerminating(bool flag);
void HTWorkspaceRebootWhenFinishedTerminating(bool flag, bool dark);
bool HTWorkspaceIsShutDownWhenFinishedTerminating();
bool HTWorkspaceIsRebootWhenFinishedTerminating();
bool HTWorkspaceIsRebootDark();
bool HTWorkspaceHasNoApplicationProcesses();
// With no process left: asks the waiting restart or power-off of the system, once however many
// exits report it; false when none waits.
bool HTWorkspaceFinishWaitingShutDownOrRestart();
// At once: restart (dark or not) or power off.
void HTWorkspaceRestart(bool dark);
void HTWorkspaceShutDownNow();

// Relaunching the shell, and the shutdown cookie whose presence at launch tells that the previous
// run did not end in an orderly way.

// Relaunches the shell for the action's reason after the delay; a second request while one is
// under way is ignored.
void HTWorkspaceRelaunchWithAction(const std::shared_ptr<HTSRelaunchAction>& action,
                                   const std::shared_ptr<FNObject>& requestingProcess, double delay);
// A shut-down, reboot or relaunch waits for the applications to go.
bool HTWorkspaceIsShuttingDown();
bool HTWorkspaceIsRelaunching();
void HTWorkspaceExitAndRelaunch();

// Whether the shell was relaunched to open a URL that is still to be opened; read from the boot
// defaults once the main workspace has finished its initialisation.
bool HTWorkspaceIsRelaunchingToTargetURL();
void HTWorkspaceUpdateRelaunchingToTargetURL();
// Opens the URL's application after a relaunch, then fades the cover away and runs the completion.
void HTWorkspaceLaunchTargetAppAfterRelaunch(const std::string& url, std::function<void()> completion);
void HTWorkspaceFadeOutRelaunchOverlay();

// The logo window over everything on the main screen while the shell restarts for a language
// chosen during setup (HTWorkspaceSetupLogo.cpp). Showing it twice makes one window; hiding it
// ends the language change, also when no window was up.
void HTWorkspaceShowSetupLogoWindow();
void HTWorkspaceHideSetupLogoWindow();
bool HTWorkspaceIsSetupLogoWindowVisible();
// The window while it is up.
std::shared_ptr<HTSecureWindow> HTWorkspaceSetupLogoWindow();

bool HTWorkspaceShutdownCookieExists();
void HTWorkspaceWriteShutdownCookie();
void HTWorkspaceRemoveShutdownCookie();
