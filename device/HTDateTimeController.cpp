#include "device/HTDateTimeController.h"

#include "foundation/FNProcessState.h"

namespace {

FNProcessWide<HTDateTimeController>& sharedDateTimeController()
{
    static FNProcessWide<HTDateTimeController> shared;
    return shared;
}

} // namespace

std::shared_ptr<HTDateTimeController> HTDateTimeController::sharedInstance()
{
    return sharedDateTimeController().get();
}

std::shared_ptr<HTDateTimeController> HTDateTimeController::sharedInstanceIfExists()
{
    return sharedDateTimeController().getIfMade();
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
