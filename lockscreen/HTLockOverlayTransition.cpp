#include "lockscreen/HTLockOverlayTransition.h"

#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"

#include <cstdio>

namespace {

constexpr const char* kTransitionNotificationListRequester = "NotificationList";

bool transitionIsFullScreenContent(const std::shared_ptr<HTLockOverlayContext>& context)
{
    return context && context->priority() == HTLockOverlayTransition::kFullScreenContentPriority;
}

} // namespace

HTLockOverlayTransition::HTLockOverlayTransition(std::shared_ptr<HTLockOverlayContext> from,
                                                 std::shared_ptr<HTLockOverlayContext> to,
                                                 std::shared_ptr<HTLockScreenViewController> lockScreenViewController)
    : from_(std::move(from)), to_(std::move(to)), lockScreenVC_(std::move(lockScreenViewController))
{
}

std::string HTLockOverlayTransition::underlayRequesterNameForContext(const HTLockOverlayContext* context)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "OverlayContext:%p", static_cast<const void*>(context));
    return buffer;
}

void HTLockOverlayTransition::performTransitionWithAnimationFactoryCompletion(
    const std::shared_ptr<GWUIAnimationFactory>& factory, std::function<void()> completion)
{
    auto view = lockScreenVC_->lockScreenView();
    auto toVC = to_ ? to_->viewController() : nullptr;
    auto fromVC = from_ ? from_->viewController() : nullptr;
    auto toView = toVC ? toVC->overlayView() : nullptr;
    auto fromView = fromVC ? fromVC->overlayView() : nullptr;
    const std::string toRequester = underlayRequesterNameForContext(to_.get());
    const std::string fromRequester = underlayRequesterNameForContext(from_.get());
    const bool animated = factory != nullptr;
    const double duration = factory ? factory->duration() : 0;
    const bool hideTo = (view && view->_lockContentOverlaysShouldBeHidden()) || (toVC && toVC->shouldBeHidden());

    if (toVC) {
        toVC->beginAppearanceTransition(true, animated);
        lockScreenVC_->addChildViewController(toVC);
        if (view && toView) {
            toView->setAlpha(0);
            view->_addLockContentOverlay(toView);
        }
    }
    if (fromVC) {
        fromVC->beginAppearanceTransition(false, animated);
        fromVC->willMoveToParentViewController(nullptr);
    }

    // Full-screen content covers the lock content entirely: it goes under the first such
    // overlay and comes back after the last.
    const bool fromFull = transitionIsFullScreenContent(from_);
    const bool toFull = transitionIsFullScreenContent(to_);
    if (view && toFull && !fromFull) {
        std::weak_ptr<HTLockScreenView> weakView = view;
        GWUIAnimationFactory::animateWithFactoryActions(GWUIAnimationFactory::factoryWithDuration(duration / 3), [weakView, toRequester] {
            if (auto shown = weakView.lock())
                shown->setLockContentHiddenForRequester(true, toRequester);
        });
    } else if (view && fromFull && !toFull) {
        std::weak_ptr<HTLockScreenView> weakView = view;
        GWUIAnimationFactory::animateWithFactoryActions(
            GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(duration / 3, duration * 0.5, nullptr),
            [weakView, fromRequester] {
                if (auto shown = weakView.lock())
                    shown->setLockContentHiddenForRequester(false, fromRequester);
            });
    } else if (view && fromFull && toFull) {
        view->setLockContentHiddenForRequester(true, toRequester);
        view->setLockContentHiddenForRequester(false, fromRequester);
    }

    auto to = to_;
    auto from = from_;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [view, toView, fromView, hideTo, toRequester, fromRequester, to, from] {
            if (toView)
                toView->setAlpha(hideTo ? 0 : 1);
            if (fromView)
                fromView->setAlpha(0);
            if (view) {
                if (toView && toView->style() != HTLockOverlayView::kNoUnderlayStyle)
                    view->_addLockContentUnderlayWithRequester(toRequester);
                if (fromView && fromView->style() != HTLockOverlayView::kNoUnderlayStyle)
                    view->_removeLockContentUnderlayWithRequester(fromRequester);
                // Without an overlay's underlay the content keeps the lock screen's own.
                const bool overlayUnderlay = view->_hasLockContentUnderlayRequesterOtherThanRequester(kTransitionNotificationListRequester);
                view->_setLockContentUnderlayPropertiesFactoryOverride(
                    overlayUnderlay && toView ? toView->underlayPropertiesFactory() : nullptr);
            }
            if (to && to->activationBlock())
                to->activationBlock()();
            if (from && from->deactivationBlock())
                from->deactivationBlock()();
        },
        [view, toVC, fromVC, fromView, owner = lockScreenVC_, completion = std::move(completion)](bool) {
            if (toVC) {
                toVC->didMoveToParentViewController(owner);
                toVC->endAppearanceTransition();
            }
            if (view && fromView)
                view->_removeLockContentOverlay(fromView);
            if (fromVC) {
                fromVC->removeFromParentViewController();
                fromVC->endAppearanceTransition();
            }
            if (completion)
                completion();
        });
}
