/*
 * Runs the car's change after an application exit, starting the animation step in _begin instead
 * of at commit. The controller it supplies is a null one, yet it still goes through the inherited
 * path of milestone, commit block and observer.
 */
#include "car/HTAurigaAppExitedWorkspaceTransaction.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTApplication.h"
#include "applications/HTProcessSettings.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTUIAurigaNullAnimationController.h"
#include "foundation/FNAssert.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

// Checks the application on its way into the member; null passes.
std::shared_ptr<HTApplication> aurigaAppExitedCheckedApp(std::shared_ptr<HTApplication> app)
{
    FN_ASSERT(!app || !app->boolForProcessSetting(HTProcessSettingRelaunchAfterExiting),
              "Invalid parameter not satisfying: %@", "![app boolForProcessSetting:kHTProcessSettingRelaunchAfterExiting]");
    return app;
}

} // namespace

HTAurigaAppExitedWorkspaceTransaction::HTAurigaAppExitedWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request,
                                                                             std::shared_ptr<HTApplication> exitedApp)
    : HTAurigaAppToAppWorkspaceTransaction(request), exitedApp_(aurigaAppExitedCheckedApp(std::move(exitedApp)))
{
}

void HTAurigaAppExitedWorkspaceTransaction::_begin()
{
    // Both steps come before the base begins, so the wait is lifted and the animation is already a
    // child when the base starts its work.
    _noteMainScenesNeedNoWait();
    _beginAnimation();
    HTAurigaAppToAppWorkspaceTransaction::_begin();
}

std::shared_ptr<HTUIAnimationController> HTAurigaAppExitedWorkspaceTransaction::_setupAnimationFromTo(
    const std::shared_ptr<HTWorkspaceEntity>& from, const std::shared_ptr<HTWorkspaceEntity>&)
{
    auto controller = aurigaScreenController();
    if (auto icons = controller->iconController())
        icons->setHiddenWithAnimationFactory(false, nullptr);
    // No application is activating, whatever the target. A now-playing source fails the cast, so
    // the deactivating side is then null too.
    return std::make_shared<HTUIAurigaNullAnimationController>(
        HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
            nullptr, std::dynamic_pointer_cast<HTWorkspaceApplication>(from)),
        controller);
}
