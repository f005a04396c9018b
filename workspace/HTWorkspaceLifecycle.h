#pragma once

#include <memory>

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

bool HTWorkspaceShutdownCookieExists();
void HTWorkspaceWriteShutdownCookie();
void HTWorkspaceRemoveShutdownCookie();
