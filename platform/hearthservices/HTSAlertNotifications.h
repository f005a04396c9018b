#pragma once

// The centre on which the shell tells listening clients of other processes which alerts it
// presents, and the keys of each post.
inline constexpr const char* kHTSAlertNotificationCenterName = "com.varnel.hearthservices.alerts";
inline constexpr const char* kHTSAlertPresentedNotificationName = "HTSAlertPresentedNotification";
inline constexpr const char* kHTSAlertNotificationType = "HTSAlertNotificationType";
inline constexpr const char* kHTSAlertNotificationSender = "HTSAlertNotificationSender";
inline constexpr const char* kHTSAlertNotificationDate = "HTSAlertNotificationDate";
