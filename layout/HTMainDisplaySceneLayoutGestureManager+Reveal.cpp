/*
 * Runs the interactive pulls that slide in a side application or bring up the side switcher. A
 * pull starts by asking the workspace for a transition, and the request's ID is kept so that a
 * second pull cannot start while the first is pending. Once the workspace builds the transaction,
 * transactionDidBegin places the view under the finger, the update methods follow the finger, and
 * the finish methods pick an outcome, animate to it and complete the transaction. If the finger
 * lifts after the request is accepted but before its transaction exists, the outcome is stored
 * under the request ID and applied when the transaction begins. transactionDidComplete then clears
 * the transaction, the ID and the stored outcome, which makes the next pull possible.
 */
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "foundation/FNAssert.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTSideSwitcherViewController.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSideAppState.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTSideAppSlideGestureWorkspaceTransaction.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include <algorithm>
#include <cmath>

namespace {

// A third answer beside 0 (failed) and 1 (succeeded): no outcome has been stored for the request,
// so the pull is still open.
constexpr long kFlagNotSet = 0x7FFFFFFF;

// Orientations 1 and 2 slide along the width. Every other value, 0 included, makes the callers
// measure along the height.
bool isPortrait(int orientation)
{
    return orientation == 1 || orientation == 2;
}

} // namespace

// Gives 1 or 0 for a stored outcome and kFlagNotSet otherwise. The update and finish methods treat
// any answer but kFlagNotSet as a pull that is already decided and leave it alone.
long HTMainDisplaySceneLayoutGestureManager::_sidePullGestureSucceededForRequestID(const std::string& requestID) const
{
    auto found = transactionRequestUUIDToRevealGestureSuccess_.find(requestID);
    if (requestID.empty() || found == transactionRequestUUIDToRevealGestureSuccess_.end())
        return kFlagNotSet;
    return found->second ? 1 : 0;
}

// Called by the finish methods when there is no transaction to finish yet. A second outcome for
// the same ID replaces the first, and the entry lives until transactionDidComplete erases it.
void HTMainDisplaySceneLayoutGestureManager::recordOutcome(const std::string& requestID, bool success)
{
    transactionRequestUUIDToRevealGestureSuccess_[requestID] = success;
}

// Turns a sliding transform into the share of the view that is showing. With a width of 400 in
// portrait, tx = 300 gives 1 - 300/400 = 0.25, and tx = -300 gives the same because only the size
// of the offset counts. The result is not clamped: an offset of 500 gives -0.25.
double HTMainDisplaySceneLayoutGestureManager::revealedFraction(const FNAffineTransform& transform, const FNSize& size) const
{
    auto state = owner_ ? owner_->layoutState() : nullptr;
    // Without an owner or a layout state, portrait is assumed, so the horizontal offset is used.
    const bool portrait = !state || isPortrait(state->interfaceOrientation());
    const double offset = portrait ? transform.tx : transform.ty;
    const double extent = portrait ? size.width : size.height;
    // An empty view counts as not revealed at all, which also avoids dividing by zero.
    return extent > 0 ? 1 - std::fabs(offset / extent) : 0;
}

// Keeps the primary and breadcrumb containers dimmed in step with the side view. Callers pass
// levels 1 and 2 while the side view is coming in or staying, and 0 and 1 once it has gone. A role
// without a container is skipped.
void HTMainDisplaySceneLayoutGestureManager::dimForReveal(double percent, int primaryLevel, int breadcrumbLevel)
{
    if (auto primary = containerForRole(HTLayoutRolePrimary))
        primary->setDimmingLevelWithPercent(primaryLevel, percent);
    if (auto breadcrumb = containerForRole(HTLayoutRoleBreadcrumb))
        breadcrumb->setDimmingLevelWithPercent(breadcrumbLevel, percent);
}

// Side-app reveal.

void HTMainDisplaySceneLayoutGestureManager::_sideAppRevealGestureBeganForActivationOfSideSwitcher(bool activation,
                                                                                                  bool sideSwitcher)
{
    // The two IDs stay set from the builder until the validator refuses the request or
    // transactionDidComplete runs, so a pull that starts in between is dropped instead of queueing
    // a second transition.
    if (sideAppRevealGestureIsActive_ || lastSideAppRevealGestureTransactionRequestUUID_ ||
        lastSideSwitcherRevealGestureTransactionRequestUUID_ || !owner_)
        return;
    // Set for activation only. A pull that dismisses the side view is tracked by its request ID
    // alone.
    if (activation)
        sideAppRevealGestureIsActive_ = true;
    // The blocks below hold the manager weakly, so a request still waiting in the workspace does
    // not keep it alive, and each block has to check that it still exists.
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = self();
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [weak, activation, sideSwitcher](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto manager = weak.lock();
            if (!manager)
                return;
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setEventLabel("HTRevealSideAppGesture");
            request->setSource(HTMainWorkspaceTransitionSourceSystemGesture);
            // Stays false when the switcher was asked for, when no side application is remembered,
            // when the remembered one is not found, or when it cannot take the side role. An
            // activation then falls back to the side switcher, and a dismissal puts the
            // deactivating entity in the side role.
            bool placed = false;
            if (activation && !sideSwitcher) {
                auto remembered = HTSceneManagerCoordinator::mainDisplaySceneManager()->sideAppState()->sideAppIdentifier();
                auto application =
                    remembered ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*remembered) : nullptr;
                auto entity = application ? HTWorkspaceApplication::entityForApplication(application) : nullptr;
                // supportedLayoutRoles is a bit mask, so the role is converted to its mask bit
                // before the test.
                if (entity && (entity->supportedLayoutRoles() & HTLayoutRoleMaskForRole(HTLayoutRoleSide))) {
                    request->modifyApplicationContext([&entity](HTWorkspaceApplicationTransitionContext& context) {
                        context.setEntityForLayoutRole(entity, HTLayoutRoleSide);
                    });
                    placed = true;
                }
            }
            if (!placed) {
                if (activation) {
                    request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                        context.setEntityForLayoutRole(HTMainWorkspaceSideSwitcherEntity::entity(), HTLayoutRoleSide);
                    });
                    // Marks a switcher that slides in like a side application. The transaction
                    // provider reads this to file the transaction under the side-app reveal,
                    // although its side entity is the switcher.
                    manager->sideSwitcherRevealGestureAsOverlayIsActive_ = true;
                } else {
                    request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                        context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
                    });
                }
            }
            // Stored while the request is being built, so that a finger lifting before the
            // transaction exists still has an ID to record its outcome under.
            manager->lastSideAppRevealGestureTransactionRequestUUID_ = request->uniqueID();
        },
        [weak](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto manager = weak.lock();
            if (!manager)
                return false;
            auto layout = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController();
            auto state = layout ? layout->layoutState() : nullptr;
            // The request is refused when the finger is no longer tracking or when there is no
            // primary application to sit beside.
            if (!manager->owner_ || !HTLayoutGestureIsTracking(manager->sideAppGrabberTongue_->edgePullGestureRecognizer()) || !state ||
                !state->elementWithRole(HTLayoutRolePrimary)) {
                // A refused request never gets a transaction, so transactionDidComplete will not
                // clean up after it. The IDs and flags must be reset here, or the guard at the
                // start of a pull would block all later ones.
                manager->lastSideAppRevealGestureTransactionRequestUUID_.reset();
                manager->lastSideSwitcherRevealGestureTransactionRequestUUID_.reset();
                manager->sideAppRevealGestureIsActive_ = false;
                manager->sideSwitcherRevealGestureAsOverlayIsActive_ = false;
                return false;
            }
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setTransactionProvider([weak](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
                                                -> std::shared_ptr<HTWorkspaceTransaction> {
                auto manager = weak.lock();
                if (!manager)
                    return nullptr;
                auto transaction = std::make_shared<HTSideAppSlideGestureWorkspaceTransaction>(request);
                transaction->setGestureRecognizer(manager->sideAppGrabberTongue_->edgePullGestureRecognizer());
                auto side = request->applicationContext()->entityForLayoutRole(HTLayoutRoleSide);
                // Decides which pair of update and finish methods drives the transaction. An
                // application, the deactivating entity or an overlay switcher goes to the side-app
                // slot and follows the sliding distance; a switcher without the overlay flag goes
                // to the switcher slot and follows transition progress. The flag is used up here
                // so that it cannot affect the next request.
                if (!side || !side->isSideSwitcherEntity() || manager->sideSwitcherRevealGestureAsOverlayIsActive_) {
                    manager->sideSwitcherRevealGestureAsOverlayIsActive_ = false;
                    manager->currentSideAppRevealWorkspaceTransaction_ = transaction;
                } else {
                    manager->currentSideSwitcherRevealWorkspaceTransaction_ = transaction;
                }
                // Without this the manager would not hear transactionDidBegin, which places the
                // view, or transactionDidComplete, which releases the IDs.
                transaction->addObserver(manager);
                return transaction;
            });
            return true;
        });
}

// Puts the side view at its resting frame, moves it out of sight with a transform when activating,
// and then slides it to where the finger already is. It relies on the layout having a side element
// by now and does nothing without one.
void HTMainDisplaySceneLayoutGestureManager::_activateSideAppViewWithInitialPositionForActivation(float position, bool activation)
{
    if (!owner_)
        return;
    auto state = owner_->layoutState();
    auto sideController = owner_->sideLayoutElementController();
    auto side = sideController ? sideController->containerView() : nullptr;
    if (!side || !state)
        return;
    side->sizeToFit();
    const FNRect frame = owner_->referenceFrameForIdentifierInLayoutState(sideController->layoutElement()->identifier(), state);
    const FNAffineTransform hiding = owner_->_transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        HTLayoutRoleSide, frame, FNAffineTransform::identity(), state);
    // The transform is cleared before the frame is set, so the frame describes the resting place
    // and all sliding is done by the transform. That is why a successful pull can end by setting
    // the identity transform.
    side->setTransform(FNAffineTransform::identity());
    side->setFrame(frame);
    side->setHidden(false);
    if (activation)
        side->setTransform(hiding);
    owner_->sceneContainerView()->bringSubviewToFront(side);
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = self();
    // Only an application gets the pin and resize grabber; the side switcher does not.
    const bool grabber = !sideElementIsSideSwitcher();
    // The finger has travelled some way by the time the transaction begins. This short animation
    // closes that gap so the view does not jump to the finger.
    PWView::animateWithDurationAnimations(0.1, [weak, side, position, frame, grabber] {
        auto manager = weak.lock();
        if (!manager || !manager->owner_)
            return;
        const FNAffineTransform sliding = manager->owner_->_slidingTransformForSideAppViewWithNewDistance(position);
        side->setTransform(sliding);
        manager->dimForReveal(manager->revealedFraction(sliding, frame.size), 1, 2);
        side->setWantsPinResizeGrabber(grabber);
        manager->dismissGrabbersWithStyleAnimated(1, false);
    });
}

void HTMainDisplaySceneLayoutGestureManager::_sideAppRevealGestureUpdatedWithDistance(float distance)
{
    // Until the transaction has been created there is no view to move, so earlier movements are
    // ignored; transactionDidBegin catches up by reading the current distance.
    if (!currentSideAppRevealWorkspaceTransaction_ || !owner_)
        return;
    // Once an outcome is stored, late finger movements must not move the view again.
    if (_sidePullGestureSucceededForRequestID(currentSideAppRevealWorkspaceTransaction_->transitionRequest()->uniqueID()) != kFlagNotSet)
        return;
    auto side = containerForRole(HTLayoutRoleSide);
    if (!side)
        return;
    const FNAffineTransform sliding = owner_->_slidingTransformForSideAppViewWithNewDistance(distance);
    side->setTransform(sliding);
    const double revealed = revealedFraction(sliding, side->frame().size);
    dimForReveal(revealed, 1, 2);
    // With a width of 400, the threshold is passed when more than 120 is showing. The note is
    // repeated for every further update beyond it, and sliding back does not withdraw it.
    if (revealed > 0.3)
        currentSideAppRevealWorkspaceTransaction_->notePassedSideAppActivationThreshold();
}

void HTMainDisplaySceneLayoutGestureManager::_finishSideAppRevealGestureWithVelocityDistanceForActivation(float velocity,
                                                                                                         float distance,
                                                                                                         bool activation)
{
    if (!owner_)
        return;
    auto side = containerForRole(HTLayoutRoleSide);
    auto state = owner_->layoutState();
    const bool portrait = !state || isPortrait(state->interfaceOrientation());
    // The extent along the sliding axis. With 400, a release at velocity 20 needs a distance of
    // 100, one at -20 needs 300, and one at 60 succeeds from any distance. Without a side view the
    // extent is 0 and the pull counts as failed.
    const double width = side ? (portrait ? side->frame().size.width : side->frame().size.height) : 0;
    // A quick pull outward always succeeds, a quick pull back only beyond three quarters; a slow
    // release needs a quarter moving out and three quarters moving back.
    const bool success = side && (velocity >= 0 || distance >= 0.75 * width) && (std::fabs(velocity) > 50 || distance >= 0.25 * width);
    // The workspace has not created the transaction yet, so there is nothing to animate or finish.
    // The outcome is left under the request ID for transactionDidBegin to pick up.
    if (!currentSideAppRevealWorkspaceTransaction_) {
        if (lastSideAppRevealGestureTransactionRequestUUID_)
            recordOutcome(*lastSideAppRevealGestureTransactionRequestUUID_, activation ? success : !success);
        sideAppRevealGestureIsActive_ = false;
        return;
    }
    // A strong copy, because the completion block below still needs the transaction after the
    // member may have been cleared.
    auto transaction = currentSideAppRevealWorkspaceTransaction_;
    if (_sidePullGestureSucceededForRequestID(transaction->transitionRequest()->uniqueID()) != kFlagNotSet)
        return;
    // success means that the side view ends up showing, while the transaction wants to know
    // whether its own request was fulfilled. For a dismissal these are opposites: a slow release
    // backwards at half the width gives success = false, the view slides away, and the transaction
    // finishes with 1.
    const bool matches = activation ? success : !success;
    const bool grabber = !sideElementIsSideSwitcher();
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = self();
    // The animation runs in units of distance, from the finger's position to the full width or to
    // 0, and takes over the finger's velocity so that the motion continues without a break.
    sideAppAnimation_ = owner_->_newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(success ? width : 0, distance,
                                                                                                       velocity);
    sideAppAnimation_->runWithApplierCompletion(
        [weak, side, width, grabber](double value, double) {
            auto manager = weak.lock();
            if (!manager || !manager->owner_ || !side)
                return;
            // Values past either end are cut off, so the view neither leaves a gap at its resting
            // place nor moves beyond its hidden one.
            const double clamped = std::clamp(value, 0.0, width);
            side->setTransform(manager->owner_->_slidingTransformForSideAppViewWithNewDistance(clamped));
            const double shown = width > 0 ? clamped / width : 0;
            manager->dimForReveal(shown, 1, 2);
            // The grabber fades in five times as fast as the view: with a width of 400 it is at
            // half strength at 40 and complete from 80 on.
            side->setWantsPinResizeGrabberWithPercent(grabber, std::min(5 * shown, 1.0));
        },
        [weak, side, success, matches, grabber, transaction] {
            auto manager = weak.lock();
            if (!manager)
                return;
            // The side controller is checked again because the layout may have lost its side
            // element while the animation ran; in that case the dimming returns to the levels for
            // no side view.
            if (success && manager->owner_ && manager->owner_->sideLayoutElementController()) {
                if (side)
                    side->setTransform(FNAffineTransform::identity());
                manager->dimForReveal(1, 1, 2);
                if (side)
                    side->setWantsPinResizeGrabber(grabber);
            } else {
                manager->dimForReveal(1, 0, 1);
                if (side)
                    side->setWantsPinResizeGrabber(false);
            }
            manager->sideAppRevealGestureIsActive_ = false;
            manager->sideAppAnimation_ = nullptr;
            // Comes last, after the view, the dimming and the manager's flags are settled, since
            // finishing leads on to transactionDidComplete. The type is 1 when the request was
            // fulfilled and -1 when it was not.
            transaction->finishWithCompletionType(matches ? 1 : -1);
        });
}

// Side-switcher reveal.

float HTMainDisplaySceneLayoutGestureManager::_progressForSideAppTransitionWithNewDistance(float distance)
{
    // The distance at which progress reaches 1. A height of 0 or less gives a progress of 0 for
    // any distance.
    const double height = HTSideSwitcherViewController::sharedInstance()->heightFromTopForFinalItemSize();
    // Up to the final size, progress is simply the ratio. Beyond it the curve joins on at exactly
    // 1 and approaches 2 without reaching it: a distance of twice the height gives 2 - 1/1.55,
    // about 1.35.
    const double x = height > 0 ? distance / height : 0;
    // Past the final size the page shrinks ever more slowly.
    return static_cast<float>(x <= 1 ? x : 2 - 1 / ((x - 1) * 0.55 + 1));
}

double HTMainDisplaySceneLayoutGestureManager::_effectiveValue(double value)
{
    // Softens the overshoot of the settling animation. Both branches meet at 1.12, since 0.57/1.5
    // = 0.38 and 1.5 - 0.38 = 1.12. Above that the result creeps towards 1.5: a value of 2 becomes
    // about 1.26.
    return value <= 1.12 ? value : 1.5 - 0.57 / (value + 0.38);
}

void HTMainDisplaySceneLayoutGestureManager::_sideSwitcherRevealGestureBegan()
{
    if (sideSwitcherRevealGestureIsActive_ || lastSideSwitcherRevealGestureTransactionRequestUUID_ || !owner_)
        return;
    // Set before the request is made because the validator checks it. A finish that arrives first
    // clears it, and the validator then refuses the request.
    sideSwitcherRevealGestureIsActive_ = true;
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = self();
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [weak](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto manager = weak.lock();
            if (!manager || !manager->owner_)
                return;
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setSource(HTMainWorkspaceTransitionSourceSystemGesture);
            request->setEventLabel("HTRevealSideSwitcherGesture");
            manager->lastSideSwitcherRevealGestureTransactionRequestUUID_ = request->uniqueID();
            auto state = manager->owner_->layoutState();
            auto side = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
            // When the switcher already holds the side role, the application it covers is found in
            // the externally managed side role instead.
            if (side && HTMainDisplaySceneLayoutViewController::elementIsSideSwitcher(side))
                side = state->elementWithRole(HTLayoutRoleExternallyManagedSide);
            auto application = side ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(side->identifier()) : nullptr;
            auto entity = application ? HTWorkspaceApplication::entityForApplication(application) : nullptr;
            // The side application moves to the externally managed role so that it stays in the
            // layout while the switcher takes its place. If no application was found, only the
            // switcher is placed.
            request->modifyApplicationContext([&entity](HTWorkspaceApplicationTransitionContext& context) {
                if (entity)
                    context.setEntityForLayoutRole(entity, HTLayoutRoleExternallyManagedSide);
                context.setEntityForLayoutRole(HTMainWorkspaceSideSwitcherEntity::entity(), HTLayoutRoleSide);
            });
        },
        [weak](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto manager = weak.lock();
            if (!manager)
                return false;
            if (!manager->owner_ || !HTLayoutGestureIsTracking(manager->sideSwitcherGrabberTongue_->edgePullGestureRecognizer()) ||
                !manager->sideSwitcherRevealGestureIsActive_) {
                // As with the side-app pull, a refusal has to clear its own state, because no
                // transaction will follow to do it.
                manager->lastSideSwitcherRevealGestureTransactionRequestUUID_.reset();
                manager->sideSwitcherRevealGestureIsActive_ = false;
                return false;
            }
            auto pressed = manager->containerForRole(HTLayoutRoleSide);
            // The grabber looks pressed from acceptance until the transaction's completion block
            // releases it. The view is held weakly there, as it may be gone by then.
            if (pressed)
                pressed->adornmentView()->setSideSwitcherGrabberPressed(true);
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            std::weak_ptr<HTLayoutElementContainerView> weakPressed = pressed;
            request->setTransactionProvider([weak, weakPressed](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
                                                -> std::shared_ptr<HTWorkspaceTransaction> {
                auto manager = weak.lock();
                if (!manager)
                    return nullptr;
                auto transaction = std::make_shared<HTSideAppSlideGestureWorkspaceTransaction>(request);
                transaction->setGestureRecognizer(manager->sideSwitcherGrabberTongue_->edgePullGestureRecognizer());
                transaction->setCompletionBlock([weakPressed] {
                    if (auto view = weakPressed.lock())
                        view->adornmentView()->setSideSwitcherGrabberPressed(false);
                });
                manager->currentSideSwitcherRevealWorkspaceTransaction_ = transaction;
                transaction->addObserver(manager);
                return transaction;
            });
            return true;
        });
}

// Replaces the side application's view with the switcher, which starts out presenting that same
// application, so the finger appears to shrink the application into a page.
void HTMainDisplaySceneLayoutGestureManager::_activateSideSwitcherViewWithInitialDistance(float distance)
{
    if (!owner_)
        return;
    auto previous = owner_->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleSide);
    auto current = owner_->sideLayoutElementController();
    // The layout must already have changed over: the outgoing controller is the application's and
    // the current one the switcher's. Both are used without further checks below.
    FN_ASSERT(previous != nullptr, "Must have side app to activate side switcher interactively.");
    FN_ASSERT(current != nullptr, "Must have side switcher view controller to activate interactively.");
    auto state = owner_->layoutState();
    auto previousView = previous->containerView();
    auto switcherView = current->containerView();
    switcherView->setTransform(FNAffineTransform::identity());
    switcherView->setFrame(owner_->referenceFrameForIdentifierInLayoutState(current->layoutElement()->identifier(), state));
    switcherView->setHidden(false);
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, previous->layoutElement()->identifier());
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(previous);
    // The switcher is told how the application was being shown. A controller that is not an
    // application container has no display mode, so automatic is used.
    const int mode = container ? container->displayMode() : HTAppViewDisplayModeAutomatic;
    auto switcher = HTSideSwitcherViewController::sharedInstance();
    switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(item, true, mode);
    owner_->view()->bringSubviewToFront(switcherView);
    switcherView->setWantsPinResizeGrabber(true);
    // The application's own view is hidden only after the switcher has been started with its item
    // and brought to the front.
    if (previousView)
        previousView->setHidden(true);
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = self();
    const float progress = _progressForSideAppTransitionWithNewDistance(distance);
    PWView::animateWithDurationAnimations(0.1, [weak, switcher, switcherView, progress] {
        auto manager = weak.lock();
        if (!manager)
            return;
        switcher->setTransitionProgress(progress);
        // The grabber fades as the page shrinks and is gone at progress 1; past the final size the
        // percentage turns negative.
        switcherView->setWantsPinResizeGrabberWithPercent(true, 1 - progress);
        manager->dismissGrabbersWithStyleAnimated(1, false);
    });
}

void HTMainDisplaySceneLayoutGestureManager::_sideSwitcherRevealGestureUpdatedWithDistance(float distance)
{
    if (!currentSideSwitcherRevealWorkspaceTransaction_)
        return;
    if (_sidePullGestureSucceededForRequestID(currentSideSwitcherRevealWorkspaceTransaction_->transitionRequest()->uniqueID()) != kFlagNotSet)
        return;
    auto switcher = HTSideSwitcherViewController::sharedInstance();
    // Progress means something only while the switcher is between states, so updates outside a
    // transition are dropped.
    if (!HTSideSwitcherIsTransitioning(switcher->transitionState()))
        return;
    const float progress = _progressForSideAppTransitionWithNewDistance(distance);
    switcher->setTransitionProgress(progress);
    if (auto side = containerForRole(HTLayoutRoleSide))
        side->setWantsPinResizeGrabberWithPercent(true, 1 - progress);
}

void HTMainDisplaySceneLayoutGestureManager::_finishSideSwitcherRevealGestureWithVelocityDistance(float velocity, float)
{
    auto switcher = HTSideSwitcherViewController::sharedInstance();
    // The decision uses the switcher's progress, not the distance passed in. Any backward velocity
    // needs 0.75, even a slow one: a release at 0.5 with velocity -20 fails, while the same
    // release at 20 succeeds.
    const float progress = switcher->transitionProgress();
    // A quick pull up succeeds only beyond three quarters; a slow release needs a tenth.
    const bool success = (velocity >= 0 || progress >= 0.75f) && (std::fabs(velocity) > 50 || progress >= 0.1f);
    if (!currentSideSwitcherRevealWorkspaceTransaction_) {
        if (lastSideSwitcherRevealGestureTransactionRequestUUID_)
            recordOutcome(*lastSideSwitcherRevealGestureTransactionRequestUUID_, success);
        // If the validator has not run yet, clearing this makes it refuse the request. If it has,
        // the stored outcome takes effect when the transaction begins.
        sideSwitcherRevealGestureIsActive_ = false;
        return;
    }
    auto transaction = currentSideSwitcherRevealWorkspaceTransaction_;
    if (_sidePullGestureSucceededForRequestID(transaction->transitionRequest()->uniqueID()) != kFlagNotSet || !owner_)
        return;
    auto side = containerForRole(HTLayoutRoleSide);
    auto previous = owner_->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleSide);
    auto previousView = previous ? previous->containerView() : nullptr;
    // After a failed pull the application's grabber is released at once instead of waiting for the
    // transaction's completion block.
    if (!success && previousView)
        previousView->adornmentView()->setSideSwitcherGrabberPressed(false);
    switcher->prepareToEndTransitionAnimated(true);
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = self();
    sideSwitcherAnimation_ = owner_->_newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(success ? 1.0 : 0.0,
                                                                                                                   progress, velocity);
    sideSwitcherAnimation_->runWithApplierCompletion(
        [switcher, side](double value, double) {
            const double effective = _effectiveValue(value);
            // The switcher may have left its transition while the animation was still running, so
            // this is checked on every step.
            if (HTSideSwitcherIsTransitioning(switcher->transitionState()))
                switcher->setTransitionProgress(static_cast<float>(std::clamp(effective, 0.0, 1.5)));
            const double shown = std::max(effective, 0.0);
            if (side)
                side->setWantsPinResizeGrabberWithPercent(true, shown < 1.5 ? 1 - shown : -0.5);
        },
        [weak, side, previousView, success, transaction] {
            if (side)
                side->setWantsPinResizeGrabber(false);
            // After a failed pull the application is back in view and needs its grabber again.
            if (previousView)
                previousView->setWantsPinResizeGrabber(!success);
            // The transaction is finished even if the manager is gone; only the manager's own
            // state depends on it still existing.
            transaction->finishWithCompletionType(success ? 1 : -1);
            if (auto manager = weak.lock()) {
                manager->sideSwitcherRevealGestureIsActive_ = false;
                manager->sideSwitcherAnimation_ = nullptr;
            }
        });
}

// Transaction observation.

void HTMainDisplaySceneLayoutGestureManager::transactionDidBegin(const std::shared_ptr<GWTransaction>& base)
{
    auto transaction = std::dynamic_pointer_cast<HTSystemGestureWorkspaceTransaction>(base);
    if (!transaction)
        return;
    // Read before the view is placed, as it tells whether the pull was already decided. The view
    // is placed in either case, and a decided transaction is then finished at once without a
    // settling animation.
    const long outcome = _sidePullGestureSucceededForRequestID(transaction->transitionRequest()->uniqueID());
    if (transaction == currentSideAppRevealWorkspaceTransaction_)
        _activateSideAppViewWithInitialPositionForActivation(static_cast<float>(sideAppGrabberTongue_->distanceFromEdge()), true);
    else if (transaction == currentSideSwitcherRevealWorkspaceTransaction_)
        _activateSideSwitcherViewWithInitialDistance(static_cast<float>(sideSwitcherGrabberTongue_->distanceFromEdge()));
    if (outcome != kFlagNotSet) {
        // The finger lifted before the workspace got to the pull.
        if (auto slide = std::dynamic_pointer_cast<HTSideAppSlideGestureWorkspaceTransaction>(transaction))
            slide->finishWithCompletionType(outcome == 1 ? 1 : -1);
    }
}

void HTMainDisplaySceneLayoutGestureManager::transactionDidComplete(const std::shared_ptr<GWTransaction>& base)
{
    auto transaction = std::dynamic_pointer_cast<HTSystemGestureWorkspaceTransaction>(base);
    if (!transaction)
        return;
    if (transaction == currentSideAppRevealWorkspaceTransaction_)
        currentSideAppRevealWorkspaceTransaction_ = nullptr;
    else if (transaction == currentSideSwitcherRevealWorkspaceTransaction_) {
        auto switcher = HTSideSwitcherViewController::sharedInstance();
        // The switcher is still mid-transition here, so it has to be told which way to end; only
        // completion type 1 counts as success.
        if (HTSideSwitcherIsTransitioning(switcher->transitionState()))
            switcher->endTransitionWithSuccess(transaction->completionType() == 1);
        currentSideSwitcherRevealWorkspaceTransaction_ = nullptr;
    } else if (transaction == resizeGestureTransaction_)
        resizeGestureTransaction_ = nullptr;
    const std::string& requestID = transaction->transitionRequest()->uniqueID();
    // Releasing the ID is what lets the next pull past the guards in the began methods. An ID
    // belonging to a different request is left alone.
    if (lastSideAppRevealGestureTransactionRequestUUID_ == requestID)
        lastSideAppRevealGestureTransactionRequestUUID_.reset();
    else if (lastSideSwitcherRevealGestureTransactionRequestUUID_ == requestID)
        lastSideSwitcherRevealGestureTransactionRequestUUID_.reset();
    // Dropped last, once the outcome has served its purpose. Erasing an ID that has no stored
    // outcome does nothing.
    transactionRequestUUIDToRevealGestureSuccess_.erase(requestID);
}
