#pragma once

#include <string>

// What a watchdog asks of the operation it watches: how long it may take, and, when that time has
// passed, whether firing is warranted (and if not, why).
class GWWatchdogProvider {
public:
    virtual ~GWWatchdogProvider() = default;

    virtual double watchdogTimeout() = 0;
    virtual bool shouldWatchdog(std::string* reason) = 0;
};
