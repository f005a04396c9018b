#include "notificationcenter/HTNotificationsViewController.h"

#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "notificationcenter/HTPOSectionInfo.h"

std::shared_ptr<HTPOBulletinInfo> HTNotificationsViewController::infoForBulletinInSectionForFeed(const std::shared_ptr<POBulletin>& bulletin,
                                                                                                 const std::shared_ptr<HTPOSectionInfo>& section,
                                                                                                 std::uint32_t feed)
{
    auto info = HTBulletinObserverViewController::infoForBulletinInSectionForFeed(bulletin, section, feed);
    info->setSectionInfo(section);
    if (auto list = section ? section->representedListSection() : nullptr)
        info->setIcon(list->iconImage());
    return info;
}

std::shared_ptr<HTPOSectionInfo> HTNotificationsViewController::infoForBulletinSection(const std::shared_ptr<HTBulletinListSection>& section)
{
    auto info = HTBulletinObserverViewController::infoForBulletinSection(section);
    std::weak_ptr<HTNotificationsViewController> weak = std::static_pointer_cast<HTNotificationsViewController>(shared_from_this());
    std::weak_ptr<HTPOSectionInfo> weakInfo = info;
    info->setClearPossibleAction([](const auto&) { return true; });
    info->setClearAction([weak, weakInfo](const auto&) {
        auto page = weak.lock();
        auto held = weakInfo.lock();
        if (page && held)
            page->clearSection(held);
    });
    return info;
}
