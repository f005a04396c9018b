#include "lockscreen-notifications/HTLockScreenNotificationBannerItem.h"

#include "bulletins/HTBulletinSounds.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTAwaySystemAlertItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWImage.h"

namespace {

std::shared_ptr<GXImage> bitmapOf(const std::shared_ptr<PWImage>& image) { return image ? image->bitmap() : nullptr; }

} // namespace

std::function<bool()> HTLockScreenNotificationBannerItem::action()
{
    std::weak_ptr<HTLockScreenNotificationBannerItem> weakSelf =
        std::static_pointer_cast<HTLockScreenNotificationBannerItem>(HTUIBannerItem::shared_from_this());
    return [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return true;
        if (const auto delegate = self->delegate())
            delegate->bannerItemWasTapped(*self);
        if (self->lockedActionHandler_)
            self->lockedActionHandler_->handleLockScreenActionWithContext(self->lockScreenActionContext());
        return true;
    };
}

double HTLockScreenNotificationBannerItem::sortDate() const
{
    return listItem_ && listItem_->timestamp() ? listItem_->timestamp()->timeIntervalSinceReferenceDate : 0;
}

std::optional<double> HTLockScreenNotificationBannerItem::sourceDate() const
{
    if (!listItem_ || !listItem_->timestamp())
        return std::nullopt;
    return listItem_->timestamp()->timeIntervalSinceReferenceDate;
}

bool HTLockScreenNotificationBannerItem::shouldPlayLightsAndSirens() const { return !listItem_ || listItem_->shouldPlayLightsAndSirens(); }
bool HTLockScreenNotificationBannerItem::inertWhenLocked() const { return listItem_ && listItem_->inertWhenLocked(); }
bool HTLockScreenNotificationBannerItem::isCritical() const { return listItem_ && listItem_->isCritical(); }
bool HTLockScreenNotificationBannerItem::overridesQuietMode() const { return listItem_ && listItem_->overridesQuietMode(); }
bool HTLockScreenNotificationBannerItem::overridesPocketMode() const { return listItem_ && listItem_->overridesPocketMode(); }

HTLockScreenNotificationBulletinBannerItem::HTLockScreenNotificationBulletinBannerItem(const std::shared_ptr<HTAwayBulletinListItem>& listItem)
    : HTLockScreenNotificationBannerItem(listItem)
{
    if (listItem)
        sound_ = HTSoundForBulletins(listItem->bulletins());
}

std::shared_ptr<HTAwayBulletinListItem> HTLockScreenNotificationBulletinBannerItem::_bulletinListItem() const
{
    return std::dynamic_pointer_cast<HTAwayBulletinListItem>(listItem());
}

std::string HTLockScreenNotificationBulletinBannerItem::title() const
{
    const auto item = _bulletinListItem();
    return item ? item->title() : std::string();
}

std::string HTLockScreenNotificationBulletinBannerItem::subtitle() const
{
    const auto item = _bulletinListItem();
    return item ? item->subtitle().value_or("") : std::string();
}

std::optional<std::string> HTLockScreenNotificationBulletinBannerItem::message() const
{
    const auto item = _bulletinListItem();
    return item ? item->message() : std::nullopt;
}

std::optional<double> HTLockScreenNotificationBulletinBannerItem::sourceDate() const
{
    const auto item = _bulletinListItem();
    if (!item)
        return std::nullopt;
    const auto date = item->date() ? item->date() : item->publishDate();
    return date ? std::optional<double>(date->timeIntervalSinceReferenceDate) : std::nullopt;
}

std::shared_ptr<GXImage> HTLockScreenNotificationBulletinBannerItem::iconImage() const
{
    const auto item = _bulletinListItem();
    return item ? bitmapOf(item->iconImage()) : nullptr;
}

std::shared_ptr<HTLockScreenActionContext> HTLockScreenNotificationBulletinBannerItem::lockScreenActionContext() const
{
    const auto item = _bulletinListItem();
    return item ? HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(
                      item->activeBulletin(), 4, true)
                : nullptr;
}

std::shared_ptr<HTAwaySystemAlertItem> HTLockScreenNotificationSystemBannerItem::_systemListItem() const
{
    return std::dynamic_pointer_cast<HTAwaySystemAlertItem>(listItem());
}

std::string HTLockScreenNotificationSystemBannerItem::title() const
{
    const auto item = _systemListItem();
    return item ? item->title() : std::string();
}

std::optional<std::string> HTLockScreenNotificationSystemBannerItem::message() const
{
    const auto item = _systemListItem();
    return item ? std::optional<std::string>(item->message()) : std::nullopt;
}

std::shared_ptr<GXImage> HTLockScreenNotificationSystemBannerItem::iconImage() const
{
    const auto item = _systemListItem();
    return item ? bitmapOf(item->iconImage()) : nullptr;
}

std::shared_ptr<HTLockScreenActionContext> HTLockScreenNotificationSystemBannerItem::lockScreenActionContext() const
{
    const auto item = _systemListItem();
    return item ? HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForAlertItem(item->currentAlert()) : nullptr;
}

std::shared_ptr<HTLockScreenNotificationBannerItemFactory> HTLockScreenNotificationBannerItemFactory::sharedInstance()
{
    static const auto shared = std::make_shared<HTLockScreenNotificationBannerItemFactory>();
    return shared;
}

bool HTLockScreenNotificationBannerItemFactory::supportsAwayListItem(const std::shared_ptr<HTAwayListItem>& item) const
{
    if (const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item))
        return !group->bulletins().empty() && !group->bulletins().back()->wantsFullscreenPresentation();
    return std::dynamic_pointer_cast<HTAwaySystemAlertItem>(item) != nullptr;
}

std::shared_ptr<HTLockScreenNotificationBannerItem> HTLockScreenNotificationBannerItemFactory::bannerItemWithAwayListItemUnlockActionHandlerDelegate(
    const std::shared_ptr<HTAwayListItem>& item, const std::shared_ptr<HTLockScreenActionHandler>& handler,
    const std::shared_ptr<HTLockScreenNotificationBannerItemDelegate>& delegate) const
{
    if (!item || !supportsAwayListItem(item))
        return nullptr;
    std::shared_ptr<HTLockScreenNotificationBannerItem> made;
    if (const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item))
        made = std::make_shared<HTLockScreenNotificationBulletinBannerItem>(group);
    else
        made = std::make_shared<HTLockScreenNotificationSystemBannerItem>(item);
    made->setUnlockActionHandler(handler);
    made->setDelegate(delegate);
    return made;
}
