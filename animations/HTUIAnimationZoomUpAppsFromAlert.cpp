#include "animations/HTUIAnimationZoomUpAppsFromAlert.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "applications/HTApplication.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutRole.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

std::shared_ptr<HTWorkspaceApplication> zoomUpPrimaryApp(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    const auto& context = request ? request->applicationContext() : nullptr;
    return context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
}

} // namespace

HTUIAnimationZoomUpAppsFromAlert::HTUIAnimationZoomUpAppsFromAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIAnimationAppsAlertZoom(request, HTZoomUpAppsFromAlertRequester, zoomUpPrimaryApp(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    if (context && context->alertToDeactivate())
        alert_ = context->alertToDeactivate()->alert();
}

void HTUIAnimationZoomUpAppsFromAlert::_prepareAnimation()
{
    auto shell = Hearth::sharedApplicationIfExists();
    auto ui = HTUIController::sharedInstanceIfExists();
    _prepareZoomFrom(0.5, 0, ui && shell ? ui->fakeStatusBarStyleRequestForStyle(shell->currentHomescreenStatusBarStyle()) : nullptr);
}

void HTUIAnimationZoomUpAppsFromAlert::_startAnimation()
{
    if (auto display = alert_ ? alert_->display() : nullptr)
        display->dismiss();
    auto factory = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(animationDuration(), animationDelay(), nullptr);
    auto view = appContextHostView();
    auto weak = _weakSelfAs<HTUIAnimationZoomUpAppsFromAlert>();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [view] {
            if (!view)
                return;
            view->setTransform(FNAffineTransform::identity());
            view->setAlpha(1);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
    auto application = primaryApp() ? primaryApp()->application() : nullptr;
    auto request = application ? application->effectiveStatusBarStyleRequest() : nullptr;
    if (request)
        _animateFakeStatusBar(request->style(), animationDuration());
    _noteAnimationDidCommitWithSettings(true, factory->effectiveSettings());
}
