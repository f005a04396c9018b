/*
 * Lays out one list of icons as a grid: it turns model indexes into rows, columns and points,
 * turns a touched point back into an icon and a drop action, and keeps the icon views in step with
 * the model. Changes to the model mark the layout as needed, and a layout pass then places the
 * views that the view map already holds and recycles those of removed icons. A layout delegate,
 * while set, is told of changes and takes the place of that pass. Rotation runs as prepare,
 * perform and cleanup, with crossfading containers standing in for the views and layout held back
 * in between.
 */
#include "homescreen/HTIconListView.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconRotationContainer.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "toolkit/PWApplication.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationPlaceholder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool iconListIsRightToLeft()
{
    return PWApplication::userInterfaceLayoutDirection() == 1;
}

// Answers false for null, so a caller that cannot take a null icon has to test for it separately.
bool isEmptyPlaceholderIcon(const std::shared_ptr<HTIcon>& icon)
{
    return icon && icon->isEmptyPlaceholder();
}

// The downloading icon's view goes on showing the installed application's icon.
bool finishesDownloadOf(const std::shared_ptr<HTIcon>& placed, const std::shared_ptr<HTIcon>& displaced)
{
    // Casting a null pointer gives null, so a place that displaced nothing falls out at the test
    // below.
    auto downloading = std::dynamic_pointer_cast<HTDownloadingIcon>(displaced);
    auto application = std::dynamic_pointer_cast<HTApplicationIcon>(placed);
    if (!downloading || !application || !downloading->appPlaceholder() || !application->application())
        return false;
    return downloading->appPlaceholder()->applicationBundleID() == application->application()->bundleIdentifier();
}

// Counts a coordinate part from 1, or from the far end for values below 1; -1 when outside.
std::int32_t zeroBasedPart(std::int32_t part, std::int32_t count)
{
    // With a count of 4, parts 1 to 4 give 0 to 3 and parts -4 to -1 give 0 to 3 as well; 5, -5
    // and 0 are outside.
    if (part == 0 || part == HTIconCoordinate::kNotFound)
        return -1;
    const std::int64_t zeroBased = part >= 1 ? std::int64_t(part) - 1 : std::int64_t(part) + count;
    return zeroBased >= 0 && zeroBased < count ? std::int32_t(zeroBased) : -1;
}

} // namespace

const char* HTIconOrderName(HTIconOrder order)
{
    // There is no default case, so a compiler can warn when a new order lacks a name; a value
    // outside the enumeration reaches the last line.
    switch (order) {
    case HTIconOrderUnchanged:
        return "unchanged";
    case HTIconOrderBefore:
        return "before";
    case HTIconOrderOverlapping:
        return "overlapping";
    case HTIconOrderAfter:
        return "after";
    case HTIconOrderMoveOutOfTheWay:
        return "move out of the way";
    case HTIconOrderFillPlaceholder:
        return "fill placeholder";
    }
    return "unknown";
}

// Returns the extra points to add to the x of a column, counted from 0, so that what is left of
// the row's width is spread over the gaps symmetrically instead of gathering at the far edge. The
// result is the sum of the extras in the gaps before that column.
double HTIconListHorizontalBump(std::int32_t column, std::int32_t iconsInRow, double leftover,
                                const HTIconListDeviceFacts& facts)
{
    const std::int32_t n0 = std::int32_t(std::trunc(leftover));
    if (column <= 0 || iconsInRow <= 1)
        return 0;
    // Every gap takes an equal third of the whole points, which is a whole number of pixels at
    // scale 3: with 2 points left, columns 1, 2 and 3 move by 2/3, 4/3 and 2.
    if (facts.screenScale == 3 && iconsInRow == 4)
        return double(n0) * column / 3;
    const std::int32_t gapCount = iconsInRow - 1;
    // Less than one point is left here, just enough for a third of a point in every gap. With 3
    // icons and 0.5 left, ceil(1.5) equals the 2 gaps, so the columns move by 0, 1/3 and 2/3. The
    // rounded value is at most 3, so a row of more than 4 icons cannot match.
    if (facts.isPhoneClass() && facts.referenceHeight > 667 && n0 == 0 && std::ceil(3 * leftover) == gapCount)
        return double(column) / 3;
    // An odd number of icons has an even number of gaps and so no centre gap; an odd point could
    // not be placed symmetrically and is dropped.
    std::int32_t n = n0;
    if (iconsInRow % 2 == 1 && n % 2 != 0)
        n -= 1;
    // Below one point per gap from here on. The upper bound also keeps the indexes counted
    // outwards from the middle inside the array.
    if (n < 1 || n >= gapCount)
        return 0;
    std::vector<int> gaps(std::size_t(gapCount), 0);
    const std::int32_t middle = gapCount / 2;
    // The odd point goes to the centre gap, which exists because an odd n gets this far only with
    // an odd number of gaps.
    if (n % 2 != 0) {
        gaps[std::size_t(middle)] = 1;
        --n;
    }
    // An odd gap count has a middle gap of its own; an even one two middle gaps.
    const std::int32_t rightOffset = gapCount % 2 == 1 ? 0 : 1;
    // Pairs go outwards from the middle. Six icons with 3.4 points left give n = 3 and gaps 0, 1,
    // 1, 1, 0, so column 3 moves by 2 points and column 5 by 3.
    for (std::int32_t k = 1; n >= 2; ++k, n -= 2) {
        gaps[std::size_t(middle - k)] += 1;
        gaps[std::size_t(middle + k - rightOffset)] += 1;
    }
    double bump = 0;
    // The limit keeps a column past the end of the row from reading beyond the gaps; it gets the
    // full sum.
    for (std::int32_t gap = 0; gap < std::min(column, gapCount); ++gap)
        bump += gaps[std::size_t(gap)];
    return bump;
}

namespace {

// The home screen's map; a login session has no icon controller, so its lists get a plain map.
std::shared_ptr<HTIconViewMap> defaultIconViewMap()
{
    auto icons = HTIconController::sharedInstance();
    return icons ? icons->homescreenIconViewMap() : std::make_shared<HTIconViewMap>();
}

} // namespace

HTIconListView::HTIconListView(std::shared_ptr<HTIconListModel> model, long orientation,
                               std::shared_ptr<HTIconViewMap> viewMap)
    : PWView(FNRect{}), model_(std::move(model)),
      viewMap_(viewMap ? std::move(viewMap) : defaultIconViewMap()),
      orientation_(orientation)
{
    // The default fills in for a null argument, so this fails only when the icon controller itself
    // has no map to give.
    FN_PARAMETER_ASSERT_TEXT(viewMap_ != nullptr, "_viewMap != nil");
}

namespace {

// A home-screen page's grid for the device: rows in portrait and landscape, then columns.
struct HTPageGrid {
    // The order of the fields matters, because pageGridForDevice fills them by position.
    std::int32_t portraitRows, landscapeRows, portraitColumns, landscapeColumns;
};

// Picks the grid from the tallest phones down; a phone of exactly 568 points belongs to the next
// smaller grid. Each grid holds the same number of icons both ways round, such as 6 * 4 and 4 * 6
// = 24 on a tall phone, so a full page still fits after a rotation.
HTPageGrid pageGridForDevice(const HTIconListDeviceFacts& facts)
{
    if (facts.isPhoneClass() && facts.referenceHeight > 568)
        return {6, 4, 4, 6};
    if (facts.isTabletClass())
        return {5, 4, 4, 5};
    if (facts.isPhoneClass() && facts.referenceHeight > 480)
        return {5, 4, 4, 5};
    return {4, 4, 4, 4};
}

} // namespace

// An orientation outside 1 to 4 takes the landscape rows here but the portrait columns in
// pageColumnsForInterfaceOrientation, which makes 4 by 4 on a tall phone.
std::int32_t HTIconListView::pageRowsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts)
{
    const HTPageGrid grid = pageGridForDevice(facts);
    return HTIconListOrientationIsPortrait(orientation) ? grid.portraitRows : grid.landscapeRows;
}

std::int32_t HTIconListView::pageColumnsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts)
{
    // Only the two landscapes widen the row; an unknown orientation keeps the portrait columns.
    const HTPageGrid grid = pageGridForDevice(facts);
    return orientation == 3 || orientation == 4 ? grid.landscapeColumns : grid.portraitColumns;
}

std::int32_t HTIconListView::iconRowsForInterfaceOrientation(long orientation) const
{
    return maxVisibleIconRowsInterfaceOrientation(orientation);
}

std::int32_t HTIconListView::maxVisibleIconRowsInterfaceOrientation(long orientation) const
{
    return pageRowsForInterfaceOrientation(orientation, deviceFacts());
}

std::int32_t HTIconListView::iconColumnsForInterfaceOrientation(long orientation) const
{
    return pageColumnsForInterfaceOrientation(orientation, deviceFacts());
}

// Counted in portrait whatever the current orientation is, so the capacity does not change while
// the device turns.
std::size_t HTIconListView::maxIconCount() const
{
    return std::size_t(iconRowsForInterfaceOrientation(1)) * std::size_t(iconColumnsForInterfaceOrientation(1));
}

std::size_t HTIconListView::maxVisibleIconCount() const
{
    return std::size_t(maxVisibleIconRowsInterfaceOrientation(1)) * std::size_t(iconColumnsForInterfaceOrientation(1));
}

std::int32_t HTIconListView::iconRowsForSpacingCalculation() const
{
    return maxVisibleIconRowsInterfaceOrientation(orientation_);
}

FNSize HTIconListView::defaultIconSize() const { return HTIconView::defaultIconViewSize(); }

FNPoint HTIconListView::defaultIconImageCenter() const { return HTIconView::defaultIconImageCenter(); }

// Gives the old model's views back before the model is swapped, as afterwards its icons could no
// longer be reached from here. Views for the new model are not made here; showAllIcons does that.
void HTIconListView::setModel(std::shared_ptr<HTIconListModel> model)
{
    if (model == model_)
        return;
    if (model_)
        for (const auto& icon : model_->icons())
            viewMap_->recycleViewForIcon(icon);
    // Icons already taken off the old model may still show here; their views go back too.
    for (const auto& icon : std::exchange(removedIcons_, {})) {
        // A removed icon may be shown in another list by now, so its view is recycled only while
        // it is still a subview of this one.
        const std::shared_ptr<HTIconView> view = viewMap_->mappedIconViewForIcon(icon);
        if (view && view->superview().get() == this)
            viewMap_->recycleViewForIcon(icon);
    }
    model_ = std::move(model);
}

// The result leaves out null and empty placeholder entries, so a position in it can be lower than
// the icon's index in the model. Code that needs grid slots walks the model's own icons instead.
std::vector<std::shared_ptr<HTIcon>> HTIconListView::icons() const
{
    if (!model_)
        return {};
    // Filtered in place: a launch asks for the page's icons several times.
    std::vector<std::shared_ptr<HTIcon>> icons = model_->icons();
    std::erase_if(icons, [](const std::shared_ptr<HTIcon>& icon) { return !icon || isEmptyPlaceholderIcon(icon); });
    return icons;
}

bool HTIconListView::isEmpty() const { return !model_ || model_->isEmpty(); }

bool HTIconListView::isFull() const { return model_ && model_->isFull(); }

bool HTIconListView::containsIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return icon && model_ && model_->containsIcon(icon);
}

std::size_t HTIconListView::indexOfIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return icon && model_ ? model_->indexForIcon(icon) : kHTIconListNotFound;
}

std::size_t HTIconListView::firstFreeSlotIndexForType(int type) const
{
    return model_ ? model_->firstFreeSlotIndexForType(type) : kHTIconListNotFound;
}

// For callers that need some slot even when the list is full: a full page of 24 answers 23. A list
// without capacity or without a model still gets a usable number, not the not-found value.
std::size_t HTIconListView::firstFreeSlotOrLastSlotIndexForType(int type) const
{
    const std::size_t free = firstFreeSlotIndexForType(type);
    if (free != kHTIconListNotFound)
        return free;
    const std::size_t maximum = maxIconCount();
    return maximum > 0 ? maximum - 1 : 0;
}

void HTIconListView::enumerateIconsUsingBlock(
    const std::function<void(const std::shared_ptr<HTIcon>&, std::size_t, bool&)>& block) const
{
    if (model_)
        model_->enumerateIconsUsingBlock(block);
}

// The block must accept a null view: it is given the view already mapped to each icon, and none is
// made for an icon that lacks one. The stop flag is passed on by reference.
void HTIconListView::enumerateIconViewsUsingBlock(
    const std::function<void(const std::shared_ptr<HTIconView>&, std::size_t, bool&)>& block) const
{
    enumerateIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, std::size_t index, bool& stop) {
        block(viewMap_->mappedIconViewForIcon(icon), index, stop);
    });
}

// Asks the map to supply a view when the icon has none, unlike the mapped lookups used elsewhere,
// which leave such an icon without one.
std::shared_ptr<HTIconView> HTIconListView::viewForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return viewMap_->iconViewForIcon(icon);
}

std::string HTIconListView::description() const
{
    return FNFormat("<%@ %p: frame = %@; Model = %@>", className(), static_cast<const void*>(this), FNStringFromRect(frame()),
                    model_ ? model_->description() : std::string("(null)"));
}

// Cells are numbered row by row. In 6 rows of 4 columns, row 2 and column 3 give 1 * 4 + 2 = 6,
// and row -1 with column -1 gives 5 * 4 + 3 = 23. A part outside the grid gives the not-found
// index.
std::size_t HTIconListView::indexForCoordinateForOrientation(HTIconCoordinate coordinate, long orientation) const
{
    const std::int32_t rows = iconRowsForInterfaceOrientation(orientation);
    const std::int32_t columns = iconColumnsForInterfaceOrientation(orientation);
    const std::int32_t row = zeroBasedPart(coordinate.row, rows);
    const std::int32_t col = zeroBasedPart(coordinate.col, columns);
    if (row < 0 || col < 0)
        return kHTIconListNotFound;
    return std::size_t(row) * std::size_t(columns) + std::size_t(col);
}

// The way back from an index: 6 in 4 columns is row 2, column 3. Indexes too large for the 32-bit
// parts give no position, but the row is not checked against the grid, so an index past the page
// gets a row below the last.
static HTIconCoordinate coordinateForIndexInColumns(std::size_t index, std::int32_t columns)
{
    if (index == kHTIconListNotFound || columns <= 0 || index >= std::size_t(HTIconCoordinate::kNotFound))
        return {};
    return {std::int32_t(index / std::size_t(columns)) + 1, std::int32_t(index % std::size_t(columns)) + 1};
}

HTIconCoordinate HTIconListView::iconCoordinateForIndexForOrientation(std::size_t index, long orientation) const
{
    return coordinateForIndexInColumns(index, iconColumnsForInterfaceOrientation(orientation));
}

HTIconCoordinate HTIconListView::coordinateForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return coordinateForIconAtIndex(indexOfIcon(icon));
}

HTIconCoordinate HTIconListView::coordinateForIconAtIndex(std::size_t index) const
{
    return iconCoordinateForIndexForOrientation(index, orientation_);
}

// Gives one coordinate for each icon passed, in the same order, with no position for a null or
// unknown icon, so callers can pair the two lists by index.
std::vector<HTIconCoordinate> HTIconListView::coordinatesForIconsInOrder(const std::vector<const HTIcon*>& icons) const
{
    std::vector<HTIconCoordinate> coordinates;
    coordinates.reserve(icons.size());
    const std::int32_t columns = iconColumnsForCurrentOrientation();
    std::size_t next = 0;
    for (const HTIcon* icon : icons) {
        std::size_t index = kHTIconListNotFound;
        // Each search begins after the previous hit, so icons passed in model order cost one walk
        // over the model in total. For icons at 2, 5 and 1, the third search from 6 finds nothing
        // and starts again from 0.
        if (icon && model_) {
            index = model_->indexForIconFromIndex(icon, next);
            // Out of order after all: the whole list is looked through.
            if (index == kHTIconListNotFound && next > 0)
                index = model_->indexForIconFromIndex(icon, 0);
            if (index != kHTIconListNotFound)
                next = index + 1;
        }
        coordinates.push_back(coordinateForIndexInColumns(index, columns));
    }
    return coordinates;
}

// Counts rows from 0, while coordinates count them from 1.
std::size_t HTIconListView::rowForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const HTIconCoordinate coordinate = coordinateForIcon(icon);
    return coordinate.isFound() ? std::size_t(coordinate.row - 1) : kHTIconListNotFound;
}

// The gap between icons, rounded down to whole pixels. With a width of 322, insets of 10, icons 60
// wide and 4 in a row, free is 242 and the gap 242 / 3 - 60 = 20.67, which becomes 20.5 at scale
// 2. What the rounding loses is shared out by horizontalBumpForColumn. A single icon has no gap,
// and the whole free width is returned.
double HTIconListView::horizontalIconPadding() const
{
    const std::int32_t n = iconsInRowForSpacingCalculation();
    const double free = bounds().size.width - 2 * sideIconInset() - defaultIconSize().width;
    const double padding = n >= 2 ? free / (n - 1) - defaultIconSize().width : free;
    return HTIconListFloorToPixels(padding, deviceFacts().screenScale);
}

// Not rounded, unlike the horizontal gap: there is no vertical bump, and originForIconAtCoordinate
// rounds each finished y instead.
double HTIconListView::verticalIconPadding() const
{
    const std::int32_t rows = iconRowsForSpacingCalculation();
    const double height = defaultIconSize().height;
    const double free = bounds().size.height - topIconInset() - bottomIconInset() - height;
    return rows >= 2 ? free / (rows - 1) - height : free;
}

// The leftover is the width that the rounded gaps do not use: 322 - 20 - (240 + 3 * 20.5) = 0.5 in
// the example at horizontalIconPadding.
double HTIconListView::horizontalBumpForColumn(std::int32_t column) const
{
    const std::int32_t n = iconsInRowForSpacingCalculation();
    const double width = defaultIconSize().width;
    const double leftover =
        bounds().size.width - 2 * sideIconInset() - (width * n + horizontalIconPadding() * (n - 1));
    return HTIconListHorizontalBump(column, n, leftover, deviceFacts());
}

// Works out x and y independently, and a part that is 0 or not found leaves its own value at 0.
// The result is the top left corner of the icon view in this list's coordinates.
FNPoint HTIconListView::originForIconAtCoordinate(HTIconCoordinate coordinate) const
{
    const double scale = deviceFacts().screenScale;
    const FNSize size = defaultIconSize();
    FNPoint origin{0, 0};
    std::int32_t col = coordinate.col;
    if (col != 0 && col != HTIconCoordinate::kNotFound) {
        const std::int32_t n = iconsInRowForSpacingCalculation();
        const bool rightToLeft = iconListIsRightToLeft();
        // Column 1 of 4 becomes column 4, the rightmost place, when the layout runs from right to
        // left.
        if (rightToLeft)
            col = n - col + 1;
        const std::int32_t col0 = col >= 1 || rightToLeft ? col - 1 : col + n;
        // The position is rounded before the bump is added, because the bump already comes in
        // whole points or in thirds and must not be rounded away.
        origin.x = HTIconListFloorToPixels((horizontalIconPadding() + size.width) * col0 + sideIconInset(), scale);
        if (col0 >= 0)
            origin.x += horizontalBumpForColumn(col0);
    }
    const std::int32_t row = coordinate.row;
    if (row != 0 && row != HTIconCoordinate::kNotFound) {
        // Row -1 of 6 gives 5, the last row, which is how rotation keeps icons attached to the
        // bottom edge.
        const std::int32_t row0 = row >= 1 ? row - 1 : row + iconRowsForSpacingCalculation();
        origin.y = HTIconListFloorToPixels((verticalIconPadding() + size.height) * row0 + topIconInset(), scale);
    }
    return origin;
}

FNPoint HTIconListView::originForIconAtIndex(std::size_t index) const
{
    return originForIconAtCoordinate(coordinateForIconAtIndex(index));
}

FNPoint HTIconListView::originForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const std::size_t index = indexOfIcon(icon);
    // An unknown icon gets the list's top left corner, which cannot be told from a real position
    // at 0, 0. Check indexOfIcon first where the difference matters.
    if (index == kHTIconListNotFound) {
        FNLog("originForIcon: Can't return an origin for icon not in this list: %@",
              icon ? FNLogQuoted(icon->description()) : std::string("(null)"));
        return {0, 0};
    }
    return originForIconAtIndex(index);
}

// This is the centre of the icon's image, which is offset from the view's origin by
// defaultIconImageCenter, and not the centre of the whole view.
FNPoint HTIconListView::centerForIconCoordinate(HTIconCoordinate coordinate) const
{
    const FNPoint origin = originForIconAtCoordinate(coordinate);
    const FNPoint center = defaultIconImageCenter();
    return {origin.x + center.x, origin.y + center.y};
}

FNPoint HTIconListView::centerForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const FNPoint origin = originForIcon(icon);
    const FNPoint center = defaultIconImageCenter();
    return {origin.x + center.x, origin.y + center.y};
}

// Divides the width at the middle of each gap, so a point in a gap goes to the nearer icon. With
// icons 60 wide, gaps of 20, an inset of 10 and no bump, the borders are 80, 160 and 240, so x =
// 100 is column 1. Points beyond either end go to the outer columns. The result counts from 0.
std::int32_t HTIconListView::_columnAtX(double x) const
{
    const std::int32_t n = iconsInRowForSpacingCalculation();
    const double width = defaultIconSize().width;
    const double padding = horizontalIconPadding();
    std::int32_t column = n - 1;
    bool found = false;
    if (n != 1) {
        for (std::int32_t i = 0; i <= n - 2; ++i) {
            const double boundary = width + sideIconInset() + padding / 2 + i * (width + padding) + horizontalBumpForColumn(i);
            if (x < boundary) {
                column = i;
                found = true;
                break;
            }
        }
    }
    if (!iconListIsRightToLeft())
        return column;
    // The borders are counted from the left, so the column is mirrored for the reading direction;
    // passing every border means the rightmost place, which is column 0 here.
    return found ? n - 1 - column : 0;
}

std::int32_t HTIconListView::columnAtPoint(FNPoint point) const { return _columnAtX(point.x); }

// Splits at the middle of the gaps like _columnAtX, with points above the first row or below the
// last going to those rows. Counts from 0.
std::int32_t HTIconListView::rowAtPoint(FNPoint point) const
{
    const std::int32_t rows = iconRowsForCurrentOrientation();
    if (rows == 1)
        return 0;
    const double height = defaultIconSize().height;
    const double padding = verticalIconPadding();
    for (std::int32_t i = 0; i <= rows - 2; ++i)
        if (point.y < topIconInset() + height + padding / 2 + i * (height + padding))
            return i;
    return rows - 1;
}

std::shared_ptr<HTIcon> HTIconListView::iconAtPointIndex(FNPoint point, std::size_t* index) const
{
    return iconAtPointIndexProposedOrderGrabbedIcon(point, index, nullptr, nullptr);
}

// Finds the slot under the point first, then the icon in it, and works out the drop action only
// when order is given. A null order therefore also avoids making views.
std::shared_ptr<HTIcon> HTIconListView::iconAtPointIndexProposedOrderGrabbedIcon(FNPoint point, std::size_t* indexOut,
                                                                                 HTIconOrder* order,
                                                                                 const std::shared_ptr<HTIcon>& grabbedIcon) const
{
    std::size_t index =
        indexForCoordinateForOrientation({rowAtPoint(point) + 1, columnAtPoint(point) + 1}, orientation_);
    // A reversed list shows its last icon first, so the slot is turned back into a model index:
    // with 5 icons, slot 1 is index 3, and slot 5, just past the end, is index 0. A grabbed icon
    // without a placeholder in the list counts as one more, which leaves room for it.
    if (layoutReversed_ && index != kHTIconListNotFound) {
        const std::vector<std::shared_ptr<HTIcon>> shown = icons();
        std::size_t count = shown.size();
        if (grabbedIcon && std::none_of(shown.begin(), shown.end(), [](const auto& icon) { return icon->isGrabbedIconPlaceholder(); }))
            ++count;
        // A slot past the reversed icons holds nothing.
        index = index == count ? 0 : index < count ? count - 1 - index : kHTIconListNotFound;
    }
    // Reported even when the slot is empty, so the index can be set while the returned icon is
    // null or, below, the last one of the list.
    if (indexOut)
        *indexOut = index;
    std::shared_ptr<HTIcon> icon = model_ && index != kHTIconListNotFound ? model_->iconAtIndex(index) : nullptr;
    if (!order)
        return icon;
    // In an empty slot the list's last icon stands in as the one the action relates to. An empty
    // list returns null with the move-out-of-the-way action.
    if (!icon) {
        const std::vector<std::shared_ptr<HTIcon>> all = model_ ? model_->icons() : std::vector<std::shared_ptr<HTIcon>>{};
        icon = all.empty() ? nullptr : all.back();
        if (icon && icon->isGrabbedIconPlaceholder())
            *order = HTIconOrderUnchanged;
        else if (isEmptyPlaceholderIcon(icon))
            *order = HTIconOrderFillPlaceholder;
        else
            *order = HTIconOrderMoveOutOfTheWay;
        return icon;
    }
    if (icon->isGrabbedIconPlaceholder()) {
        *order = HTIconOrderUnchanged;
        return icon;
    }
    if (isEmptyPlaceholderIcon(icon)) {
        *order = HTIconOrderFillPlaceholder;
        return icon;
    }
    // The checks for placeholders come before this, so no view is requested for them.
    const std::shared_ptr<HTIconView> view = viewMap_->iconViewForIcon(icon);
    const std::shared_ptr<HTIconView> grabbedView = viewMap_->iconViewForIcon(grabbedIcon);
    if (!view || !view->canReceiveGrabbedIcon(grabbedView)) {
        *order = HTIconOrderMoveOutOfTheWay;
        return icon;
    }
    // The square in the middle of the view means dropping onto the icon. In a view 60 wide, a side
    // of 35 spans x from floor(12.5) = 12 up to 47; a folder has the larger target of 50.
    const double side = std::dynamic_pointer_cast<HTFolderIcon>(icon) ? 50 : 35;
    const FNRect viewBounds = view->bounds();
    const FNRect square = FNRect::make(std::floor(viewBounds.midX() - side / 2), std::floor(viewBounds.midY() - side / 2),
                                       side, side);
    // A view not shown here yet is taken where a layout pass would put it.
    FNPoint inView;
    if (view->superview().get() == this) {
        inView = view->convertPointFromView(point, this);
    } else {
        const FNPoint origin = originForIcon(icon);
        inView = {point.x - origin.x + viewBounds.origin.x, point.y - origin.y + viewBounds.origin.y};
    }
    // Running from left to right with the square from 12 to 47, x = 5 proposes before and x = 50
    // after. A point within that width but above or below the square changes nothing.
    if (square.containsPoint(inView))
        *order = HTIconOrderOverlapping;
    else if (!iconListIsRightToLeft())
        *order = inView.x < square.minX() ? HTIconOrderBefore : inView.x >= square.maxX() ? HTIconOrderAfter : HTIconOrderUnchanged;
    else
        *order = inView.x > square.minX() ? HTIconOrderBefore : HTIconOrderAfter;
    return icon;
}

// Remembers an icon that left the model until the next layout pass can recycle its view, which the
// walk over the model would no longer reach. Null and repeated icons are ignored, so callers need
// not check.
void HTIconListView::_noteRemovedIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (icon && std::find(removedIcons_.begin(), removedIcons_.end(), icon) == removedIcons_.end())
        removedIcons_.push_back(icon);
}

void HTIconListView::_forgetRemovedIcon(const std::shared_ptr<HTIcon>& icon)
{
    std::erase(removedIcons_, icon);
}

// Puts the icon in the model and returns the one it displaced, or null. Without a delegate the
// icon is laid out at once, and moveNow decides whether a view is made for it if it has none.
std::shared_ptr<HTIcon> HTIconListView::placeIconAtIndexMoveNowPop(const std::shared_ptr<HTIcon>& icon, std::size_t index,
                                                                   bool moveNow, bool pop)
{
    if (!icon || !model_)
        return nullptr;
    std::shared_ptr<HTIcon> displaced = model_->placeIconAtIndex(icon, index);
    if (displaced && displaced != icon)
        _noteRemovedIcon(displaced);
    // This comes before the view of the placed icon is looked up below, so a view taken over from
    // the download counts as that icon's view.
    if (finishesDownloadOf(icon, displaced))
        viewMap_->tryToReplaceIconWithIcon(displaced, icon);
    if (auto delegate = layoutDelegate()) {
        // The delegate moves views that exist, so an icon still without one is remembered and gets
        // its view when setLayoutDelegate clears the delegate.
        if (moveNow && !viewMap_->mappedIconViewForIcon(icon))
            placedUnderDelegate_.push_back(icon);
        delegate->iconListViewWouldHaveMovedIcon(*this, icon);
    } else if (index != kHTIconListNotFound) {
        _layoutIconAtIndexCreateViewNowPop(icon, index, moveNow, pop);
    }
    return displaced;
}

// Inserts the icon and returns the one pushed off the end, or null. Without moveNow the layout is
// merely marked as needed and the caller has to run the pass.
std::shared_ptr<HTIcon> HTIconListView::insertIconAtIndexMoveNowPop(const std::shared_ptr<HTIcon>& icon, std::size_t index,
                                                                    bool moveNow, bool pop)
{
    if (!icon || !model_)
        return nullptr;
    std::shared_ptr<HTIcon> pushedOff = model_->insertIconAtIndex(icon, index);
    _noteRemovedIcon(pushedOff);
    setIconsNeedLayout();
    if (!moveNow)
        return pushedOff;
    // The view is made before the layout runs, because a layout pass skips icons without a mapped
    // view.
    const std::shared_ptr<HTIconView> view = viewMap_->iconViewForIcon(icon);
    if (pop) {
        if (index != kHTIconListNotFound)
            layoutIconsIfNeededDomino(0.225, true);
        else
            layoutIconsNow();
        // The pass may have been left to a delegate or held back by a rotation, so the view is
        // popped only if it did arrive in this list.
        if (view && view->superview().get() == this)
            _popIconView(view);
    } else {
        layoutIconsNow();
    }
    if (view)
        view->setIsEditingAnimated(editing_, false);
    return pushedOff;
}

// Empty placeholders stay in the model. A layout is requested even when nothing was removed, as
// when removeIcon passes on the not-found index.
void HTIconListView::removeIconAtIndex(std::size_t index)
{
    const std::shared_ptr<HTIcon> icon = model_ && index != kHTIconListNotFound ? model_->iconAtIndex(index) : nullptr;
    if (icon && !isEmptyPlaceholderIcon(icon)) {
        _noteRemovedIcon(icon);
        model_->removeIconAtIndex(index);
    }
    setIconsNeedLayout();
}

void HTIconListView::removeIcon(const std::shared_ptr<HTIcon>& icon) { removeIconAtIndex(indexOfIcon(icon)); }

// Closes the holes in the model and answers whether that was needed, not whether any icon moved.
// Without animate the views keep their places until the next layout pass.
bool HTIconListView::compactIcons(bool animate)
{
    if (!model_ || !model_->needsCompacting())
        return false;
    setIconsNeedLayout();
    static const std::string kCoalesceID = "HTCompactIconsCoalesceID";
    // The folder gathers its content changes while the icons shift; the start and stop calls must
    // use the same identifier and stay paired.
    const std::shared_ptr<HTFolder> folder = model_->folder();
    if (folder)
        folder->startCoalescingContentChangesWithRequestID(kCoalesceID);
    const std::size_t firstMoved = model_->compactIcons();
    if (folder)
        folder->stopCoalescingContentChangesForRequestID(kCoalesceID);
    if (animate && firstMoved != kHTIconListNotFound) {
        const std::vector<std::shared_ptr<HTIcon>> shown = icons();
        const auto delegate = layoutDelegate();
        // Icons before the first moved one kept their index, so the work starts there.
        for (std::size_t index = firstMoved; index < shown.size(); ++index) {
            if (delegate)
                delegate->iconListViewWouldHaveMovedIcon(*this, shown[index]);
            else
                _layoutIconAtIndexCreateViewNowPop(shown[index], index, true, false);
        }
    }
    return true;
}

// Places one icon at once, outside a layout pass, and still marks the layout as needed so that the
// other icons follow. Without createNow, an icon that has no view yet is left to a later call.
void HTIconListView::_layoutIconAtIndexCreateViewNowPop(const std::shared_ptr<HTIcon>& icon, std::size_t index,
                                                        bool createNow, bool pop)
{
    const std::shared_ptr<HTIconView> view =
        createNow ? viewMap_->iconViewForIcon(icon) : viewMap_->mappedIconViewForIcon(icon);
    setIconsNeedLayout();
    if (!view)
        return;
    // A view may come with the fading or scaling of an earlier animation, such as a pop that was
    // cut short; both are reset before it is placed.
    view->setAlpha(1);
    view->setTransform(FNAffineTransform::identity());
    view->setFrame(FNRect{originForIconAtIndex(index), view->frame().size});
    if (view->superview().get() != this)
        addSubview(view);
    // Has to follow the new frame, since it is worked out from the view's centre.
    view->setWallpaperRelativeImageCenter(wallpaperRelativeCenterForPoint(view->center()));
    if (pop)
        _popIconView(view);
    view->setIsEditingAnimated(editing_, false);
}

// Grows the view from a hundredth of its size to 1.2 in 0.15 seconds and settles it at full size
// in 0.075. The total of 0.225 seconds matches the duration insertIconAtIndexMoveNowPop gives the
// other icons to move.
void HTIconListView::_popIconView(const std::shared_ptr<HTIconView>& view)
{
    view->setTransform(FNAffineTransform::scale(0.01, 0.01));
    // The second step holds the view weakly, so nothing is done if the view has gone by the time
    // the first step ends.
    const std::weak_ptr<HTIconView> weak = view;
    PWView::animateWithDurationAnimationsCompletion(
        0.15, [view] { view->setTransform(FNAffineTransform::scale(1.2, 1.2)); },
        [weak](bool) {
            if (auto popped = weak.lock())
                PWView::animateWithDurationAnimations(0.075,
                                                      [popped] { popped->setTransform(FNAffineTransform::identity()); });
        });
}

void HTIconListView::setAlphaForAllIcons(double alpha)
{
    for (const auto& icon : icons())
        if (!icon->isPlaceholder())
            if (auto view = viewMap_->mappedIconViewForIcon(icon))
                view->setAlpha(alpha);
}

void HTIconListView::removeAllIconAnimations()
{
    for (const auto& icon : icons())
        if (auto view = viewMap_->mappedIconViewForIcon(icon))
            view->removeAllIconAnimations();
}

// Replacing one bounced icon with another is logged but still takes effect; pass null first to end
// the earlier bounce quietly.
void HTIconListView::setBouncedIcon(std::shared_ptr<HTIcon> icon)
{
    if (icon == bouncedIcon_)
        return;
    if (icon && bouncedIcon_)
        FNLog("setBouncedIcon: Bounced an icon on a list that already had a bounced icon. Please report this");
    bouncedIcon_ = std::move(icon);
}

void HTIconListView::updateEditingStateAnimated(bool animated)
{
    for (const auto& icon : visibleIcons())
        if (auto view = viewMap_->mappedIconViewForIcon(icon))
            view->setIsEditingAnimated(editing_, animated);
}

// Keeps views for the columns from and to, both included, and recycles the rest, so a partly
// visible page holds no more views than it shows. Showing columns 1 to 2 of 4 recycles those at
// positions 0, 3, 4 and 7.
void HTIconListView::showIconImagesFromColumnToColumnTotalColumnsAllowAnimations(std::int32_t from, std::int32_t to,
                                                                                 std::int32_t total, bool allowAnimations)
{
    if (!model_ || total <= 0)
        return;
    std::vector<std::shared_ptr<HTIconView>> shown;
    // Placeholders are kept in this walk because they take up slots; leaving them out would shift
    // the column of each later icon.
    const std::vector<std::shared_ptr<HTIcon>> all = model_->icons();
    for (std::size_t position = 0; position < all.size(); ++position) {
        const std::shared_ptr<HTIcon>& icon = all[position];
        const std::int32_t column = std::int32_t(position % std::size_t(total));
        if (column >= from && column <= to) {
            std::shared_ptr<HTIconView> view = viewMap_->mappedIconViewForIcon(icon);
            if (!view) {
                view = viewMap_->iconViewForIcon(icon);
                if (!view)
                    continue;
                if (view->superview().get() != this)
                    addSubview(view);
                shown.push_back(view);
            }
            // Applies to views that were already there as well as to new ones.
            view->setPaused(!allowAnimations);
        } else if (viewMap_->mappedIconViewForIcon(icon)) {
            viewMap_->recycleViewForIcon(icon);
        }
    }
    for (const auto& view : shown)
        view->setIsEditingAnimated(editing_, false);
    // One pass places all the new views together; when none was made, the existing ones are
    // already in position and no layout is needed.
    if (!shown.empty())
        layoutIconsNow();
}

void HTIconListView::showAllIcons()
{
    const std::int32_t columns = iconColumnsForCurrentOrientation();
    // The last column is one less than the count, so this range covers the whole row and recycles
    // nothing.
    showIconImagesFromColumnToColumnTotalColumnsAllowAnimations(0, columns, columns, true);
}

// The flag has to be set first, or the pass would return without doing anything.
void HTIconListView::layoutIconsNow()
{
    setIconsNeedLayout();
    layoutIconsIfNeededDomino(0, false);
}

// Places the mapped views of the model's icons and recycles the removed ones. A duration above 0
// animates the moves, and domino then starts them one after another. While the list is purged,
// rotating or under a delegate the flag stays set, so the layout is still due afterwards.
void HTIconListView::layoutIconsIfNeededDomino(double duration, bool domino)
{
    if (!needsLayout_ || purged_ || rotating_)
        return;
    if (auto delegate = layoutDelegate()) {
        delegate->iconListViewLayoutInvalidated(*this);
        return;
    }
    const auto icons = HTIconController::sharedInstance();
    const std::shared_ptr<HTIcon> grabbed = icons ? icons->grabbedIcon() : nullptr;
    const int location = iconLocation();
    const double scale = deviceFacts().screenScale;
    std::vector<std::shared_ptr<HTIcon>> walk = model_ ? model_->icons() : std::vector<std::shared_ptr<HTIcon>>{};
    if (layoutReversed_)
        std::reverse(walk.begin(), walk.end());
    double delay = 0;
    bool moved = false;
    std::vector<std::shared_ptr<HTIconView>> added;
    for (std::size_t slot = 0; slot < walk.size(); ++slot) {
        // Icons without a view and the grabbed icon, whose view is left where it is, still use up
        // their slot, so the others keep their proper places.
        const std::shared_ptr<HTIcon>& icon = walk[slot];
        const std::shared_ptr<HTIconView> view = viewMap_->mappedIconViewForIcon(icon);
        if (!view || (grabbed && icon == grabbed))
            continue;
        view->setLocation(location);
        // An icon that was removed and then put back must not have its view recycled at the end of
        // this pass.
        _forgetRemovedIcon(icon);
        if (view->superview().get() != this) {
            addSubview(view);
            added.push_back(view);
        }
        const FNRect oldFrame = view->frame();
        // The slot counts in walking order, so a reversed list fills the grid from its last icon
        // on.
        const FNRect newFrame{originForIconAtIndex(slot), oldFrame.size};
        auto place = [this, view, newFrame] {
            view->setFrame(newFrame);
            view->setWallpaperRelativeImageCenter(wallpaperRelativeCenterForPoint(view->center()));
        };
        if (duration > 0) {
            // The delay grows only once an icon has moved, so the unmoved ones in front cost no
            // waiting. If slots 2, 3 and 4 move, their delays are 0, 0 and one step.
            PWView::animateWithDurationDelayOptionsAnimationsCompletion(duration, domino ? delay : 0, 0, place, nullptr);
            if (moved)
                delay += kDominoStep;
        } else {
            place();
        }
        // Compared in whole pixels, so a difference too small to see does not count as a move.
        if (std::lround(oldFrame.origin.x * scale) != std::lround(newFrame.origin.x * scale) ||
            std::lround(oldFrame.origin.y * scale) != std::lround(newFrame.origin.y * scale))
            moved = true;
    }
    // The list is emptied before the loop. A view that another list has since taken as its subview
    // is left alone.
    for (const auto& icon : std::exchange(removedIcons_, {})) {
        const std::shared_ptr<HTIconView> view = viewMap_->mappedIconViewForIcon(icon);
        if (view && view->superview().get() == this)
            viewMap_->recycleViewForIcon(icon);
    }
    needsLayout_ = false;
    for (const auto& view : added)
        view->setIsEditingAnimated(editing_, duration > 0);
}

void HTIconListView::setLayoutDelegate(const std::shared_ptr<HTIconListLayoutDelegate>& delegate)
{
    const bool hadDelegate = layoutDelegate() != nullptr;
    layoutDelegate_ = delegate;
    // Views are made here before the layout below, because that pass skips icons without one. The
    // index is looked up again, as the icon may have moved or left the model since it was placed.
    if (!delegate && hadDelegate) {
        // A zoom holding the page's layout moves the views it has; an icon placed meanwhile had none.
        for (const auto& icon : std::exchange(placedUnderDelegate_, {}))
            if (const std::size_t index = indexOfIcon(icon); index != kHTIconListNotFound && !viewMap_->mappedIconViewForIcon(icon))
                _layoutIconAtIndexCreateViewNowPop(icon, index, true, false);
        layoutIconsNow();
    }
}

void HTIconListView::setLayoutReversed(bool reversed)
{
    if (reversed == layoutReversed_)
        return;
    layoutReversed_ = reversed;
    layoutIconsNow();
}

// Shifts a point in this list by the list's own offset within the wallpaper.
FNPoint HTIconListView::wallpaperRelativeCenterForPoint(FNPoint point) const
{
    return {point.x + wallpaperRelativeFrame_.origin.x, point.y + wallpaperRelativeFrame_.origin.y};
}

void HTIconListView::setWallpaperRelativeFrame(const FNRect& frame)
{
    if (frame == wallpaperRelativeFrame_)
        return;
    wallpaperRelativeFrame_ = frame;
    for (const auto& icon : icons())
        if (auto view = viewMap_->mappedIconViewForIcon(icon))
            view->setWallpaperRelativeImageCenter(wallpaperRelativeCenterForPoint(view->center()));
    PWView::performWithoutAnimation([this] {
        for (const auto& container : rotationContainers_)
            container->setWallpaperRelativeImageCenter(wallpaperRelativeCenterForPoint(container->iconImageCenter()));
    });
}

void HTIconListView::setFrame(const FNRect& frame)
{
    // The old size is read before the frame changes. A move without a change of size needs no
    // layout, as icon positions are relative to the list.
    const FNSize old = this->frame().size;
    PWView::setFrame(frame);
    if (!(frame.size == old))
        layoutIconsNow();
}

// Starts a rotation: covers the grid with containers that each hold the icon shown in a cell now
// and the one shown there afterwards. Call performRotationWithDuration and then
// cleanupAfterRotation; until the latter, layout passes do nothing.
void HTIconListView::prepareToRotateToInterfaceOrientation(long orientation)
{
    FN_ASSERT(!rotating_, "call to %s when already rotating", "prepareToRotateToInterfaceOrientation");
    // Any layout still due has to run before the flag is set, because the flag blocks it.
    layoutIconsIfNeededDomino(0, false);
    rotating_ = true;
    // The larger count each way covers both orientations: 6 by 6 on a tall phone, where cells that
    // belong to neither grid are skipped below.
    const std::int32_t columns = std::max(iconColumnsForInterfaceOrientation(1), iconColumnsForInterfaceOrientation(4));
    const std::int32_t rows =
        std::max(maxVisibleIconRowsInterfaceOrientation(1), maxVisibleIconRowsInterfaceOrientation(4));
    // Which corner the cells count from, so the icons kept in place are the anchored ones.
    const int anchor = rotationAnchor();
    // Anchor 0 counts from the first row and column, 1 from the last row, 2 from the last column,
    // and any other value from both.
    const bool rowsFromLast = anchor != 0 && anchor != 2;
    const bool columnsFromLast = anchor != 0 && anchor != 1;
    const auto iconAt = [this](HTIconCoordinate coordinate, long inOrientation) -> std::shared_ptr<HTIcon> {
        const std::size_t index = indexForCoordinateForOrientation(coordinate, inOrientation);
        return model_ && index != kHTIconListNotFound ? model_->iconAtIndex(index) : nullptr;
    };
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            const HTIconCoordinate coordinate{rowsFromLast ? -(row + 1) : row + 1,
                                              columnsFromLast ? -(column + 1) : column + 1};
            // The same cell is looked up in both grids. On a tall phone turning from portrait to
            // landscape, row 2 and column 1 hold index 4 before and index 6 after.
            const std::shared_ptr<HTIcon> start = iconAt(coordinate, orientation_);
            const std::shared_ptr<HTIcon> end = iconAt(coordinate, orientation);
            if (!start && !end)
                continue;
            auto container = HTIconRotationContainer::withFrame(FNRect{{0, 0}, defaultIconSize()}, start, end, viewMap_,
                                                                coordinate, iconLocation());
            container->setFrame(FNRect{originForIconAtCoordinate(coordinate), container->frame().size});
            container->prepareToCrossfade();
            rotationContainers_.push_back(container);
            addSubview(container);
        }
    }
    // The icons' own views leave the screen while the containers stand in for them.
    if (model_)
        for (const auto& icon : model_->icons())
            if (auto view = viewMap_->mappedIconViewForIcon(icon))
                view->removeFromSuperview();
}

// Moves each container to where its cell lies now, so the list must have its new size and
// orientation before this call. Frames can take part in an animation of the caller, while the
// wallpaper position jumps at once.
void HTIconListView::performRotationWithDuration(double duration)
{
    if (!rotating_)
        return;
    for (const auto& container : rotationContainers_) {
        container->setFrame(FNRect{originForIconAtCoordinate(container->coordinate()), container->frame().size});
        PWView::performWithoutAnimation([&] {
            container->setWallpaperRelativeImageCenter(wallpaperRelativeCenterForPoint(container->iconImageCenter()));
        });
        container->crossfadeWithDuration(duration);
    }
}

void HTIconListView::cleanupAfterRotation()
{
    if (!rotating_)
        return;
    for (const auto& container : rotationContainers_) {
        // The final view takes the container's place before the container is removed, so the icon
        // neither jumps nor vanishes in between.
        if (const std::shared_ptr<HTIconView> view = viewMap_->iconViewForIcon(container->endIcon())) {
            view->setFrame(FNRect{container->frame().origin, view->frame().size});
            addSubview(view);
        }
        container->removeFromSuperview();
        container->recycleViews();
    }
    rotationContainers_.clear();
    // Cleared before the last call, which would otherwise return without laying anything out.
    rotating_ = false;
    layoutIconsNow();
}
