/*
 * Sizes the dock and maps between icon slots and points. The static functions work out columns,
 * rows, insets and spacing counts from an orientation, the device facts and, in some, the icon
 * count; the instance methods feed them the live values. The two centring insets are added when an
 * icon is placed and taken off again when a point is looked up, so originForIconAtCoordinate must
 * stay in step with columnAtPoint and rowAtPoint.
 */
#include "homescreen/HTDockIconListView.h"

#include "core/HTCommon.h"

#include <algorithm>
#include <cmath>
#include "toolkit/PWApplication.h"

namespace {

bool dockOrientationIsLandscape(long orientation)
{
    return orientation == 3 || orientation == 4;
}

// The large phone's landscape dock is a column at the side of the screen.
bool dockIsSideColumn(long orientation, const HTIconListDeviceFacts& facts)
{
    return dockOrientationIsLandscape(orientation) && facts.rotationStyle == 2;
}

} // namespace

HTDockIconListView::HTDockIconListView(std::shared_ptr<HTIconListModel> model, long orientation,
                                       std::shared_ptr<HTIconViewMap> viewMap)
    : HTRootIconListView(std::move(model), orientation, std::move(viewMap))
{
    // The turned screen bounds carry rounding noise of the rotation; the dock's width is whole pixels.
    const double scale = deviceFacts().screenScale > 0 ? deviceFacts().screenScale : 1;
    // Example at 3 pixels per point: a width of 413.9999 becomes 1241.9997 pixels, rounds to 1242
    // and comes back as 414.
    const double width = std::round(HTMainScreenBoundsForInterfaceOrientation(orientation).size.width * scale) / scale;
    PWView::setFrame(FNRect{frame().origin, {width, defaultHeight(deviceFacts())}});
}

double HTDockIconListView::defaultHeight(const HTIconListDeviceFacts& facts)
{
    if (facts.isTabletClass())
        return facts.referenceHeight > 1024 ? 149 : 124;
    return 96;
}

std::int32_t HTDockIconListView::iconColumnsOrRows(const HTIconListDeviceFacts& facts)
{
    return facts.isTabletClass() ? 6 : 4;
}

std::int32_t HTDockIconListView::columnsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts)
{
    return dockIsSideColumn(orientation, facts) ? 1 : iconColumnsOrRows(facts);
}

std::int32_t HTDockIconListView::rowsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts)
{
    return dockIsSideColumn(orientation, facts) ? iconColumnsOrRows(facts) : 1;
}

std::size_t HTDockIconListView::maxIcons()
{
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    // Orientation 1 never gives a side column, so the product is 1 x 4 on phones and 1 x 6 on
    // tablets.
    return std::size_t(rowsForInterfaceOrientation(1, facts)) * std::size_t(columnsForInterfaceOrientation(1, facts));
}

HTIconListInsets HTDockIconListView::insetsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts,
                                                                  std::size_t visibleIconCount)
{
    if (dockIsSideColumn(orientation, facts)) {
        // The values stand in the order top, bottom, side. The limit below is strict, so a phone
        // of exactly 667 gets the last set.
        if (facts.isTabletClass())
            return {82, 65, 20};
        if (facts.isPhoneClass() && facts.referenceHeight > 667)
            return {35, 21, 16};
        return {16, 2, 14};
    }
    const HTIconListInsets root = HTRootIconListView::insetsForInterfaceOrientation(orientation, facts);
    HTIconListInsets insets{14, root.bottom, root.side};
    if (facts.isTabletClass()) {
        insets.top = facts.referenceHeight > 1024 ? 24 : 20;
        // The side inset depends on the icon count here, so adding the sixth icon to a portrait
        // tablet dock changes it: a page inset of 80 becomes 44, which gives the row 72 more
        // points.
        const bool portrait = HTIconListOrientationIsPortrait(orientation);
        // Six icons fill a portrait dock closer to its edges; a large tablet's landscape dock
        // sits further in.
        if (portrait && visibleIconCount == 6)
            insets.side = root.side - 36;
        else if (!portrait && facts.referenceHeight > 1024)
            insets.side = root.side + 22;
    } else if (facts.isPhoneClass() && facts.referenceHeight > 667) {
        insets.top = 16;
    }
    return insets;
}

std::int32_t HTDockIconListView::iconsInRowForSpacing(long orientation, const HTIconListDeviceFacts& facts,
                                                      std::size_t visibleIconCount)
{
    // The result counts slots for spacing, not capacity. A tablet dock with 3 icons over a page of
    // 4 columns is spaced for 4, and with 6 icons for 6.
    if (dockIsSideColumn(orientation, facts))
        return 1;
    if (!facts.isTabletClass())
        return columnsForInterfaceOrientation(orientation, facts);
    // Tablet dock icons spread as if there were at least a home-page row of them.
    return std::max(std::int32_t(visibleIconCount), pageColumnsForInterfaceOrientation(orientation, facts));
}

std::int32_t HTDockIconListView::iconsInColumnForSpacing(long orientation, const HTIconListDeviceFacts& facts,
                                                         std::size_t visibleIconCount)
{
    // On a phone the row count would be 1 in portrait anyway. The test matters for a tablet with
    // rotation style 2, which would otherwise go on to the larger of its icon count and the page's
    // rows.
    if (HTIconListOrientationIsPortrait(orientation) && facts.rotationStyle == 2)
        return 1;
    if (!facts.isTabletClass())
        return rowsForInterfaceOrientation(orientation, facts);
    return std::max(std::int32_t(visibleIconCount), pageRowsForInterfaceOrientation(orientation, facts));
}

std::int32_t HTDockIconListView::iconsInRowForSpacingCalculation() const
{
    return iconsInRowForSpacing(orientation(), deviceFacts(), icons().size());
}

std::int32_t HTDockIconListView::iconsInColumnForSpacingCalculation() const
{
    return iconsInColumnForSpacing(orientation(), deviceFacts(), icons().size());
}

bool HTDockIconListView::isSideDock() const { return dockIsSideColumn(orientation(), deviceFacts()); }

double HTDockIconListView::_additionalHorizontalInsetToCenterIcons() const
{
    const std::int32_t slots = iconsInRowForSpacingCalculation();
    const std::int32_t count = std::int32_t(icons().size());
    if (count >= slots)
        return 0;
    // With 4 slots, 3 icons, an icon width of 60 and a padding of 27 this is floor(87 * 1 * 0.5) =
    // 43.
    return std::floor((horizontalIconPadding() + defaultIconSize().width) * (slots - count) * 0.5);
}

double HTDockIconListView::_additionalVerticalInsetToCenterIcons() const
{
    // A dock laid out as a row needs this exit: on a tablet iconsInColumnForSpacingCalculation can
    // exceed 1 even then, and the single row would be pushed down.
    if (!isSideDock())
        return 0;
    const std::int32_t slots = iconsInColumnForSpacingCalculation();
    const std::int32_t count = std::int32_t(icons().size());
    if (count >= slots)
        return 0;
    return std::floor((verticalIconPadding() + defaultIconSize().height) * (slots - count) * 0.5);
}

FNPoint HTDockIconListView::originForIconAtCoordinate(HTIconCoordinate coordinate) const
{
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    // Rows count from 1 here; 0 and kNotFound pass through unchanged. In a side dock of 4 rows
    // with 2 icons, rows 1 and 2 become 4 and 3, and the negative shift of one slot below brings
    // them to 3 and 2, the middle.
    if (rightToLeft && dockOrientationIsLandscape(orientation()) && coordinate.row != 0 &&
        coordinate.row != HTIconCoordinate::kNotFound)
        coordinate.row = iconRowsForCurrentOrientation() - coordinate.row + 1;
    FNPoint origin = HTIconListView::originForIconAtCoordinate(coordinate);
    const double sign = rightToLeft ? -1 : 1;
    origin.x += sign * _additionalHorizontalInsetToCenterIcons();
    origin.y += sign * _additionalVerticalInsetToCenterIcons();
    return origin;
}

std::int32_t HTDockIconListView::columnAtPoint(FNPoint point) const
{
    // Undo the centring shift of the icons before finding the slot under the point.
    const double sign = PWApplication::userInterfaceLayoutDirection() == 1 ? 1 : -1;
    // The sign is the opposite of the one in originForIconAtCoordinate.
    point.x += sign * _additionalHorizontalInsetToCenterIcons();
    return HTIconListView::columnAtPoint(point);
}

std::int32_t HTDockIconListView::rowAtPoint(FNPoint point) const
{
    if (!isSideDock())
        return 0;
    // As for columns: undo the centring shift, and the mirrored rows of a right-to-left layout.
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    point.y += (rightToLeft ? 1 : -1) * _additionalVerticalInsetToCenterIcons();
    const std::int32_t row = HTIconListView::rowAtPoint(point);
    // Rows count from 0 here, unlike in the coordinates above, so with 4 rows row 0 turns into 3.
    return rightToLeft ? iconRowsForCurrentOrientation() - 1 - row : row;
}

std::shared_ptr<HTIcon> HTDockIconListView::iconAtPointIndexProposedOrderGrabbedIcon(FNPoint point, std::size_t* index,
                                                                                     HTIconOrder* order,
                                                                                     const std::shared_ptr<HTIcon>& grabbedIcon) const
{
    std::shared_ptr<HTIcon> icon = HTIconListView::iconAtPointIndexProposedOrderGrabbedIcon(point, index, order, grabbedIcon);
    // The inherited search has already filled index and order. In a full dock any order but
    // overlapping is withdrawn, since no slot is free to take the icon. A caller that passes no
    // order gets the inherited result even when the dock is full.
    if (order && isFull() && *order != HTIconOrderOverlapping) {
        if (index)
            *index = kHTIconListNotFound;
        *order = HTIconOrderUnchanged;
        return nullptr;
    }
    return icon;
}
