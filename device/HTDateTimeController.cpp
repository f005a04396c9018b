#include "device/HTDateTimeController.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTDateTimeController> HTDateTimeController::sharedInstance()
{
    static FNProcessWide<HTDateTimeController> shared;
    return shared.get();
}

FNDate HTDateTimeController::currentDate() const
{
    return overrideDate_ ? *overrideDate_ : FNDate::now();
}

void HTDateTimeController::setOverrideDate(const std::optional<FNDate>& date)
{
    if (date == overrideDate_)
        return;
    const std::optional<FNDate> previous = overrideDate_;
    overrideDate_ = date;
    observers_.forEach([&](const std::shared_ptr<HTDateTimeOverrideObserver>& observer) {
        observer->controllerDidChangeOverrideDateFromDate(*this, previous);
    });
}
