/*
 * Lays out a scrolling list of sections and rows supplied by a data source, holding cells for the
 * rows that cross the visible bounds and pooling the others by reuse identifier. reloadData
 * collects counts and heights, placeViews turns the heights into y positions and a content size,
 * and updateVisibleCells fetches, frames and recycles cells; scrolling runs just that last step.
 * Batched changes gather in pending_ until the outermost endUpdates, when rebuildSections matches
 * the old sections against the source's new counts and applyUpdates measures, places and animates
 * the result, or reloads the table if they disagree. The source must therefore hold its new data
 * before a batch closes. Touches become row selections, while editing controls, swipes and row
 * drags take their own paths back to the source.
 */
#include "toolkit/PWTableView.h"

#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTableViewRowAction.h"

#include "foundation/FNLog.h"
#include "foundation/FNTimer.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a finger may slide and still tap a row.
constexpr double kPWTableTapAllowableMovement = 10;
// How long rows and headers take to come, go or move in a batch.
constexpr double kPWTableRowFadeDuration = 0.3;

bool pwTableAnimates(int animation) { return animation != PWTableViewRowAnimationNone; }

// Where a row coming or going the given way stands outside the table: beside its place for the
// sideways kinds, a row's height above or below it for the vertical ones; none where it fades.
std::optional<FNRect> pwTableSlidFrame(const FNRect& frame, int animation)
{
    // For a row at (0, 88) sized 320 by 44, Right gives x 320, Left x -320, Top y 44 and Bottom y
    // 132; the size does not change.
    switch (animation) {
    case PWTableViewRowAnimationRight:
        return FNRect::make(frame.origin.x + frame.size.width, frame.origin.y, frame.size.width, frame.size.height);
    case PWTableViewRowAnimationLeft:
        return FNRect::make(frame.origin.x - frame.size.width, frame.origin.y, frame.size.width, frame.size.height);
    case PWTableViewRowAnimationTop:
        return FNRect::make(frame.origin.x, frame.origin.y - frame.size.height, frame.size.width, frame.size.height);
    case PWTableViewRowAnimationBottom:
        return FNRect::make(frame.origin.x, frame.origin.y + frame.size.height, frame.size.width, frame.size.height);
    default:
        return std::nullopt;
    }
}

// The sideways kinds slide the whole row in view; the others show it through a fade.
bool pwTableFades(int animation) { return animation != PWTableViewRowAnimationRight && animation != PWTableViewRowAnimationLeft; }

// The view must already have its final frame, because that frame is read as the end of the
// animation. A null view or the None kind is left exactly as it was placed.
void pwTableAnimateIn(const std::shared_ptr<PWView>& view, int animation)
{
    if (!view || !pwTableAnimates(animation))
        return;
    const FNRect frame = view->frame();
    const auto from = pwTableSlidFrame(frame, animation);
    const bool fades = pwTableFades(animation);
    // The starting pose is set outside animation, so an enclosing animation block does not animate
    // the jump to it.
    PWView::performWithoutAnimation([&] {
        if (from)
            view->setFrame(*from);
        if (fades)
            view->setAlpha(0);
    });
    PWView::animateWithDurationAnimations(kPWTableRowFadeDuration, [&] {
        view->setFrame(frame);
        view->setAlpha(1);
    });
}

// Slides a view from an old frame to the one it has now, so the caller sets the new frame first.
// Nothing runs when there is no old frame or the two are equal.
void pwTableMoveFrom(const std::shared_ptr<PWView>& view, const std::optional<FNRect>& from)
{
    if (!view || !from)
        return;
    const FNRect to = view->frame();
    if (*from == to)
        return;
    PWView::performWithoutAnimation([&] { view->setFrame(*from); });
    // A row on its way to its new place still takes a finger.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(kPWTableRowFadeDuration, 0, PWViewAnimationOptionAllowUserInteraction,
                                                                [&] { view->setFrame(to); }, nullptr);
}

// A row or header put in its place: it comes in as its batch asked, or moves over from where it
// was; either is taken once.
void pwTableArrive(const std::shared_ptr<PWView>& view, int& appearance, std::optional<FNRect>& movesFrom)
{
    // Taking the appearance out resets it to None, so a later layout pass over the same row does
    // not play the entrance again.
    const int animation = std::exchange(appearance, PWTableViewRowAnimationNone);
    if (animation != PWTableViewRowAnimationNone)
        pwTableAnimateIn(view, animation);
    else
        pwTableMoveFrom(view, movesFrom);
    // The old frame is dropped even when the entrance animation was used in its place; otherwise
    // the next pass would slide the view from a stale position.
    movesFrom.reset();
}

// The height of a row a batch brought or reloaded, until the data source is asked.
constexpr double kPWTableHeightToAsk = -1;

// With three rows the results are First, Middle and Last. A single row is tested first because it
// is both the first and the last.
int pwTableSectionLocation(std::size_t row, std::size_t count)
{
    if (count == 1)
        return PWTableView::Alone;
    if (row == 0)
        return PWTableView::First;
    return row + 1 == count ? PWTableView::Last : PWTableView::Middle;
}

} // namespace

// Takes the most recently recycled cell of this identifier. With an empty pool it builds one
// through the registered class, and returns null if no class is registered, so the caller must be
// ready to make its own.
std::shared_ptr<PWTableViewCell> PWTableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto& pool = reusableCells_[identifier];
    if (pool.empty()) {
        const auto kind = cellClasses_.find(identifier);
        return kind != cellClasses_.end() ? kind->second(identifier) : nullptr;
    }
    auto cell = pool.back();
    pool.pop_back();
    // Pooled cells still carry the content of their former row, so they are told to reset; a newly
    // built one skips this.
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<PWTableViewHeaderFooterView> PWTableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier)
{
    auto& pool = reusableHeaders_[identifier];
    if (pool.empty()) {
        const auto kind = headerFooterViewClasses_.find(identifier);
        return kind != headerFooterViewClasses_.end() ? kind->second(identifier) : nullptr;
    }
    auto header = pool.back();
    pool.pop_back();
    header->prepareForReuse();
    return header;
}

// An empty class removes the registration. Cells already in the pool stay there and are still
// handed out.
void PWTableView::registerClassForCellReuseIdentifier(CellClass cellClass, const std::string& identifier)
{
    if (cellClass)
        cellClasses_[identifier] = std::move(cellClass);
    else
        cellClasses_.erase(identifier);
}

void PWTableView::registerClassForHeaderFooterViewReuseIdentifier(HeaderFooterViewClass viewClass, const std::string& identifier)
{
    if (viewClass)
        headerFooterViewClasses_[identifier] = std::move(viewClass);
    else
        headerFooterViewClasses_.erase(identifier);
}

// Hands the headers and cells back to their pools and then forgets the sections, leaving the table
// without rows until they are built again. The table's own header and footer views are not
// touched.
void PWTableView::recycle()
{
    for (auto& section : sections_) {
        recycleHeader(section.header);
        for (auto& row : section.rows)
            recycleCell(row.cell);
    }
    sections_.clear();
}

// Takes the caller's pointer by reference and clears it, so the section no longer refers to a
// header that may be given to another one. A header without a reuse identifier is not pooled, and
// the table just lets go of it.
void PWTableView::recycleHeader(std::shared_ptr<PWTableViewHeaderFooterView>& header)
{
    if (!header)
        return;
    header->removeFromSuperview();
    if (const auto& identifier = header->reuseIdentifier())
        reusableHeaders_[*identifier].push_back(header);
    header = nullptr;
}

void PWTableView::recycleCell(std::shared_ptr<PWTableViewCell>& cell)
{
    if (!cell)
        return;
    cell->removeFromSuperview();
    // Position styling and highlight belong to the row being left, so they are cleared before the
    // cell can serve another row.
    cell->setSectionLocationAnimated(0, false);
    cell->setHighlightedAnimated(false, false);
    if (const auto& identifier = cell->reuseIdentifier())
        reusableCells_[*identifier].push_back(cell);
    cell = nullptr;
}

// Restyles the cells now on screen; cells that come in later pick up the stored color in
// updateVisibleCells.
void PWTableView::setSeparatorColor(const std::shared_ptr<PWColor>& color)
{
    separatorColor_ = color;
    for (const auto& cell : visibleCells())
        styleSeparatorOfCell(*cell);
}

void PWTableView::_setSeparatorBackdropOverlayBlendMode(int mode)
{
    separatorBlendMode_ = mode;
    for (const auto& cell : visibleCells())
        styleSeparatorOfCell(*cell);
}

void PWTableView::styleSeparatorOfCell(PWTableViewCell& cell) const
{
    cell._setSeparatorColorAndBlendMode(separatorColor_, _separatorBackdropOverlayBlendMode());
}

// Heights are asked for every row up front, since the content size and each row's y depend on
// them, while cells wait until their rows show.
void PWTableView::reloadData()
{
    // Recycling comes first so that the cells just given up are in the pools when placeViews asks
    // the source for new ones.
    recycle();
    auto source = dataSource();
    // Without a source the sections stay empty, but the table's header and footer still get their
    // places.
    if (!source)
        return placeViews();
    const std::size_t sectionCount = source->numberOfSectionsInTableView(*this);
    sections_.resize(sectionCount);
    for (std::size_t index = 0; index < sectionCount; ++index) {
        auto& section = sections_[index];
        // A negative height counts as zero, and a section whose header has no height is not asked
        // for a header view.
        section.headerHeight = std::max(0.0, source->tableViewHeightForHeaderInSection(*this, index));
        section.header = section.headerHeight > 0 ? source->tableViewViewForHeaderInSection(*this, index) : nullptr;
        const std::size_t rowCount = source->tableViewNumberOfRowsInSection(*this, index);
        section.rows.resize(rowCount);
        // Index paths hold the section at position 0 and the row at position 1, although
        // PWIndexPathForRowInSection takes the row first.
        for (std::size_t row = 0; row < rowCount; ++row)
            section.rows[row].height =
                std::max(0.0, source->tableViewHeightForRowAtIndexPath(*this, *PWIndexPathForRowInSection(row, index)));
    }
    placeViews();
}

// Brings the cells in line with the visible bounds. It relies on the y and height of each row, so
// after a change of heights placeViews has to run first. Rows that already have a cell are framed
// and configured again on each call, which is how a change of width or editing mode reaches them.
void PWTableView::updateVisibleCells()
{
    auto source = dataSource();
    const FNRect visible = bounds();
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        auto& rows = sections_[index].rows;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            auto& entry = rows[row];
            // Rows that merely touch an edge do not show: with bounds from y 100 to 500, a row
            // from 56 to 100 is out and so is one starting at 500. A table with no height shows no
            // rows.
            const bool shows = entry.y < visible.maxY() && entry.y + entry.height > visible.minY() && visible.size.height > 0;
            if (!shows) {
                if (entry.cell && source) {
                    // The source is told while the row still has its cell, and this copy keeps the
                    // cell alive through the call; recycling follows.
                    const auto leaving = entry.cell;
                    source->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, leaving, *PWIndexPathForRowInSection(row, index));
                }
                recycleCell(entry.cell);
                continue;
            }
            // Remembered before the cell is fetched, so that the swipe actions and the
            // will-display call below run once per appearance and not on each scroll step.
            const bool fresh = !entry.cell;
            if (!entry.cell && source)
                entry.cell = source->tableViewCellForRowAtIndexPath(*this, *PWIndexPathForRowInSection(row, index));
            if (!entry.cell)
                continue;
            // A cell from the pool was taken off its superview when recycled, so it has to be
            // added again.
            if (entry.cell->superview().get() != this)
                addSubview(entry.cell);
            // The frame must be final before pwTableArrive, which reads it as the place where the
            // entrance or slide ends.
            entry.cell->setFrame(FNRect::make(0, entry.y, visible.size.width, entry.height));
            entry.cell->setSectionLocationAnimated(pwTableSectionLocation(row, rows.size()), false);
            _configureEditingControlsOfCell(entry.cell, row, index);
            styleSeparatorOfCell(*entry.cell);
            pwTableArrive(entry.cell, entry.appearance, entry.movesFrom);
            if (fresh && source) {
                const auto arriving = entry.cell;
                _setRowActionsForCellAtIndexPath(arriving, *PWIndexPathForRowInSection(row, index));
                source->tableViewWillDisplayCellForRowAtIndexPath(*this, arriving, *PWIndexPathForRowInSection(row, index));
            }
        }
    }
    // Comes last so that headers are raised above cells that were added during this pass.
    _placeFloatingHeaders();
}

// Placing again matters most when floating is switched off: it puts headers held at the top back
// at their own positions.
void PWTableView::_setHeaderAndFooterViewsFloat(bool flag)
{
    if (headersFloat_ == flag)
        return;
    headersFloat_ = flag;
    placeViews();
}

// Moves each header to the top of the visible area while its section passes by. It changes frames
// alone; headerY keeps the resting place, so the result can be worked out afresh on each scroll.
void PWTableView::_placeFloatingHeaders()
{
    if (!headersFloat_)
        return;
    // The inset is added so that headers stop below whatever area the inset keeps free at the top.
    const double top = contentOffset().y + contentInset().top;
    const double width = bounds().size.width;
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        auto& section = sections_[index];
        if (!section.header)
            continue;
        // Take headerY 100, header height 20 and rows ending at 300. With top at 50 the header
        // rests at 100, with top at 150 it sits at 150, and with top at 290 it stops at 280, so it
        // never leaves its section. A section without rows ends at its header's lower edge, which
        // keeps the header at headerY.
        const double end = section.rows.empty() ? section.headerY + section.headerHeight
                                                : section.rows.back().y + section.rows.back().height;
        // Held at the top while its rows pass under it, then pushed off by the section's end.
        const double y = std::max(section.headerY, std::min(top, end - section.headerHeight));
        section.header->setFrame(FNRect::make(0, y, width, section.headerHeight));
        bringSubviewToFront(section.header);
    }
}

// Sets up the insert or delete control, the reorder grip and the confirmation button for the row a
// cell now stands for. Outside editing mode the style is None and there is no grip, so the same
// call also puts the controls away.
void PWTableView::_configureEditingControlsOfCell(const std::shared_ptr<PWTableViewCell>& cell, std::size_t row, std::size_t section)
{
    auto source = dataSource();
    const auto path = PWIndexPathForRowInSection(row, section);
    const int style = editing_ && source ? source->tableViewEditingStyleForRowAtIndexPath(*this, *path) : PWTableViewCellEditingStyleNone;
    const bool reorder = editing_ && source && source->tableViewCanMoveRowAtIndexPath(*this, *path);
    const bool confirming = deleteConfirmationRow_ && deleteConfirmationRow_->first == section && deleteConfirmationRow_->second == row;
    // Read before the controls are set, because the next call may add the grip; the comparison
    // below then spots a new one.
    const bool hadGrip = cell->_reorderControl() != nullptr;
    cell->_setEditingStyleShowsReorderControl(style, reorder);
    // The button is touched only when its presence differs from what the row needs, so repeated
    // passes while scrolling leave it as it is.
    if (confirming != (cell->_deleteConfirmationButton() != nullptr))
        cell->_setDeleteConfirmationTitle(confirming ? deleteConfirmationTitle_ : std::nullopt);
    // Scrolling has to wait for the grip's recognizer to fail, or a drag on the grip would scroll
    // the table. The requirement is added when the grip first appears and not on each pass.
    if (reorder && !hadGrip)
        if (auto pan = panGestureRecognizer())
            pan->requireGestureRecognizerToFail(cell->_reorderPanGestureRecognizer());
    // The cell keeps these handlers and the table keeps the cell, so strong references here would
    // form a cycle that holds both in memory.
    std::weak_ptr<PWTableView> weakSelf = std::static_pointer_cast<PWTableView>(shared_from_this());
    std::weak_ptr<PWTableViewCell> weakCell = cell;
    // The row is found again at each tap: updates move it.
    const auto currentPath = [weakSelf, weakCell]() -> std::shared_ptr<FNIndexPath> {
        auto self = weakSelf.lock();
        auto current = weakCell.lock();
        return self && current ? self->_indexPathForCell(current.get()) : nullptr;
    };
    cell->_setEditingControlHandlers(
        [weakSelf, currentPath] {
            auto self = weakSelf.lock();
            auto path = currentPath();
            if (!self || !path)
                return;
            // A second tap on a row waiting for its confirmation takes the confirmation away.
            if (self->deleteConfirmationRow_ && self->deleteConfirmationRow_->first == path->indexAtPosition(0) &&
                self->deleteConfirmationRow_->second == path->indexAtPosition(1)) {
                self->deleteConfirmationRow_.reset();
                self->deleteConfirmationTitle_.reset();
            } else {
                self->tapEditingControlForRowAtIndexPathFromTouch(*path);
            }
            // Both outcomes change only the stored confirmation state; this pass is what shows or
            // removes the button on the cell.
            self->updateVisibleCells();
        },
        [weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->tapDeleteConfirmationButton();
                self->updateVisibleCells();
            }
        },
        [weakSelf, weakCell, currentPath](int state, FNPoint point) {
            auto self = weakSelf.lock();
            auto current = weakCell.lock();
            if (self && current)
                self->_reorderDragOfCell(current, currentPath(), state, point);
        });
}

// Follows one drag of the reorder grip. While it lasts only the cell's frame moves and the rows
// keep their order; the order changes at the end, through
// dragRowAtIndexPathToProposedIndexPathFromTouch. A null path means the cell no longer stands for
// a row, and the drag is ignored.
void PWTableView::_reorderDragOfCell(const std::shared_ptr<PWTableViewCell>& cell, const std::shared_ptr<FNIndexPath>& path, int state,
                                     FNPoint point)
{
    if (!path)
        return;
    // This is the row's resting place in the layout, not the frame the cell has while it is being
    // dragged.
    const FNRect rest = rectForRowAtIndexPath(*path);
    const double fingerY = point.y;
    switch (static_cast<PWGestureRecognizerState>(state)) {
    case PWGestureRecognizerState::Began:
        // Where on the row the finger took it (the recognizer begins a little way into the drag).
        reorderGrab_ = point.y - cell->frame().origin.y;
        // Raised once at the start, so the moving row is drawn over its neighbours.
        bringSubviewToFront(cell);
        [[fallthrough]];
    case PWGestureRecognizerState::Changed:
        // The row rides under the finger above the others.
        cell->setFrame(FNRect::make(rest.origin.x, fingerY - reorderGrab_, rest.size.width, rest.size.height));
        break;
    case PWGestureRecognizerState::Ended: {
        // It lands in place of the row under its middle; past the last row of a section, at its end.
        const double middle = fingerY - reorderGrab_ + rest.size.height / 2;
        // With rows of 44 starting at y 0, a finger at 150 that took the row 10 below its top puts
        // the row's top at 140 and its middle at 162, which lies in the row from 132 to 176, row
        // 3.
        std::shared_ptr<FNIndexPath> proposed = indexPathForRowAtPoint({rest.midX(), middle});
        if (!proposed)
            for (std::size_t section = sections_.size(); section-- > 0;)
                if (middle >= sections_[section].headerY) {
                    const std::size_t count = sections_[section].rows.size();
                    // The dragged row leaves its section before it is inserted again, so the last
                    // index in its own section is count - 1; in another section it can go to
                    // count, after the last row.
                    const bool same = section == path->indexAtPosition(0);
                    proposed = PWIndexPathForRowInSection(same ? count - 1 : count, section);
                    break;
                }
        // A refused drop leaves the sections unchanged, and the placement below takes the cell
        // back to where it came from.
        if (!proposed || !dragRowAtIndexPathToProposedIndexPathFromTouch(*path, *proposed))
            setNeedsLayout();
        // Placing the views inside an animation lets the dropped cell glide from under the finger
        // into its row.
        PWView::animateWithDurationAnimations(0.25, [self = std::static_pointer_cast<PWTableView>(shared_from_this())] {
            self->placeViews();
        });
        break;
    }
    // A broken-off drag changes no data and tells the source nothing; the row glides back to its
    // resting place.
    case PWGestureRecognizerState::Cancelled:
    case PWGestureRecognizerState::Failed:
        PWView::animateWithDurationAnimations(0.25, [self = std::static_pointer_cast<PWTableView>(shared_from_this())] {
            self->placeViews();
        });
        break;
    default:
        break;
    }
}

// Returned in table order, by section and then by row, as a copy of the list, so callers may go
// through it while cells come and go.
std::vector<std::shared_ptr<PWTableViewCell>> PWTableView::visibleCells() const
{
    std::vector<std::shared_ptr<PWTableViewCell>> cells;
    for (const auto& section : sections_)
        for (const auto& entry : section.rows)
            if (entry.cell)
                cells.push_back(entry.cell);
    return cells;
}

// Scrolling passes through here, so rows entering and leaving the visible area are handled on each
// change of offset.
void PWTableView::setContentOffset(FNPoint offset)
{
    // The offset is compared as the scroll view reports it before and after, not as requested, so
    // a call that ends up moving nothing neither closes swiped rows nor drops a highlight. Swiped
    // rows close for a finger's drag but not for an offset set from code.
    const FNPoint before = contentOffset();
    PWScrollView::setContentOffset(offset);
    if (isDragging() && contentOffset() != before)
        _closeRowsShowingActionsExcept(nullptr);
    // A row never stays highlighted under a finger that scrolls.
    if (contentOffset() != before)
        _unhighlightRowAnimated(false);
    updateVisibleCells();
}

// Gives a cell the actions its row reveals when swiped. The source's own list comes first; without
// one, a row whose editing style is Delete gets a single destructive action. A row that cannot be
// edited ends up with an empty list, which also clears what a reused cell had before.
void PWTableView::_setRowActionsForCellAtIndexPath(const std::shared_ptr<PWTableViewCell>& cell, const FNIndexPath& indexPath)
{
    auto source = dataSource();
    std::vector<std::shared_ptr<PWTableViewRowAction>> actions;
    // Locking the weak pointer yields null if no shared pointer owns the table, where
    // shared_from_this would throw.
    std::weak_ptr<PWTableView> weakSelf = std::static_pointer_cast<PWTableView>(weak_from_this().lock());
    std::weak_ptr<PWTableViewCell> weakCell = cell;
    if (source && source->tableViewCanEditRowAtIndexPath(*this, indexPath)) {
        // A list that is offered but empty still counts as an answer: the row then has no swipe,
        // and the default delete action is not added.
        if (auto offered = source->tableViewEditActionsForRowAtIndexPath(*this, indexPath)) {
            actions = std::move(*offered);
        } else if (!editing_ && source->tableViewEditingStyleForRowAtIndexPath(*this, indexPath) == PWTableViewCellEditingStyleDelete) {
            const std::string title = source->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath);
            actions.push_back(PWTableViewRowAction::rowActionWithStyleTitleHandler(
                PWTableViewRowAction::Destructive, title, [weakSelf, weakCell](const auto&, const auto&) {
                    const auto self = weakSelf.lock();
                    const auto swiped = weakCell.lock();
                    // The row is looked up when the action fires, since inserts or deletes may
                    // have moved it after the cell was set up. If the cell no longer stands for a
                    // row, nothing is committed.
                    const auto current = self && swiped ? self->_indexPathForCell(swiped.get()) : nullptr;
                    if (const auto source = self ? self->dataSource() : nullptr; current && source)
                        source->tableViewCommitEditingStyleForRowAtIndexPath(*self, PWTableViewCellEditingStyleDelete, *current);
                }));
        }
    }
    const auto path = PWIndexPathForRowInSection(indexPath.indexAtPosition(1), indexPath.indexAtPosition(0));
    const bool swipes = !actions.empty();
    cell->setRowActionsForIndexPath(std::move(actions), path);
    if (const auto& swipe = cell->rowActionsSwipeGestureRecognizer(); swipe && panGestureRecognizer()) {
        // The earlier requirement is removed first, so a cell reused for a row without actions
        // does not keep scrolling waiting for its swipe. It is set again only where there is
        // something to reveal.
        panGestureRecognizer()->removeFailureRequirement(swipe);
        if (swipes)
            panGestureRecognizer()->requireGestureRecognizerToFail(swipe);
    }
    cell->setRowActionsSwipingHandler([weakSelf, weakCell, path](bool swiping) {
        const auto self = weakSelf.lock();
        const auto swiped = weakCell.lock();
        const auto source = self ? self->dataSource() : nullptr;
        if (!self || !swiped)
            return;
        // Opening one row closes the others, so at most this one is left showing its actions; the
        // source hears of the swipe after that.
        if (swiping)
            self->_closeRowsShowingActionsExcept(swiped.get());
        if (!source)
            return;
        if (swiping)
            source->tableViewWillBeginSwipingRowAtIndexPath(*self, *path);
        else
            source->tableViewDidEndSwipingRowAtIndexPath(*self, *path);
    });
}

// Searches the rows one by one and returns null for a cell that stands for no row. The cell must
// not be null, because off-screen rows hold null and the first of them would match.
std::shared_ptr<FNIndexPath> PWTableView::_indexPathForCell(const PWTableViewCell* cell) const
{
    for (std::size_t section = 0; section < sections_.size(); ++section)
        for (std::size_t row = 0; row < sections_[section].rows.size(); ++row)
            if (sections_[section].rows[row].cell.get() == cell)
                return PWIndexPathForRowInSection(row, section);
    return nullptr;
}

// Needed when editing mode changes, because the default delete action depends on it and cells
// already on screen are otherwise not asked again.
void PWTableView::_setRowActionsForVisibleCells()
{
    for (std::size_t section = 0; section < sections_.size(); ++section)
        for (std::size_t row = 0; row < sections_[section].rows.size(); ++row)
            if (const auto cell = sections_[section].rows[row].cell)
                _setRowActionsForCellAtIndexPath(cell, *PWIndexPathForRowInSection(row, section));
}

// Passing null keeps none open and closes every visible row that shows its actions.
void PWTableView::_closeRowsShowingActionsExcept(const PWTableViewCell* kept)
{
    for (const auto& cell : visibleCells())
        if (cell.get() != kept && cell->isShowingRowActions())
            cell->setShowingRowActionsAnimated(false, true);
}

// Stacks everything from top to bottom: table header, then each section's header and rows, then
// the table footer. Heights must be known beforehand, since this pass just adds them up. With a
// table header of 50, a section header of 20 and two rows of 44, the rows stand at 70 and 114 and
// the footer at 158.
void PWTableView::placeViews()
{
    const double width = bounds().size.width;
    double y = 0;
    if (tableHeaderView_) {
        if (tableHeaderView_->superview().get() != this)
            addSubview(tableHeaderView_);
        // The height comes from the view's own frame, so whoever supplies the view decides it; the
        // width always follows the table.
        const double height = tableHeaderView_->frame().size.height;
        tableHeaderView_->setFrame(FNRect::make(0, 0, width, height));
        y = height;
    }
    for (auto& section : sections_) {
        // This resting place is stored apart from the header's frame because a floating header
        // moves away from it.
        section.headerY = y;
        if (section.header) {
            if (section.header->superview().get() != this)
                addSubview(section.header);
            section.header->setFrame(FNRect::make(0, y, width, section.headerHeight));
            pwTableArrive(section.header, section.headerAppearance, section.headerMovesFrom);
        }
        // Cleared for sections without a header view too, so an old frame cannot animate a header
        // they get later.
        section.headerMovesFrom.reset();
        y += section.headerHeight;
        for (auto& entry : section.rows) {
            // Rows get their numbers here but no views; updateVisibleCells fetches cells for those
            // that show.
            entry.y = y;
            y += entry.height;
        }
    }
    if (tableFooterView_) {
        if (tableFooterView_->superview().get() != this)
            addSubview(tableFooterView_);
        const double height = tableFooterView_->frame().size.height;
        tableFooterView_->setFrame(FNRect::make(0, y, width, height));
        y += height;
    }
    // Set before the cells are updated, so that the scroll view knows the new extent when the
    // visible rows are worked out from the bounds.
    setContentSize({width, y});
    updateVisibleCells();
}

void PWTableView::setTableHeaderView(const std::shared_ptr<PWView>& view)
{
    if (tableHeaderView_ == view)
        return;
    // The old view is removed only while it still belongs to this table; it may have been added to
    // another parent in the meantime.
    if (tableHeaderView_ && tableHeaderView_->superview().get() == this)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = view;
    placeViews();
}

// Writes the height into the view's frame, from where placeViews reads it back and shifts
// everything below. A negative height becomes zero, and without a header view nothing happens.
void PWTableView::tableHeaderHeightDidChangeToHeight(double height)
{
    if (!tableHeaderView_)
        return;
    FNRect frame = tableHeaderView_->frame();
    frame.size.height = std::max(0.0, height);
    tableHeaderView_->setFrame(frame);
    placeViews();
}

void PWTableView::setTableFooterView(const std::shared_ptr<PWView>& view)
{
    if (tableFooterView_ == view)
        return;
    if (tableFooterView_ && tableFooterView_->superview().get() == this)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = view;
    placeViews();
}

// Works as for the table header, but since the footer comes last, only its own extent and the
// content size change.
void PWTableView::tableFooterHeightDidChangeToHeight(double height)
{
    if (!tableFooterView_)
        return;
    FNRect frame = tableFooterView_->frame();
    frame.size.height = std::max(0.0, height);
    tableFooterView_->setFrame(frame);
    placeViews();
}

// A new width affects the frame of each view, so everything is placed again. A new height only
// changes which rows show, and a mere move needs neither. Row heights are not asked again in
// either case.
void PWTableView::setFrame(const FNRect& frame)
{
    const FNSize before = bounds().size;
    PWScrollView::setFrame(frame);
    if (frame.size.width != before.width)
        placeViews();
    else if (frame.size.height != before.height)
        updateVisibleCells();
}

// Lays out headers and cells along with the table, so their contents are settled in the same pass
// instead of a later one.
void PWTableView::layoutSubviews()
{
    PWScrollView::layoutSubviews();
    for (const auto& section : sections_) {
        if (section.header)
            section.header->layoutIfNeeded();
        for (const auto& row : section.rows)
            if (row.cell)
                row.cell->layoutIfNeeded();
    }
}

// A section out of range counts as having no rows. The lookups below rely on this: their row check
// fails before sections_ is indexed.
std::size_t PWTableView::numberOfRowsInSection(std::size_t section) const
{
    return section < sections_.size() ? sections_[section].rows.size() : 0;
}

// Null means either that the path is out of range or not a section and row pair, or that the row
// exists but has no cell at present, usually because it is off screen.
std::shared_ptr<PWTableViewCell> PWTableView::cellForRowAtIndexPath(const FNIndexPath& indexPath) const
{
    if (indexPath.length() != 2)
        return nullptr;
    const std::size_t section = indexPath.indexAtPosition(0), row = indexPath.indexAtPosition(1);
    return row < numberOfRowsInSection(section) ? sections_[section].rows[row].cell : nullptr;
}

std::shared_ptr<PWTableViewHeaderFooterView> PWTableView::headerViewForSection(std::size_t section) const
{
    return section < sections_.size() ? sections_[section].header : nullptr;
}

// Answers from the stored layout, so it also works for rows without a cell and ignores any slide
// or drag in progress. A bad path gives an empty rectangle.
FNRect PWTableView::rectForRowAtIndexPath(const FNIndexPath& indexPath) const
{
    if (indexPath.length() != 2)
        return {};
    const std::size_t section = indexPath.indexAtPosition(0), row = indexPath.indexAtPosition(1);
    if (row >= numberOfRowsInSection(section))
        return {};
    const auto& entry = sections_[section].rows[row];
    return FNRect::make(0, entry.y, bounds().size.width, entry.height);
}

// Gives the resting place of the header, even while the view itself floats at the top.
FNRect PWTableView::rectForHeaderInSection(std::size_t section) const
{
    if (section >= sections_.size())
        return {};
    return FNRect::make(0, sections_[section].headerY, bounds().size.width, sections_[section].headerHeight);
}

// Only y matters. A row owns its top edge but not its bottom one, so with rows of 44 from y 0, a
// point at y 44 belongs to row 1. Points over headers, the footer or empty space give null.
std::shared_ptr<FNIndexPath> PWTableView::indexPathForRowAtPoint(FNPoint point) const
{
    for (std::size_t section = 0; section < sections_.size(); ++section)
        for (std::size_t row = 0; row < sections_[section].rows.size(); ++row) {
            const auto& entry = sections_[section].rows[row];
            if (point.y >= entry.y && point.y < entry.y + entry.height)
                return PWIndexPathForRowInSection(row, section);
        }
    return nullptr;
}

// The row must have a cell, and a row the source will not let be highlighted cannot be selected
// either.
void PWTableView::selectRowAtIndexPathFromTouch(const FNIndexPath& indexPath)
{
    auto source = dataSource();
    if (!source || !cellForRowAtIndexPath(indexPath))
        return;
    if (source->tableViewShouldHighlightRowAtIndexPath(*this, indexPath))
        source->tableViewDidSelectRowAtIndexPath(*this, indexPath);
}

// Notes where a possible tap starts: the touch, its row, its position and the scroll offset.
// touchesEnded compares against these to decide whether it was a tap. Nothing is noted in editing
// mode or while a row waits for its delete confirmation.
void PWTableView::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    selectionTouch_.reset();
    selectionIndexPath_ = nullptr;
    // One finger on a still table; a finger that catches a glide only stops it.
    if (touches.size() == 1 && !editing_ && !isDragging() && !isDecelerating() && !deleteConfirmationRow_) {
        selectionStart_ = touches.front()->locationInView(this);
        selectionIndexPath_ = indexPathForRowAtPoint(selectionStart_);
        if (selectionIndexPath_) {
            selectionTouch_ = touches.front();
            // Kept so that a tap during which the content moved can be told apart, even if the
            // finger itself stayed still.
            selectionOffset_ = contentOffset();
            auto source = dataSource();
            auto cell = cellForRowAtIndexPath(*selectionIndexPath_);
            // Refusing the highlight leaves the touch recorded; selection asks the same question
            // again when the finger lifts.
            if (source && cell && source->tableViewShouldHighlightRowAtIndexPath(*this, *selectionIndexPath_)) {
                cell->setHighlightedAnimated(true, false);
                highlightedCell_ = cell;
            }
        }
    }
    PWScrollView::touchesBegan(touches, event);
}

// Takes the stored cell out as it goes, so repeated calls do nothing. The reference is weak, so a
// cell that has been freed in the meantime is skipped.
void PWTableView::_unhighlightRowAnimated(bool animated)
{
    if (auto cell = std::exchange(highlightedCell_, {}).lock())
        cell->setHighlightedAnimated(false, animated);
}

void PWTableView::touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    // A finger that slides off its row, or further than a tap may, leaves it.
    if (auto touch = selectionTouch_.lock(); touch && std::find(touches.begin(), touches.end(), touch) != touches.end()) {
        const FNPoint now = touch->locationInView(this);
        // A slide of 6 across and 8 down measures exactly 10 and keeps the highlight; 7 and 8
        // measure about 10.6 and drop it. The highlight does not come back during this touch, but
        // a finger that returns can still select, because touchesEnded looks at the end point
        // alone.
        if (std::hypot(now.x - selectionStart_.x, now.y - selectionStart_.y) > kPWTableTapAllowableMovement)
            _unhighlightRowAnimated(false);
    }
    PWScrollView::touchesMoved(touches, event);
}

// Selects the row if the recorded finger lifts from the same row, close to where it came down,
// with the table neither dragged nor scrolled.
void PWTableView::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    auto touch = selectionTouch_.lock();
    // The record is cleared before the source is called, so a selection that changes the table
    // finds no tap left over.
    auto chosen = std::exchange(selectionIndexPath_, nullptr);
    selectionTouch_.reset();
    _unhighlightRowAnimated(true);
    if (touch && chosen && std::find(touches.begin(), touches.end(), touch) != touches.end() && !isDragging() &&
        contentOffset() == selectionOffset_) {
        const FNPoint end = touch->locationInView(this);
        auto lifted = indexPathForRowAtPoint(end);
        // A finger that slid (a swipe no row took) is no tap.
        const bool still = std::hypot(end.x - selectionStart_.x, end.y - selectionStart_.y) <= kPWTableTapAllowableMovement;
        // Both tests are needed: a short slide near an edge can end on the neighbouring row, and a
        // long sideways one can stay on the same row.
        if (still && lifted && lifted->isEqual(chosen.get()))
            selectRowAtIndexPathFromTouch(*chosen);
    }
    PWScrollView::touchesEnded(touches, event);
}

// A cancelled touch selects nothing; the recorded tap is forgotten and the highlight fades.
void PWTableView::touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    selectionTouch_.reset();
    selectionIndexPath_ = nullptr;
    _unhighlightRowAnimated(true);
    PWScrollView::touchesCancelled(touches, event);
}

// The pending confirmation is taken out before the commit, because the commit may run a batch that
// configures cells again, and these would still show the button. Without a pending row or a source
// nothing is committed.
void PWTableView::tapDeleteConfirmationButton()
{
    auto row = std::exchange(deleteConfirmationRow_, std::nullopt);
    deleteConfirmationTitle_.reset();
    auto source = dataSource();
    if (row && source)
        source->tableViewCommitEditingStyleForRowAtIndexPath(*this, 1, FNIndexPath({row->first, row->second}));
}

// Ends any pending confirmation, since it belongs to the mode being left. The new flag is stored
// before the rows are set up again because their controls and swipe actions are chosen by it.
void PWTableView::setEditing(bool editing)
{
    if (editing_ == editing)
        return;
    editing_ = editing;
    deleteConfirmationRow_.reset();
    deleteConfirmationTitle_.reset();
    // Rows swipe to their delete confirmation only outside editing mode.
    _closeRowsShowingActionsExcept(nullptr);
    _setRowActionsForVisibleCells();
    // The rows show or put away their editing controls and grips.
    updateVisibleCells();
    setNeedsLayout();
}

// An insert is committed at once, whereas a delete is only recorded and waits for
// tapDeleteConfirmationButton. The returned title tells the caller that a confirmation is pending;
// every other outcome returns nothing.
std::optional<std::string> PWTableView::tapEditingControlForRowAtIndexPathFromTouch(const FNIndexPath& indexPath)
{
    auto source = dataSource();
    if (!editing_ || !source || !cellForRowAtIndexPath(indexPath))
        return std::nullopt;
    switch (source->tableViewEditingStyleForRowAtIndexPath(*this, indexPath)) {
    case PWTableViewCellEditingStyleInsert:
        source->tableViewCommitEditingStyleForRowAtIndexPath(*this, PWTableViewCellEditingStyleInsert, indexPath);
        return std::nullopt;
    case PWTableViewCellEditingStyleDelete:
        // Kept as section and row numbers, in the order the index path holds them, and compared
        // that way when cells are configured. A later request replaces the earlier one, so one row
        // at a time can wait.
        deleteConfirmationRow_ = std::make_pair(indexPath.indexAtPosition(0), indexPath.indexAtPosition(1));
        deleteConfirmationTitle_ = source->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath);
        return deleteConfirmationTitle_;
    default:
        return std::nullopt;
    }
}

// Carries out a drop and returns where the row landed, or null if the move was refused, in which
// case neither the data nor the sections have changed. The source may redirect the proposed path,
// so callers should use the returned one.
std::shared_ptr<FNIndexPath> PWTableView::dragRowAtIndexPathToProposedIndexPathFromTouch(const FNIndexPath& indexPath,
                                                                                       const FNIndexPath& proposed)
{
    auto source = dataSource();
    if (!editing_ || !source || !cellForRowAtIndexPath(indexPath) || !source->tableViewCanMoveRowAtIndexPath(*this, indexPath))
        return nullptr;
    auto target = source->tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(*this, indexPath, proposed);
    if (!target || target->indexAtPosition(0) >= sections_.size())
        return nullptr;
    const std::size_t fromSection = indexPath.indexAtPosition(0), fromRow = indexPath.indexAtPosition(1);
    const std::size_t toSection = target->indexAtPosition(0), toRow = target->indexAtPosition(1);
    // The target row is an index after the dragged row has been taken out. In a section of five
    // rows, a move within it may go up to 4, while a row from another section may go up to 5, the
    // end.
    const std::size_t limit = sections_[toSection].rows.size() - (fromSection == toSection ? 1 : 0);
    if (toRow > limit)
        return nullptr;
    // The source moves its data before the batch below, which compares its row counts with the
    // sections changed here; in the other order a move between sections would not match.
    source->tableViewMoveRowAtIndexPathToIndexPath(*this, indexPath, *target);
    // The row's view goes along with it; everything is measured again where it now stands.
    Row moving = std::move(sections_[fromSection].rows[fromRow]);
    sections_[fromSection].rows.erase(sections_[fromSection].rows.begin() + static_cast<std::ptrdiff_t>(fromRow));
    sections_[toSection].rows.insert(sections_[toSection].rows.begin() + static_cast<std::ptrdiff_t>(toRow), std::move(moving));
    // An empty batch makes applyUpdates ask all heights again, which is wanted because a row's
    // height may depend on its place.
    beginUpdates();
    endUpdates();
    source->tableViewDidEndReorderingRowAtIndexPath(*this, *target);
    return target;
}

void PWTableView::beginUpdates() { ++updateDepth_; }

// Batches nest: with two begun, the first end lowers the depth to 1 and returns, and the second
// applies the changes. An end without a begin is ignored, which also keeps the counter from
// falling below zero.
void PWTableView::endUpdates()
{
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    // The collected changes are swapped for an empty set before they are applied, so changes
    // recorded during that work go into the next batch and not this one.
    applyUpdates(std::exchange(pending_, PendingUpdates{}));
}

// Runs the updates as one batch, or as part of an outer batch if one is open. A null updates
// function still closes a batch, possibly an empty one.
void PWTableView::performBatchUpdatesCompletion(const std::function<void()>& updates, const std::function<void(bool)>& completion)
{
    beginUpdates();
    if (updates)
        updates();
    endUpdates();
    if (!completion)
        return;
    // The completion is timed by the length of the row animation rather than tied to it, so it
    // also comes after 0.3 seconds when nothing was animated, and it always receives true.
    FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kPWTableRowFadeDuration, false, [completion](FNTimer&) { completion(true); });
}

// Only records the request. The numbers are places in the table after the batch, and naming a
// section twice keeps the later animation.
void PWTableView::insertSectionsWithRowAnimation(const std::set<std::size_t>& sections, int animation)
{
    for (const std::size_t section : sections)
        pending_.insertedSections[section] = animation;
}

// These numbers refer to the table before the batch, unlike those for inserted sections.
void PWTableView::deleteSectionsWithRowAnimation(const std::set<std::size_t>& sections, int animation)
{
    for (const std::size_t section : sections)
        pending_.deletedSections[section] = animation;
}

// Keyed by the new place, so each new position has one origin; a second move to the same position
// replaces the first.
void PWTableView::moveSectionToSection(std::size_t section, std::size_t newSection) { pending_.movedSections[newSection] = section; }

// Paths are places after the batch. Null paths and those that are not a section and row pair are
// skipped.
void PWTableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<std::shared_ptr<FNIndexPath>>& indexPaths, int animation)
{
    for (const auto& path : indexPaths)
        if (path && path->length() == 2)
            pending_.insertedRows[{path->indexAtPosition(0), path->indexAtPosition(1)}] = animation;
}

// Paths refer to rows as they stood before the batch, so deleting rows 1 and 2 means the two
// original rows, whatever the order of the calls.
void PWTableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<std::shared_ptr<FNIndexPath>>& indexPaths, int animation)
{
    for (const auto& path : indexPaths)
        if (path && path->length() == 2)
            pending_.deletedRows[{path->indexAtPosition(0), path->indexAtPosition(1)}] = animation;
}

// Paths also name rows as they stood before the batch. The row stays in place but gives up its
// cell and height, and both are asked again.
void PWTableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<std::shared_ptr<FNIndexPath>>& indexPaths, int animation)
{
    for (const auto& path : indexPaths)
        if (path && path->length() == 2)
            pending_.reloadedRows[{path->indexAtPosition(0), path->indexAtPosition(1)}] = animation;
}

// Section numbers here are places after the batch, since rebuildSections looks them up while it
// goes through the new sections.
void PWTableView::reloadSectionHeaderFootersWithRowAnimation(const std::set<std::size_t>& sections, int animation)
{
    for (const std::size_t section : sections)
        pending_.reloadedHeaders[section] = animation;
}

// Sees a view off that its section has already let go of, then returns it to its pool. Until the
// animation ends the view stays a subview but no row refers to it, so it cannot be handed out
// while still fading. Null views, from rows that had no cell, are ignored.
void PWTableView::animateOut(const std::shared_ptr<PWView>& view, int animation)
{
    if (!view)
        return;
    // Weak both ways: the fade lives on the view's own layer, which must not keep the view.
    auto finish = [weak = std::weak_ptr<PWTableView>(std::static_pointer_cast<PWTableView>(shared_from_this())),
                   weakView = std::weak_ptr<PWView>(view)] {
        auto table = weak.lock();
        auto view = weakView.lock();
        // If the view has left this table in the meantime, it is not pooled here.
        if (!table || !view || view->superview() != table)
            return;
        // The fade left the view transparent, so its alpha is restored before it can be reused.
        view->removeFromSuperview();
        view->setAlpha(1);
        if (auto cell = std::dynamic_pointer_cast<PWTableViewCell>(view))
            table->recycleCell(cell);
        else if (auto header = std::dynamic_pointer_cast<PWTableViewHeaderFooterView>(view))
            table->recycleHeader(header);
    };
    // Without animation the view reaches its pool right away, ready for the placement that
    // follows.
    if (!pwTableAnimates(animation))
        return finish();
    const auto to = pwTableSlidFrame(view->frame(), animation);
    const bool fades = pwTableFades(animation);
    PWView::animateWithDurationAnimationsCompletion(
        kPWTableRowFadeDuration,
        [&] {
            if (to)
                view->setFrame(*to);
            if (fades)
                view->setAlpha(0);
        },
        [finish](bool) { finish(); });
}

// Builds the new sections by moving rows and views out of sections_, and puts the views to be
// removed in leaving, with their animations. False means the batch does not fit the source's
// counts; by then sections_ may be partly emptied and rebuilt partly filled, so the caller has to
// return the views from both.
bool PWTableView::rebuildSections(const PendingUpdates& updates, PWTableViewDataSource& source, std::vector<Section>& rebuilt,
                                  std::vector<std::pair<std::shared_ptr<PWView>, int>>& leaving)
{
    const std::size_t oldCount = sections_.size();
    const std::size_t newCount = source.numberOfSectionsInTableView(*this);
    // Marks old sections whose fate is settled. In the end each one must be deleted, moved or
    // matched with a new place, or the batch does not add up.
    std::vector<bool> oldTaken(oldCount, false);
    for (const auto& [section, animation] : updates.deletedSections) {
        if (section >= oldCount)
            return false;
        oldTaken[section] = true;
    }
    std::vector<int> newFrom(newCount, -1); // -1: from the remaining old sections, -2: inserted
    for (const auto& [section, animation] : updates.insertedSections) {
        if (section >= newCount)
            return false;
        newFrom[section] = -2;
    }
    for (const auto& [to, from] : updates.movedSections) {
        // Moving a deleted section, moving one twice or moving it onto an inserted place
        // contradicts the other changes, so the batch is rejected.
        if (to >= newCount || from >= oldCount || oldTaken[from] || newFrom[to] != -1)
            return false;
        oldTaken[from] = true;
        newFrom[to] = static_cast<int>(from);
    }
    std::size_t nextOld = 0;
    // Places not yet filled take the untouched old sections in order. With three old sections, 0
    // deleted and a new one inserted at 1, the new places come from old 1, the insertion and old
    // 2.
    for (int& from : newFrom) {
        if (from != -1)
            continue;
        while (nextOld < oldCount && oldTaken[nextOld])
            ++nextOld;
        if (nextOld == oldCount)
            return false;
        oldTaken[nextOld] = true;
        from = static_cast<int>(nextOld++);
    }
    // An old section left over means that the source reports fewer sections than the batch
    // accounts for. Up to here no view has been moved.
    if (std::find(oldTaken.begin(), oldTaken.end(), false) != oldTaken.end())
        return false;

    const double width = bounds().size.width;
    rebuilt.assign(newCount, Section{});
    for (std::size_t index = 0; index < newCount; ++index) {
        Section& section = rebuilt[index];
        const std::size_t rowCount = source.tableViewNumberOfRowsInSection(*this, index);
        // An inserted section brings its rows along, all with the section's animation, and their
        // number comes straight from the source.
        if (newFrom[index] == -2) {
            const int animation = updates.insertedSections.at(index);
            section.asksHeader = true;
            section.headerAppearance = animation;
            section.rows.assign(rowCount, Row{});
            for (auto& row : section.rows) {
                row.appearance = animation;
                row.height = kPWTableHeightToAsk;
            }
            continue;
        }
        const auto from = static_cast<std::size_t>(newFrom[index]);
        Section& old = sections_[from];
        // Moving the pointer leaves the old section without a header, so the view has one owner if
        // the old sections are recycled later.
        section.header = std::move(old.header);
        if (section.header)
            section.headerMovesFrom = FNRect::make(0, old.headerY, width, old.headerHeight);
        // The old header leaves and a new one is requested, both with the same animation; the
        // recorded old frame is then dropped when the new one arrives.
        if (const auto reload = updates.reloadedHeaders.find(index); reload != updates.reloadedHeaders.end()) {
            leaving.emplace_back(std::exchange(section.header, nullptr), reload->second);
            section.asksHeader = true;
            section.headerAppearance = reload->second;
        }
        for (std::size_t row = 0; row < old.rows.size(); ++row) {
            Row& entry = old.rows[row];
            // Looked up by the old section and row, before any insert shifts the numbers. Deletion
            // is tested first, so a row both deleted and reloaded is gone.
            if (const auto deleted = updates.deletedRows.find({from, row}); deleted != updates.deletedRows.end()) {
                leaving.emplace_back(std::exchange(entry.cell, nullptr), deleted->second);
                continue;
            }
            if (const auto reload = updates.reloadedRows.find({from, row}); reload != updates.reloadedRows.end()) {
                leaving.emplace_back(std::exchange(entry.cell, nullptr), reload->second);
                entry.appearance = reload->second;
                entry.height = kPWTableHeightToAsk;
            } else {
                // A surviving row remembers its old place so that its cell can slide to the new
                // one; a reloaded row enters with its animation instead.
                entry.movesFrom = FNRect::make(0, entry.y, width, entry.height);
            }
            section.rows.push_back(std::move(entry));
        }
        // Inserts go in ascending order, so each index is already the final one. From A, B, C with
        // 0 deleted and inserts at 0 and 2, the rows go from B, C to X, B, C and then X, B, Y, C.
        for (auto inserted = updates.insertedRows.lower_bound({index, 0}); inserted != updates.insertedRows.end() && inserted->first.first == index;
             ++inserted) {
            const std::size_t at = inserted->first.second;
            // An index equal to the size appends; one beyond it would leave a gap, so the batch is
            // rejected.
            if (at > section.rows.size())
                return false;
            Row row;
            row.appearance = inserted->second;
            row.height = kPWTableHeightToAsk;
            section.rows.insert(section.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        }
        // Old rows less deletions plus insertions must equal the source's count. Three rows with
        // one deleted and two inserted must give four.
        if (section.rows.size() != rowCount)
            return false;
    }
    // Runs after the surviving sections are built. Separate deletions of rows in these sections
    // have no effect, since all their cells leave here with the section's animation.
    for (const auto& [index, animation] : updates.deletedSections) {
        leaving.emplace_back(std::exchange(sections_[index].header, nullptr), animation);
        for (auto& row : sections_[index].rows)
            leaving.emplace_back(std::exchange(row.cell, nullptr), animation);
    }
    // Rows inserted into an inserted section come with it.
    return std::none_of(updates.insertedRows.begin(), updates.insertedRows.end(),
                        [newCount](const auto& inserted) { return inserted.first.first >= newCount; });
}

// Without a source there is nothing to match the changes against, so they are dropped and the
// table is reloaded empty.
void PWTableView::applyUpdates(PendingUpdates updates)
{
    auto source = dataSource();
    if (!source)
        return reloadData();
    std::vector<Section> rebuilt;
    std::vector<std::pair<std::shared_ptr<PWView>, int>> leaving;
    // A mismatch is counted and logged, and the full reload then shows the source's data without
    // animation.
    if (!rebuildSections(updates, *source, rebuilt, leaving)) {
        ++inconsistentBatches_;
        FNLog("Table view batch does not match its data source (%lu sections now); reloading it whole",
              static_cast<unsigned long>(source->numberOfSectionsInTableView(*this)));
        // The views taken out of the old sections are given back before the reload.
        for (auto& [view, animation] : leaving)
            animateOut(view, PWTableViewRowAnimationNone);
        // Rows already moved to the new sections are no longer in sections_, so the recycling at
        // the start of reloadData would miss their cells.
        for (auto& section : rebuilt) {
            recycleHeader(section.header);
            for (auto& row : section.rows)
                recycleCell(row.cell);
        }
        return reloadData();
    }
    sections_ = std::move(rebuilt);
    // A batch that changes nothing asks every height again (the way to have rows measured anew);
    // otherwise only the rows that came or were reloaded, the rows beside them and each section's
    // ends (whose place in the section may have changed) are asked, so one row added costs the
    // same however many rows the table holds.
    const bool measureAll = updates.insertedSections.empty() && updates.deletedSections.empty() && updates.movedSections.empty() &&
                            updates.insertedRows.empty() && updates.deletedRows.empty() && updates.reloadedRows.empty() &&
                            updates.reloadedHeaders.empty();
    // Notes the rows waiting for a height before the loop below overwrites their markers;
    // otherwise a row could no longer tell that the one above it was new. Real heights are never
    // negative, so the marker -1 cannot be mistaken for one.
    std::vector<bool> fresh;
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        Section& section = sections_[index];
        section.headerHeight = std::max(0.0, source->tableViewHeightForHeaderInSection(*this, index));
        // A header whose height has dropped to zero goes back to its pool, and a section that
        // gains a height gets a view even if no reload was asked for.
        if (section.headerHeight <= 0) {
            recycleHeader(section.header);
        } else if (section.asksHeader || !section.header) {
            section.header = source->tableViewViewForHeaderInSection(*this, index);
        }
        section.asksHeader = false;
        auto& rows = section.rows;
        fresh.assign(rows.size(), false);
        for (std::size_t row = 0; row < rows.size(); ++row)
            fresh[row] = rows[row].height == kPWTableHeightToAsk;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // With ten rows and a new one at index 5, the heights of rows 0, 4, 5, 6 and 9 are
            // asked and the others keep theirs.
            const bool asks = measureAll || fresh[row] || row == 0 || row + 1 == rows.size() || (row > 0 && fresh[row - 1]) ||
                              (row + 1 < rows.size() && fresh[row + 1]);
            if (asks)
                rows[row].height = std::max(0.0, source->tableViewHeightForRowAtIndexPath(*this, *PWIndexPathForRowInSection(row, index)));
        }
    }
    // Starts before placeViews, so cells leaving without animation are back in the pool when new
    // rows ask for theirs.
    for (auto& [view, animation] : leaving)
        animateOut(view, animation);
    // The footer's old frame has to be read now, since placeViews overwrites it and the slide
    // needs it as a starting point.
    const auto footerFrom = tableFooterView_ ? std::optional<FNRect>(tableFooterView_->frame()) : std::nullopt;
    placeViews();
    moveStayingViews(footerFrom);
}

// Finishes the batch after placement: the footer slides to its new place, and old frames that no
// cell has used are discarded.
void PWTableView::moveStayingViews(const std::optional<FNRect>& footerFrom)
{
    pwTableMoveFrom(tableFooterView_, footerFrom);
    // Rows off screen stay where they are put when they next show.
    for (auto& section : sections_)
        for (auto& row : section.rows)
            row.movesFrom.reset();
}
