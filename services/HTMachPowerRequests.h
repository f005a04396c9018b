#pragma once

class MPServerCall;

// Handlers of other processes' questions about power: the backlight factor last asked for, battery
// usage and standby times, the sleep and wake history and the scheduled power events.
int _HTXXGetBacklightFactor(MPServerCall& call);
int _HTXXGetBatteryUsageTimeString(MPServerCall& call);
int _HTXXCopySleepWakeHistory(MPServerCall& call);
int _HTXXCopyScheduledPowerEvents(MPServerCall& call);
int _HTXXGetBatteryUsageTimes(MPServerCall& call);
