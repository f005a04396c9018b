#pragma once

#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTBulletinSounds.h"
#include "hearthui/HTUIBannerItem.h"

#include <functional>
#include <memory>
#include <utility>

class HTAwayBulletinListItem;
class HTAwayListItem;
class HTAwaySystemAlertItem;
class HTLockScreenActionContext;
class HTLockScreenActionHandler;
class HTLockScreenNotificationBannerItem;
class HTUISound;

// Told when a lock-screen banner is tapped, before its action runs.
class HTLockScreenNotificationBannerItemDelegate {
public:
    virtual ~HTLockScreenNotificationBannerItemDelegate() = default;
    virtual void bannerItemWasTapped(HTLockScreenNotificationBannerItem& item) = 0;
};

// A lock-screen list item shown as a banner while a plug-in asks for banners: the item's flags,
// and a tap that dismisses the banner and performs the item's lock-screen action.
class HTLockScreenNotificationBannerItem : public HTUIBannerItem, public HTDefaultBannerViewSource {
public:
    explicit HTLockScreenNotificationBannerItem(std::shared_ptr<HTAwayListItem> listItem) : listItem_(std::move(listItem)) {}

    const std::shared_ptr<HTAwayListItem>& listItem() const { return listItem_; }
    const std::shared_ptr<HTLockScreenActionHandler>& unlockActionHandler() const { return lockedActionHandler_; }
    void setUnlockActionHandler(std::shared_ptr<HTLockScreenActionHandler> handler) { lockedActionHandler_ = std::move(handler); }
    std::shared_ptr<HTLockScreenNotificationBannerItemDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockScreenNotificationBannerItemDelegate>& delegate) { delegate_ = delegate; }
    // What the banner target runs on a tap; answers true.
    std::function<bool()> action();
    virtual std::shared_ptr<HTLockScreenActionContext> lockScreenActionContext() const { return nullptr; }

    // HTUIBannerItem
    bool canShowWhileLocked() const override { return true; }
    double sortDate() const override;
    bool shouldPlayLightsAndSirens() const override;
    // HTDefaultBannerViewSource
    std::string title() const override { return {}; }
    std::string subtitle() const override { return {}; }
    std::optional<std::string> message() const override { return std::nullopt; }
    std::optional<std::string> suppressedMessage() const override { return std::nullopt; }
    std::optional<double> sourceDate() const override;
    std::shared_ptr<GXImage> iconImage() const override { return nullptr; }
    std::optional<std::string> attachmentText() const override { return std::nullopt; }
    std::shared_ptr<GXImage> attachmentImage() const override { return nullptr; }
    bool showMessagePreview() const override { return false; }
    // HTUIQuietModePlayability
    bool inertWhenLocked() const override;
    bool isCritical() const override;
    bool overridesQuietMode() const override;
    bool overridesPocketMode() const override;

private:
    const std::shared_ptr<HTAwayListItem> listItem_;
    std::shared_ptr<HTLockScreenActionHandler> lockedActionHandler_;
    std::weak_ptr<HTLockScreenNotificationBannerItemDelegate> delegate_;
};

// A bulletin group's banner: its texts and icon, and its bulletins' sound.
class HTLockScreenNotificationBulletinBannerItem : public HTLockScreenNotificationBannerItem {
public:
    explicit HTLockScreenNotificationBulletinBannerItem(const std::shared_ptr<HTAwayBulletinListItem>& listItem);
    const std::shared_ptr<HTUISound>& sound() const { return sound_; }

    std::string title() const override;
    std::string subtitle() const override;
    std::optional<std::string> message() const override;
    std::optional<double> sourceDate() const override;
    std::shared_ptr<GXImage> iconImage() const override;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContext() const override;
    // HTUIBannerItem: the bulletins' sound; going, the item stops it.
    bool playSoundInEvironments(unsigned environments, std::function<void()> completion) override
    {
        return soundPlayer_.play(sound_, environments, std::move(completion));
    }
    void stopSound() override { soundPlayer_.stop(); }

private:
    std::shared_ptr<HTAwayBulletinListItem> _bulletinListItem() const;
    std::shared_ptr<HTUISound> sound_;
    HTBannerItemSoundPlayer soundPlayer_;
};

// A system alert's banner: its title, message and icon; its action is the alert's.
class HTLockScreenNotificationSystemBannerItem : public HTLockScreenNotificationBannerItem {
public:
    using HTLockScreenNotificationBannerItem::HTLockScreenNotificationBannerItem;
    std::string title() const override;
    std::optional<std::string> message() const override;
    std::shared_ptr<GXImage> iconImage() const override;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContext() const override;

private:
    std::shared_ptr<HTAwaySystemAlertItem> _systemListItem() const;
};

// Makes banner items of the list items that may become banners.
class HTLockScreenNotificationBannerItemFactory : public FNObject {
public:
    static std::shared_ptr<HTLockScreenNotificationBannerItemFactory> sharedInstance();
    // Bulletin groups whose last bulletin is not full-screen, and every system alert.
    bool supportsAwayListItem(const std::shared_ptr<HTAwayListItem>& item) const;
    std::shared_ptr<HTLockScreenNotificationBannerItem>
    bannerItemWithAwayListItemUnlockActionHandlerDelegate(const std::shared_ptr<HTAwayListItem>& item,
                                                         const std::shared_ptr<HTLockScreenActionHandler>& handler,
                                                         const std::shared_ptr<HTLockScreenNotificationBannerItemDelegate>& delegate) const;
};

inline bool HTLockScreenNotificationBannerItemFactorySupports(const std::shared_ptr<HTAwayListItem>& item)
{
    return HTLockScreenNotificationBannerItemFactory::sharedInstance()->supportsAwayListItem(item);
}
