#pragma once

#include "notificationcenter/HTInterfaceItemInfo.h"

#include <functional>
#include <memory>

class HTNotificationCenterHeaderView;

// A section of a notification table shown under a header with icon, title and clear button; it
// carries what a tap on the clear button asks and does.
class HTNotificationCenterSectionInfo : public HTSectionInfo {
public:
    using ClearPossibleAction = std::function<bool(const std::shared_ptr<HTNotificationCenterHeaderView>&)>;
    using ClearAction = std::function<void(const std::shared_ptr<HTNotificationCenterHeaderView>&)>;

    using HTSectionInfo::HTSectionInfo;

    const ClearPossibleAction& clearPossibleAction() const { return clearPossibleAction_; }
    void setClearPossibleAction(ClearPossibleAction action) { clearPossibleAction_ = std::move(action); }
    const ClearAction& clearAction() const { return clearAction_; }
    void setClearAction(ClearAction action) { clearAction_ = std::move(action); }
    const std::shared_ptr<HTItemInfoLayoutCache>& layoutCache();

    // HTInterfaceItemInfo
    ViewFactory reusableViewClass() const override;
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
        const HTNCTableViewController* tableViewController, int layoutMode, int sectionLocation) override;
    void invalidateCachedLayoutData() override;

private:
    std::shared_ptr<HTItemInfoLayoutCache> layoutCache_;
    ClearPossibleAction clearPossibleAction_;
    ClearAction clearAction_;
};
