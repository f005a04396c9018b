#include "lockscreen-notifications/HTLockScreenNotificationListController.h"

#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

// Rounded to the main screen's pixels.
FNPoint roundedToScreen(FNPoint point)
{
    const auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return {std::round(point.x * scale) / scale, std::round(point.y * scale) / scale};
}

} // namespace

void HTLockScreenNotificationListController::listViewDidBeginScrolling(HTLockScreenNotificationListView& listView)
{
    if (const auto delegate = presentingDelegate())
        delegate->presentingControllerConflictingGestureDidBegin(this, listView.scrollingGesture());
    if (const auto owner = delegate())
        owner->removeCoordinatedPresentingController(self());
}

void HTLockScreenNotificationListController::listViewDidEndScrolling(HTLockScreenNotificationListView& listView)
{
    if (listItems_.empty())
        return;
    if (const auto owner = delegate())
        owner->addCoordinatedPresentingController(self());
    if (const auto delegate = presentingDelegate())
        delegate->presentingControllerConflictingGestureDidEnd(this, listView.scrollingGesture());
}

void HTLockScreenNotificationListController::listViewCellDidBeginScrolling(HTLockScreenNotificationListView&,
                                                                           const std::shared_ptr<HTLockScreenNotificationCell>& cell)
{
    if (!hintingCell_)
        hintingCell_ = cell;
    if (const auto delegate = presentingDelegate(); delegate && cell)
        delegate->presentingControllerWillHandleGesture(this, cell->contentScrollView()->panGestureRecognizer());
}

void HTLockScreenNotificationListController::listViewCellDidEndScrolling(HTLockScreenNotificationListView&,
                                                                         const std::shared_ptr<HTLockScreenNotificationCell>&)
{
    if (const auto delegate = presentingDelegate())
        delegate->presentingControllerDidFinishPresentation(nullptr);
    endTransitionWithVelocityWasCancelledCompletion({0, 0}, false, nullptr);
}

double HTLockScreenNotificationListController::hintDisplacement() const
{
    const auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 30.0 : 24.0;
}

HTGestureSet HTLockScreenNotificationListController::gestures() const
{
    HTGestureSet set = bounceAnimator_ ? bounceAnimator_->gestures() : HTGestureSet{};
    if (notificationView_)
        for (const auto& cell : notificationView_->visibleNotificationCells())
            set.insert(cell->contentScrollView()->panGestureRecognizer());
    return set;
}

HTGestureSet HTLockScreenNotificationListController::conflictingGestures() const
{
    if (!notificationView_ || !notificationView_->scrollingGesture())
        return {};
    return {notificationView_->scrollingGesture()};
}

HTViewSet HTLockScreenNotificationListController::tapExcludedViews() const
{
    return bounceAnimator_ ? bounceAnimator_->tapExcludedViews() : HTViewSet{};
}

std::shared_ptr<HTLockScreenNotificationCell> HTLockScreenNotificationListController::cellAtTouchLocation(FNPoint windowLocation) const
{
    if (!notificationView_)
        return nullptr;
    for (const auto& cell : notificationView_->visibleNotificationCells()) {
        const FNPoint local = roundedToScreen(cell->convertPointFromView(windowLocation, nullptr));
        if (cell->bounds().containsPoint(local))
            return cell;
    }
    return nullptr;
}

void HTLockScreenNotificationListController::beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler)
{
    if (!hintingCell_ && notificationView_) {
        FNPoint shifted{location.x + notificationView_->scrollableRegion().minX(), location.y};
        const auto root = view();
        const FNPoint window = root ? root->convertPointToView(shifted, nullptr) : shifted;
        hintingCell_ = cellAtTouchLocation(window);
        if (hintingCell_)
            hintingCellOriginalOffset_ = hintingCell_->contentScrollView()->contentOffset();
    }
    if (handler)
        handler();
}

void HTLockScreenNotificationListController::updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint)
{
    if (!hintingCell_)
        return;
    const bool rtl = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    const double x = rtl ? hintingCellOriginalOffset_.x + location.x : hintingCellOriginalOffset_.x - location.x;
    hintingCell_->contentScrollView()->setContentOffset({x, hintingCellOriginalOffset_.y});
}

void HTLockScreenNotificationListController::endTransitionWithVelocityWasCancelledCompletion(FNPoint, bool, Completion completion)
{
    if (hintingCell_) {
        const auto root = view();
        const double half = root ? root->bounds().size.width / 2 : 0;
        const auto scrollView = hintingCell_->contentScrollView();
        if (std::fabs(scrollView->contentOffset().x - hintingCellOriginalOffset_.x) < half)
            scrollView->setContentOffset(hintingCellOriginalOffset_);
    }
    hintingCell_.reset();
    if (completion)
        completion(true);
}

void HTLockScreenNotificationListController::cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (hintingCell_ && gesture == std::static_pointer_cast<PWGestureRecognizer>(hintingCell_->contentScrollView()->panGestureRecognizer())) {
        gesture->setEnabled(false);
        return;
    }
    if (bounceAnimator_ && bounceAnimator_->gestures().count(gesture))
        bounceAnimator_->cancelGestureRecognizer(gesture);
}

void HTLockScreenNotificationListController::reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (hintingCell_)
        hintingCell_->contentScrollView()->panGestureRecognizer()->setEnabled(true);
    if (bounceAnimator_)
        bounceAnimator_->reenableGestureRecognizer(gesture);
}

bool HTLockScreenNotificationListController::shouldBeginHintForGesture(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    const auto root = view();
    if (!gesture || !root)
        return false;
    const FNPoint window = root->convertPointToView(gesture->locationInView(root), nullptr);
    const auto cell = cellAtTouchLocation(window);
    return cell && cell->shouldAnimateHintForTouchInCell(static_cast<float>(cell->convertPointFromView(window, nullptr).x));
}

void HTLockScreenNotificationListController::setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate)
{
    presentingDelegate_ = delegate;
    if (bounceAnimator_)
        bounceAnimator_->setPresentingDelegate(self());
}

bool HTLockScreenNotificationListController::presentingControllerGestureRecognizerShouldReceiveTouch(
    HTCoordinatedPresenting*, const std::shared_ptr<PWGestureRecognizer>& gesture, const std::shared_ptr<PWTouch>& touch)
{
    const auto delegate = presentingDelegate();
    return delegate && delegate->presentingControllerGestureRecognizerShouldReceiveTouch(this, gesture, touch);
}

bool HTLockScreenNotificationListController::presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting*,
                                                                                               const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    const auto delegate = presentingDelegate();
    return delegate && delegate->presentingControllerGestureRecognizerShouldBegin(this, gesture);
}

void HTLockScreenNotificationListController::presentingControllerWillHandleGesture(HTCoordinatedPresenting*,
                                                                                    const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (const auto delegate = presentingDelegate())
        delegate->presentingControllerWillHandleGesture(this, gesture);
}

void HTLockScreenNotificationListController::presentingControllerDidFinishPresentation(HTCoordinatedPresenting*)
{
    if (const auto delegate = presentingDelegate())
        delegate->presentingControllerDidFinishPresentation(this);
}

void HTLockScreenNotificationListController::_rejoinCoordinatedPresentersIfNeeded()
{
    if (const auto owner = delegate()) {
        owner->removeCoordinatedPresentingController(self());
        if (!listItems_.empty())
            owner->addCoordinatedPresentingController(self());
    }
}

void HTLockScreenNotificationListController::_addBounceAnimator()
{
    bounceAnimator_ = HTLockScreenBounceAnimator::withView(notificationView_);
    bounceAnimator_->setSettings(HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->horizontalBounceSettings());
    bounceAnimator_->setPresentingDelegate(self());
    _rejoinCoordinatedPresentersIfNeeded();
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    bounceAnimator_->setShouldBeginBlock([weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        const auto me = weakSelf.lock();
        const auto delegate = me ? me->presentingDelegate() : nullptr;
        if (!delegate || !recognizer)
            return false;
        if (!delegate->presentingControllerGestureRecognizerShouldBegin(me.get(), recognizer))
            return false;
        const auto root = me->view();
        const FNPoint window = root ? root->convertPointToView(recognizer->locationInView(root), nullptr) : FNPoint{0, 0};
        const auto cell = me->cellAtTouchLocation(window);
        return cell && cell->lockScreenActionContext() != nullptr;
    });
    bounceAnimator_->setPrepareBlock([weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (const auto me = weakSelf.lock())
            me->beginPresentationWithTouchLocation(recognizer->locationInView(me->view()), nullptr);
    });
    bounceAnimator_->setTranslateBlock([weakSelf](float translation) {
        if (const auto me = weakSelf.lock())
            me->updateTransitionWithTouchLocationVelocity({translation, 0}, {0, 0});
    });
    const auto finish = [weakSelf] {
        if (const auto me = weakSelf.lock()) {
            me->endTransitionWithVelocityWasCancelledCompletion({0, 0}, false, nullptr);
            me->presentingControllerDidFinishPresentation(nullptr);
        }
    };
    bounceAnimator_->setCompletedBlock(finish);
    bounceAnimator_->setCanceledBlock(finish);
}
