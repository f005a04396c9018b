#include "animations/HTUILockscreenSlideAnimationController.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWSettings.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "lockscreen/HTLockScreenClippedSlideController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

namespace {

constexpr const char* kGrabbersRequester = "AnimatingNCOnLSToApp";
// All roles: the layout's wrapper pictures every element.
constexpr HTLayoutRoleMask kAllRoles = 0xFFFFFFFEu;

std::shared_ptr<HTLockScreenViewController> lockScreenOf(const std::shared_ptr<HTWorkspaceAlert>& entity)
{
    return entity ? std::dynamic_pointer_cast<HTLockScreenViewController>(entity->alert()) : nullptr;
}

bool isLaunched(const std::shared_ptr<HTApplication>& application)
{
    const auto state = application->activationState();
    return state == HTActivationStateNotRunning || state == HTActivationStateActivated;
}

} // namespace

HTUILockscreenSlideAnimationController::HTUILockscreenSlideAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto activating = lockScreenOf(context ? context->alertToActivate() : nullptr);
    auto deactivating = lockScreenOf(context ? context->alertToDeactivate() : nullptr);
    FN_ASSERT(static_cast<bool>(activating) != static_cast<bool>(deactivating), "Must be either activating or deactivating lock screen");
    if (activating) {
        _setup(activating, 1);
        return;
    }
    _setup(deactivating, 0);
    for (const auto& entity : activatingApps()) {
        fromCC_ = fromCC_ || entity->boolForActivationSetting(HTActivationSettingFromCC);
        fromNC_ = fromNC_ || entity->boolForActivationSetting(HTActivationSettingFromBulletinList);
    }
}

HTUILockscreenSlideAnimationController::~HTUILockscreenSlideAnimationController()
{
    _cleanupSlide();
}

void HTUILockscreenSlideAnimationController::_setup(std::shared_ptr<HTLockScreenViewController> lockScreen, int style)
{
    lockscreenViewController_ = std::move(lockScreen);
    transitionStyle_ = style;
    lockscreenClippedSlideController_ = std::make_shared<HTLockScreenClippedSlideController>(lockscreenViewController_);
    appsNeedingContextHosting_.clear();
}

void HTUILockscreenSlideAnimationController::_willSetupStartDependencies()
{
    const Apps candidates = (fromCC_ && transitionStyle_ == 0) || fromNC_ ? activatingApps() : deactivatingApps();
    bool someNotReady = false;
    for (const auto& entity : candidates) {
        auto application = entity ? entity->application() : nullptr;
        if (!application)
            continue;
        const bool hasContexts = HTApplication::shouldHaveContextsForActivationState(application->activationState());
        const bool live = entity->boolForActivationSetting(HTActivationSettingAnimateWithoutPNG) ||
                          (entity->objectForActivationSetting(HTActivationSettingLaunchImageName).isNull() &&
                           entity->objectForActivationSetting(HTActivationSettingUrl).isNull() && hasContexts);
        if (live)
            appsNeedingContextHosting_.push_back(application->bundleIdentifier());
        someNotReady = someNotReady || !hasContexts;
    }
    waitForAppActivationForContextHostView_ = transitionStyle_ == 0 && !activatingApps().empty() && someNotReady;
}

bool HTUILockscreenSlideAnimationController::_waitsForApplicationActivationIfNecessary()
{
    return !appsNeedingContextHosting_.empty() && waitForAppActivationForContextHostView_;
}

HTUIAnimationController::Apps HTUILockscreenSlideAnimationController::_animationProgressDependencies()
{
    return transitionStyle_ == 0 ? activatingApps() : Apps{};
}

void HTUILockscreenSlideAnimationController::_prepareAnimation()
{
    animationDuration_ = 0.4;
    if (fromNC_) {
        animationDuration_ = HTNotificationCenterController::transitionAnimationDuration();
    } else if (auto leaving = deactivatingApp()) {
        const FNValue given = leaving->deactivationSettings() ? leaving->deactivationSettings()->objectForSetting(HTDeactivationSettingAppAnimationDuration)
                                                              : FNValue();
        if (given.isNumber())
            animationDuration_ = given.doubleValue();
    }
    // The applications' pictures come from the layout transition this slide is part of.
    auto layout = _mainDisplayLayoutController();
    if (!layout || !layout->_isCurrentlyTransitioning())
        return;
    const auto& current = layout->layoutState();
    const auto& state = transitionStyle_ == 1 ? layout->_transitioningFromLayoutState() : current;
    animationWrapperView_ = state ? layout->animationWrapperViewForLayoutStateRoleMask(state, kAllRoles) : nullptr;
    if (!animationWrapperView_)
        return;
    for (const auto& element : animationWrapperView_->elementWrapperViews()) {
        if (!element->appView())
            continue;
        const std::string& identifier = element->element()->identifier();
        const bool live = std::find(appsNeedingContextHosting_.begin(), appsNeedingContextHosting_.end(), identifier) !=
                          appsNeedingContextHosting_.end();
        element->appView()->setDisplayModeOptionsWithAnimationFactoryCompletion(live ? HTAppViewDisplayModeLiveContent
                                                                                     : HTAppViewDisplayModeStaticContent,
                                                                                0, nullptr, nullptr);
    }
    lockscreenClippedSlideController_->setHidesHearthStatusBarInitially(true);
    containerView()->addSubview(animationWrapperView_);
}

void HTUILockscreenSlideAnimationController::_startAnimation()
{
    if (auto banners = HTBannerController::sharedInstanceIfExists(); banners && banners->isShowingBanner())
        banners->dismissBannerWithAnimationReason(true, 3);
    if (fromCC_)
        if (auto controls = HTControlCenterController::sharedInstanceIfExists())
            controls->dismissAnimated(true);
    const auto& slide = lockscreenClippedSlideController_;
    if (fromCC_ || transitionStyle_ == 1) {
        slide->setShouldSlideLockScreenView(true);
        slide->setWantsFakeStatusBar(true);
    }
    slide->setCleanupManually(true);
    slide->setViewToClip(animationWrapperView_);
    auto weak = _weakSelfAs<HTUILockscreenSlideAnimationController>();
    if (fromNC_) {
        if (auto view = lockscreenViewController_->lockScreenView()) {
            view->setTopBottomGrabbersHiddenForRequester(true, kGrabbersRequester);
            hidGrabbers_ = true;
        }
        const double slidOff = -lockscreenViewController_->view()->bounds().size.height;
        const int style = transitionStyle_;
        slide->performTransitionWithAnimator(style, [weak, slidOff](const HTLockScreenClippedSlideController::Stepper& stepper,
                                                                    const std::function<void()>& completion) {
            auto finished = [weak, completion] {
                if (auto self = weak.lock())
                    self->_finishedSliding();
                if (completion)
                    completion();
            };
            if (!stepper) {
                finished();
                return;
            }
            FNQueue::main()->async([stepper, finished, slidOff] {
                auto centre = HTNotificationCenterController::sharedInstanceIfExists();
                if (!centre) {
                    stepper(slidOff);
                    finished();
                    return;
                }
                centre->dismissAnimatedWithStepperCompletionFromCurrentState(
                    true, [stepper, slidOff](double progress) { stepper(slidOff * progress); }, finished, false);
            });
        });
    } else {
        slide->performTransitionDurationDelayCompletion(transitionStyle_, animationDuration_, 0, [weak] {
            if (auto self = weak.lock())
                self->_finishedSliding();
        });
    }
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(animationDuration_));
}

bool HTUILockscreenSlideAnimationController::_areApplicationLaunchesFinished() const
{
    if (transitionStyle_ == 1)
        return true;
    const Apps apps = activatingApps();
    if (apps.empty())
        return true;
    return std::any_of(apps.begin(), apps.end(), [](const auto& entity) {
        auto application = entity ? entity->application() : nullptr;
        return application && isLaunched(application);
    });
}

void HTUILockscreenSlideAnimationController::_finishedSliding()
{
    finishedSliding_ = true;
    _maybeReportAnimationFinished();
}

void HTUILockscreenSlideAnimationController::_maybeReportAnimationFinished()
{
    if (reportedFinish_ || !finishedSliding_ || !_areApplicationLaunchesFinished())
        return;
    reportedFinish_ = true;
    _noteAnimationDidFinish();
}

void HTUILockscreenSlideAnimationController::_applicationDependencyStateChanged()
{
    if (_areApplicationLaunchesFinished())
        _maybeReportAnimationFinished();
}

void HTUILockscreenSlideAnimationController::_cleanupSlide()
{
    if (hidGrabbers_) {
        hidGrabbers_ = false;
        if (auto view = lockscreenViewController_->lockScreenView())
            view->setTopBottomGrabbersHiddenForRequester(false, kGrabbersRequester);
    }
    if (auto slide = std::move(lockscreenClippedSlideController_))
        slide->cleanupIfNecessary();
}

void HTUILockscreenSlideAnimationController::_cleanupAnimation()
{
    _cleanupSlide();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}

std::optional<std::string> HTUILockscreenSlideAnimationController::_ownDescription() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInteger(transitionStyle_, "transitionStyle");
    builder->appendObject(lockscreenViewController_, "lsVC");
    builder->appendObject(lockscreenClippedSlideController_, "lsClippedSlideController");
    builder->appendDouble(animationDuration_, "duration");
    builder->appendBool(fromCC_, "fromCC");
    builder->appendBool(fromNC_, "fromNC");
    builder->appendBool(finishedSliding_, "finishedSliding");
    builder->appendBool(waitForAppActivationForContextHostView_, "waitForAppActivationForContextHostView");
    FNValue::Array hosting;
    for (const auto& identifier : appsNeedingContextHosting_)
        hosting.push_back(FNValue(identifier));
    builder->appendValue(FNValue(hosting), "appsNeedingContextHosting");
    return builder->build();
}
