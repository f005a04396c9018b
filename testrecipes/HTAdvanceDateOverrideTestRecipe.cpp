#include "testrecipes/HTAdvanceDateOverrideTestRecipe.h"

#include "device/HTDateTimeController.h"
#include "foundation/FNTimeZone.h"

void HTAdvanceDateOverrideTestRecipe::advanceOverrideDateByAmount(int days)
{
    auto controller = HTDateTimeController::sharedInstance();
    const FNDate from = controller->overrideDate().value_or(FNDate::now());
    // Calendar days in the device's zone: the same wall-clock time, across a change of offset too.
    auto zone = FNTimeZone::systemTimeZone();
    FNDate to = from.dateByAddingTimeInterval(86400.0 * days);
    to = to.dateByAddingTimeInterval(zone->secondsFromGMTForDate(from) - zone->secondsFromGMTForDate(to));
    controller->setOverrideDate(to);
}

void HTAdvanceDateOverrideTestRecipe::handleVolumeDecrease()
{
    HTDateTimeController::sharedInstance()->setOverrideDate(std::nullopt);
}
