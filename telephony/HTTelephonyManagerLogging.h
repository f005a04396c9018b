#pragma once

#include <memory>
#include <string>

// The telephony manager's log lines go to the status-bar category at level 3.
void HTTelephonyLog(const std::string& line);
// The same line also goes to the system log.
void HTTelephonyLogBoth(const std::string& line);
// Handlers of the telephony centre run on the main thread only.
void HTAssertTelephonyMainThread();
// Posts on the default in-process centre, with the object or without one.
void HTTelephonyPost(const char* name, const std::shared_ptr<class FNObject>& object = nullptr);
