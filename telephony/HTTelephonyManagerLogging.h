#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// The telephony manager's log lines go to the status-bar category at level 3.
void HTTelephonyLog(const std::string& line);
// The same line also goes to the system log.
void HTTelephonyLogBoth(const std::string& line);
// Handlers of the telephony centre run on the main thread only.
void HTAssertTelephonyMainThread();
// Posts on the default in-process centre, with the object or without one.
void HTTelephonyPost(const char* name, const std::shared_ptr<class FNObject>& object = nullptr);
// Operator and carrier names come from the network or the carrier bundle: they are cut to a
// bound before the shell keeps or shows them.
inline constexpr std::size_t HTTelephonyMaximumNetworkNameLength = 128;
std::optional<std::string> HTTelephonyBoundedNetworkName(const std::optional<std::string>& name);
