#include "animations/HTUIStaticAnimationController.h"

#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "hearthfoundation/HTFLog.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceApplication.h"

#include <cstdint>
#include <limits>

namespace {

std::shared_ptr<SHScene> mainSceneOfApplication(const std::shared_ptr<HTApplication>& application)
{
    if (!application)
        return nullptr;
    return SHSceneManager::sharedInstance()->sceneWithIdentifier(application->mainSceneID());
}

} // namespace

HTUIStaticAnimationController::HTUIStaticAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    if (!activatingApp())
        FNRaiseInternalInconsistency(FNFormat("the activating app must be valid -> app=%@", activatingApp()));
}

void HTUIStaticAnimationController::_setupStartDependencies()
{
    auto forever = std::make_shared<GWTransaction>();
    forever->addMilestone(HTUIStaticAnimationControllerNeverStartMilestone);
    _addStartTransactionDependency(forever);
}

void HTUIStaticAnimationController::_willBeginWaitingForStartDependencies()
{
    auto application = app() ? app()->application() : nullptr;
    // The application's still picture, as the zoom views will draw it, fills the container.
    auto container = containerView();
    staticAppView_ = std::make_shared<PWView>(container ? container->bounds() : FNRect{});
    if (container)
        container->addSubview(staticAppView_);
    if (mainSceneOfApplication(application))
        _hideAppHostView();
}

void HTUIStaticAnimationController::_applicationDependencyStateChanged()
{
    auto application = app() ? app()->application() : nullptr;
    if (!application)
        return;
    const auto state = application->activationState();
    if (state == HTActivationStateActivatingEventsOnly || state == HTActivationStateActivating)
        _hideAppHostView();
}

void HTUIStaticAnimationController::_hideAppHostView()
{
    HTFLog("Hosting app view because app is activating...");
    if (auto old = std::exchange(hostView_, nullptr))
        old->removeFromSuperview();
    auto scene = mainSceneOfApplication(app() ? app()->application() : nullptr);
    if (!scene)
        return;
    // Enabled and ordered in front of the scene's other hosts.
    scene->contextHostManager()->enableHostingForRequesterPriority(_animationIdentifier(),
                                                                   std::numeric_limits<std::int64_t>::max());
    auto container = containerView();
    hostView_ = std::make_shared<PWView>(container ? container->bounds() : FNRect{});
    hostView_->setHidden(true);
    if (container)
        container->addSubview(hostView_);
}

void HTUIStaticAnimationController::_startAnimation()
{
    FNRaiseInternalInconsistency("DON'T DO IT, MAN");
}

void HTUIStaticAnimationController::_cleanupAnimation()
{
    if (auto scene = mainSceneOfApplication(app() ? app()->application() : nullptr))
        scene->contextHostManager()->disableHostingForRequester(_animationIdentifier());
    hostView_ = nullptr;
    staticAppView_ = nullptr;
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
