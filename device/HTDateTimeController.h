#pragma once

#include "device/HTDateTimeOverrideObserver.h"
#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>
#include <optional>

// The shell's notion of "now": the clock's present moment, unless a test or a demonstration pins it
// to an override date. Everything that shows the date or time asks here, so one setting moves the
// calendar icon, the clock and the status bar together. Main thread only.
class HTDateTimeController : public FNObject {
public:
    static std::shared_ptr<HTDateTimeController> sharedInstance();
    static std::shared_ptr<HTDateTimeController> sharedInstanceIfExists();

    // The override date when one is set, else the present moment.
    FNDate currentDate() const;
    std::optional<FNDate> overrideDate() const { return overrideDate_; }
    // Stores the date (none gives real time back); observers hear of a change only.
    void setOverrideDate(const std::optional<FNDate>& date);

    void addObserver(const std::shared_ptr<HTDateTimeOverrideObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTDateTimeOverrideObserver* observer) { observers_.remove(observer); }

private:
    std::optional<FNDate> overrideDate_;
    FNWeakCollection<HTDateTimeOverrideObserver> observers_;
};
