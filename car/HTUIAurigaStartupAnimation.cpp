/*
 * Sets up what the animations out of the lock-out view share: the activating application goes to
 * the transition provider with no deactivating one, and the old lock-out view is kept for
 * subclasses to fade. Banner suspension starts at begin, and a cancel stops whatever still runs on
 * the old view.
 */
#include "car/HTUIAurigaStartupAnimation.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaScreenController.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWView.h"

HTUIAurigaStartupAnimation::HTUIAurigaStartupAnimation(std::shared_ptr<PWView> fromLockoutView,
                                                       std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaStartupAnimation(nullptr, std::move(fromLockoutView), std::move(aurigaScreenController))
{
}

HTUIAurigaStartupAnimation::HTUIAurigaStartupAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp,
                                                       std::shared_ptr<PWView> fromLockoutView,
                                                       std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              std::move(activatingApp), nullptr),
          std::move(aurigaScreenController)),
      fromLockoutView_(std::move(fromLockoutView))
{
}

std::shared_ptr<PWWindow> HTUIAurigaStartupAnimation::_getTransitionWindow()
{
    return aurigaScreenController()->lockoutWindow();
}

void HTUIAurigaStartupAnimation::_begin()
{
    // Suspends without cancelling, so a banner already on screen may stay through the wait;
    // __startAnimation() suspends again and cancels it.
    _setBannersSuspended(true, false);
    HTUIAurigaScreenAnimationController::_begin();
}

void HTUIAurigaStartupAnimation::_cancelAnimation()
{
    // Fades of this view run on its layer, so they are removed here before the base cancels.
    if (fromLockoutView_)
        fromLockoutView_->layer()->removeAllAnimations();
    HTUIAurigaScreenAnimationController::_cancelAnimation();
}
