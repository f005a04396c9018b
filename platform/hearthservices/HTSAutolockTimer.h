#pragma once

#include <string>

// Tells other processes (the settings screens that show the auto-lock interval, the lock screen's
// plug-ins) that the shell's auto-lock timer has run out on its own: 0 from the ordinary idle
// timer, 1 from the lock screen's. Posted system-wide with the source as the name's state.
inline const std::string kHTSAutolockTimerExternalChangeNotification = "com.varnel.hearth.autolocktimer.externalchange";

void HTSAutolockTimerPostExternalChangeNotification(int source);
