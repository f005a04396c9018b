#pragma once

#include <functional>
#include <memory>
#include <string>

class HTSRelaunchAction;
class FNObject;

// Relaunching the shell, and the shutdown cookie whose presence at launch tells that the previous
// run did not end in an orderly way.

// Relaunches the shell for the action's reason after the delay; a second request while one is
// under way is ignored.
void HTWorkspaceRelaunchWithAction(const std::shared_ptr<HTSRelaunchAction>& action,
                                   const std::shared_ptr<FNObject>& requestingProcess, double delay);
// True once a relaunch has started.
bool HTWorkspaceIsShuttingDown();
void HTWorkspaceExitAndRelaunch();

// Whether the shell was relaunched to open a URL that is still to be opened; read from the boot
// defaults once the main workspace has finished its initialisation.
bool HTWorkspaceIsRelaunchingToTargetURL();
void HTWorkspaceUpdateRelaunchingToTargetURL();
// Opens the URL's application after a relaunch, then fades the cover away and runs the completion.
void HTWorkspaceLaunchTargetAppAfterRelaunch(const std::string& url, std::function<void()> completion);
void HTWorkspaceFadeOutRelaunchOverlay();

// Shows the full-screen setup logo window above everything on the main screen.
void HTWorkspaceShowSetupLogoWindow();

bool HTWorkspaceShutdownCookieExists();
void HTWorkspaceWriteShutdownCookie();
void HTWorkspaceRemoveShutdownCookie();
