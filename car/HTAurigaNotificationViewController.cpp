/*
 * Shows the banner target's current context as a single cell and turns the user's input into
 * reports back to that target. Taps, presses, swipes and knob events do not remove a banner
 * themselves: they tell the target, and the cell changes when the target reports another context.
 * An item with modal sub-actions swaps its cell for an alert while its context stays current. The
 * shared state is currentContext_, currentCell_ and currentSubActionLabels_; the item count
 * follows from the first and the last, so these change inside batch updates together with the
 * matching insertions and deletions.
 */
#include "car/HTAurigaNotificationViewController.h"

#include "car/HTAurigaAlertItemBannerSource.h"
#include "car/HTAurigaBannerCell.h"
#include "car/HTAurigaBannerItem.h"
#include "car/HTAurigaBulletinBannerSource.h"
#include "car/HTAurigaNotificationLayout.h"
#include "foundation/FNAssert.h"
#include "gestures/HTSystemGestureManager.h"
#include "hearthui/HTUIBannerContext.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"

#include <utility>

// The car's back button, and the knob's nudges and turns.
static constexpr long kHTAurigaNotificationBackPressType = 7;
// Both ends belong to the range: _wheelChangedWithEvent() reacts to 200, 201 and 202 and leaves
// 199 or 203 to the base class.
static constexpr long kHTAurigaNotificationKnobSubtypeFirst = 200;
static constexpr long kHTAurigaNotificationKnobSubtypeLast = 202;
// The system gesture type of the car screen's cancelling tap.
static constexpr unsigned kHTAurigaNotificationCancelTapGestureType = 14;

// Climbs from the view that was hit to the first cell around it and returns that cell, not the
// subview inside it. Null if there is no cell on the way up.
std::shared_ptr<PWView> HTCarBannerNotificationView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    // Only a banner cell takes touches; elsewhere they reach what lies below the window.
    for (auto view = PWCollectionView::hitTestWithEvent(point, event); view; view = view->superview())
        if (std::dynamic_pointer_cast<HTCollectionViewCell>(view))
            return view;
    return nullptr;
}

// Creates the controller in two steps, because _start() hands out self(), which needs a shared_ptr
// that already owns the object. A controller made without this has no banner target, which
// loadView() and the dismissal methods use unchecked.
std::shared_ptr<HTAurigaNotificationViewController> HTAurigaNotificationViewController::controllerWithConfigurationSystemGestureManager(
    std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager)
{
    auto controller = std::make_shared<HTAurigaNotificationViewController>(std::move(configuration), std::move(systemGestureManager));
    controller->_start();
    return controller;
}

HTAurigaNotificationViewController::HTAurigaNotificationViewController(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                                                       std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager)
    : configuration_(std::move(configuration)), systemGestureManager_(std::move(systemGestureManager))
{
}

// The target comes first, since its identifier is what both sources are given as the allowed
// target.
void HTAurigaNotificationViewController::_start()
{
    bannerTarget_ = HTAurigaBannerTarget::target();
    bannerTarget_->setObserver(std::static_pointer_cast<HTAurigaBannerTargetObserver>(self()));
    alertItemBannerSource_ =
        HTAurigaAlertItemBannerSource::sourceWithConfigurationAllowedTargetIdentifier(configuration_, bannerTarget_->bannerTargetIdentifier());
    bulletinBannerSource_ =
        HTAurigaBulletinBannerSource::sourceWithConfigurationAllowedTargetIdentifier(configuration_, bannerTarget_->bannerTargetIdentifier());
}

// The tap is handed to the system gesture manager, outside this controller's view, so it has to be
// taken back here if a banner is still up. The observer is cleared before the target is
// invalidated, so that nothing the invalidation sets off calls into a controller being destroyed.
HTAurigaNotificationViewController::~HTAurigaNotificationViewController()
{
    if (cancelTap_ && systemGestureManager_)
        systemGestureManager_->removeGestureRecognizer(cancelTap_);
    if (bannerTarget_) {
        bannerTarget_->setObserver(nullptr);
        bannerTarget_->invalidate();
    }
}

std::shared_ptr<HTCarBannerNotificationView> HTAurigaNotificationViewController::notificationsView()
{
    // Asking for the view runs loadView() if that has not happened yet, and that sets
    // notificationsView_.
    view();
    return notificationsView_;
}

// Needs the banner target from _start(), whose idiom decides the banner height.
void HTAurigaNotificationViewController::loadView()
{
    notificationsLayout_ = std::make_shared<HTAurigaNotificationLayout>();
    notificationsLayout_->setNotificationHeight(static_cast<float>(HTUIBannerViewHeightForTargetIdiom(bannerTarget_->bannerTargetIdiom())));
    notificationsView_ = std::make_shared<HTCarBannerNotificationView>(FNRect{}, notificationsLayout_);
    // The layout reads bounds and item counts through this link; without it prepareLayout() would
    // place nothing.
    notificationsLayout_->_setCollectionView(notificationsView_);
    auto me = self();
    notificationsView_->setDataSource(std::static_pointer_cast<PWCollectionViewDataSource>(me));
    notificationsView_->setDelegate(std::static_pointer_cast<PWCollectionViewDelegate>(me));
    notificationsView_->registerClassForCellWithReuseIdentifier([] { return std::make_shared<HTAurigaBannerCell>(); }, kCellReuseIdentifier);
    notificationsView_->setScrollEnabled(false);
    notificationsView_->setBackgroundColor(PWColor::clearColor());

    // The controller keeps the recognizers and they keep their closures, so a strong capture would
    // be a cycle that never frees the controller.
    std::weak_ptr<HTAurigaNotificationViewController> weakSelf = me;
    backRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    // The press recognizers take presses only, never a finger.
    backRecognizer_->setAllowedPressTypes({kHTAurigaNotificationBackPressType});
    backRecognizer_->setAllowedTouchTypes({});
    backRecognizer_->addTargetAction(me, [weakSelf](const auto&) {
        if (auto strong = weakSelf.lock())
            strong->_performBackGesture();
    });
    selectRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    selectRecognizer_->setAllowedPressTypes({PWPressTypeSelect});
    selectRecognizer_->setAllowedTouchTypes({});
    selectRecognizer_->addTargetAction(me, [weakSelf](const auto&) {
        if (auto strong = weakSelf.lock())
            strong->_performSelectGesture();
    });
    swipeRecognizer_ = std::make_shared<PWSwipeGestureRecognizer>();
    // Only indirect touches count, such as those from a touchpad, so a finger swiping on the
    // screen itself does not dismiss.
    swipeRecognizer_->setAllowedTouchTypes({PWTouchTypeIndirect});
    swipeRecognizer_->setDirection(PWSwipeGestureRecognizerDirectionUp);
    swipeRecognizer_->addTargetAction(me, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto strong = weakSelf.lock())
            strong->_performSwipeGesture(std::dynamic_pointer_cast<PWSwipeGestureRecognizer>(recognizer));
    });
    for (const std::shared_ptr<PWGestureRecognizer>& recognizer :
         std::initializer_list<std::shared_ptr<PWGestureRecognizer>>{backRecognizer_, selectRecognizer_, swipeRecognizer_})
        notificationsView_->addGestureRecognizer(recognizer);
    setView(notificationsView_);
}

// Setting the same state again tells nobody. The new state is stored before the delegate is
// called, so a delegate that reads it back sees the new one and gets the old one as the argument.
void HTAurigaNotificationViewController::_setState(std::int32_t state)
{
    if (state == state_)
        return;
    const std::int32_t previous = std::exchange(state_, state);
    if (auto delegate = delegate_.lock())
        delegate->notificationViewControllerStateDidChangeFrom(*this, previous);
}

void HTAurigaNotificationViewController::setSuspendedCancellingCurrentForReason(bool suspended, bool cancelling, const std::string& reason)
{
    bannerTarget_->setSuspendedCancellingCurrentForReason(suspended, cancelling, reason);
}

// Takes the context from the target, not from currentContext_, and leaves the views alone. The
// cell goes in aurigaBannerTargetDidChangeContextWithDismissReason().
void HTAurigaNotificationViewController::dismissCurrent() { bannerTarget_->noteContextCanceled(bannerTarget_->currentContext()); }

// Returns true if the event was used up here. When a cancelling tap has already started a
// dismissal, the first menu event is swallowed without cancelling anything more, and the flag is
// cleared so that the next one is judged afresh. Without a banner it returns false.
bool HTAurigaNotificationViewController::handleMenuEvent()
{
    if (dismissingForSystemGesture_) {
        dismissingForSystemGesture_ = false;
        return true;
    }
    if (!currentContext_)
        return false;
    bannerTarget_->noteContextCanceled(currentContext_);
    return true;
}

void HTAurigaNotificationViewController::_showTestNotificationWithTitle(const std::string& title)
{
    bulletinBannerSource_->_showTestBanner(title);
}

long HTAurigaNotificationViewController::collectionViewNumberOfItemsInSection(PWCollectionView&, long section)
{
    FN_ASSERT(section == 0, "we only support one section (asked for %li)", section);
    // A context whose sub-actions are up in the alert counts as no item. What matters is that the
    // labels are set, not that there are any: an empty list also gives 0.
    return currentContext_ && !currentSubActionLabels_ ? 1 : 0;
}

std::shared_ptr<PWCollectionViewCell> HTAurigaNotificationViewController::collectionViewCellForItemAtIndexPath(PWCollectionView& view,
                                                                                                              PWCollectionIndexPath indexPath)
{
    FN_ASSERT(indexPath.section == 0, "we only support one section (asked for %li)", indexPath.section);
    FN_ASSERT(currentContext_ != nullptr, "shouldn't be asking for a cell when we don't have a currentNotification");
    FN_ASSERT(indexPath.item == 0, "we can only be showing one notification at a time");
    auto cell = std::dynamic_pointer_cast<HTAurigaBannerCell>(view.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellReuseIdentifier, indexPath));
    cell->setAurigaSessionConfiguration(configuration_);
    cell->setBannerContext(currentContext_);
    cell->noteWillAppear();
    // Remembered for the later notes on appearing and dismissal and for the hit test of the
    // cancelling tap.
    currentCell_ = cell;
    return cell;
}

void HTAurigaNotificationViewController::collectionViewWillDisplayCellForItemAtIndexPath(PWCollectionView&,
                                                                                       const std::shared_ptr<PWCollectionViewCell>& cell,
                                                                                       PWCollectionIndexPath indexPath)
{
    if (indexPath.section == 1)
        return;
    FN_ASSERT(indexPath.section == 0, "we only support two sections (asked for %li)", indexPath.section);
    // When one banner replaces another, the tap may still be in place from the old one and is then
    // kept, so it is not registered twice.
    if (!cancelTap_) {
        cancelTap_ = std::make_shared<PWTapGestureRecognizer>();
        std::weak_ptr<HTAurigaNotificationViewController> weakSelf = self();
        cancelTap_->addTargetAction(self(), [weakSelf](const auto&) {
            if (auto strong = weakSelf.lock())
                strong->_performCancelNotificationTapGesture();
        });
        // The touch that dismisses the banner still reaches whatever lies under it.
        cancelTap_->setCancelsTouchesInView(false);
        // As its delegate, gestureRecognizerShouldReceiveTouch() keeps the tap from firing on the
        // banner itself.
        cancelTap_->setDelegate(std::static_pointer_cast<PWGestureRecognizerDelegate>(self()));
        if (systemGestureManager_)
            systemGestureManager_->addGestureRecognizerWithType(cancelTap_, kHTAurigaNotificationCancelTapGestureType);
    }
    if (auto delegate = delegate_.lock())
        delegate->notificationViewControllerWillDisplayBannerView(*this, std::dynamic_pointer_cast<HTAurigaBannerCell>(cell));
}

void HTAurigaNotificationViewController::collectionViewDidEndDisplayingCellForItemAtIndexPath(PWCollectionView&,
                                                                                            const std::shared_ptr<PWCollectionViewCell>& cell,
                                                                                            PWCollectionIndexPath indexPath)
{
    if (indexPath.section == 1)
        return;
    FN_ASSERT(indexPath.section == 0, "we only support two sections (asked for %li)", indexPath.section);
    auto banner = std::dynamic_pointer_cast<HTAurigaBannerCell>(cell);
    if (banner)
        banner->noteDidDismiss();
    // An old cell can finish leaving after its replacement has become currentCell_. In that case
    // the tap stays for the new banner; it is removed only if no cell is current or the one that
    // left still is.
    if (!currentCell_ || currentCell_ == banner) {
        if (cancelTap_ && systemGestureManager_)
            systemGestureManager_->removeGestureRecognizer(cancelTap_);
        cancelTap_ = nullptr;
        currentCell_ = nullptr;
    }
}

// Restricts only the cancelling tap, which takes touches outside the current cell. The location is
// converted into the cell's own coordinates, so it compares with bounds, not frame. Without a cell
// every touch is accepted.
bool HTAurigaNotificationViewController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                             const std::shared_ptr<PWTouch>& touch)
{
    if (recognizer != cancelTap_)
        return true;
    if (!currentCell_)
        return true;
    return !currentCell_->bounds().containsPoint(touch->locationInView(currentCell_));
}

void HTAurigaNotificationViewController::_performBackGesture() { dismissCurrent(); }

void HTAurigaNotificationViewController::_performSwipeGesture(const std::shared_ptr<PWSwipeGestureRecognizer>& swipe)
{
    // The direction is a bit mask, so it is tested with an and. The swipe is null if the
    // recognizer was of another class.
    if (swipe && (swipe->direction() & PWSwipeGestureRecognizerDirectionUp))
        dismissCurrent();
}

// Goes the same way as a tap on the cell. The check is needed because the selection method asserts
// that there is a context.
void HTAurigaNotificationViewController::_performSelectGesture()
{
    if (currentContext_)
        collectionViewDidSelectItemAtIndexPath(*notificationsView_, {0, 0});
}

void HTAurigaNotificationViewController::_performCancelNotificationTapGesture()
{
    // Raised before the dismissal, because the batch completion lowers it again. Raised
    // afterwards, it could miss a completion that had already run and swallow a later menu event.
    dismissingForSystemGesture_ = true;
    dismissCurrent();
}

// Any knob event in the range dismisses the banner and is used up. While the sub-action alert is
// presented the event goes to the base class instead, so turning the knob does not dismiss what
// the user is choosing from.
bool HTAurigaNotificationViewController::_wheelChangedWithEvent(const std::shared_ptr<PWEvent>& event)
{
    const bool presenting = subActionAlert_ && subActionAlert_->isPresented();
    if (!presenting && event && event->type() == PWEventType::Wheel && event->subtype() >= kHTAurigaNotificationKnobSubtypeFirst &&
        event->subtype() <= kHTAurigaNotificationKnobSubtypeLast) {
        dismissCurrent();
        return true;
    }
    return PWViewController::_wheelChangedWithEvent(event);
}

// Brings the cell in line with the target's context: nothing to something inserts, something to
// nothing deletes, and one context to another does both in one batch.
void HTAurigaNotificationViewController::aurigaBannerTargetDidChangeContextWithDismissReason(HTAurigaBannerTarget& target,
                                                                                            std::int32_t reason)
{
    auto context = target.currentContext();
    // A report of the context already shown must not delete and insert the same banner again.
    if (context == currentContext_)
        return;
    // Presenting is announced before the cell is inserted, idle only after the batch has finished,
    // so the state covers both animations.
    if (context)
        _setState(kStatePresenting);
    auto collection = notificationsView();
    FN_ASSERT(collection != nullptr, "we must have a collectionView before we try to perform updates");
    std::weak_ptr<HTAurigaNotificationViewController> weakSelf = self();
    collection->performBatchUpdatesCompletion(
        [&] {
            // The members change inside the block because the collection view checks the item
            // count after it against the count before plus the insertions and minus the deletions.
            // Replacing a shown banner gives 1 - 1 + 1 = 1.
            auto old = std::exchange(currentContext_, context);
            auto oldCell = std::exchange(currentCell_, nullptr);
            const bool hadLabels = currentSubActionLabels_.has_value();
            currentSubActionLabels_.reset();
            if (old) {
                // With labels set, the cell was already deleted when the alert went up and the
                // count was 0, so another deletion would not add up. A new context then gives 0 +
                // 1 = 1.
                if (!hadLabels) {
                    if (oldCell)
                        oldCell->noteWillDismissWithReason(reason);
                    collection->deleteItemsAtIndexPaths({{0, 0}});
                }
                // The alert belongs to the old context, so it goes with it, whether or not a new
                // one follows.
                if (auto alert = std::exchange(subActionAlert_, nullptr))
                    alert->dismissAnimated(true);
            }
            if (context)
                collection->insertItemsAtIndexPaths({{0, 0}});
        },
        [weakSelf](bool) {
            auto strong = weakSelf.lock();
            if (!strong)
                return;
            // This is the cell made for the new context, since the old one was cleared in the
            // block.
            if (strong->currentCell_)
                strong->currentCell_->noteDidAppear();
            // Checked again here because a new context may have arrived while the old banner was
            // leaving; then the state stays presenting.
            if (!strong->currentContext_)
                strong->_setState(kStateIdle);
            strong->dismissingForSystemGesture_ = false;
        });
}

// Items that want modal sub-actions open the alert and report nothing yet; every other item,
// including one that is no HTAurigaBannerItem, is reported as selected at once.
void HTAurigaNotificationViewController::collectionViewDidSelectItemAtIndexPath(PWCollectionView&, PWCollectionIndexPath indexPath)
{
    FN_ASSERT(indexPath.section == 0, "we only support one section (asked for %li)", indexPath.section);
    FN_ASSERT(indexPath.item == 0 && currentContext_, "we only support a maximum of one item");
    auto item = std::dynamic_pointer_cast<HTAurigaBannerItem>(currentContext_->item());
    if (item && item->shouldShowModalSubActions()) {
        _presentSubActionsForItem(item);
        return;
    }
    bannerTarget_->noteContextSelected(currentContext_);
}

void HTAurigaNotificationViewController::_presentSubActionsForItem(const std::shared_ptr<HTAurigaBannerItem>& item)
{
    // Each action's handler lifts this pause again after it has reported the choice.
    bannerTarget_->setPausedForUserInteraction(true);
    auto collection = notificationsView();
    FN_ASSERT(collection != nullptr, "we must have a collectionView before we try to perform updates");
    std::weak_ptr<HTAurigaNotificationViewController> weakSelf = self();
    collection->performBatchUpdatesCompletion(
        [&] {
            // Setting the labels brings the item count to 0, which matches the deletion below. An
            // item without labels stores an empty list, not an unset one, so the count drops then
            // too.
            currentSubActionLabels_ = item->subActionLabels().value_or(std::vector<std::string>{});
            auto cell = std::exchange(currentCell_, nullptr);
            if (collection->numberOfItemsInSection(0) > 0) {
                if (cell)
                    cell->noteWillDismissWithReason(HTAurigaBannerDismissReasonUser);
                collection->deleteItemsAtIndexPaths({{0, 0}});
            }
        },
        [weakSelf](bool) {
            auto strong = weakSelf.lock();
            // The context normally outlives the cell here, so the state stays presenting under the
            // alert; it turns idle only if the context was withdrawn in the meantime.
            if (strong && !strong->currentContext_)
                strong->_setState(kStateIdle);
        });

    // Relies on the batch having run its update block before returning, since that is where the
    // labels are set.
    const std::vector<std::string> labels = *currentSubActionLabels_;
    auto alert = PWAlertController::alertControllerWithTitleMessagePreferredStyle(item->title().value_or(""), item->message().value_or(""),
                                                                                  PWAlertController::kStyleAlert);
    // Captured by the handlers, so a choice is reported for the context the alert was built for,
    // even if currentContext_ has changed since.
    auto context = currentContext_;
    auto addAction = [&](std::size_t index) {
        // The last label is the bulletin's dismiss action: the alert's cancel and default choice.
        const bool dismiss = index + 1 == labels.size();
        // The index is the position in labels, not in the alert, so the order in which the actions
        // are added does not change what is reported.
        alert->addAction({labels[index], dismiss ? PWAlertAction::Cancel : PWAlertAction::Default, [weakSelf, context, index](const auto&) {
                              auto strong = weakSelf.lock();
                              if (!strong)
                                  return;
                              strong->bannerTarget_->noteContextSubActionSelected(context, index);
                              strong->bannerTarget_->setPausedForUserInteraction(false);
                          }});
    };
    // Up to two actions are added from last to first, which puts the dismiss action in front. For
    // "Open" and "Dismiss" the loop adds index 1, then 0, and Dismiss is still reported as 1.
    // Testing before decrementing lets the unsigned index stop at 0. Three or more keep their
    // order, with the dismiss action at the end.
    if (labels.size() < 3)
        for (std::size_t index = labels.size(); index-- > 0;)
            addAction(index);
    else
        for (std::size_t index = 0; index < labels.size(); ++index)
            addAction(index);
    // This position counts in the alert, and both cases hit the dismiss action: 0 for one or two
    // labels after the reversal, 2 for three labels. With no labels there is no action to choose.
    if (!labels.empty())
        alert->_setDefaultAlertAction(labels.size() < 3 ? 0 : labels.size() - 1);
    // Kept so that knob events can tell whether the alert is up and a change of context can
    // dismiss it.
    subActionAlert_ = alert;
    // On the car screen, over the banner window.
    alert->presentFromViewControllerAnimated(std::static_pointer_cast<PWViewController>(shared_from_this()), true);
}
