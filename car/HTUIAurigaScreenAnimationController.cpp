#include "car/HTUIAurigaScreenAnimationController.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaScreenController.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWTransaction.h"
#include "workspace/HTWorkspaceApplication.h"

static std::shared_ptr<HTAurigaScreenController> HTUIAurigaScreenAnimationCheckedController(std::shared_ptr<HTAurigaScreenController> controller)
{
    FN_ASSERT(controller != nullptr, "must reference a valid aurigaScreenController");
    return controller;
}

HTUIAurigaScreenAnimationController::HTUIAurigaScreenAnimationController(
    std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider, std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAnimationController(std::move(provider)),
      aurigaScreenController_(HTUIAurigaScreenAnimationCheckedController(std::move(aurigaScreenController)))
{
}

void HTUIAurigaScreenAnimationController::_setBannersSuspended(bool suspended, bool cancellingCurrent)
{
    if (auto banners = aurigaScreenController_->notificationController())
        banners->setSuspendedCancellingCurrentForReason(suspended, cancellingCurrent, _animationIdentifier());
}

void HTUIAurigaScreenAnimationController::__startAnimation()
{
    _setBannersSuspended(true, true);
    HTUIAnimationController::__startAnimation();
}

void HTUIAurigaScreenAnimationController::_cleanupAnimation()
{
    _setBannersSuspended(false, false);
    HTUIAnimationController::_cleanupAnimation();
}

static std::shared_ptr<HTWorkspaceApplication> HTUIAurigaStaticAnimationCheckedApp(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

HTUIAurigaStaticAnimationController::HTUIAurigaStaticAnimationController(std::shared_ptr<HTWorkspaceApplication> app,
                                                                         std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              HTUIAurigaStaticAnimationCheckedApp(app), nullptr),
          std::move(aurigaScreenController)),
      app_(std::move(app))
{
}

void HTUIAurigaStaticAnimationController::_setupStartDependencies()
{
    // A dependency that never completes: the animation waits until it is ended from outside.
    auto never = std::make_shared<GWTransaction>();
    never->addMilestone(kNeverStartsMilestone);
    _addStartTransactionDependency(never);
}

void HTUIAurigaStaticAnimationController::_startAnimation() { FNRaiseInternalInconsistency("DON'T DO IT, MAN"); }
