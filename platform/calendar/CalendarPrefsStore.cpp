/*
 * Reads and writes the overlay calendar choice in a shared defaults domain, using a system-wide
 * notification to learn when the domain must be read again. The constructor registers a check
 * token, reads poll it, and the destructor cancels it.
 */
#include "calendar/CalendarPrefsStore.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"

std::shared_ptr<CalendarPrefsStore> CalendarPrefsStore::sharedPreferences()
{
    static FNProcessWide<CalendarPrefsStore> shared;
    return shared.get();
}

CalendarPrefsStore::CalendarPrefsStore()
    : changeToken_(FCNotifyCenter::sharedInstance()->registerCheck(CalendarPrefsStoreNotification_OverlayCalendarID))
{
}

CalendarPrefsStore::~CalendarPrefsStore()
{
    if (changeToken_)
        FCNotifyCenter::sharedInstance()->cancel(*changeToken_);
}

std::string CalendarPrefsStore::overlayCalendarID()
{
    auto defaults = FNUserDefaults::withDomain(kDomain);
    // Another process's choice is on disk once it is posted.
    if (changeToken_ && FCNotifyCenter::sharedInstance()->check(*changeToken_))
        defaults->synchronize();
    return defaults->stringForKey(kOverlayCalendarIDKey).value_or("");
}

void CalendarPrefsStore::setOverlayCalendarID(const std::string& identifier)
{
    // Comparing through the getter first takes in a change posted by another process, so the test
    // is against the current choice.
    if (identifier == overlayCalendarID())
        return;
    auto defaults = FNUserDefaults::withDomain(kDomain);
    if (identifier.empty())
        defaults->removeObjectForKey(kOverlayCalendarIDKey);
    else
        defaults->setObjectForKey(FNValue(identifier), kOverlayCalendarIDKey);
    // Must come before the post: a process that reacts at once reads the domain from disk and
    // would otherwise find the old choice.
    defaults->synchronize();
    FCNotifyCenter::sharedInstance()->post(CalendarPrefsStoreNotification_OverlayCalendarID);
}
