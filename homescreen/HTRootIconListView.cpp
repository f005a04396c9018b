/*
 * Looks up grid insets in a fixed table of device class, height, orientation and status bar, and
 * derives page capacity from the portrait rows and columns.
 */
#include "homescreen/HTRootIconListView.h"

HTIconListInsets HTRootIconListView::insetsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts)
{
    const bool portrait = HTIconListOrientationIsPortrait(orientation);
    const bool doubleHeight = facts.doubleHeightStatusBar;
    // The taller tablets must be tested before the general tablet case, which would match them
    // too. The phone heights below descend for the same reason: 736 stops at the first phone row,
    // 600 at the second.
    if (facts.isTabletClass() && facts.referenceHeight > 1024)
        return portrait ? HTIconListInsets{70, 122, 102} : HTIconListInsets{44, 98.5, 129};
    if (facts.isTabletClass())
        return portrait ? HTIconListInsets{68, 58, 82} : HTIconListInsets{40, 51, 82};
    // A double-height status bar pushes the grid down and takes the room from the bottom.
    if (facts.isPhoneClass() && facts.referenceHeight > 667)
        return doubleHeight ? HTIconListInsets{21, 9, 35} : HTIconListInsets{18, 12, 35};
    if (facts.isPhoneClass() && facts.referenceHeight > 568)
        return doubleHeight ? HTIconListInsets{18, 3, 27} : HTIconListInsets{8, 13, 27};
    return doubleHeight ? HTIconListInsets{10, 0, 16} : HTIconListInsets{7, 3, 16};
}

std::size_t HTRootIconListView::maxIcons()
{
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    return std::size_t(pageRowsForInterfaceOrientation(1, facts)) * std::size_t(pageColumnsForInterfaceOrientation(1, facts));
}
