#include "notificationcenter/HTPOSectionInfo.h"

#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

std::shared_ptr<HTBulletinListSection> HTPOSectionInfo::representedListSection() const
{
    return FNDynamicCast<HTBulletinListSection>(representedObject());
}

std::string HTPOSectionInfo::listSectionIdentifier() const
{
    auto section = representedListSection();
    return section ? section->sectionID() : std::string();
}

std::string HTPOSectionInfo::identifier() const
{
    std::string identifier = listSectionIdentifier();
    return identifier.empty() ? HTNotificationCenterSectionInfo::identifier() : identifier;
}

void HTPOSectionInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    auto header = FNDynamicCast<HTNotificationCenterHeaderView>(view);
    if (!header)
        return;
    auto section = representedListSection();
    header->setHidden(false);
    header->iconImageView()->setImage(section ? section->iconImage() : nullptr);
    header->titleLabel()->setText(section ? std::optional<std::string>(section->displayName()) : std::nullopt);
    header->setHasClearButton(section && section->hasClearableBulletins());
    header->setClearButtonVisibleAction(clearPossibleAction());
    header->setClearButtonFinalAction(clearAction());
}

bool HTPOSectionInfo::shouldSuppressBulletinMessageForPrivacy(const HTRowInfo& row) const
{
    if (!HTLockStateAggregator::sharedInstance()->hasAnyLockState())
        return false;
    // The bulletin's own answer (its section's switch folded in by the server), as the lock
    // screen and banners read it; the list section follows a switch changed since.
    if (const auto bulletin = FNDynamicCast<POBulletin>(row.representedObject()); bulletin && bulletin->suppressesMessageForPrivacy())
        return true;
    auto section = representedListSection();
    return !section || !section->showsMessagePreviewForBulletinID(row.identifier());
}
