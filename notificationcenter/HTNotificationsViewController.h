#pragma once

#include "notificationcenter/HTBulletinObserverViewController.h"

#include <cstdint>
#include <memory>

// The notifications page of the notification centre: the bulletin observer column of the list
// feed, whose rows know their section (for line counts and privacy) and icon, and whose headers
// clear their section with the clear button's second tap.
class HTNotificationsViewController : public HTBulletinObserverViewController {
public:
    static constexpr std::uint32_t kNotificationsFeed = 0x101;

    HTNotificationsViewController() : HTBulletinObserverViewController(kNotificationsFeed) {}

    // HTBulletinObserverViewController
    std::shared_ptr<HTPOBulletinInfo> infoForBulletinInSectionForFeed(const std::shared_ptr<POBulletin>& bulletin,
                                                                      const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed) override;
    std::shared_ptr<HTPOSectionInfo> infoForBulletinSection(const std::shared_ptr<HTBulletinListSection>& section) override;
};
