/*
 * Supplies a section's header view and its height, which a block works out from the layout mode
 * and a cache made on first use holds until invalidateCachedLayoutData empties it.
 */
#include "notificationcenter/HTNotificationCenterSectionInfo.h"

#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"

#include <algorithm>

namespace {

// The headline text style at the shell's one text size: headers never shrink below it.
constexpr double kSectionHeaderPhoneHeight = 32;
constexpr double kSectionHeaderPadHeight = 35;

} // namespace

const std::shared_ptr<HTItemInfoLayoutCache>& HTNotificationCenterSectionInfo::layoutCache()
{
    // Callers never get null from here, so both the height method and the invalidation use the
    // result unchecked.
    if (!layoutCache_)
        layoutCache_ = std::make_shared<HTItemInfoLayoutCache>();
    return layoutCache_;
}

HTInterfaceItemInfo::ViewFactory HTNotificationCenterSectionInfo::reusableViewClass() const
{
    return [](const std::string& identifier) -> std::shared_ptr<PWView> {
        return std::make_shared<HTNotificationCenterHeaderView>(identifier);
    };
}

double HTNotificationCenterSectionInfo::heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
    const HTNCTableViewController* tableViewController, int layoutMode, int)
{
    // Without a table controller the reference size is zero; the height still comes out right, as
    // the block reads only the mode.
    const FNSize reference = tableViewController ? tableViewController->tableViewFrame().size : FNSize{};
    return layoutCache()->viewHeightWithReferenceSizeLayoutModeGenerateBlock(reference, layoutMode, [layoutMode] {
        if (layoutMode == HTModalLayoutModePadTall || layoutMode == HTModalLayoutModePadWide)
            return kSectionHeaderPadHeight;
        // A scaled value of 28 still gives 32, while 40 gives 40; tablets keep a fixed 35.
        return std::max(kSectionHeaderPhoneHeight, HTNotificationCenterHeaderView::scaledValueForTextSize(kSectionHeaderPhoneHeight));
    });
}

void HTNotificationCenterSectionInfo::invalidateCachedLayoutData()
{
    layoutCache()->invalidateCache();
    HTSectionInfo::invalidateCachedLayoutData();
}
