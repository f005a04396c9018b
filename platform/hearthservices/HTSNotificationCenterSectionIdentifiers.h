#pragma once

// The Today page's two summary sections, as every process names them.
inline constexpr const char* HTSNotificationCenterTodaySectionIdentifier = "com.varnel.hearthservices.notificationcenter.today";
inline constexpr const char* HTSNotificationCenterTomorrowSectionIdentifier = "com.varnel.hearthservices.notificationcenter.tomorrow";
