#include "car/HTUIAurigaDosidoAnimation.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "car/HTCarDosidoAnimator.h"
#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTIconAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

std::shared_ptr<HTWorkspaceApplication> aurigaDosidoCheckedApp(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

std::shared_ptr<SHSceneContextHostManager> aurigaDosidoHostManager(const std::shared_ptr<HTWorkspaceApplication>& entity)
{
    auto application = entity ? entity->application() : nullptr;
    auto scene = application ? application->carScene() : nullptr;
    return scene ? scene->contextHostManager() : nullptr;
}

} // namespace

HTUIAurigaDosidoAnimation::HTUIAurigaDosidoAnimation(std::shared_ptr<HTWorkspaceApplication> fromApp,
                                                     std::shared_ptr<HTWorkspaceApplication> toApp,
                                                     std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              aurigaDosidoCheckedApp(toApp), aurigaDosidoCheckedApp(fromApp)),
          std::move(aurigaScreenController))
{
    fromAssistant_ = toApp->boolForActivationSetting(HTActivationSettingFromAssistant);
}

HTUIAurigaDosidoAnimation::~HTUIAurigaDosidoAnimation()
{
    _cleanupHosting();
}

std::shared_ptr<GWUIAnimationFactory> HTUIAurigaDosidoAnimation::_animationFactory()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    std::shared_ptr<HTAnimationSettings> settings;
    if (root && HTReduceMotionEnabled()) {
        auto reduced = root->rootAnimationSettings()->reducedMotionSettings();
        settings = reduced ? reduced->centralAnimationSettings() : nullptr;
    } else if (root) {
        settings = root->appSwitcherSettings()->dosidoAnimationSettings();
    }
    if (!settings)
        return GWUIAnimationFactory::factoryWithDuration(HTCarDosidoAnimator::defaultDuration());
    return GWUIAnimationFactory::factoryWithSettings(settings->GWAnimationSettings());
}

double HTUIAurigaDosidoAnimation::_animationDelay() const
{
    auto entity = activatingApp();
    const FNValue delay = entity ? entity->objectForActivationSetting(HTActivationSettingAnimationDelay) : FNValue();
    return delay.isNumber() ? delay.doubleValue() : 0;
}

void HTUIAurigaDosidoAnimation::_applicationDependencyStateChanged()
{
    auto entity = activatingApp();
    auto application = entity ? entity->application() : nullptr;
    if (application && application->activationState() == HTActivationStateNotRunning)
        _reportEnd(false);
}

void HTUIAurigaDosidoAnimation::_willSetupStartDependencies()
{
    auto container = containerView();
    if (!container)
        return;
    auto host = [this, &container](const std::shared_ptr<HTWorkspaceApplication>& entity) -> std::shared_ptr<PWView> {
        auto manager = aurigaDosidoHostManager(entity);
        auto view = manager ? manager->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true) : nullptr;
        if (view)
            view->setFrame(container->bounds());
        return view;
    };
    // The incoming application's car scene may come only with its launch; it is asked again at the start.
    fromView_ = host(deactivatingApp());
    toView_ = host(activatingApp());
    dosidoAnimator_ = std::make_shared<HTCarDosidoAnimator>(container, kStartOrientation, aurigaScreenController());
    dosidoAnimator_->setSpacingBetweenViews(kSpacingBetweenViews);
    auto inside = dosidoAnimator_->animationContainerView();
    if (fromView_ && inside)
        inside->addSubview(fromView_);
    if (toView_ && inside) {
        toView_->setHidden(true);
        inside->addSubview(toView_);
    }
}

void HTUIAurigaDosidoAnimation::_startAnimation()
{
    auto weak = _weakSelfAs<HTUIAurigaDosidoAnimation>();
    HTUIAurigaZoomUpAppFromHomeAnimation::runAfterAssistantDismissal(fromAssistant_, [weak] {
        if (auto self = weak.lock(); self && self->_animationState() == HTUIAnimationStateRunning)
            self->_dosido();
    });
}

void HTUIAurigaDosidoAnimation::_dosido()
{
    if (!toView_)
        if (auto manager = aurigaDosidoHostManager(activatingApp()); manager && containerView()) {
            toView_ = manager->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true);
            if (toView_)
                toView_->setFrame(containerView()->bounds());
        }
    if (!dosidoAnimator_ || !fromView_ || !toView_) {
        // Nothing to swap: the car shows the incoming application as it stands.
        _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(0, _animationDelay()));
        _reportEnd(true);
        return;
    }
    dosidoAnimator_->setFromView(fromView_);
    dosidoAnimator_->setToView(toView_);
    auto weak = _weakSelfAs<HTUIAurigaDosidoAnimation>();
    dosidoAnimator_->animateDosidoWithFactoryCompletion(_animationFactory(), [weak](bool finished) {
        if (auto self = weak.lock())
            self->_reportEnd(finished);
    });
    _noteAnimationDidCommitWithSettings(
        true, GWAnimationSettings::settingsWithDurationDelay(HTCarDosidoAnimator::defaultDuration(), _animationDelay()));
}

void HTUIAurigaDosidoAnimation::_reportEnd(bool finished)
{
    if (animationFinished_ || isFinishedAnimating())
        return;
    animationFinished_ = true;
    _noteAnimationDidEnd(finished);
}

void HTUIAurigaDosidoAnimation::_cleanupHosting()
{
    for (const auto& entity : {activatingApp(), deactivatingApp()})
        if (auto manager = aurigaDosidoHostManager(entity))
            manager->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaDosidoAnimation::_cleanupAnimation()
{
    _cleanupHosting();
    if (auto animator = std::exchange(dosidoAnimator_, nullptr))
        animator->cancelDosido();
    for (auto* view : {&fromView_, &toView_})
        if (auto held = std::exchange(*view, nullptr)) {
            held->removeFromSuperview();
            held->setHidden(false);
        }
    HTUIAurigaScreenAnimationController::_cleanupAnimation();
}
