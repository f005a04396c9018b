/*
 * Hosts widget rows in a table and switches each widget between a live remote view and a snapshot
 * as its row comes on screen or leaves it. Rows joining the table file their widgets by identifier
 * and make them child view controllers. Appearance, cell and scroll callbacks then start one of
 * two chains: connect, update and insert the remote view, or capture, show the snapshot and
 * disconnect. The chains share outstandingWidgetUpdateRequests_, where a disconnection can wait
 * for an update's answer, and they read the widget's request state again after asynchronous steps,
 * because it may have moved on meanwhile.
 */
#include "notificationcenter/HTWidgetHandlingNCTableViewController.h"

#include "foundation/FNIndexPath.h"
#include "hearthfoundation/HTFLog.h"
#include "notificationcenter/HTWidgetSectionInfo.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTableView.h"

// Releases an assertion still held from a drag whose end was not reported.
HTWidgetHandlingNCTableViewController::~HTWidgetHandlingNCTableViewController() { cancelTouchesForHitWidgetAssertion_.reset(); }

// Needs the object to be owned by a shared_ptr already, so it cannot be used from a constructor;
// shared_from_this throws otherwise.
std::shared_ptr<HTWidgetHandlingNCTableViewController> HTWidgetHandlingNCTableViewController::selfPointer()
{
    return std::static_pointer_cast<HTWidgetHandlingNCTableViewController>(shared_from_this());
}

// Null for a null cell, a cell without a row or a row without a widget, so callers can pass the
// result of a failed cast straight in.
static std::shared_ptr<HTWidgetViewController> htWidgetTableWidgetOfCell(const std::shared_ptr<HTWidgetCell>& cell)
{
    auto row = cell ? cell->representedWidgetRowInfo() : nullptr;
    return row ? row->widget() : nullptr;
}

// What a widget is handed to call back keeps it, and its table, only weakly: a widget holds its
// callers' completions while it waits (a coalesced disconnection, an open transaction), and a
// strong capture would keep both alive for good when that wait never ends.
using HTWidgetTableWeakWidget = std::weak_ptr<HTWidgetViewController>;

// Ends the widget's appearance transition, if the widget still lives.
static std::function<void()> htWidgetTableEndingTransition(const std::shared_ptr<HTWidgetViewController>& widget)
{
    return [weak = HTWidgetTableWeakWidget(widget)] {
        HTWidgetHandlingNCTableViewController::widgetViewControllerEndAppearanceTransitionIfNecessaryCompletion(weak.lock());
    };
}

// Without a delegate the answer is no, and the callers that ask leave their widgets unconnected.
bool HTWidgetHandlingNCTableViewController::shouldRequestRemoteViews() const
{
    auto delegate = widgetDelegate();
    return delegate && delegate->shouldRequestWidgetRemoteViewControllers();
}

// Not a plain getter: the walk over the cells first runs any pending table reload. The set is
// empty while the view is not loaded.
std::set<std::string> HTWidgetHandlingNCTableViewController::visibleWidgetIDs()
{
    std::set<std::string> identifiers;
    _invokeBlockWithAllVisibleWidgets([&identifiers](const std::shared_ptr<HTWidgetCell>& cell) {
        if (auto widget = htWidgetTableWidgetOfCell(cell))
            identifiers.insert(widget->widgetIdentifier());
    });
    return identifiers;
}

// Lists the widgets whose rows have been added to this table, on screen or not. The result is a
// copy, so callers may loop over it while rows come and go.
std::vector<std::string> HTWidgetHandlingNCTableViewController::allEnabledWidgetIDs() const
{
    std::vector<std::string> identifiers;
    for (const auto& entry : identifiersToWidgets_)
        identifiers.push_back(entry.first);
    return identifiers;
}

std::shared_ptr<HTWidgetViewController> HTWidgetHandlingNCTableViewController::widgetWithIdentifier(const std::string& identifier) const
{
    auto found = identifiersToWidgets_.find(identifier);
    return found == identifiersToWidgets_.end() ? nullptr : found->second;
}

void HTWidgetHandlingNCTableViewController::_invokeBlockWithAllVisibleWidgets(const CellBlock& block)
{
    // Reloading comes first because the visible cells would otherwise be those of the old data.
    reloadTableViewDataIfNecessary();
    if (!isViewLoaded())
        return;
    for (const auto& cell : tableView()->visibleCells())
        if (auto widgetCell = std::dynamic_pointer_cast<HTWidgetCell>(cell))
            block(widgetCell);
}

// Rows joining and leaving

void HTWidgetHandlingNCTableViewController::addChildRowIfPossible(const std::shared_ptr<HTRowInfo>& row)
{
    auto widgetRow = std::dynamic_pointer_cast<HTWidgetRowInfo>(row);
    auto widget = widgetRow ? widgetRow->widget() : nullptr;
    if (!widget)
        return;
    // Both maps are written even when the widget is already a child here. A widget handed from one
    // row to another thus belongs to the newest row, and only the parenting below is skipped.
    rowsOfWidgets_[widget->widgetIdentifier()] = row;
    identifiersToWidgets_[widget->widgetIdentifier()] = widget;
    if (widget->parentViewController().get() == this)
        return;
    addChildViewController(widget);
    widget->didMoveToParentViewController(selfPointer());
}

void HTWidgetHandlingNCTableViewController::removeChildRowIfPossible(const std::shared_ptr<HTRowInfo>& row)
{
    auto widgetRow = std::dynamic_pointer_cast<HTWidgetRowInfo>(row);
    auto widget = widgetRow ? widgetRow->widget() : nullptr;
    if (!widget)
        return;
    const std::string identifier = widget->widgetIdentifier();
    auto holder = rowsOfWidgets_.find(identifier);
    // Only the row that holds the widget now may take it out. If row B was added for the same
    // widget before row A is removed, the map names B, so removing A leaves the widget parented
    // and filed. A holder that has expired does not match either.
    if (holder != rowsOfWidgets_.end() && holder->second.lock() != row)
        return;
    if (holder != rowsOfWidgets_.end())
        rowsOfWidgets_.erase(holder);
    identifiersToWidgets_.erase(identifier);
    // The local pointer keeps the widget alive although the map has just dropped it. The widget
    // hears of the move before it loses its parent.
    widget->willMoveToParentViewController(nullptr);
    widget->removeFromParentViewController();
}

// Appearance of one widget

void HTWidgetHandlingNCTableViewController::widgetViewControllerBeginAppearanceTransitionIfNecessaryAnimatedCompletion(
    const std::shared_ptr<HTWidgetViewController>& widget, bool appearing, bool animated, const Completion& completion)
{
    if (!widget || !widget->isViewLoaded())
        return;
    const auto state = widget->_appearanceState();
    const bool hidden = state == PWAppearanceState::Disappeared || state == PWAppearanceState::Disappearing;
    // Starts a transition only when it changes direction. Appearing with state Disappeared
    // compares true with true and begins; appearing with state Appeared compares true with false
    // and does nothing; disappearing with state Appearing compares false with false and turns the
    // transition round. Repeated calls from cell, scroll and page callbacks therefore do not stack
    // up.
    if (appearing == hidden)
        widget->beginAppearanceTransitionAnimatedCompletion(appearing, animated, completion);
}

void HTWidgetHandlingNCTableViewController::widgetViewControllerEndAppearanceTransitionIfNecessaryCompletion(
    const std::shared_ptr<HTWidgetViewController>& widget, const Completion& completion)
{
    if (!widget || !widget->isViewLoaded())
        return;
    // Only a transition in progress can be ended, so a second end for the same widget does
    // nothing. Several paths rely on this, since each may be the one that finishes last.
    const auto state = widget->_appearanceState();
    if (state == PWAppearanceState::Appearing || state == PWAppearanceState::Disappearing)
        widget->endAppearanceTransitionWithCompletion(completion);
}

// Appearance of the page

void HTWidgetHandlingNCTableViewController::viewWillAppear(bool animated)
{
    HTNCTableViewController::viewWillAppear(animated);
    // Static helpers and a copied flag are all the block uses, so it can be stored and run in a
    // later layout pass without holding the table.
    CellBlock step = [animated](const std::shared_ptr<HTWidgetCell>& cell) {
        auto widget = htWidgetTableWidgetOfCell(cell);
        if (!widget)
            return;
        widget->validateSnapshotViewForActiveLayoutMode();
        widgetViewControllerBeginAppearanceTransitionIfNecessaryAnimatedCompletion(widget, true, animated);
    };
    if (tableViewNeedsReload()) {
        // The cells that will show are known only once the table has been reloaded.
        owedWillAppearBlock_ = step;
        return;
    }
    _invokeBlockWithAllVisibleWidgets(step);
}

void HTWidgetHandlingNCTableViewController::viewWillLayoutSubviews()
{
    HTNCTableViewController::viewWillLayoutSubviews();
    // The block is taken out before it runs, so a layout pass set off from inside it finds nothing
    // owed. The explicit null is needed because a moved-from std::function has an unspecified
    // value.
    if (auto step = std::move(owedWillAppearBlock_)) {
        owedWillAppearBlock_ = nullptr;
        _invokeBlockWithAllVisibleWidgets(step);
    }
}

void HTWidgetHandlingNCTableViewController::viewDidAppear(bool animated)
{
    HTNCTableViewController::viewDidAppear(animated);
    _invokeBlockWithAllVisibleWidgets([this](const std::shared_ptr<HTWidgetCell>& cell) {
        // The transition begun in viewWillAppear ends once the remote view is in, not merely
        // because the page has appeared.
        if (shouldRequestRemoteViews())
            _insertRemoteViewForWidgetEndingTransition(htWidgetTableWidgetOfCell(cell));
    });
}

void HTWidgetHandlingNCTableViewController::viewWillDisappear(bool animated)
{
    HTNCTableViewController::viewWillDisappear(animated);
    // Loops over a copy of the map, so a row removed by a callback during the loop cannot
    // invalidate the iteration.
    for (const auto& entry : std::map(identifiersToWidgets_)) {
        const auto& widget = entry.second;
        // Covers widgets off screen too. Force is on, so the disconnection does not depend on how
        // the capture or the snapshot went; a widget without content skips the capture.
        _captureSnapshotAndInsertDisconnectingForceForWidgetCompletion(widget->hasContent(), true, true, true, widget,
                                                                       htWidgetTableEndingTransition(widget));
    }
}

void HTWidgetHandlingNCTableViewController::invalidateSectionAndRowViewHeights(const std::function<void(bool)>& completion)
{
    // The caller's completion is held strongly but the table weakly: the caller is answered even
    // if the table has gone. It is answered before the widgets are updated.
    std::weak_ptr<HTWidgetHandlingNCTableViewController> weak = selfPointer();
    HTNCTableViewController::invalidateSectionAndRowViewHeights([weak, completion](bool finished) {
        if (completion)
            completion(finished);
        // New heights can push rows on or off the screen, so the split between connected and
        // snapshot widgets is worked out again, but only once the change has finished.
        if (auto self = weak.lock(); self && finished)
            self->_updateWidgetViewState();
    });
}

// Cells coming and going

void HTWidgetHandlingNCTableViewController::tableViewWillDisplayCellForRowAtIndexPath(PWTableView& table,
                                                                                      const std::shared_ptr<PWTableViewCell>& cell,
                                                                                      const FNIndexPath&)
{
    cell->_setShouldHaveFullLengthBottomSeparator(false);
    cell->_setShouldHaveFullLengthTopSeparator(false);
    auto widget = htWidgetTableWidgetOfCell(std::dynamic_pointer_cast<HTWidgetCell>(cell));
    if (!widget)
        return;
    widget->validateSnapshotViewForActiveLayoutMode();
    widgetViewControllerBeginAppearanceTransitionIfNecessaryAnimatedCompletion(widget, true, true);
    // A row laid out while the page is hidden (a widget handed over, a height change) shows its
    // snapshot; only a shown page connects.
    if (!table.isDragging() && !table.isDecelerating() && _appearanceState() == PWAppearanceState::Appeared && shouldRequestRemoteViews())
        _insertRemoteViewForWidgetEndingTransition(widget);
}

void HTWidgetHandlingNCTableViewController::tableViewDidEndDisplayingCellForRowAtIndexPath(PWTableView& table,
                                                                                           const std::shared_ptr<PWTableViewCell>& cell,
                                                                                           const FNIndexPath&)
{
    // While the user drags, widgets leaving the screen stay connected until the list rests.
    if (table.isDragging())
        return;
    // Rows skipped during a drag are caught up by _updateWidgetViewState when the drag ends
    // without deceleration or the deceleration ends. While the list decelerates, this path still
    // runs.
    auto widget = htWidgetTableWidgetOfCell(std::dynamic_pointer_cast<HTWidgetCell>(cell));
    // With content, the snapshot is captured and shown before the disconnection. Without content
    // there is nothing worth capturing, so both flags are off and only the disconnection remains.
    if (widget)
        _captureSnapshotAndInsertDisconnectingForceForWidgetCompletion(widget->hasContent(), widget->hasContent(), true, false, widget, nullptr);
}

// Scrolling

void HTWidgetHandlingNCTableViewController::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView)
{
    HTNCTableViewController::scrollViewWillBeginDragging(scrollView);
    auto table = tableView();
    // The index path is null when the finger is over no row; then no widget has its touches
    // cancelled.
    auto indexPath = table->indexPathForRowAtPoint(table->panGestureRecognizer()->locationInView(table.get()));
    auto cell = indexPath ? std::dynamic_pointer_cast<HTWidgetCell>(table->cellForRowAtIndexPath(*indexPath)) : nullptr;
    if (auto widget = htWidgetTableWidgetOfCell(cell)) {
        // The old assertion is released first. Assignment alone would take the new one while the
        // old one was still held.
        cancelTouchesForHitWidgetAssertion_.reset();
        cancelTouchesForHitWidgetAssertion_ = widget->_cancelTouches();
    }
}

void HTWidgetHandlingNCTableViewController::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>&, bool decelerate)
{
    // If the list goes on moving, scrollViewDidEndDecelerating does this instead, so widgets do
    // not connect while rows are still passing by. The touch assertion ends with the drag in both
    // cases.
    if (!decelerate)
        _updateWidgetViewState();
    cancelTouchesForHitWidgetAssertion_.reset();
}

void HTWidgetHandlingNCTableViewController::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView)
{
    HTNCTableViewController::scrollViewDidEndDecelerating(scrollView);
    _updateWidgetViewState();
}

void HTWidgetHandlingNCTableViewController::scrollViewDidScrollToTop(const std::shared_ptr<PWScrollView>& scrollView)
{
    HTNCTableViewController::scrollViewDidScrollToTop(scrollView);
    _updateWidgetViewState();
}

void HTWidgetHandlingNCTableViewController::_updateWidgetViewState()
{
    // Read before the list of all widgets below, because this call may reload the table and so
    // change which rows exist.
    const auto visible = visibleWidgetIDs();
    // On a hidden page, or when the delegate refuses, visible widgets are left as they are, while
    // those off screen still go through the snapshot chain below.
    if (_appearanceState() == PWAppearanceState::Appeared && shouldRequestRemoteViews()) {
        for (const auto& identifier : visible) {
            auto widget = widgetWithIdentifier(identifier);
            widgetViewControllerBeginAppearanceTransitionIfNecessaryAnimatedCompletion(widget, true, true);
            _insertRemoteViewForWidgetEndingTransition(widget);
        }
    }
    for (const auto& identifier : allEnabledWidgetIDs()) {
        if (visible.contains(identifier))
            continue;
        auto widget = widgetWithIdentifier(identifier);
        // Not forced: the chain goes by the widget's request state, so a widget that is already
        // capturing, showing a snapshot or disconnecting is not started again.
        _captureSnapshotAndInsertDisconnectingForceForWidgetCompletion(true, true, true, false, widget, htWidgetTableEndingTransition(widget));
    }
}

// Connecting and updating one widget

void HTWidgetHandlingNCTableViewController::_insertRemoteViewForWidgetEndingTransition(const std::shared_ptr<HTWidgetViewController>& widget)
{
    _insertRemoteViewForWidgetCompletion(widget, [weakWidget = HTWidgetTableWeakWidget(widget)](bool inserted) {
        // A failed insertion leaves the transition open, so the widget does not count as appeared;
        // a later successful insertion can still end it.
        if (inserted)
            widgetViewControllerEndAppearanceTransitionIfNecessaryCompletion(weakWidget.lock());
    });
}

void HTWidgetHandlingNCTableViewController::_insertRemoteViewForWidgetCompletion(const std::shared_ptr<HTWidgetViewController>& widget,
                                                                                Completion completion)
{
    // A widget whose view is already being inserted is refused at once with false, which keeps a
    // second request from restarting the connection.
    if (!widget || widget->requestState() == HTWidgetRequestStateInsertingView) {
        if (completion)
            completion(false);
        return;
    }
    std::weak_ptr<HTWidgetHandlingNCTableViewController> weak = selfPointer();
    widget->connectRemoteViewControllerWithCompletionHandler([weak, weakWidget = HTWidgetTableWeakWidget(widget), completion](bool connected) {
        auto self = weak.lock();
        auto widget = weakWidget.lock();
        // The state is checked again because the answer may come late: if the widget has left the
        // connecting state, for example to disconnect, inserting its view would work against that
        // newer step.
        if (!connected || !self || !widget || widget->requestState() != HTWidgetRequestStateConnecting) {
            if (completion)
                completion(false);
            return;
        }
        const std::string identifier = widget->widgetIdentifier();
        if (self->outstandingWidgetUpdateRequests_.contains(identifier)) {
            // One update at a time: a second one's quick refusal would end the wait of what is
            // queued behind the first.
            widget->requestInsertionOfRemoteViewWithCompletionHandler(completion);
            return;
        }
        // An entry with an empty function means an update is awaited and nothing is queued behind
        // it. It must be in place before the update starts, since an answer given at once would
        // find nothing to erase and the entry would then stay.
        self->outstandingWidgetUpdateRequests_[identifier] = nullptr;
        // The result itself is ignored: any answer, good or bad, ends the wait and lets the queued
        // disconnection go ahead.
        widget->performUpdateWithCompletionHandler([weak, identifier](int, bool) {
            auto table = weak.lock();
            if (!table)
                return;
            auto found = table->outstandingWidgetUpdateRequests_.find(identifier);
            if (found == table->outstandingWidgetUpdateRequests_.end())
                return;
            // Moved out and erased before it runs, so the queued step sees no update outstanding
            // and is not destroyed while it executes.
            auto queued = std::move(found->second);
            table->outstandingWidgetUpdateRequests_.erase(found);
            if (queued)
                queued();
        });
        // The insertion does not wait for the update's answer; both are under way together.
        widget->requestInsertionOfRemoteViewWithCompletionHandler(completion);
    });
}

bool HTWidgetHandlingNCTableViewController::_widgetHasOutstandingUpdateRequest(const std::string& identifier) const
{
    auto found = outstandingWidgetUpdateRequests_.find(identifier);
    // True only while an update is awaited with nothing queued yet. Once a disconnection is queued
    // this returns false, so a second one does not overwrite the first but runs directly.
    return found != outstandingWidgetUpdateRequests_.end() && !found->second;
}

// The snapshot chain: capture, show the snapshot, disconnect; a disconnection due while an update
// is awaited waits for its answer.
void HTWidgetHandlingNCTableViewController::_captureSnapshotAndInsertDisconnectingForceForWidgetCompletion(
    bool capture, bool insert, bool disconnect, bool force, const std::shared_ptr<HTWidgetViewController>& widget,
    std::function<void()> completion)
{
    const auto finish = [completion] {
        if (completion)
            completion();
    };
    if (!widget) {
        finish();
        return;
    }
    // These three states mean the chain is already running for this widget. The new caller is
    // answered at once and does not wait for the running chain to end.
    const int state = widget->requestState();
    if (state == HTWidgetRequestStateSnapshotting || state == HTWidgetRequestStateInsertingSnapshot ||
        state == HTWidgetRequestStateDisconnecting) {
        finish();
        return;
    }
    std::weak_ptr<HTWidgetHandlingNCTableViewController> weak = selfPointer();
    const HTWidgetTableWeakWidget weakWidget = widget;
    // Steps 5 to 9, once the capture step and the transition (when there is one) have answered.
    auto afterCapture = [weak, weakWidget, capture, insert, disconnect, force, finish](bool captured) {
        auto widget = weakWidget.lock();
        if (!widget || !weak.lock()) {
            finish();
            return;
        }
        // A snapshot is shown only if the widget is still in the snapshotting state. If something
        // else has taken it over since the capture, the insertion is skipped.
        const bool toInsert = captured && insert && widget->requestState() == HTWidgetRequestStateSnapshotting;
        auto insertStep = [weak, weakWidget, capture, disconnect, force, toInsert, finish] {
            auto afterInsert = [weak, weakWidget, capture, disconnect, force, finish](bool inserted) {
                auto self = weak.lock();
                auto widget = weakWidget.lock();
                if (!self || !widget) {
                    finish();
                    return;
                }
                const int now = widget->requestState();
                // Disconnecting needs the disconnect flag even when forced. Without force the
                // state must fit the path taken: after a shown snapshot it must be
                // InsertingSnapshot, and with neither capture nor insertion it must be None. A
                // widget without content that started connecting again meanwhile is therefore left
                // connected.
                const bool due = disconnect && (force || (capture && now == HTWidgetRequestStateSnapshotting) ||
                                                (inserted && now == HTWidgetRequestStateInsertingSnapshot) ||
                                                (!capture && !inserted && now == HTWidgetRequestStateNone));
                if (!due) {
                    finish();
                    return;
                }
                std::function<void()> disconnection = [weak, weakWidget, force, finish] {
                    auto widget = weakWidget.lock();
                    if (!weak.lock() || !widget)
                        return;
                    // Read afresh because this step may have waited behind an update. If the state
                    // no longer fits and force is off, the widget stays connected and only its
                    // open transition is ended.
                    const int current = widget->requestState();
                    auto end = [weakWidget, finish](bool) {
                        widgetViewControllerEndAppearanceTransitionIfNecessaryCompletion(weakWidget.lock());
                        finish();
                    };
                    if (force || current == HTWidgetRequestStateNone || current == HTWidgetRequestStateInsertingSnapshot)
                        widget->disconnectRemoteViewControllerWithCompletionHandler(end);
                    else
                        end(false);
                };
                const std::string identifier = widget->widgetIdentifier();
                if (self->_widgetHasOutstandingUpdateRequest(identifier)) {
                    // The update's answer runs the stored step, and the caller's completion waits
                    // with it.
                    self->outstandingWidgetUpdateRequests_[identifier] = disconnection;
                    return;
                }
                disconnection();
            };
            auto widget = weakWidget.lock();
            if (toInsert && widget)
                widget->insertSnapshotWithCompletionHandler(afterInsert);
            else
                afterInsert(false);
        };
        if (!toInsert && disconnect) {
            // Not showing a snapshot: the widget first goes out of sight.
            widgetViewControllerBeginAppearanceTransitionIfNecessaryAnimatedCompletion(widget, false, true, [weakWidget, insertStep](bool) {
                widgetViewControllerEndAppearanceTransitionIfNecessaryCompletion(weakWidget.lock(), [insertStep](bool) { insertStep(); });
            });
            return;
        }
        insertStep();
    };
    // Without a capture the same steps run directly, with false standing for no snapshot taken.
    if (capture)
        widget->captureSnapshotWithCompletionHandler(afterCapture);
    else
        afterCapture(false);
}

// Making one widget visible

void HTWidgetHandlingNCTableViewController::makeVisibleWidgetInSectionAndConnectAnimatedCompletion(
    const std::shared_ptr<HTWidgetSectionInfo>& section, bool connect, bool animated, Completion completion)
{
    const auto answer = [completion](bool result) {
        if (completion)
            completion(result);
    };
    // Null without a section, or when the section or its row is not in the table; the caller then
    // hears false and nothing scrolls.
    auto indexPath = section && indexOfSection(section) ? indexPathForRowInSection(section->widgetRowInfo(), section) : nullptr;
    if (!indexPath) {
        answer(false);
        return;
    }
    // A pending reload must run before the row's rectangle and the content height are measured.
    reloadTableViewDataIfNecessary();
    HTFLog("%s: Scrolling table to row at index path '%@'", __func__, indexPath->description());
    auto table = tableView();
    const FNRect rect = table->rectForRowAtIndexPath(*indexPath);
    // Keeps the scroll inside the content. With 1000 points of content in a 600 point table the
    // limit is 400: a row at 300 lands at the top, a row at 700 stops at 400. Content shorter than
    // the table gives a limit of 0, not a negative one.
    const double maxOffset = std::max(0.0, table->contentSize().height - table->bounds().size.height);
    table->setContentOffsetAnimated({table->contentOffset().x, std::min(rect.origin.y, maxOffset)}, animated);
    if (!connect) {
        // Given as soon as the scroll is requested; an animated scroll may still be moving.
        answer(true);
        return;
    }
    HTFLog("%s: Attempting to connect...", __func__);
    auto widget = section->widgetRowInfo()->widget();
    // Neither the delegate nor the page's appearance is asked here: the connect argument decides.
    // No update is requested either, and the answer is true only once the remote view is in.
    widget->connectRemoteViewControllerWithCompletionHandler([weakWidget = HTWidgetTableWeakWidget(widget), answer](bool connected) {
        auto widget = weakWidget.lock();
        if (!connected || !widget) {
            answer(false);
            return;
        }
        // The name is spelled out because __func__ inside a lambda would give the name of its call
        // operator.
        HTFLog("%s: Did connect - inserting remote view...", "makeVisibleWidgetInSectionAndConnectAnimatedCompletion");
        widget->requestInsertionOfRemoteViewWithCompletionHandler([answer](bool inserted) {
            HTFLog("%s: %@ insert remote view", "makeVisibleWidgetInSectionAndConnectAnimatedCompletion",
                   std::string(inserted ? "Did" : "Didn't"));
            answer(inserted);
        });
    });
}

void HTWidgetHandlingNCTableViewController::attemptReconnectionAfterUnanticipatedDisconnection(
    const std::shared_ptr<HTWidgetViewController>& widget)
{
    // Takes the usual path of connecting, updating and inserting, with nobody waiting for the
    // result and no appearance transition ended.
    _insertRemoteViewForWidgetCompletion(widget, nullptr);
}
