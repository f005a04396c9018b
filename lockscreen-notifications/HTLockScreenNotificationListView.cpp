/*
 * Shows lock screen notifications in a table, with a cell class for each kind of list item, and
 * keeps the table in step with the model. A single-row update opens a table batch, lets the
 * delegate change the model through noteListViewReadyForModelUpdate, then remeasures, inserts or
 * deletes, and closes the batch. Heights are cached by item and their sum decides whether the
 * bottom line shows, so the cache must be right before the sum is taken. The top row is marked and
 * measured differently, which is why updates around row 0 touch its neighbour as well. Instances
 * have to come from withFrame, which connects the table to its owner.
 */
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"

#include "compositing/LYDisplayLink.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "device/HTBacklightController.h"
#include "device/HTClockNotificationManager.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimer.h"
#include "foundation/FNTimeZone.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTAwayCardListItem.h"
#include "lockscreen-notifications/HTAwaySystemAlertItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen-notifications/HTSnoozedAlarmListItem.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "hearthservices/HTSCardItem.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template <typename T> std::shared_ptr<T> as(const std::shared_ptr<HTAwayListItem>& item) { return std::dynamic_pointer_cast<T>(item); }

FNSize sizeOf(const std::shared_ptr<PWImage>& image) { return image ? image->size() : FNSize{0, 0}; }

// An index path holds the section and then the row, so the row is at position 1. A shorter path
// counts as row 0.
std::size_t rowOf(const FNIndexPath& indexPath) { return indexPath.length() > 1 ? indexPath.indexAtPosition(1) : 0; }

// The union with the zero rectangle, as the region of the rows starts from it.
FNRect unionOf(const FNRect& a, const FNRect& b)
{
    // With the zero rectangle and a row at (10, 40) sized 300 by 60, the result starts at (0, 0)
    // and is 310 by 100, so the origin is part of the region.
    const double minX = std::min(a.minX(), b.minX()), minY = std::min(a.minY(), b.minY());
    const double maxX = std::max(a.maxX(), b.maxX()), maxY = std::max(a.maxY(), b.maxY());
    return FNRect::make(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

int HTLockScreenNotificationTableView::_separatorBackdropOverlayBlendMode() const
{
    return HTGraphicsQuality() == 100 ? 3 : 0;
}

// At quality 100 a request for mode 0 is dropped, so it cannot undo the mode 3 that the getter
// reports there. Other requests pass through.
void HTLockScreenNotificationTableView::_setSeparatorBackdropOverlayBlendMode(int mode)
{
    if (mode == 0 && HTGraphicsQuality() == 100)
        return;
    PWTableView::_setSeparatorBackdropOverlayBlendMode(mode);
}

// Builds the views without connecting them. The table's data source and delegate are set from a
// shared pointer to this view, which does not exist until construction is over, so withFrame does
// that part.
HTLockScreenNotificationListView::HTLockScreenNotificationListView(const FNRect& frame) : PWView(frame)
{
    currentTextAlpha_ = 1;
    containerView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
    containerView_->setBackgroundColor(PWColor::clearColor());
    containerView_->setClipsToBounds(true);

    tableView_ = std::make_shared<HTLockScreenNotificationTableView>();
    tableView_->setBackgroundColor(PWColor::clearColor());
    tableView_->setAlwaysBounceHorizontal(false);
    tableView_->setAlwaysBounceVertical(false);
    tableView_->setOpaque(false);
    tableHeaderView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
    tableHeaderView_->setBackgroundColor(PWColor::clearColor());
    tableFooterView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
    tableFooterView_->setBackgroundColor(PWColor::clearColor());
    tableView_->_setSeparatorBackdropOverlayBlendMode(HTLockScreenNotificationSeparatorView::blendMode());

    // One device pixel at scale 1, where a point is a pixel, and at scale 2, where half a point
    // is.
    const double hairline = HTScreenScale() < 2 ? 1 : 0.5;
    const bool full = HTGraphicsQuality() == 100;
    // Both lines start hidden. scrollViewDidScroll and _updateBottomShadowVisibility show them
    // when content lies beyond the top or bottom edge.
    for (auto* pocket : {&topPocketView_, &bottomPocketView_}) {
        *pocket = std::make_shared<PWView>(FNRect::make(0, 0, 0, hairline));
        (*pocket)->setBackgroundColor(_pocketLineColor());
        (*pocket)->setAlpha(0);
        if (full)
            (*pocket)->layer()->setCompositingFilter(kLYFilterColorDodgeBlendMode);
    }
    if (full)
        containerView_->layer()->setAllowsGroupBlending(false);
    cellButtonFactory_ = HTNotificationRowActionFactory::lockScreenRowActionFactory();
}

std::shared_ptr<HTLockScreenNotificationListView> HTLockScreenNotificationListView::withFrame(const FNRect& frame)
{
    auto made = std::make_shared<HTLockScreenNotificationListView>(frame);
    made->addSubview(made->containerView_);
    made->tableView_->setDataSource(made);
    made->tableView_->setDelegate(made);
    made->containerView_->addSubview(made->tableView_);
    made->containerView_->addSubview(made->topPocketView_);
    made->containerView_->addSubview(made->bottomPocketView_);
    return made;
}

HTLockScreenNotificationListView::~HTLockScreenNotificationListView()
{
    pluginObservation_.reset();
    // The hold is shared between list views. After prepareForRemoval a newer list may have taken
    // it, and giving it back here would end that list's hold.
    if (!removed_)
        _disableIdleTimer(false);
    _cancelFadeTimers();
}

std::shared_ptr<PWColor> HTLockScreenNotificationListView::_pocketLineColor() const
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return PWColor::colorWithWhiteAlpha(1, 1);
    return HTGraphicsQuality() == 100 ? PWColor::colorWithWhiteAlpha(0.55, 1) : PWColor::colorWithWhiteAlpha(1, 0.2);
}

void HTLockScreenNotificationListView::setDelegate(const std::shared_ptr<HTLockScreenNotificationViewDelegate>& delegate)
{
    // Compared by address, so setting the same delegate again does not add the failure requirement
    // a second time.
    const bool changed = delegate.get() != delegate_.lock().get();
    delegate_ = delegate;
    if (!changed || !delegate)
        return;
    // The lock screen pages only when no table gesture (scrolling, a row's swipe) takes the touch.
    if (const auto lockScrollView = delegate->lockScreenScrollView())
        if (const auto pan = lockScrollView->panGestureRecognizer())
            pan->requireGestureRecognizerToFail(tableView_->panGestureRecognizer());
}

// Adjusts only the vertical bounce. The table is not reloaded and cached heights stay, so this
// call alone does not bring the new model's rows on screen.
void HTLockScreenNotificationListView::setModel(const std::shared_ptr<HTLockScreenNotificationModel>& model)
{
    const bool changed = model.get() != model_.lock().get();
    model_ = model;
    if (changed)
        tableView_->setAlwaysBounceVertical(model && model->count() > 0);
}

void HTLockScreenNotificationListView::prepareForRemoval()
{
    _disableIdleTimer(false);
    _cancelFadeTimers();
    removed_ = true;
}

// The lines lie inside the container, so their positions leave the insets out. With bounds 400
// high, insets of 20 above and 30 below and a line of 0.5, height is 350 and the bottom line sits
// at 349.5.
void HTLockScreenNotificationListView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect b = bounds();
    const FNEdgeInsets i = HTFLockScreenMetrics::notificationListInsets();
    const double width = b.size.width - i.left - i.right;
    const double height = b.size.height - i.top - i.bottom;
    FNRect top = topPocketView_->frame();
    top.size.width = width;
    topPocketView_->setFrame(top);
    FNRect bottom = bottomPocketView_->frame();
    bottom.size.width = width;
    bottom.origin.y = height - bottom.size.height;
    bottomPocketView_->setFrame(bottom);
    containerView_->setFrame(FNRect::make(b.origin.x + i.left, b.origin.y + i.top, width, height));
    // Reads the container's bounds, so the container needs its new frame first. The cells below
    // get the view's full width, insets included.
    tableView_->setFrame(containerView_->bounds());
    for (const auto& cell : visibleNotificationCells())
        cell->setContentScrollViewWidth(static_cast<float>(b.size.width));
}

// Asks the model on each call. The model therefore has to change inside the table's batch, where
// the counts before and after must differ by the rows inserted and deleted.
std::size_t HTLockScreenNotificationListView::tableViewNumberOfRowsInSection(PWTableView&, std::size_t)
{
    const auto source = model();
    return source ? source->count() : 0;
}

std::shared_ptr<PWTableViewCell> HTLockScreenNotificationListView::tableViewCellForRowAtIndexPath(PWTableView& table,
                                                                                                  const FNIndexPath& indexPath)
{
    const auto source = model();
    const auto item = source ? source->listItemAtIndexPath(indexPath) : nullptr;
    // The identifier and the function that makes the cell are chosen together, so a cell dequeued
    // under a name has the class that belongs to it.
    const char* identifier = nullptr;
    std::function<std::shared_ptr<HTLockScreenNotificationCell>(const char*)> make;
    if (as<HTAwayCardListItem>(item)) {
        identifier = "TicketfoldCell";
        make = [](const char* id) { return std::make_shared<HTLockScreenTicketfoldCell>(0, id); };
    } else if (as<HTSnoozedAlarmListItem>(item)) {
        identifier = "SnoozedAlarmCell";
        make = [](const char* id) { return std::make_shared<HTLockScreenSnoozedAlarmCell>(0, id); };
    } else if (as<HTAwayBulletinListItem>(item)) {
        identifier = "BulletinCell";
        make = [](const char* id) { return std::make_shared<HTLockScreenBulletinCell>(0, id); };
    } else if (as<HTAwaySystemAlertItem>(item)) {
        identifier = "SystemAlertCell";
        make = [](const char* id) { return std::make_shared<HTLockScreenSystemAlertCell>(0, id); };
    }
    std::shared_ptr<HTLockScreenNotificationCell> cell;
    // The table needs a cell even when there is no item or its kind is unknown. This one is made
    // fresh and gets neither content nor a delegate.
    if (!identifier) {
        FNLog("Lock screen notification table view is being asked for a cell with no corresponding item.");
        cell = std::make_shared<HTLockScreenNotificationCell>(0, "throwaway cell");
    } else {
        cell = std::dynamic_pointer_cast<HTLockScreenNotificationCell>(table.dequeueReusableCellWithIdentifier(identifier));
        if (!cell)
            cell = make(identifier);
        _setContentForTableCellWithItemAtIndexPath(cell, item, indexPath);
    }
    cell->setContentScrollViewWidth(static_cast<float>(bounds().size.width));
    return cell;
}

// Fills a cell that may have shown another item before. The branches set what each kind of item
// uses; the lines after them apply what does not depend on the kind, namely opacity, top mark and
// scroll position.
void HTLockScreenNotificationListView::_setContentForTableCellWithItemAtIndexPath(const std::shared_ptr<HTLockScreenNotificationCell>& cell,
                                                                                  const std::shared_ptr<HTAwayListItem>& item,
                                                                                  const FNIndexPath& indexPath)
{
    const auto factory = HTLockScreenActionContextFactory::sharedInstance();
    cell->setDelegate(std::static_pointer_cast<HTLockScreenNotificationListView>(shared_from_this()));
    if (const auto card = as<HTAwayCardListItem>(item)) {
        cell->setPrimaryText(card->title());
        cell->setSecondaryText(card->body());
        cell->setIcon(card->iconImage());
        cell->setAttachmentImage(card->cardThumbnail());
        cell->setLockScreenActionContext(factory->lockScreenActionContextForCardItem(card->cardItem()));
    } else if (const auto alarm = as<HTSnoozedAlarmListItem>(item)) {
        cell->setIcon(alarm->iconImage());
        cell->setPrimaryText(FNBundle::mainBundle()->localizedStringForKeyValueTable("ALARM_SNOOZING", "Snoozing:", "Hearth"));
        if (const auto snoozed = std::dynamic_pointer_cast<HTLockScreenSnoozedAlarmCell>(cell))
            snoozed->setFireDate(alarm->fireDate());
        cell->setLockScreenActionContext(factory->lockScreenActionContextForSnoozedAlarmItem(alarm));
    } else if (const auto alert = as<HTAwaySystemAlertItem>(item)) {
        cell->setIcon(alert->iconImage());
        cell->setPrimaryText(alert->title());
        cell->setSecondaryText(alert->message());
        cell->setRelevanceDateLabel(nullptr);
        cell->setLockScreenActionContext(factory->lockScreenActionContextForAlertItem(alert->currentAlert()));
        cell->setButtonLabelHandler(alert->buttonLabel(), alert);
    } else if (const auto group = as<HTAwayBulletinListItem>(item)) {
        const auto bulletin = group->activeBulletin();
        const auto labels = NZNotificationDateLabelFactory::sharedInstance();
        cell->setPrimaryText(group->title());
        cell->setSubtitleText(group->subtitle());
        cell->setIcon(group->iconImage());
        // This zone is for the event's own dates. The relevance label further down uses the
        // system's time zone.
        const auto zone = bulletin && bulletin->timeZone() ? FNTimeZone::timeZoneWithName(*bulletin->timeZone()) : nullptr;
        if (bulletin && bulletin->hasEventDate() && group->date()) {
            // An event without an end date is given its start as the end, so the combined label
            // still gets two dates.
            const FNDate end = bulletin->endDate() ? FNDate{*bulletin->endDate()} : *group->date();
            cell->setEventDateLabel(labels->combinedDateLabelWithStartDateEndDateTimeZoneAllDayForStyle(
                *group->date(), end, zone, bulletin->dateIsAllDay(), bulletin->dateFormatStyle()));
        } else {
            // Removes a label that a reused cell may still carry from its previous item.
            cell->setEventDateLabel(nullptr);
        }
        // For an item with an event date, date() is about the event, so the relevance label starts
        // from publishDate() instead.
        const auto start = group->hasEventDate() ? group->publishDate() : group->date();
        if (bulletin && start) {
            // An end is passed only for an all-day bulletin that has one. In the other cases the
            // label works from the start alone.
            const std::optional<FNDate> end = bulletin->dateIsAllDay() && bulletin->endDate() ? std::optional<FNDate>(FNDate{*bulletin->endDate()})
                                                                                            : std::nullopt;
            cell->setRelevanceDateLabel(labels->startLabelWithStartDateEndDateTimeZoneAllDayForStyle(
                *start, end, FNTimeZone::systemTimeZone(), bulletin->dateIsAllDay(), 1));
        } else {
            cell->setRelevanceDateLabel(nullptr);
        }
        cell->setSecondaryText(group->message());
        cell->setSecondaryTextNumberOfLinesTreatAsUpperBound(group->maxMessageLines(), true);
        cell->setSecondaryContentViewController(group->secondaryContentViewController());
        cell->setAttachmentImage(group->attachmentImageForKey(HTAwayBulletinListAttachmentKey));
        cell->setLockScreenActionContext(factory->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(bulletin, 4, true));
        cell->setButtonLabelHandler(group->buttonLabel(), group);
    }
    const std::size_t row = rowOf(indexPath);
    // A cell configured during a fade joins at the current opacity, while the new row stays at 1.
    // After a finished or reset fade currentTextAlpha_ is 1, so a leftover indexOfNewItem_ makes
    // no difference.
    cell->setContentAlpha(row == indexOfNewItem_ ? 1.0f : currentTextAlpha_);
    cell->setIsTopCell(row == 0);
    // A reused cell may have been left part way through a swipe.
    cell->resetScrollView();
}

// Measures a row and stores the height under its item, so the value stays with the item when its
// row changes. Cards and bulletins are measured with the unlock text when they are in row 0, so an
// item that enters or leaves row 0 must have its stored height dropped first.
double HTLockScreenNotificationListView::tableViewHeightForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath)
{
    const auto source = model();
    const auto item = source ? source->listItemAtIndexPath(indexPath) : nullptr;
    // A missing item skips the cache, matches none of the kinds below and ends up with height 0.
    if (item) {
        const auto cached = heightForListItemCache_.find(item);
        if (cached != heightForListItemCache_.end())
            return cached->second;
    }
    const double width = table.bounds().size.width;
    const bool first = rowOf(indexPath) == 0;
    double height = 0;
    if (const auto card = as<HTAwayCardListItem>(item)) {
        height = HTLockScreenBulletinCell::rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
            card->title(), std::nullopt, card->body(), 0, sizeOf(card->cardThumbnail()), {0, 0}, false, width, first);
    } else if (as<HTSnoozedAlarmListItem>(item)) {
        height = HTLockScreenSnoozedAlarmCell::rowHeight();
    } else if (const auto group = as<HTAwayBulletinListItem>(item)) {
        const auto secondary = group->secondaryContentViewController();
        height = HTLockScreenBulletinCell::rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
            group->title(), group->subtitle(), group->message(), group->maxMessageLines(),
            sizeOf(group->attachmentImageForKey(HTAwayBulletinListAttachmentKey)),
            secondary ? secondary->preferredContentSize() : FNSize{0, 0}, group->hasEventDate(), width, first);
    } else if (const auto alert = as<HTAwaySystemAlertItem>(item)) {
        height = HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(alert->title(), alert->message(), width);
    }
    // Heights measured before the table has a width are not kept.
    if (item && std::fabs(width) >= std::numeric_limits<float>::epsilon())
        heightForListItemCache_[item] = static_cast<float>(height);
    return height;
}

void HTLockScreenNotificationListView::tableViewWillDisplayCellForRowAtIndexPath(PWTableView&, const std::shared_ptr<PWTableViewCell>& cell,
                                                                                 const FNIndexPath& indexPath)
{
    cell->setBackgroundColor(PWColor::clearColor());
    // A sideways drag on the row is its swipe's before it is the lock screen's paging (the table
    // itself lets the row's swipe go first).
    if (const auto& swipe = cell->rowActionsSwipeGestureRecognizer()) {
        const auto owner = delegate();
        const auto lockScrollView = owner ? owner->lockScreenScrollView() : nullptr;
        if (const auto paging = lockScrollView ? lockScrollView->panGestureRecognizer() : nullptr) {
            // Removed before it is added, so a cell that is displayed many times does not pile up
            // the same requirement.
            paging->removeFailureRequirement(swipe);
            paging->requireGestureRecognizerToFail(swipe);
        }
    }
    const auto source = model();
    const auto item = source ? source->listItemAtIndexPath(indexPath) : nullptr;
    if (!item)
        return;
    // A lone row appears at once. Among others, a new row fades in over half a second through its
    // content view's alpha, apart from the dimming that setContentAlpha does.
    if (source->count() > 1 && item->isNewItem()) {
        const auto content = cell->contentView();
        content->setAlpha(0);
        PWView::animateWithDurationAnimations(0.5, [content] { content->setAlpha(1); });
    }
    // Cleared even when no fade ran, so the item does not fade in when it later scrolls back into
    // view.
    item->setIsNewItem(false);
}

void HTLockScreenNotificationListView::tableViewDidEndDisplayingCellForRowAtIndexPath(PWTableView&,
                                                                                      const std::shared_ptr<PWTableViewCell>& cell,
                                                                                      const FNIndexPath&)
{
    // The cell leaves the screen without a date and gets one again from
    // _setContentForTableCellWithItemAtIndexPath when it is next configured.
    if (const auto alarm = std::dynamic_pointer_cast<HTLockScreenSnoozedAlarmCell>(cell))
        alarm->setFireDate(std::nullopt);
}

// Empty for a row without a cell at the moment, such as one scrolled out of view, so callers test
// the result. The row is counted as the table knows it, which inside a batch is still the order
// before the update.
std::shared_ptr<HTLockScreenNotificationCell> HTLockScreenNotificationListView::_cellAtRow(std::size_t row) const
{
    return std::dynamic_pointer_cast<HTLockScreenNotificationCell>(tableView_->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0)));
}

// The update methods call this for its side effect: it fills the height cache that
// _updateTotalContentHeight adds up.
double HTLockScreenNotificationListView::_heightForRow(std::size_t row)
{
    return tableViewHeightForRowAtIndexPath(*tableView_, *PWIndexPathForRowInSection(row, 0));
}

// Finds the item through the model, so once the model has changed the row must be given in the new
// order.
void HTLockScreenNotificationListView::_dropCachedHeightForRow(std::size_t row)
{
    const auto source = model();
    if (const auto item = source ? source->listItemAtIndexPath(*PWIndexPathForRowInSection(row, 0)) : nullptr)
        heightForListItemCache_.erase(item);
}

// An empty result means that no height is stored, for instance because the item was last measured
// while the table had no width.
std::optional<float> HTLockScreenNotificationListView::cachedHeightForItem(const std::shared_ptr<HTAwayListItem>& item) const
{
    const auto found = heightForListItemCache_.find(item);
    return found == heightForListItemCache_.end() ? std::nullopt : std::optional<float>(found->second);
}

// With the screen off, or with no backlight controller to ask, rows go in without animation.
int HTLockScreenNotificationListView::_rowAnimationForInsert() const
{
    const auto backlight = HTBacklightController::sharedInstanceIfExists();
    return backlight && backlight->screenIsOn() ? PWTableViewRowAnimationFade : PWTableViewRowAnimationNone;
}

// Adds up what the cache holds, not what the model lists. A removed item must be erased and a new
// one measured before this runs, or the total is off.
void HTLockScreenNotificationListView::_updateTotalContentHeight()
{
    float total = 0;
    for (const auto& [item, height] : heightForListItemCache_)
        total += height;
    totalContentHeight_ = total;
    const auto source = model();
    tableView_->setAlwaysBounceVertical(source && source->count() > 0);
}

// With 500 of content in a frame 300 high, the line shows while the offset is below 200 and
// disappears at 200, where the end of the content comes into view.
void HTLockScreenNotificationListView::_updateBottomShadowVisibility()
{
    const bool more = tableView_->contentOffset().y < totalContentHeight_ - tableView_->frame().size.height;
    bottomPocketView_->setAlpha(more ? 1 : 0);
}

void HTLockScreenNotificationListView::updateForAdditionOfItemAtIndexAllowHighlightOnInsert(std::size_t index, bool allowHighlight)
{
    const auto source = model();
    // Read before the delegate is told that the list is ready, because the model is expected to
    // grow by one inside that call.
    const std::size_t before = source ? source->count() : 0;
    tableView_->beginUpdates();
    if (const auto owner = delegate())
        owner->noteListViewReadyForModelUpdate();
    const std::size_t after = source ? source->count() : 0;
    // The former top item is now row 1 in the model, but the table has not been told yet and still
    // has its cell at row 0. So the height is measured again at 1, now without the unlock text,
    // while the mark is cleared at 0.
    if (index == 0 && after > 1) {
        _dropCachedHeightForRow(1);
        if (const auto top = _cellAtRow(0))
            top->setIsTopCell(false);
        _heightForRow(1);
    }
    // Puts the new item's height in the cache before the total is taken.
    _heightForRow(index);
    // With 3 rows before, one insert fits only if there are 4 after. For another count the batch
    // closes without an insert and the whole table is reloaded.
    if (after == before + 1) {
        tableView_->insertRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(index, 0)}, _rowAnimationForInsert());
        tableView_->endUpdates();
    } else {
        FNLog("17292282: Current count (%ld) not what was expected (%ld + 1)!", static_cast<long>(after), static_cast<long>(before));
        tableView_->endUpdates();
        tableView_->reloadData();
    }
    _updateTotalContentHeight();
    _updateBottomShadowVisibility();
    const auto item = source ? source->listItemAtIndexPath(*PWIndexPathForRowInSection(index, 0)) : nullptr;
    // A lone item has no others to stand out from. The index is stored first because
    // _disableExistingContent copies it.
    if (allowHighlight && after > 1 && item && item->wantsHighlightOnInsert()) {
        indexOfNewItem_ = index;
        _disableExistingContent();
    }
}

// Updates an item that changed and perhaps moved: its row is deleted at a and inserted at b. If
// both are the same the row is only reloaded, and no highlight follows.
void HTLockScreenNotificationListView::updateForModificationOfItemWithOldIndexAndNewIndex(std::size_t a, std::size_t b)
{
    const auto source = model();
    tableView_->beginUpdates();
    if (const auto owner = delegate())
        owner->noteListViewReadyForModelUpdate();
    if (a == b) {
        _dropCachedHeightForRow(a);
        _heightForRow(a);
        _updateTotalContentHeight();
        _updateBottomShadowVisibility();
        tableView_->reloadRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(a, 0)}, PWTableViewRowAnimationNone);
        tableView_->endUpdates();
        return;
    }
    const std::size_t count = source ? source->count() : 0;
    // The item leaves the top and its follower becomes first. The model already has the follower
    // at row 0, while the table still has its cell at row 1.
    if (count > 1 && a == 0) {
        _dropCachedHeightForRow(0);
        if (const auto cell = _cellAtRow(1))
            cell->setIsTopCell(true);
        _heightForRow(0);
    } else if (count > 1 && b == 0) {
        // The opposite move, say from row 2 to row 0: the former top is now row 1 in the model,
        // and its cell is still at row 0 in the table.
        _dropCachedHeightForRow(1);
        if (const auto cell = _cellAtRow(0))
            cell->setIsTopCell(false);
        _heightForRow(1);
    }
    // The moved item is measured again too, since its text may have changed along with its place.
    _dropCachedHeightForRow(b);
    _heightForRow(b);
    _updateTotalContentHeight();
    _updateBottomShadowVisibility();
    // Within a batch, deletions refer to the old order and insertions to the new one, so neither
    // index is adjusted for the other.
    tableView_->deleteRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(a, 0)}, _rowAnimationForDelete());
    tableView_->insertRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(b, 0)}, _rowAnimationForInsert());
    tableView_->endUpdates();
    const auto item = source ? source->listItemAtIndexPath(*PWIndexPathForRowInSection(b, 0)) : nullptr;
    if (count > 1 && item && item->wantsHighlightOnInsert()) {
        indexOfNewItem_ = b;
        _disableExistingContent();
    }
}

void HTLockScreenNotificationListView::updateForRemovalOfItemAtIndexRemovedItem(std::size_t index,
                                                                                const std::shared_ptr<HTAwayListItem>& removedItem)
{
    const auto source = model();
    tableView_->beginUpdates();
    if (const auto owner = delegate())
        owner->noteListViewReadyForModelUpdate();
    // The count is read after the delegate's call and leaves out the removed item, so a value
    // above 0 means that a row remains to become the top one.
    if (index == 0 && source && source->count() > 0) {
        _dropCachedHeightForRow(0);
        if (const auto cell = _cellAtRow(1))
            cell->setIsTopCell(true);
        _heightForRow(0);
    }
    // Erased through the item passed in, because the model can no longer find it by row. If it
    // stayed, its height would still be part of the total.
    heightForListItemCache_.erase(removedItem);
    tableView_->deleteRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(index, 0)}, _rowAnimationForDelete());
    tableView_->endUpdates();
    _postludeForUpdateForRemoval(false);
}

// Starts over instead of changing single rows. There is no batch and no call to
// noteListViewReadyForModelUpdate, so the model must have its new content before this runs.
void HTLockScreenNotificationListView::updateForRemovalOfItems()
{
    heightForListItemCache_.clear();
    tableView_->reloadData();
    _postludeForUpdateForRemoval(true);
}

void HTLockScreenNotificationListView::_postludeForUpdateForRemoval(bool)
{
    const auto source = model();
    if (!source || source->count() == 0)
        tableView_->setAlwaysBounceVertical(false);
    // The total has to come first, because the bottom line is judged against it.
    _updateTotalContentHeight();
    _updateBottomShadowVisibility();
}

std::vector<std::shared_ptr<HTLockScreenNotificationCell>> HTLockScreenNotificationListView::visibleNotificationCells() const
{
    std::vector<std::shared_ptr<HTLockScreenNotificationCell>> cells;
    for (const auto& cell : tableView_->visibleCells())
        if (auto row = std::dynamic_pointer_cast<HTLockScreenNotificationCell>(cell))
            cells.push_back(std::move(row));
    return cells;
}

std::shared_ptr<PWGestureRecognizer> HTLockScreenNotificationListView::scrollingGesture() const
{
    return tableView_->panGestureRecognizer();
}

FNRect HTLockScreenNotificationListView::scrollableRegion() const
{
    return convertRectFromView(tableView_->bounds(), tableView_.get());
}

// Covers the rows that have a cell at the moment, in this view's coordinates. With presentation
// set it takes the cells' presentation frames, which can differ from the table's layout while an
// animation runs.
FNRect HTLockScreenNotificationListView::visibleRegionUsingPresentationLayer(bool presentation) const
{
    FNRect region = FNRect::make(0, 0, 0, 0);
    const std::size_t rows = tableView_->numberOfRowsInSection(0);
    for (std::size_t row = 0; row < rows; ++row) {
        const auto cell = tableView_->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0));
        if (!cell)
            continue;
        const FNRect rect = presentation ? cell->presentationFrame() : tableView_->rectForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0));
        region = unionOf(region, convertRectFromView(rect, tableView_.get()));
    }
    return region;
}

void HTLockScreenNotificationListView::scrollToTopOfListAnimated(bool animated)
{
    tableView_->setContentOffsetAnimated({0, 0}, animated);
}

void HTLockScreenNotificationListView::setInScreenOffMode(bool screenOff)
{
    // Acts only when the screen goes off: a running highlight ends and the rows return to full
    // opacity. Turning it back on changes nothing here.
    if (!screenOff)
        return;
    _resetAllFadeTimers();
    // A row left open on its actions closes with the screen.
    for (const auto& cell : visibleNotificationCells())
        cell->setShowingRowActionsAnimated(false, false);
}

void HTLockScreenNotificationListView::lockScreenDidEndScrollingOnPage(long page)
{
    // Page 99 leaves the pending unlock action in place; coming to rest on another page clears it.
    if (page == 99)
        return;
    if (const auto owner = delegate())
        owner->noteUnlockActionChanged(nullptr);
}

void HTLockScreenNotificationListView::setUpdateCellsToVisibleOnPluginWillDisable(bool update)
{
    // A repeated value returns early, so turning this on twice does not register a second
    // observer.
    if (update == updateCellsToVisibleOnPluginWillDisable())
        return;
    if (!update) {
        pluginObservation_.reset();
        return;
    }
    std::weak_ptr<HTLockScreenNotificationListView> weakSelf = std::static_pointer_cast<HTLockScreenNotificationListView>(shared_from_this());
    pluginObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAwayViewPluginWantsToDisableNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (auto self = weakSelf.lock())
                self->_pluginWillDisable();
        });
}

// Works once per request: it brings back the rows that _scrollingEndedInScrollView left dimmed,
// then ends its own observation.
void HTLockScreenNotificationListView::_pluginWillDisable()
{
    _setNonSelectedCellsToVisibleWithSelectedCell(true, nullptr);
    setUpdateCellsToVisibleOnPluginWillDisable(false);
}

// Decides which rows can be swiped for actions. Bulletins can, an alert can if its current alert
// may be dismissed, and a snoozed alarm can if it has a notification to cancel. Other kinds, cards
// among them, cannot.
bool HTLockScreenNotificationListView::tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    const auto source = model();
    const auto item = source ? source->listItemAtIndexPath(indexPath) : nullptr;
    if (as<HTAwayBulletinListItem>(item))
        return true;
    if (const auto alert = as<HTAwaySystemAlertItem>(item))
        return alert->currentAlert() && alert->currentAlert()->allowLockScreenDismissal();
    if (const auto alarm = as<HTSnoozedAlarmListItem>(item))
        return alarm->localNotification() != nullptr;
    return false;
}

std::optional<HTNotificationRowActionFactory::RowActions>
HTLockScreenNotificationListView::tableViewEditActionsForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    const auto source = model();
    const auto item = source ? source->listItemAtIndexPath(indexPath) : nullptr;
    const bool first = rowOf(indexPath) == 0;
    // Adding 1 to the row, instead of taking 1 from the count, keeps the unsigned arithmetic from
    // wrapping when the model is empty.
    const bool last = source && rowOf(indexPath) + 1 == source->count();
    std::weak_ptr<HTLockScreenNotificationListView> weakSelf = std::static_pointer_cast<HTLockScreenNotificationListView>(shared_from_this());
    if (const auto group = as<HTAwayBulletinListItem>(item)) {
        const auto bulletin = group->activeBulletin();
        // The handler keeps the bulletin that was active when the actions were made, so a tap acts
        // on that one even if the group has since made another active.
        return cellButtonFactory_->rowActionsForBulletinIsFirstIsLastHandler(
            bulletin, first, last, [weakSelf, bulletin](const std::shared_ptr<POAction>& action, const std::shared_ptr<FNIndexPath>&) {
                if (const auto self = weakSelf.lock())
                    self->_handleActionForBulletin(action, bulletin);
            });
    }
    if (const auto alert = as<HTAwaySystemAlertItem>(item)) {
        // Held weakly, so the row's actions do not keep the alert alive. If it has gone by the
        // time of the tap, nothing happens.
        const std::weak_ptr<HTAlertItem> weakAlert = alert->currentAlert();
        return cellButtonFactory_->rowActionsForAlertItemIsFirstIsLastHandler(alert->currentAlert(), first, last, [weakAlert] {
            if (const auto kept = weakAlert.lock())
                kept->dismiss();
        });
    }
    if (const auto alarm = as<HTSnoozedAlarmListItem>(item)) {
        const auto notification = alarm->localNotification();
        // Captures the notification itself, so cancelling needs neither this view nor the list
        // item.
        return cellButtonFactory_->rowActionsForSnoozedAlarmLocalNotificationIsFirstIsLastHandler(notification, first, last, [notification] {
            HTClockNotificationManager::sharedInstance()->cancelScheduledLocalNotification(notification);
        });
    }
    return std::nullopt;
}

void HTLockScreenNotificationListView::_handleActionForBulletin(const std::shared_ptr<POAction>& action,
                                                                 const std::shared_ptr<POBulletin>& bulletin)
{
    std::shared_ptr<HTLockScreenActionContext> context =
        HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
            bulletin, action, 4, true, nullptr, nullptr);
    // A row's dismissal has nothing of its own to run, so the factory makes no context for it; it
    // still clears the row's bulletins, under a name none of the bulletin's own actions has.
    if (!context && bulletin && action && action->shouldDismissBulletin()) {
        auto dismissal = std::make_shared<HTMutableLockScreenActionContext>(std::nullopt, std::nullopt, nullptr, "HTLockScreenRowDismissal");
        dismissal->setBulletin(bulletin);
        context = dismissal;
    }
    // The context can still be empty here, for an action that has none and does not dismiss the
    // bulletin. The delegate is called with it all the same.
    if (const auto owner = delegate())
        owner->handleLockScreenActionWithContext(context);
}

// A row swipe takes the hold as soon as it begins, with no distance to cross first as in
// scrollViewDidScroll.
void HTLockScreenNotificationListView::tableViewWillBeginSwipingRowAtIndexPath(PWTableView&, const FNIndexPath&) { _disableIdleTimer(true); }

// Gives the hold back without setting a new countdown, which _enableIdleTimerAfterScroll does
// after a scroll.
void HTLockScreenNotificationListView::tableViewDidEndSwipingRowAtIndexPath(PWTableView&, const FNIndexPath&) { _disableIdleTimer(false); }
