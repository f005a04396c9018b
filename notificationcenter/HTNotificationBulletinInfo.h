#pragma once

#include "notificationcenter/HTPOBulletinInfo.h"

#include <memory>

class PWView;

// The row of a bulletin on the notifications page: a reused cell loses the missed mark and icon
// of its last row before it is filled, so only a row that carries an icon shows one.
class HTNotificationBulletinInfo : public HTPOBulletinInfo {
public:
    using HTPOBulletinInfo::HTPOBulletinInfo;

    // HTInterfaceItemInfo
    void populateReusableView(const std::shared_ptr<PWView>& view) override;
};
