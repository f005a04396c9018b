#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <vector>

class FNTimeZone;
class NZDateLabel;
class PWLabel;

// Makes the date labels of notification rows and banners, in the style asked (0 relative, 1 with
// the time of day).
class NZNotificationDateLabelFactory : public FNObject {
public:
    static std::shared_ptr<NZNotificationDateLabelFactory> sharedInstance();

    std::shared_ptr<NZDateLabel> startLabelWithStartDateEndDateTimeZoneAllDayForStyle(FNDate startDate, std::optional<FNDate> endDate,
                                                                                      std::shared_ptr<FNTimeZone> timeZone, bool allDay,
                                                                                      int style) const;
    std::shared_ptr<NZDateLabel> combinedDateLabelWithStartDateEndDateTimeZoneAllDayForStyle(FNDate startDate, FNDate endDate,
                                                                                             std::shared_ptr<FNTimeZone> timeZone,
                                                                                             bool allDay, int style) const;
    // The style a label of the factory was made with; -1 for any other label.
    int styleForLabel(const PWLabel* label) const;
    // Takes a label of the factory back: it leaves its superview, and the next label asked for of
    // its kind and style is this one, looking as new. A few are kept; others are ignored.
    void recycleLabel(const std::shared_ptr<PWLabel>& label);

private:
    std::shared_ptr<NZDateLabel> _recycledLabel(int kind, int style) const;
    // Labels handed out are kept current when the clock or the time zone is set.
    void _trackLabel(const std::shared_ptr<NZDateLabel>& label) const;
    void _updateHandedOutLabels();

    mutable std::vector<std::shared_ptr<NZDateLabel>> recycled_;
    mutable std::vector<std::weak_ptr<NZDateLabel>> handedOut_;
    mutable bool observingClock_ = false;
};
