#pragma once

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWAccessibility.h"

// The accessibility setting to reduce motion turned on or off, as the settings application does:
// the global default written and the change announced.
inline void HTSetReduceMotion(bool on)
{
    if (on)
        FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    else
        FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityReduceMotionKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityReduceMotionStatusDidChangeNotification);
}
