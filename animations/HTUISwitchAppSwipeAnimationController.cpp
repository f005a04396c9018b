#include "animations/HTUISwitchAppSwipeAnimationController.h"

#include "animations/HTStretchTransformer.h"
#include "animations/HTSwitchAppDosidoAnimator.h"
#include "applications/HTApplication.h"
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTAppView.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "toolkit/PWApplication.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The wallpaper request of the swipe, above the launches' own.
constexpr int kSwipeWallpaperPriority = 10;
constexpr int kSwipeWallpaperVariant = 1;
constexpr HTLayoutRoleMask kSwipeAllMainRoles = 14;
// What the outgoing and the incoming content keep between them, whatever their layouts' margins.
constexpr double kSwipeVisibleGap = 100;

// The orientation the swipe gesture latched: the interface's.
int swipeGestureOrientation()
{
    auto application = PWApplication::sharedApplication();
    return application ? application->statusBarOrientation() : 1;
}

std::string swipePrimaryBundleIdentifier(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
{
    auto application = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
    return application ? application->bundleIdentifier() : "(null)";
}

// The union of the frames of a picture's element views; none without any.
std::optional<FNRect> swipeElementsUnion(const std::shared_ptr<PWView>& picture)
{
    std::optional<FNRect> united;
    if (!picture)
        return united;
    for (const auto& element : picture->subviews()) {
        const FNRect frame = element->frame();
        if (!united) {
            united = FNRect::make(frame.minX(), frame.minY(), frame.maxX() - frame.minX(), frame.maxY() - frame.minY());
            continue;
        }
        const double minX = std::min(united->minX(), frame.minX()), minY = std::min(united->minY(), frame.minY());
        const double maxX = std::max(united->maxX(), frame.maxX()), maxY = std::max(united->maxY(), frame.maxY());
        united = FNRect::make(minX, minY, maxX - minX, maxY - minY);
    }
    return united;
}

const FNObject* swipeAnimatorObject(const std::shared_ptr<HTDosidoAnimatorProtocol>& animator)
{
    return dynamic_cast<const FNObject*>(animator.get());
}

void swipeDiscardPicture(std::shared_ptr<PWView>& picture)
{
    if (picture) {
        picture->removeFromSuperview();
        HTSceneLayoutAnimationWrapperView::invalidateWrapperView(picture);
    }
    picture = nullptr;
}

// What the swipe's pictures show: the start live, a side a live snapshot.
constexpr std::uint32_t kSwipeDisplayModeOptions = 65;

} // namespace

HTUISwitchAppSwipeAnimationController::HTUISwitchAppSwipeAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(request), startingContext_(request ? request->applicationContext() : nullptr)
{
}

std::shared_ptr<GWUIAnimationFactory> HTUISwitchAppSwipeAnimationController::_animationFactory()
{
    if (!animationFactory_)
        animationFactory_ = GWUIAnimationFactory::factoryWithDurationTimingFunction(
            HTDosidoAnimator::defaultDuration(), LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut));
    return animationFactory_;
}

bool HTUISwitchAppSwipeAnimationController::_currentAnimatorIsStretch() const
{
    return dynamic_cast<HTStretchTransformer*>(currentAnimator_.get()) != nullptr;
}

std::shared_ptr<PWView> HTUISwitchAppSwipeAnimationController::_newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(
    const std::shared_ptr<HTLayoutState>& layout, HTLayoutRoleMask mask, int displayMode)
{
    auto controller = _mainDisplayLayoutController();
    if (controller && layout && controller->_isCurrentlyTransitioning()) {
        auto picture = controller->animationWrapperViewForLayoutStateRoleMask(layout, mask);
        picture->setAppViewsDisplayModeWithOptions(displayMode, kSwipeDisplayModeOptions);
        return picture;
    }
    // Outside a layout transition there is nothing to picture but the screen itself.
    auto container = containerView();
    return std::make_shared<PWView>(container ? container->bounds() : FNRect{});
}

void HTUISwitchAppSwipeAnimationController::_startAnimation()
{
    auto controller = _mainDisplayLayoutController();
    startingView_ = _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(
        startingContext_ ? startingContext_->layoutState() : nullptr, kSwipeAllMainRoles, HTAppViewDisplayModeLiveContent);
    if (auto container = containerView())
        container->addSubview(startingView_);
    if (controller)
        controller->view()->setHidden(true);
    // Committed from here on; it finishes only when an animator completes.
    _noteAnimationDidCommitWithSettings(true, _animationFactory()->settings());
}

void HTUISwitchAppSwipeAnimationController::startAnimatingInDirectionWithContext(
    std::uint32_t direction, std::shared_ptr<HTWorkspaceApplicationTransitionContext> context)
{
    FN_ASSERT(!isComplete(), "already complete");
    if (direction == currentDirection_)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "newDirection != _currentDirection"));
    if (direction == HTDosidoDirectionUnknown)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "newDirection != HTDosidoDirectionUnknown"));
    targetContext_ = std::move(context);
    auto controller = _mainDisplayLayoutController();
    auto target = targetContext_ ? targetContext_->layoutState() : nullptr;
    auto start = startingContext_ ? startingContext_->layoutState() : nullptr;
    HTLayoutRoleMask mask = kSwipeAllMainRoles;
    HTLayoutRoleEnumerateMainRoles([&](HTLayoutRole role) {
        auto from = start ? start->elementWithRole(role) : nullptr;
        auto to = target ? target->elementWithRole(role) : nullptr;
        const bool same = from == to || (from && to && from->isEqual(to.get()));
        if (same)
            mask &= ~HTLayoutRoleMaskForRole(role);
        if (!controller)
            return;
        if (auto element = controller->_layoutElementControllerForLayoutRole(role))
            element->view()->setHidden(!same);
        if (auto element = controller->_transitioningFromLayoutElementControllerForLayoutRole(role))
            element->view()->setHidden(!(same && target));
    });
    // The roles that do not move stay live.
    if (controller)
        controller->view()->setHidden(false);
    auto container = containerView();
    swipeDiscardPicture(startingView_);
    startingView_ = _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(start, mask, HTAppViewDisplayModeLiveContent);
    if (container)
        container->addSubview(startingView_);
    swipeDiscardPicture(targetView_);
    if (targetContext_) {
        targetView_ = _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(target, mask, HTAppViewDisplayModeLiveSnapshot);
        if (container)
            container->addSubview(targetView_);
    }
    if (currentAnimator_) {
        _addAuditHistoryAndDebugLogWithFormat("Cancelling animator: %@", swipeAnimatorObject(currentAnimator_));
        currentAnimator_->cancelDosido();
        currentAnimator_ = nullptr;
    }
    if (direction == HTDosidoDirectionRight || direction == HTDosidoDirectionLeft) {
        _addAuditHistoryAndDebugLogWithFormat("Swapping directions to: %@", HTStringFromDosidoDirection(direction));
        _startAnimatingInDirection(direction);
    }
}

void HTUISwitchAppSwipeAnimationController::_startAnimatingInDirection(std::uint32_t direction)
{
    if (currentAnimator_)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "_currentAnimator == nil"));
    auto animator = targetContext_ ? _newDosidoAnimatorForDirection(direction) : _newStretchTransformerForDirection(direction);
    currentDirection_ = direction;
    currentAnimator_ = animator;
    const auto& shown = targetContext_ ? targetContext_ : startingContext_;
    HTWallpaperStyle style = 2;
    auto layout = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(shown ? shown->layoutState() : nullptr);
    if (layout && layout->wallpaperMode() == HTLayoutWallpaperModeUnstyled)
        if (auto entity = shown->applicationForLayoutRole(HTLayoutRolePrimary); entity && entity->application())
            style = entity->application()->wallpaperStyle();
    HTWallpaperController::sharedInstance()->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        style, kSwipeWallpaperPriority, kSwipeWallpaperVariant, targetContext_ ? _animationFactory() : nullptr);
    auto weakSelf = _weakSelfAs<HTUISwitchAppSwipeAnimationController>();
    std::weak_ptr<HTDosidoAnimatorProtocol> weakAnimator = animator;
    animator->animateDosidoWithFactoryCompletion(_animationFactory(), [weakSelf, weakAnimator](bool finished) {
        auto self = weakSelf.lock();
        auto animator = weakAnimator.lock();
        if (!self)
            return;
        self->_addAuditHistoryAndDebugLogWithFormat("Animator completed: %@", swipeAnimatorObject(self->currentAnimator_));
        self->_animatorFinishedAnimating(animator, finished);
    });
}

std::shared_ptr<HTDosidoAnimatorProtocol> HTUISwitchAppSwipeAnimationController::_newDosidoAnimatorForDirection(std::uint32_t direction)
{
    if (!targetContext_)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "_targetTransitionContext != nil"));
    const FNRect starting = swipeElementsUnion(startingView_).value_or(FNRect{});
    const FNRect target = swipeElementsUnion(targetView_).value_or(FNRect{});
    const double margin = direction == HTDosidoDirectionLeft
                              ? startingView_->bounds().size.width - starting.maxX() + target.minX()
                              : starting.minX() + targetView_->bounds().size.width - target.maxX();
    auto animator = std::make_shared<HTSwitchAppDosidoAnimator>(containerView(), swipeGestureOrientation());
    animator->setStepped(true);
    animator->setDirection(direction);
    animator->setSpacingBetweenViews(static_cast<float>(kSwipeVisibleGap - margin));
    animator->setFromView(startingView_);
    animator->setToView(targetView_);
    _addAuditHistoryAndDebugLogWithFormat("Created new dosido animator to %@: %@", swipePrimaryBundleIdentifier(targetContext_),
                                          static_cast<const FNObject*>(animator.get()));
    return animator;
}

std::shared_ptr<HTDosidoAnimatorProtocol> HTUISwitchAppSwipeAnimationController::_newStretchTransformerForDirection(std::uint32_t direction)
{
    if (targetContext_)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "_targetTransitionContext == nil"));
    auto animator = std::make_shared<HTStretchTransformer>(containerView(), direction == HTDosidoDirectionRight ? 2u : 3u,
                                                           swipeGestureOrientation());
    animator->setView(startingView_);
    _addAuditHistoryAndDebugLogWithFormat("Created new stretch animator: %@", static_cast<const FNObject*>(animator.get()));
    return animator;
}

float HTUISwitchAppSwipeAnimationController::stepPercentage() const
{
    return currentAnimator_ ? currentAnimator_->stepPercentage() : 0.0f;
}

void HTUISwitchAppSwipeAnimationController::setStepPercentage(float percentage)
{
    if (!currentAnimator_)
        return;
    if (!_currentAnimatorIsStretch())
        _setInteractiveApplicationTransitionAnimationPercentage(percentage);
    currentAnimator_->setStepPercentage(percentage);
}

void HTUISwitchAppSwipeAnimationController::finishSteppingForwardToEnd()
{
    // A swipe toward no application always springs back.
    if (!targetContext_) {
        finishSteppingBackwardToStart();
        return;
    }
    endingContext_ = targetContext_;
    _addAuditHistoryAndDebugLogWithFormat("Step forward to end: %@", swipeAnimatorObject(currentAnimator_));
    _finishCurrentAnimatorTowards(true);
}

void HTUISwitchAppSwipeAnimationController::finishSteppingBackwardToStart()
{
    _addAuditHistoryAndDebugLogWithFormat("Step backward to start: %@", swipeAnimatorObject(currentAnimator_));
    endingContext_ = startingContext_;
    _finishCurrentAnimatorTowards(false);
}

void HTUISwitchAppSwipeAnimationController::_finishCurrentAnimatorTowards(bool forward)
{
    if (!currentAnimator_) {
        _noteAnimationDidFinish();
        return;
    }
    if (!_currentAnimatorIsStretch()) {
        // The transition block runs on for the distance the finger left.
        const double from = currentAnimator_->stepPercentage();
        const double to = forward ? 1.0 : 0.0;
        _animateInteractiveApplicationTransitionFromPercentageToPercentageWithSettings(
            from, to, GWAnimationSettings::settingsWithDuration(std::fabs(to - from) * _animationFactory()->settings()->duration()));
    }
    if (forward)
        currentAnimator_->finishSteppingForwardToEnd();
    else
        currentAnimator_->finishSteppingBackwardToStart();
}

void HTUISwitchAppSwipeAnimationController::_animatorFinishedAnimating(const std::shared_ptr<HTDosidoAnimatorProtocol>& animator,
                                                                       bool finished)
{
    (void)finished;
    if (currentAnimator_ != animator)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "_currentAnimator == animator"));
    FN_ASSERT(!isComplete(), "already complete");
    // Success says nothing of the way it went; the ending context does.
    _noteAnimationDidFinish();
}

void HTUISwitchAppSwipeAnimationController::_didComplete()
{
    HTWallpaperController::sharedInstance()->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
        kSwipeWallpaperPriority, kSwipeWallpaperVariant, nullptr);
    HTUIMainScreenAnimationController::_didComplete();
}

void HTUISwitchAppSwipeAnimationController::_dropPictures()
{
    swipeDiscardPicture(startingView_);
    swipeDiscardPicture(targetView_);
}

void HTUISwitchAppSwipeAnimationController::_cancelAnimation()
{
    // Cut short before any finish (home forced, the transaction interrupted): nothing moved, so
    // the swipe ends where it started.
    if (!endingContext_)
        endingContext_ = startingContext_;
    HTUIMainScreenAnimationController::_cancelAnimation();
}

void HTUISwitchAppSwipeAnimationController::_cleanupAnimation()
{
    _addAuditHistory("Cleaning up animation.");
    if (auto controller = _mainDisplayLayoutController())
        controller->view()->setHidden(false);
    _dropPictures();
    if (currentAnimator_) {
        currentAnimator_->cancelDosido();
        currentAnimator_ = nullptr;
    }
    HTUIMainScreenAnimationController::_cleanupAnimation();
}

FNValue::Dictionary HTUISwitchAppSwipeAnimationController::_customizedDescriptionProperties() const
{
    FNValue::Dictionary properties = HTUIMainScreenAnimationController::_customizedDescriptionProperties();
    properties["startingApp"] = FNValue(swipePrimaryBundleIdentifier(startingContext_));
    if (targetContext_)
        properties["targetApp"] = FNValue(swipePrimaryBundleIdentifier(targetContext_));
    if (endingContext_)
        properties["endingApp"] = FNValue(swipePrimaryBundleIdentifier(endingContext_));
    if (auto animator = swipeAnimatorObject(currentAnimator_))
        properties["currentAnimator"] = FNValue(animator->description());
    properties["currentDirection"] = FNValue(static_cast<long long>(currentDirection_));
    return properties;
}
