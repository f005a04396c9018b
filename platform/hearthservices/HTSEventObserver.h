#pragma once

#include <string>

// Shell events and states other processes observe, and the system-wide notification of each.
inline constexpr char HTSEventObserverEventUndimmed[] = "HTSEventObserverEventUndimmed";
inline constexpr char HTSEventObserverEventDimmed[] = "HTSEventObserverEventDimmed";
inline constexpr char HTSEventObserverEventUnlocked[] = "HTSEventObserverEventUnlocked";
inline constexpr char HTSEventObserverEventCarryoverUIBecameVisible[] = "HTSEventObserverEventCarryoverUIBecameVisible";
inline constexpr char HTSEventObserverEventCarryoverUIWasObscured[] = "HTSEventObserverEventCarryoverUIWasObscured";
inline constexpr char HTSEventObserverStateDimmedForLock[] = "HTSEventObserverStateDimmedForLock";
inline constexpr char HTSEventObserverStateCarryoverUIIsVisible[] = "HTSEventObserverStateCarryoverUIIsVisible";
// The key of an observer-registration event's name.
inline constexpr char kHTSEventObserverEventNameKey[] = "Name";

inline std::string HTSEventObserverNotificationNameForEvent(const std::string& event)
{
    return "com.varnel.hearthservices.eventobserver." + event;
}
