#pragma once

#include "notificationcenter/HTNotificationCenterSectionInfo.h"

#include <memory>
#include <string>

class HTBulletinListSection;
class HTRowInfo;

// The section info of one bulletin-server section: it stands for its list section, so two infos
// of the same section identifier are equal, fills the header from it and decides whether a
// bulletin's message hides while the device is locked.
class HTPOSectionInfo : public HTNotificationCenterSectionInfo {
public:
    using HTNotificationCenterSectionInfo::HTNotificationCenterSectionInfo;

    std::shared_ptr<HTBulletinListSection> representedListSection() const;
    std::string listSectionIdentifier() const;
    virtual bool shouldSuppressBulletinMessageForPrivacy(const HTRowInfo& row) const;

    // HTInterfaceItemInfo
    std::string identifier() const override;
    void populateReusableView(const std::shared_ptr<PWView>& view) override;
};
