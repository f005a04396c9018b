#include "testrecipes/HTBiometricEventsTestRecipe.h"

#include "hearthuiservices/HTUIBiometricEventMonitor.h"

void HTBiometricEventsTestRecipe::postEvent(std::uint32_t event)
{
    HTUIBiometricEventMonitor::sharedInstance()->_updateHandlersForEvent(event);
}

void HTBiometricEventsTestRecipe::handleVolumeIncrease()
{
    const std::uint32_t next = eventIndex_ + 1 > kLastEvent ? 0 : eventIndex_ + 1;
    postEvent(next);
    eventIndex_ = next;
}

void HTBiometricEventsTestRecipe::handleVolumeDecrease()
{
    const std::uint32_t next = eventIndex_ == 0 ? kLastEvent : eventIndex_ - 1;
    postEvent(next);
    eventIndex_ = next;
}
