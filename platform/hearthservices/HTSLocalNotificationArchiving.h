#pragma once

#include "foundation/FNValue.h"

#include <memory>

class UESLocalNotification;

// A local notification as it travels in an open-application request or a bulletin's context: a
// binary property list of its fields, marked with its class.
FNData HTSLocalNotificationArchive(const UESLocalNotification& notification);

// Reads such data from another process. Only a local notification is read: data of any other
// class or shape is refused with a log line and gives nothing.
std::shared_ptr<UESLocalNotification> HTSLocalNotificationWhitelistedUnarchiveFromData(const FNData& data);
