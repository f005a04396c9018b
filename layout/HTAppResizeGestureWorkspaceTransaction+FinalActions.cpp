/*
 * Turns the end of a resize gesture into one final action and carries it out. Position and
 * velocity give a region, region and gesture state give the action, and the action selects the
 * affected roles, the transition context, the resize UI states to wait for and the target frames.
 * While a workspace transaction or an earlier final action is running, the decision is put off and
 * made again from the same gesture values. A dispatch group joins the child transaction and the
 * view animation, and its end releases waiting decisions and lets the resize UI go.
 */
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"

#include "foundation/FNAssert.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include <algorithm>

namespace {

constexpr double kFlingVelocity = 3000;
constexpr double kOverlayDismissalDistance = 10;
constexpr double kOverlayDismissalVelocity = 50;
constexpr unsigned kBeginFromCurrentState = 4;
constexpr unsigned kPrimaryRoleMask = 4;
constexpr int kEnded = static_cast<int>(PWGestureRecognizerState::Ended);
constexpr int kCancelled = static_cast<int>(PWGestureRecognizerState::Cancelled);

} // namespace

std::string HTStringFromAppResizeFinalAction(unsigned action)
{
    switch (action) {
    case HTAppResizeFinalActionNone:
        return "none";
    case HTAppResizeFinalActionSuspendPrimary:
        return "suspend primary";
    case HTAppResizeFinalActionSuspendPinnedSide:
        return "suspend side (pinned)";
    case HTAppResizeFinalActionResizeSideToHalf:
        return "resize side to half";
    case HTAppResizeFinalActionResizeSideToNarrow:
        return "resize side to narrow";
    case HTAppResizeFinalActionPinSide:
        return "pin side";
    case HTAppResizeFinalActionSuspendOverlaySide:
        return "suspend side (overlay)";
    case HTAppResizeFinalActionUnpinSide:
        return "unpin side";
    case HTAppResizeFinalActionUnsupportedPinSide:
        return "unsupported pin side";
    default:
        return "";
    }
}

// Sharpens the region by how the gesture left it. In SlideSideOff a velocity of 3200 becomes
// WillSuspendSide, while exactly 3000 does not; in SlidePrimaryOff -3200 becomes
// WillSuspendPrimary. An overlay being slid off is dismissed from whatever region at distance 12
// and velocity 60, but not at 12 and 40.
void HTAppResizeGestureWorkspaceTransaction::
    _resizeGestureFinishedWithStateDividerPositionVelocityAbsoluteDistanceTraveledDirectionalDistanceTraveledNumberOfTouches(
        int state, double position, double velocity, double absoluteDistance, double directionalDistance, unsigned touches)
{
    unsigned region = _resizeGestureRegionForLocation(position);
    if (velocity > kFlingVelocity && region == HTAppResizeGestureRegionSlideSideOff)
        region = HTAppResizeGestureRegionWillSuspendSide;
    else if (directionalDistance > kOverlayDismissalDistance && velocity > kOverlayDismissalVelocity && slidingOffOverlaySideApp_)
        region = HTAppResizeGestureRegionWillSuspendSide;
    else if (velocity < -kFlingVelocity && region == HTAppResizeGestureRegionSlidePrimaryOff)
        region = HTAppResizeGestureRegionWillSuspendPrimary;
    _resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(state, region, velocity, absoluteDistance, touches);
}

// Runs once per attempt rather than once per gesture: it either starts the final action or
// arranges to be called again with the same arguments. The action is worked out afresh each time,
// because the layout may have changed during the wait.
void HTAppResizeGestureWorkspaceTransaction::_resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(
    int state, unsigned region, double velocity, double distance, unsigned touches)
{
    const unsigned action = _finalActionForGestureStateGestureRegionDistanceTraveledNumberOfTouches(state, region, distance, touches);
    if (action == HTAppResizeFinalActionSuspendOverlaySide)
        finishingWithOverlaySideAppDismissal_ = true;
    // The manager serves as the identity of the resize session: a retry that finds another one in
    // place does nothing. The weak pointer keeps a waiting block from prolonging the transaction's
    // life.
    const auto manager = resizeUIManager_;
    std::weak_ptr<HTAppResizeGestureWorkspaceTransaction> weak = weakSelf();
    const auto again = [weak, manager, state, region, velocity, distance, touches] {
        auto transaction = weak.lock();
        if (transaction && transaction->resizeUIManager_ == manager)
            transaction->_resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(state, region, velocity,
                                                                                                          distance, touches);
    };
    if (!performingFinalAction_ && currentWorkspaceTransaction_) {
        // A speculative resize still runs: decide again once it is over.
        const auto factory = resizeGestureZoomAnimationFactory();
        if (manager && manager->waitingToObscureAppsDuringShowing() && manager->isShowingResizeUI() &&
            _shouldObscureAppsBeforePerformingFinalAction(action))
            manager->obscureAppsDuringShowingWithAnimationFactory(factory);
        // Two things hold back the retry: the views' animation towards the provisional targets and
        // the running workspace transaction. Without a manager only the second applies.
        auto group = std::make_shared<FNDispatchGroup>();
        if (manager) {
            group->enter();
            manager->addNotificationHandlerForStateUsingBlock(
                _requiredResizeUIStateBeforeAnimatingViewsForFinalAction(action), [weak, manager, action, factory, velocity, group] {
                    // Each path out of the handler has to leave the group, or the retry would
                    // never run.
                    auto transaction = weak.lock();
                    if (!transaction || transaction->resizeUIManager_ != manager) {
                        group->leave();
                        return;
                    }
                    transaction->_animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
                        action, factory, velocity, [group] { group->leave(); });
                });
        }
        group->enter();
        _performWhenCurrentWorkspaceTransactionCompletesUsingBlock([group] { group->leave(); });
        group->notify(FNQueue::main(), again);
        return;
    }
    _addAuditHistoryAndDebugLogWithFormat("Gesture finished with state: %li, region: %@, distance traveled: %f, number of touches: %lu, "
                                          "final action: %@",
                                          static_cast<long>(state), HTStringFromAppResizeGestureRegion(region), distance,
                                          static_cast<unsigned long>(touches), HTStringFromAppResizeFinalAction(action));
    _invalidateTimers();
    if (!performingFinalAction_) {
        _performFinalActionVelocityCompletionHandler(action, velocity, nullptr);
        return;
    }
    // The count tells the running action that another decision is waiting, so that it keeps the
    // resize UI up. The retry takes its own count back first, as it may have to queue and count
    // itself again.
    ++pendingFinalActionCount_;
    _performWhenCurrentFinalActionCompletesUsingBlock([weak, again] {
        if (auto transaction = weak.lock())
            --transaction->pendingFinalActionCount_;
        again();
    });
}

// The first match wins: unfinished gestures, suspensions, overlay drags, width changes, then
// pinning. The order matters, since a region that suspends an app would otherwise be judged by its
// width.
unsigned HTAppResizeGestureWorkspaceTransaction::_finalActionForGestureStateGestureRegionDistanceTraveledNumberOfTouches(
    int state, unsigned region, double distance, unsigned touches) const
{
    const bool pinned = _sideStyle() == HTSideAppPresentationStylePinned;
    // A gesture that did not end normally does nothing, with one exception: a single touch on a
    // pinned side app, cancelled before it moved 5. Distance 3 gives UnpinSide, distance 5 gives
    // None.
    if (state != kEnded)
        return state == kCancelled && pinned && touches == 1 && distance < 5 ? HTAppResizeFinalActionUnpinSide : HTAppResizeFinalActionNone;
    if (region == HTAppResizeGestureRegionWillSuspendSide)
        return slidingOffOverlaySideApp_ ? HTAppResizeFinalActionSuspendOverlaySide : HTAppResizeFinalActionSuspendPinnedSide;
    // A primary with the attributes asked for is suspended only by a full resize gesture; a lesser
    // one gives None.
    if (region == HTAppResizeGestureRegionWillSuspendPrimary && !slidingOffOverlaySideApp_)
        return _primaryHasAttributes(HTLayoutElementAttributeMosaicCapable | HTLayoutElementAttributeDynamicResizing) &&
                       !lastGestureWasFullResizeGesture_
                   ? HTAppResizeFinalActionNone
                   : HTAppResizeFinalActionSuspendPrimary;
    // An overlay drag that got this far is no dismissal. Past a distance of 2 the overlay goes
    // back to its place; at 2 or less the touch may still lead to a resize or a pin.
    if (slidingOffOverlaySideApp_ && (region == HTAppResizeGestureRegionWillSuspendPrimary || distance > 2))
        return HTAppResizeFinalActionNone;
    const HTSideAppPresentationWidth width = _sideAppWidthForResizeGestureRegion(region);
    if (width != _sideWidth())
        return width == HTSideAppPresentationWidthHalfScreen ? HTAppResizeFinalActionResizeSideToHalf
                                                             : HTAppResizeFinalActionResizeSideToNarrow;
    // One touch on an unpinned side app asks for pinning, except on a side switcher being slid
    // off. If pinning is not possible the result is UnsupportedPinSide, which leaves the layout
    // alone but still animates the views back.
    if (touches == 1 && !pinned && (!slidingOffOverlaySideApp_ || !_sideIsSideSwitcher()))
        return lastGestureWasFullResizeGesture_ && _pinningEnabled() && _primaryHasAttributes(HTLayoutElementAttributeMosaicCapable)
                   ? HTAppResizeFinalActionPinSide
                   : HTAppResizeFinalActionUnsupportedPinSide;
    return HTAppResizeFinalActionNone;
}

// Dismissing an overlay affects no role, and pinning one affects just the primary, which has to
// make room. The default keeps the manager's current roles, or 0 without a manager.
unsigned HTAppResizeGestureWorkspaceTransaction::_affectedLayoutRolesForFinalAction(unsigned action) const
{
    const unsigned current = resizeUIManager_ ? resizeUIManager_->affectedLayoutRoles() : 0;
    switch (action) {
    case HTAppResizeFinalActionPinSide:
        return slidingOffOverlaySideApp_ ? kPrimaryRoleMask : current;
    case HTAppResizeFinalActionSuspendOverlaySide:
        return 0;
    case HTAppResizeFinalActionUnpinSide:
        return _sideWidth() == HTSideAppPresentationWidthNarrow ? kPrimaryRoleMask : current;
    case HTAppResizeFinalActionUnsupportedPinSide:
        return slidingOffOverlaySideApp_ ? 0 : current;
    default:
        return current;
    }
}

// Null means no layout change: for None, for UnsupportedPinSide and whenever there is no layout
// state. The caller then runs the view animation without a child transaction.
std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTAppResizeGestureWorkspaceTransaction::_transitionContextForFinalAction(
    unsigned action) const
{
    auto state = _layoutState();
    if (!state)
        return nullptr;
    switch (action) {
    case HTAppResizeFinalActionSuspendPrimary:
        return state->transitionContextForSuspendingPrimaryApp();
    case HTAppResizeFinalActionSuspendPinnedSide:
    case HTAppResizeFinalActionSuspendOverlaySide:
        return state->transitionContextForSuspendingSideApp();
    case HTAppResizeFinalActionResizeSideToHalf:
        return state->transitionContextForResizingSideAppToWidth(HTSideAppPresentationWidthHalfScreen);
    case HTAppResizeFinalActionResizeSideToNarrow:
        return state->transitionContextForResizingSideAppToWidth(HTSideAppPresentationWidthNarrow);
    case HTAppResizeFinalActionPinSide:
        return state->transitionContextForSettingSideAppPinned(true);
    case HTAppResizeFinalActionUnpinSide:
        return state->transitionContextForSettingSideAppPinned(false);
    default:
        return nullptr;
    }
}

bool HTAppResizeGestureWorkspaceTransaction::_shouldObscureAppsBeforePerformingFinalAction(unsigned action)
{
    return action != HTAppResizeFinalActionNone && action != HTAppResizeFinalActionSuspendOverlaySide &&
           action != HTAppResizeFinalActionUnsupportedPinSide;
}

// Tells how far the resize UI must have come before views may move. Pinning and unpinning wait
// until it is Visible, while suspending or resizing pinned apps needs only ConstructingViews. An
// overlay that is dismissed or returns to its place needs only Idle.
unsigned HTAppResizeGestureWorkspaceTransaction::_requiredResizeUIStateBeforeAnimatingViewsForFinalAction(unsigned action) const
{
    switch (action) {
    case HTAppResizeFinalActionNone:
    case HTAppResizeFinalActionUnsupportedPinSide:
        return slidingOffOverlaySideApp_ ? HTMainDisplaySceneLayoutResizeUIStateIdle : HTMainDisplaySceneLayoutResizeUIStateConstructingViews;
    case HTAppResizeFinalActionSuspendPrimary:
    case HTAppResizeFinalActionSuspendPinnedSide:
    case HTAppResizeFinalActionResizeSideToHalf:
    case HTAppResizeFinalActionResizeSideToNarrow:
        return HTMainDisplaySceneLayoutResizeUIStateConstructingViews;
    case HTAppResizeFinalActionSuspendOverlaySide:
        return HTMainDisplaySceneLayoutResizeUIStateIdle;
    default:
        return HTMainDisplaySceneLayoutResizeUIStateVisible;
    }
}

// The three actions that skip obscuring the apps can dismiss the UI from Idle; the others let it
// become Visible first.
unsigned HTAppResizeGestureWorkspaceTransaction::_requiredResizeUIStateBeforeDismissingResizeUIForFinalAction(unsigned action)
{
    switch (action) {
    case HTAppResizeFinalActionNone:
    case HTAppResizeFinalActionSuspendOverlaySide:
    case HTAppResizeFinalActionUnsupportedPinSide:
        return HTMainDisplaySceneLayoutResizeUIStateIdle;
    default:
        return HTMainDisplaySceneLayoutResizeUIStateVisible;
    }
}

// Callers test performingFinalAction_ first, as only one action may run at a time. The child
// transaction and the animation each enter the group, and the notify block at the end clears the
// flag, so a missed leave would hold up later final actions.
void HTAppResizeGestureWorkspaceTransaction::_performFinalActionVelocityCompletionHandler(unsigned action, double velocity,
                                                                                        Completion completion)
{
    FN_ASSERT(!performingFinalAction_, "Already performing final resize action!");
    performingFinalAction_ = true;
    const auto factory = resizeGestureZoomAnimationFactory();
    // Remembered so that the late dismissal can tell whether another gesture has begun in the
    // meantime and still needs the UI.
    const unsigned gesture = currentGestureIdentifier_;
    const auto manager = resizeUIManager_;
    std::weak_ptr<HTAppResizeGestureWorkspaceTransaction> weak = weakSelf();

    auto context = _transitionContextForFinalAction(action);
    if (context && _contextShowsAnEndedApplication(*context)) {
        // The layout is left as it is; the ended application's exit, waiting behind this
        // transaction, takes it off the screen.
        _addAuditHistoryAndDebugLogWithFormat("Final action %@ dropped: an application it shows has ended",
                                              HTStringFromAppResizeFinalAction(action));
        action = HTAppResizeFinalActionNone;
        context = nullptr;
    }
    // Looked up after a dropped action has turned into None, which keeps the current roles and so
    // leaves the manager alone.
    const unsigned roles = _affectedLayoutRolesForFinalAction(action);
    if (manager && roles != manager->affectedLayoutRoles())
        manager->setAffectedLayoutRolesAnimated(roles, action != HTAppResizeFinalActionUnsupportedPinSide);
    auto child = context ? _transactionForExecutingApplicationTransitionContextEventLabel(context, "FinalResizeAction") : nullptr;
    if (_shouldObscureAppsBeforePerformingFinalAction(action) && manager && manager->waitingToObscureAppsDuringShowing() &&
        manager->isShowingResizeUI())
        manager->obscureAppsDuringShowingWithAnimationFactory(factory);

    auto group = std::make_shared<FNDispatchGroup>();
    std::function<void()> startChild = [] {};
    if (child) {
        // Entered now, although the child may start much later; otherwise the group could empty
        // after the animation and end the action before the child had run.
        group->enter();
        // Waits in a row for the resize UI to construct its views, for the current workspace
        // transaction to finish and, with the child added, for the transaction to finish again. A
        // dead transaction or a changed manager leaves the group at once.
        startChild = [weak, manager, child, group] {
            const auto add = [weak, manager, child, group] {
                auto transaction = weak.lock();
                if (!transaction || transaction->resizeUIManager_ != manager) {
                    group->leave();
                    return;
                }
                transaction->_performWhenCurrentWorkspaceTransactionCompletesUsingBlock([weak, child, group] {
                    auto transaction = weak.lock();
                    if (!transaction) {
                        group->leave();
                        return;
                    }
                    transaction->_addChildWorkspaceTransaction(child);
                    transaction->_performWhenCurrentWorkspaceTransactionCompletesUsingBlock([group] { group->leave(); });
                });
            };
            if (manager)
                manager->addNotificationHandlerForStateUsingBlock(HTMainDisplaySceneLayoutResizeUIStateConstructingViews, add);
            else
                add();
        };
    }
    // An overlay dismissal leaves the layout unchanged until the side view has slid out, and only
    // then starts the child. The other actions start the child without waiting for the animation.
    const bool startsAfterAnimation = action == HTAppResizeFinalActionSuspendOverlaySide;
    if (!startsAfterAnimation)
        startChild();

    group->enter();
    const auto animate = [weak, manager, action, factory, velocity, group, startChild, startsAfterAnimation] {
        auto transaction = weak.lock();
        if (!transaction || transaction->resizeUIManager_ != manager) {
            // Even without an animation the child's group entry has to be given back; startChild
            // does so through its own check of transaction and manager.
            if (startsAfterAnimation)
                startChild();
            group->leave();
            return;
        }
        transaction->_animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
            action, factory, velocity, [group, startChild, startsAfterAnimation] {
                if (startsAfterAnimation)
                    startChild();
                group->leave();
            });
    };
    if (manager)
        manager->addNotificationHandlerForStateUsingBlock(_requiredResizeUIStateBeforeAnimatingViewsForFinalAction(action), animate);
    else
        animate();

    for (const auto& controller : layoutViewController_->layoutElementControllers())
        if (auto view = controller->containerView())
            view->didEndResize();

    group->notify(FNQueue::main(), [weak, manager, action, gesture, completion = std::move(completion)] {
        auto transaction = weak.lock();
        if (!transaction)
            return;
        // Cleared before the waiting blocks run, since one of them may start the next final
        // action, which asserts that none is running.
        transaction->performingFinalAction_ = false;
        // With decisions still pending the UI stays for the action that follows. Otherwise it goes
        // once the required state is reached, unless the session or the gesture has changed by
        // then.
        if (manager && transaction->resizeUIManager_ == manager && transaction->pendingFinalActionCount_ == 0)
            manager->addNotificationHandlerForStateUsingBlock(_requiredResizeUIStateBeforeDismissingResizeUIForFinalAction(action),
                                                              [weak, manager, gesture] {
                                                                  auto transaction = weak.lock();
                                                                  if (transaction && transaction->resizeUIManager_ == manager &&
                                                                      transaction->currentGestureIdentifier_ == gesture)
                                                                      transaction->_dismissResizeUI();
                                                              });
        // Moved out first, because running the blocks can queue new ones. With two waiting, the
        // first may start an action, and the second then queues itself again behind it.
        auto blocks = std::move(transaction->finalActionCompletionBlocks_);
        transaction->finalActionCompletionBlocks_.clear();
        for (auto& block : blocks)
            block();
        if (completion)
            completion();
    });
}

// Targets start from the current layout state, so None and UnsupportedPinSide, which have no case
// in the switch, bring the views back to where the layout has them. Other actions overwrite what
// their outcome changes. A view without a layout element starts from its present frame.
void HTAppResizeGestureWorkspaceTransaction::_animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
    unsigned action, const std::shared_ptr<GWUIAnimationFactory>& factory, double velocity, Completion completion)
{
    auto& layout = *layoutViewController_;
    auto state = _layoutState();
    auto primaryElement = state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
    auto sideElement = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
    auto primary = _primaryView();
    auto side = _sideView();
    FNRect primaryTarget = primaryElement ? layout._visibleReferenceFrameForElementInLayoutState(primaryElement, state)
                                          : (primary ? primary->frame() : FNRect{});
    FNRect sideTarget = sideElement ? layout._visibleReferenceFrameForElementInLayoutState(sideElement, state)
                                    : (side ? side->frame() : FNRect{});
    int primaryDimming = primaryElement ? layout._dimmingLevelForElementInLayout(primaryElement, state) : 0;
    const int sideDimming = sideElement ? layout._dimmingLevelForElementInLayout(sideElement, state) : 0;
    const auto space = layout.coordinateSpaceForInterfaceOrientation(state ? state->interfaceOrientation() : layout.layoutOrientation());
    const double H = space->bounds().size.height;
    const auto appFrame = [&](HTLayoutRole role, HTSideAppPresentationStyle style, HTSideAppPresentationWidth width) {
        return _appFrameForElementWithRoleInLayoutStateWithSideAppPresentationStyleSideAppWidthInCoordinateSpaceWithHeight(role, state, style,
                                                                                                                          width, space, H);
    };
    const auto locationFrames = [&](double location, unsigned region, FNRect* primaryFrame, FNRect* sideFrame) {
        _getPrimaryAppFrameSideAppFrameGrabberHorizontalOffsetForResizeGestureLocationRegionAllowRubberbanding(primaryFrame, sideFrame, nullptr,
                                                                                                              location, region, false);
    };
    switch (action) {
    case HTAppResizeFinalActionSuspendPrimary:
        locationFrames(0, HTAppResizeGestureRegionSlidePrimaryOff, &primaryTarget, nullptr);
        // The side app takes over the primary's place, hence the Primary role for its target.
        // Overlay style asks for the frame a primary has when no pinned side app takes room from
        // it.
        sideTarget = appFrame(HTLayoutRolePrimary, HTSideAppPresentationStyleOverlay, HTSideAppPresentationWidthNarrow);
        break;
    case HTAppResizeFinalActionSuspendPinnedSide:
        primaryTarget = appFrame(HTLayoutRolePrimary, HTSideAppPresentationStyleOverlay, HTSideAppPresentationWidthNarrow);
        locationFrames(1.1, HTAppResizeGestureRegionSlideSideOff, nullptr, &sideTarget);
        break;
    case HTAppResizeFinalActionResizeSideToHalf:
    case HTAppResizeFinalActionResizeSideToNarrow: {
        const HTSideAppPresentationWidth width = action == HTAppResizeFinalActionResizeSideToHalf ? HTSideAppPresentationWidthHalfScreen
                                                                                                 : HTSideAppPresentationWidthNarrow;
        primaryTarget = appFrame(HTLayoutRolePrimary, HTSideAppPresentationStylePinned, width);
        sideTarget = appFrame(HTLayoutRoleSide, HTSideAppPresentationStylePinned, width);
        break;
    }
    case HTAppResizeFinalActionPinSide:
        primaryTarget = appFrame(HTLayoutRolePrimary, HTSideAppPresentationStylePinned, _sideWidth());
        break;
    case HTAppResizeFinalActionSuspendOverlaySide:
        locationFrames(1.0, HTAppResizeGestureRegionSlideSideOff, nullptr, &sideTarget);
        primaryDimming = 0;
        break;
    case HTAppResizeFinalActionUnpinSide:
        // Unpinning ends in the narrow overlay whatever width the side had, above a primary at
        // dimming level 1.
        primaryTarget = appFrame(HTLayoutRolePrimary, HTSideAppPresentationStyleOverlay, HTSideAppPresentationWidthNarrow);
        sideTarget = appFrame(HTLayoutRoleSide, HTSideAppPresentationStyleOverlay, HTSideAppPresentationWidthNarrow);
        primaryDimming = 1;
        break;
    default:
        break;
    }

    // Queued on the main queue rather than called directly, so the completion never runs inside an
    // animation callback. A null completion queues nothing.
    const auto done = [completion = std::move(completion)] {
        if (completion)
            FNQueue::main()->async(completion);
    };
    // A dismissal carries on with the gesture's velocity in a dynamic animation instead of the
    // factory's. It needs a side view and an overlay drag; failing either, the ordinary animation
    // below is used.
    if (action == HTAppResizeFinalActionSuspendOverlaySide && slidingOffOverlaySideApp_ && side) {
        if (primary) {
            primary->setTransform(FNAffineTransform::identity());
            primary->setFrame(primaryTarget);
            primary->layoutIfNeeded();
        }
        const int orientation = layout.layoutOrientation();
        const double extent = orientation == 3 || orientation == 4 ? side->frame().size.height : side->frame().size.width;
        const bool wantsGrabber = !_sideIsSideSwitcher();
        std::weak_ptr<HTLayoutElementContainerView> weakPrimary = primary;
        std::weak_ptr<HTLayoutElementContainerView> weakSide = side;
        std::weak_ptr<HTMainDisplaySceneLayoutViewController> weakLayout = layoutViewController_;
        // Runs from the present distance down to 0, starting at the gesture's velocity so that the
        // motion goes on without a jump.
        sideSlideAnimation_ = layout._newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(
            0, layout._distanceFromEdgeForSideAppView(), velocity);
        std::weak_ptr<HTAppResizeGestureWorkspaceTransaction> weak = weakSelf();
        sideSlideAnimation_->runWithApplierCompletion(
            [weakPrimary, weakSide, weakLayout, extent, wantsGrabber](double value, double) {
                auto side = weakSide.lock();
                auto layout = weakLayout.lock();
                // An extent of 0 would be a zero divisor below, and a negative one would give
                // std::clamp crossed bounds.
                if (!side || !layout || extent <= 0)
                    return;
                // The clamp cuts off overshoot. With extent 320, value 160 gives dimming 0.5 and
                // grabber min(2.5, 1) = 1, and value 32 gives 0.1 and 0.5. The grabber thus fades
                // only over the last fifth of the way, below 64.
                const double u = std::clamp(value, 0.0, extent);
                side->setTransform(layout->_slidingTransformForSideAppViewWithNewDistance(u));
                if (auto primary = weakPrimary.lock())
                    primary->setDimmingLevelWithPercent(1, u / extent);
                side->setWantsPinResizeGrabberWithPercent(wantsGrabber, std::min(5 * u / extent, 1.0));
            },
            [weak, weakPrimary, weakSide, done] {
                if (auto primary = weakPrimary.lock())
                    primary->setDimmingLevel(0);
                if (auto side = weakSide.lock())
                    side->setWantsPinResizeGrabber(false);
                // The animation is released on a later turn of the main queue, as dropping it here
                // could destroy it while it is still running this completion. The release is
                // queued ahead of done, so it comes before the final action's own completion.
                if (auto transaction = weak.lock())
                    FNQueue::main()->async([weak] {
                        if (auto transaction = weak.lock())
                            transaction->sideSlideAnimation_ = nullptr;
                    });
                done();
            });
        return;
    }
    GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
        factory, kBeginFromCurrentState,
        [primary, side, primaryTarget, sideTarget, primaryDimming, sideDimming] {
            if (side)
                side->setPinResizeGrabberHorizontalOffset(0);
            if (primary) {
                // The gesture's transform is cleared before the frame is set, so the target is not
                // combined with a leftover shift.
                primary->setTransform(FNAffineTransform::identity());
                primary->setFrame(primaryTarget);
                primary->setDimmingLevel(primaryDimming);
                primary->layoutIfNeeded();
            }
            if (side) {
                side->setTransform(FNAffineTransform::identity());
                side->setFrame(sideTarget);
                side->setDimmingLevel(sideDimming);
                side->layoutIfNeeded();
            }
        },
        [done](bool) { done(); });
}
