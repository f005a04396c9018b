#include "notificationcenter/HTChronologicalNotificationsSectionInfo.h"

#include "foundation/FNAssert.h"
#include "foundation/FNDateObject.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWDateFormatterCache.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "toolkit/PWLabel.h"

#include <cmath>

std::shared_ptr<HTChronologicalNotificationsSectionInfo>
HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(const std::shared_ptr<FNObject>& object)
{
    auto date = FNDynamicCast<FNDateObject>(object);
    if (!date)
        FNRaiseInternalInconsistency(FNFormat("Represented object required to be of class 'FNDate', not '%@'",
                                              object ? object->className() : std::string("(null)")));
    return std::make_shared<HTChronologicalNotificationsSectionInfo>(
        FNDateObject::dateWithDate(GWDateFormatterCache::startOfDayForDate(date->date())));
}

HTChronologicalNotificationsSectionInfo::HTChronologicalNotificationsSectionInfo(std::shared_ptr<FNObject> startOfDay)
    : HTPOSectionInfo(std::move(startOfDay))
{
}

FNDate HTChronologicalNotificationsSectionInfo::representedDate() const
{
    auto date = FNDynamicCast<FNDateObject>(representedObject());
    return date ? date->date() : FNDate{};
}

std::string HTChronologicalNotificationsSectionInfo::identifierForSectionInfoWithDate(std::optional<FNDate> date)
{
    if (!date)
        return _identifierForSectionInfoWithRepresentedDate({});
    return _identifierForSectionInfoWithRepresentedDate(GWDateFormatterCache::startOfDayForDate(*date));
}

std::string HTChronologicalNotificationsSectionInfo::_identifierForSectionInfoWithRepresentedDate(FNDate date)
{
    return FNFormat("%@.%f", FNClassNameOfType(typeid(HTChronologicalNotificationsSectionInfo)), date.timeIntervalSinceReferenceDate);
}

std::string HTChronologicalNotificationsSectionInfo::identifier() const
{
    return _identifierForSectionInfoWithRepresentedDate(representedDate());
}

std::string HTChronologicalNotificationsSectionInfo::_titleForDate(FNDate date)
{
    auto cache = GWDateFormatterCache::sharedInstance();
    const double day = GWDateFormatterCache::startOfDayForDate(date).timeIntervalSinceReferenceDate;
    const double today = GWDateFormatterCache::startOfDayForDate(FNDate::now()).timeIntervalSinceReferenceDate;
    const double daysAgo = std::round((today - day) / 86400);
    if (daysAgo == 0 || daysAgo == 1)
        return cache->formatDateAsRelativeDateStyle(date);
    return cache->formatDateAsDayOfWeek(date);
}

const std::string& HTChronologicalNotificationsSectionInfo::title()
{
    if (!title_)
        title_ = _titleForDate(representedDate());
    return *title_;
}

void HTChronologicalNotificationsSectionInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    HTPOSectionInfo::populateReusableView(view);
    auto header = FNDynamicCast<HTNotificationCenterHeaderView>(view);
    if (!header)
        return;
    header->titleLabel()->setText(title());
    header->setHasClearButton(true);
}

std::string HTChronologicalNotificationsSectionInfo::description() const
{
    return FNFormat("<%@: %p; identifier: %@; title: %@>", className(), static_cast<const void*>(this), identifier(),
                    title_ ? *title_ : std::string("(null)"));
}
