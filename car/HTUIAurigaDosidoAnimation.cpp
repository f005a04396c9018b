/*
 * Swaps two hosted pictures in the car display through an HTCarDosidoAnimator. Setup obtains the
 * views and places them in the animator's container, the start waits for the assistant's dismissal
 * where needed, and _dosido then hands both views over or, if one is missing, ends at once without
 * moving anything. Either side can be an application's car scene or the car alerts' scene, chosen
 * by _newFromView and _newToView, which derived classes may override. Hosting is taken and
 * released under the one animation identifier, so cleanup and the destructor can release it
 * without knowing which views were used.
 */
#include "car/HTUIAurigaDosidoAnimation.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTActivationSettings.h"
#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "car/HTAurigaScreenController.h"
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

// Used on the sides that must have an application; a side taken by an alert passes null to the
// provider directly.
std::shared_ptr<HTWorkspaceApplication> aurigaDosidoCheckedApp(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

// Follows entity, application, car scene and host manager, and gives null at the first missing
// link, as for an application whose car scene doesn't exist yet.
std::shared_ptr<SHSceneContextHostManager> aurigaDosidoHostManager(const std::shared_ptr<HTWorkspaceApplication>& entity)
{
    auto application = entity ? entity->application() : nullptr;
    auto scene = application ? application->carScene() : nullptr;
    return scene ? scene->contextHostManager() : nullptr;
}

} // namespace

// Both applications are copied into the provider rather than moved, because the body still reads
// toApp.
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

// Leaves fromAssistant_ false; whoever uses this constructor sets it afterwards through
// _setFromAssistant or _commonInitAlert.
HTUIAurigaDosidoAnimation::HTUIAurigaDosidoAnimation(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider,
                                                     std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(std::move(provider), std::move(aurigaScreenController))
{
}

std::shared_ptr<HTUIAurigaDosidoAnimation> HTUIAurigaDosidoAnimation::fromAppToAlertImpersonatorAurigaScreenController(
    std::shared_ptr<HTWorkspaceApplication> fromApp, std::shared_ptr<HTAlert> alert,
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
{
    // Built with new because this constructor is protected and std::make_shared couldn't reach it.
    auto animation = std::shared_ptr<HTUIAurigaDosidoAnimation>(new HTUIAurigaDosidoAnimation(
        HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
            nullptr, aurigaDosidoCheckedApp(std::move(fromApp))),
        std::move(aurigaScreenController)));
    animation->_commonInitAlert(std::move(alert), true);
    return animation;
}

std::shared_ptr<HTUIAurigaDosidoAnimation> HTUIAurigaDosidoAnimation::fromAlertImpersonatorToAppAurigaScreenController(
    std::shared_ptr<HTAlert> alert, std::shared_ptr<HTWorkspaceApplication> toApp,
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
{
    auto to = aurigaDosidoCheckedApp(std::move(toApp));
    // Read before the application is moved into the provider below, which leaves the local pointer
    // empty.
    const bool fromAssistant = to->boolForActivationSetting(HTActivationSettingFromAssistant);
    auto animation = std::shared_ptr<HTUIAurigaDosidoAnimation>(new HTUIAurigaDosidoAnimation(
        HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
            std::move(to), nullptr),
        std::move(aurigaScreenController)));
    animation->_setFromAssistant(fromAssistant);
    // With the alert as the source, this call leaves the assistant flag set just above untouched.
    animation->_commonInitAlert(std::move(alert), false);
    return animation;
}

// Must run once the provider is in place, as it compares the alert's bundle identifier with both
// applications. If the alert stands for Y while X comes in, Y is looked up and kept to be hidden;
// if it stands for X itself, impersonatedApplication_ stays null. A null alert leaves both sides
// to the applications.
void HTUIAurigaDosidoAnimation::_commonInitAlert(std::shared_ptr<HTAlert> alert, bool alertIsTarget)
{
    alertImpersonator_ = std::move(alert);
    alertIsTarget_ = alertIsTarget;
    if (!alertImpersonator_)
        return;
    if (alertIsTarget_)
        fromAssistant_ = alertImpersonator_->boolForActivationSetting(HTActivationSettingFromAssistant);
    const auto impersonated = alertImpersonator_->_impersonatesApplicationWithBundleID();
    if (!impersonated || impersonated->empty())
        return;
    for (const auto& entity : {activatingApp(), deactivatingApp()})
        if (entity && entity->bundleIdentifier() == *impersonated)
            return;
    impersonatedApplication_ = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*impersonated);
}

// The container is tested before hosting is requested, so no hosting is turned on for a view that
// couldn't be framed. Returns null if the manager or the container is missing.
std::shared_ptr<PWView> HTUIAurigaDosidoAnimation::_alertHostView()
{
    auto container = containerView();
    auto alerts = aurigaScreenController()->alertManager();
    auto manager = alerts ? alerts->contextHostManager() : nullptr;
    auto view = manager && container ? manager->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true) : nullptr;
    if (view)
        view->setFrame(container->bounds());
    return view;
}

// Releases the hosting of an animation that never reached _cleanupAnimation; after a normal
// cleanup it repeats the release.
HTUIAurigaDosidoAnimation::~HTUIAurigaDosidoAnimation()
{
    _cleanupHosting();
}

// With reduce motion on but no reduced settings, the result is the animator's default duration,
// not the switcher's dosido settings.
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

// A missing activating application or a value that isn't a number counts as no delay.
double HTUIAurigaDosidoAnimation::_animationDelay() const
{
    auto entity = activatingApp();
    const FNValue delay = entity ? entity->objectForActivationSetting(HTActivationSettingAnimationDelay) : FNValue();
    return delay.isNumber() ? delay.doubleValue() : 0;
}

// Reacts only to the incoming application having stopped; other states are ignored. With an alert
// as the target there is no activating application and nothing happens.
void HTUIAurigaDosidoAnimation::_applicationDependencyStateChanged()
{
    auto entity = activatingApp();
    auto application = entity ? entity->application() : nullptr;
    if (application && application->activationState() == HTActivationStateNotRunning)
        _reportEnd(false);
}

// Runs before the start and builds all that _dosido needs. Without a container it returns early,
// dosidoAnimator_ stays null and _dosido takes its way out without a swap. The views are asked for
// here rather than in a constructor, where overrides in derived classes wouldn't be called.
void HTUIAurigaDosidoAnimation::_willSetupStartDependencies()
{
    auto container = containerView();
    if (!container)
        return;
    // The incoming application's car scene may come only with its launch; it is asked again at the start.
    fromView_ = _newFromView();
    toView_ = _newToView();
    auto impersonatedScene = impersonatedApplication_ ? impersonatedApplication_->carScene() : nullptr;
    viewToHide_ = impersonatedScene ? impersonatedScene->contextHostManager()->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true)
                                    : nullptr;
    dosidoAnimator_ = std::make_shared<HTCarDosidoAnimator>(container, kStartOrientation, aurigaScreenController());
    dosidoAnimator_->setSpacingBetweenViews(kSpacingBetweenViews);
    auto inside = dosidoAnimator_->animationContainerView();
    if (viewToHide_ && inside) {
        // Hidden before it is added, so the impersonated application's scene doesn't show in the
        // container.
        viewToHide_->setHidden(true);
        inside->addSubview(viewToHide_);
    }
    if (fromView_ && inside)
        inside->addSubview(fromView_);
    // The incoming view waits hidden while the outgoing one stays visible until the swap.
    if (toView_ && inside) {
        toView_->setHidden(true);
        inside->addSubview(toView_);
    }
}

std::shared_ptr<PWView> HTUIAurigaDosidoAnimation::_hostViewForApplication(const std::shared_ptr<HTWorkspaceApplication>& entity)
{
    auto container = containerView();
    auto manager = aurigaDosidoHostManager(entity);
    auto view = manager && container ? manager->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true) : nullptr;
    if (view)
        view->setFrame(container->bounds());
    return view;
}

std::shared_ptr<PWView> HTUIAurigaDosidoAnimation::_newFromView()
{
    // An alert that is the target doesn't matter here: the outgoing side is then the deactivating
    // application.
    return alertImpersonator_ && !alertIsTarget_ ? _alertHostView() : _hostViewForApplication(deactivatingApp());
}

std::shared_ptr<PWView> HTUIAurigaDosidoAnimation::_newToView()
{
    return alertImpersonator_ && alertIsTarget_ ? _alertHostView() : _hostViewForApplication(activatingApp());
}

void HTUIAurigaDosidoAnimation::_startAnimation()
{
    auto weak = _weakSelfAs<HTUIAurigaDosidoAnimation>();
    // The dismissal may outlast this animation, so the block holds it weakly and goes on only if
    // it is still running; otherwise a swap could start after cleanup.
    HTUIAurigaZoomUpAppFromHomeAnimation::runAfterAssistantDismissal(fromAssistant_, [weak] {
        if (auto self = weak.lock(); self && self->_animationState() == HTUIAnimationStateRunning)
            self->_dosido();
    });
}

void HTUIAurigaDosidoAnimation::_dosido()
{
    // Second attempt for a scene that came up after setup. A view obtained here wasn't hidden or
    // added by the setup and reaches the animator only through setToView.
    if (!toView_)
        toView_ = _newToView();
    if (!dosidoAnimator_ || !fromView_ || !toView_) {
        // Nothing to swap: the car shows the incoming application as it stands.
        _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(0, _animationDelay()));
        _reportEnd(true);
        return;
    }
    dosidoAnimator_->setFromView(fromView_);
    dosidoAnimator_->setToView(toView_);
    auto weak = _weakSelfAs<HTUIAurigaDosidoAnimation>();
    // This object owns the animator, so a strong capture in a completion the animator keeps would
    // form a cycle.
    dosidoAnimator_->animateDosidoWithFactoryCompletion(_animationFactory(), [weak](bool finished) {
        if (auto self = weak.lock())
            self->_reportEnd(finished);
    });
    _noteAnimationDidCommitWithSettings(
        true, GWAnimationSettings::settingsWithDurationDelay(HTCarDosidoAnimator::defaultDuration(), _animationDelay()));
}

// The first report wins: if the incoming application stops during the swap, false is reported and
// a later completion with true is dropped.
void HTUIAurigaDosidoAnimation::_reportEnd(bool finished)
{
    if (animationFinished_ || isFinishedAnimating())
        return;
    animationFinished_ = true;
    _noteAnimationDidEnd(finished);
}

// Goes through every scene this class may have hosted, whether or not it was used this time: both
// applications, the car alerts and the impersonated application.
void HTUIAurigaDosidoAnimation::_cleanupHosting()
{
    for (const auto& entity : {activatingApp(), deactivatingApp()})
        if (auto manager = aurigaDosidoHostManager(entity))
            manager->disableHostingForRequester(_animationIdentifier());
    if (auto alerts = aurigaScreenController()->alertManager(); alerts && alerts->contextHostManager())
        alerts->contextHostManager()->disableHostingForRequester(_animationIdentifier());
    if (auto scene = impersonatedApplication_ ? impersonatedApplication_->carScene() : nullptr)
        scene->contextHostManager()->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaDosidoAnimation::_cleanupAnimation()
{
    _cleanupHosting();
    // The member is emptied before the cancel, so code reached from cancelDosido finds no animator
    // here.
    if (auto animator = std::exchange(dosidoAnimator_, nullptr))
        animator->cancelDosido();
    // Walks the members by address so that each is emptied as its view is removed. Unhiding
    // matters for the incoming and impersonated views, which setup hid and which would otherwise
    // stay so.
    for (auto* view : {&fromView_, &toView_, &viewToHide_})
        if (auto held = std::exchange(*view, nullptr)) {
            held->removeFromSuperview();
            held->setHidden(false);
        }
    HTUIAurigaScreenAnimationController::_cleanupAnimation();
}
