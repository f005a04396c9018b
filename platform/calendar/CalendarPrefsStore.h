#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// Posted system-wide (on the notify centre) when the overlay calendar is chosen anew.
inline constexpr const char* CalendarPrefsStoreNotification_OverlayCalendarID = "com.varnel.mobilecal.OverlayCalendarChanged";

// The calendar preferences every process shares, kept in the "com.varnel.mobilecal" domain: the
// overlay calendar shown beside the Gregorian date. The domain is read again after each post of
// the change notification, whoever wrote it. Main thread only.
class CalendarPrefsStore : public FNObject {
public:
    static constexpr const char* kDomain = "com.varnel.mobilecal";
    static constexpr const char* kOverlayCalendarIDKey = "OverlayCalendarID";

    static std::shared_ptr<CalendarPrefsStore> sharedPreferences();
    CalendarPrefsStore();
    ~CalendarPrefsStore() override;

    // The chosen overlay calendar's identifier; empty for none (or a stored value that is no text).
    std::string overlayCalendarID();
    // Stores the choice (empty removes it) and tells every process; the same choice again posts nothing.
    void setOverlayCalendarID(const std::string& identifier);

private:
    std::optional<int> changeToken_;
};
