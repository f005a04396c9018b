/*
 * Runs a switcher presentation as a transaction: lock the orientation, begin the layout
 * transition, play the animation as a child, then add the to-apps child. The animation's end is
 * reported through the observer callback, and a milestone holds the transaction open until then.
 */
#include "switcher/HTSwitcherActivateNoninteractivelyTransaction.h"

#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTUIPresentSwitcherAnimationController.h"
#include "workspace/HTActivateSwitcherToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

constexpr const char* kAnimationFinished = "animationFinished";

} // namespace

HTSwitcherActivateNoninteractivelyTransaction::HTSwitcherActivateNoninteractivelyTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTMainWorkspaceTransaction(std::move(request))
{
    // Recorded at construction, before _begin starts the layout transition, so it is still the
    // state the switcher was entered from.
    auto context = transitionRequest()->applicationContext();
    HTMainSwitcherViewController::sharedInstance()->_setPreviousLayoutStateWithTopAlert(context ? context->previousLayoutState() : nullptr,
                                                                                      HTWorkspaceActiveAlert());
}

void HTSwitcherActivateNoninteractivelyTransaction::_lockOrientation()
{
    HTSwitcherSetOrientationLockedForReason(true, HTSwitcherPresentationOrientationLockReason);
}

void HTSwitcherActivateNoninteractivelyTransaction::_releaseOrientationLock()
{
    HTSwitcherSetOrientationLockedForReason(false, HTSwitcherPresentationOrientationLockReason);
}

void HTSwitcherActivateNoninteractivelyTransaction::_begin()
{
    _lockOrientation();
    if (const auto& controller = layoutController())
        controller->_beginLayoutStateTransitionWithContext(transitionRequest()->applicationContext());
    // The controller is created and observed before the base class begins, but joins as a child
    // afterwards.
    _setupAnimation();
    HTMainWorkspaceTransaction::_begin();
    _beginAnimation();
}

void HTSwitcherActivateNoninteractivelyTransaction::_setupAnimation()
{
    animationController_ = std::make_shared<HTUIPresentSwitcherAnimationController>(transitionRequest(), false);
    animationController_->addObserver(std::dynamic_pointer_cast<GWTransactionObserver>(shared_from_this()));
}

void HTSwitcherActivateNoninteractivelyTransaction::_beginAnimation()
{
    if (!animationController_)
        return;
    addMilestone(kAnimationFinished);
    addChildTransaction(animationController_);
}

// Reached from both the animation's end and _willComplete; the flag keeps the child from being
// added twice.
void HTSwitcherActivateNoninteractivelyTransaction::_addToAppsChild()
{
    if (addedToAppsChild_)
        return;
    addedToAppsChild_ = true;
    addChildTransaction(std::make_shared<HTActivateSwitcherToAppsWorkspaceTransaction>(transitionRequest()));
}

void HTSwitcherActivateNoninteractivelyTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&)
{
    if (const auto& controller = layoutController())
        controller->_endLayoutStateTransitionForContext(transitionRequest()->applicationContext());
    // The child is added before the milestone is satisfied, or the transaction could complete
    // without it.
    _addToAppsChild();
    satisfyMilestone(kAnimationFinished);
}

void HTSwitcherActivateNoninteractivelyTransaction::_willComplete()
{
    // Without an animation no finish callback comes, so the to-apps child is added here. The lock
    // taken in _begin is released on either path.
    if (!animationController_)
        _addToAppsChild();
    _releaseOrientationLock();
    HTMainWorkspaceTransaction::_willComplete();
}
