#include "lockscreen/HTLockScreenViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "core/HTPolicyAggregator.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenSlideUpToAppController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "switcher/HTAppSuggestionManager.h"
#include "switcher/HTBestAppSuggestion.h"
#include "toolkit/PWImage.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {

constexpr long kCameraIdentifier = 2;
constexpr long kBottomLeftIdentifier = 6;
constexpr const char* kCameraURL = "camera://?launchsource=lockscreen";

bool mainDisplayAllows(int capability, const char* refusal)
{
    const auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    std::string explanation;
    if (policy && policy->allowsCapabilityExplanation(capability, &explanation))
        return true;
    if (refusal)
        FNLog(refusal, explanation);
    return false;
}

} // namespace

// Answers the corner controllers for the lock screen, which it holds weakly.
class HTLockScreenSlideUpDelegate : public HTLockScreenSlideUpToAppControllerDelegate {
public:
    explicit HTLockScreenSlideUpDelegate(std::weak_ptr<HTLockScreenViewController> owner) : owner_(std::move(owner)) {}

    // A launch without its own animation takes the lock screen away once the application is up,
    // without animating it out.
    void prepareForSlideUpAppLaunchAnimated(bool animated) override
    {
        auto owner = owner_.lock();
        if (animated || !owner)
            return;
        owner->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
        owner->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertDisableAnimating);
    }
    // The next unlock is no launch from the corner.
    void slideUpAppLaunchDidNotHappen() override
    {
        auto owner = owner_.lock();
        if (!owner)
            return;
        owner->setFlagForDeactivationSetting(GWSettingFlagNotSet, HTDeactivationSettingAlertAfterNextLaunch);
        owner->setFlagForDeactivationSetting(GWSettingFlagNotSet, HTDeactivationSettingAlertDisableAnimating);
    }
    long presentingControllerIdentifierForController(const HTLockScreenSlideUpToAppController& controller) override
    {
        return isCamera(controller) ? kCameraIdentifier : kBottomLeftIdentifier;
    }
    void addGrabberViewToLockScreenViewForController(const std::shared_ptr<HTSlideUpAppGrabberView>& grabber,
                                                     const std::shared_ptr<HTLockScreenView>& view,
                                                     const HTLockScreenSlideUpToAppController& controller) override
    {
        if (!view)
            return;
        if (isCamera(controller)) {
            view->setCameraGrabberView(mainDisplayAllows(HTPolicyCapabilityLockScreenCamera, "Can't show lock screen camera grabber! %@")
                                           ? grabber
                                           : nullptr);
        } else {
            view->setBottomLeftGrabberView(mainDisplayAllows(HTPolicyCapabilitySuggestedApplication, nullptr) ? grabber : nullptr);
        }
        view->setNeedsLayout();
    }
    std::shared_ptr<HTSlideUpAppGrabberView> grabberViewInLockScreenViewForController(
        const std::shared_ptr<HTLockScreenView>& view, const HTLockScreenSlideUpToAppController& controller) override
    {
        if (!view)
            return nullptr;
        return isCamera(controller) ? view->cameraGrabberView() : view->bottomLeftGrabberView();
    }
    void adjustWallpaperForVerticalScrollPercentage(double percentage) override
    {
        if (auto owner = owner_.lock())
            owner->_adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(percentage, false);
    }
    bool controllerShouldUseAdditionalTopPadding(const HTLockScreenSlideUpToAppController& controller) override
    {
        return isCamera(controller);
    }
    bool controllerShouldInvertVerticalPadding(const HTLockScreenSlideUpToAppController& controller) override
    {
        return !isCamera(controller);
    }
    bool isAnotherSlideUpControllerBlockingController(const HTLockScreenSlideUpToAppController& controller) override
    {
        auto owner = owner_.lock();
        if (!owner)
            return false;
        const auto& other = isCamera(controller) ? owner->bottomLeftSlideUpController() : owner->cameraSlideUpController();
        return other && other->isShowingPasscodeView();
    }
    void setUnlockActionContext(const std::shared_ptr<HTLockScreenActionContext>& context) override
    {
        if (auto owner = owner_.lock())
            owner->setCustomLockScreenActionContext(context);
    }
    void passcodeViewDidBecomeActiveForController(bool active, const HTLockScreenSlideUpToAppController&) override
    {
        if (auto owner = owner_.lock())
            owner->_setHintManagerEnabledIfPossible(!active);
    }
    std::shared_ptr<PWViewController> viewControllerToUseAsParent() override { return owner_.lock(); }
    bool lockScreenIsActive() override
    {
        auto owner = owner_.lock();
        return owner && owner->isLockScreenVisible();
    }

private:
    bool isCamera(const HTLockScreenSlideUpToAppController& controller) const
    {
        auto owner = owner_.lock();
        return owner && owner->cameraSlideUpController().get() == &controller;
    }

    std::weak_ptr<HTLockScreenViewController> owner_;
};

void HTLockScreenViewController::_makeSlideUpControllers()
{
    auto self = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    slideUpDelegate_ = std::make_shared<HTLockScreenSlideUpDelegate>(self);
    bottomLeftSlideUpController_ = HTLockScreenSlideUpToAppController::make();
    bottomLeftSlideUpController_->setDelegate(slideUpDelegate_);
    std::weak_ptr<HTLockScreenViewController> weak = self;
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        HTSuggestedAppChangedNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto controller = weak.lock())
                controller->_updateBottomLeftSlideUpTarget();
        }));
    _updateBottomLeftSlideUpTarget();
}

void HTLockScreenViewController::_updateBottomLeftSlideUpTarget()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    if (!bottomLeftSlideUpController_ || (manager && manager->isUIUnlocking()))
        return;
    auto suggestion = HTAppSuggestionManager::sharedInstance()->currentSuggestedApp();
    auto registry = HTApplicationController::sharedInstanceIfExists();
    const auto bundleIdentifier = suggestion ? suggestion->bundleIdentifier() : std::nullopt;
    auto application = bundleIdentifier && registry ? registry->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
    if (inScreenOffMode_)
        return;
    // The voice assistant is no installed application; its suggestion is the target on its own.
    const bool keepsSuggestion = application || (suggestion && suggestion->isVesperSuggestion());
    bottomLeftSlideUpController_->setTargetAppWithAppSuggestion(application, keepsSuggestion ? suggestion : nullptr);
    if (auto view = lockScreenView())
        _attachSlideUpController(bottomLeftSlideUpController_, view);
}

void HTLockScreenViewController::_attachSlideUpController(const std::shared_ptr<HTLockScreenSlideUpToAppController>& controller,
                                                          const std::shared_ptr<HTLockScreenView>& view)
{
    if (!controller)
        return;
    // The hint arbiter keeps the gestures a controller had when it registered: register anew.
    hintManager_->removeCoordinatedPresentingController(controller);
    controller->setLockScreenViewForce(view, true);
    if (view)
        hintManager_->addCoordinatedPresentingController(controller);
}

bool HTLockScreenViewController::_makeCameraSlideUpControllerIfPossible()
{
    // Made once the display's policy and the applications are known, which may be after the
    // first view.
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (cameraSlideUpController_ || !registry || !registry->cameraApplication() ||
        !mainDisplayAllows(HTPolicyCapabilityLockScreenCameraSupported, nullptr))
        return false;
    // Configured before it has a delegate, so that its first target leaves a pending unlock
    // action alone.
    cameraSlideUpController_ = HTLockScreenSlideUpToAppController::make();
    cameraSlideUpController_->setTargetAppWithAppSuggestion(registry->cameraApplication(), nullptr);
    cameraSlideUpController_->setGrabberViewImage(PWImage::imageNamedInBundle("camera-lockscreen", FNBundle::mainBundle()));
    cameraSlideUpController_->setTargetURL(kCameraURL);
    cameraSlideUpController_->setDelegate(slideUpDelegate_);
    return true;
}

void HTLockScreenViewController::activateCameraAnimated(bool animated)
{
    if (cameraSlideUpController_)
        cameraSlideUpController_->presentTargetAppAnimated(animated);
}

void HTLockScreenViewController::_attachSlideUpControllersToLockScreenView(const std::shared_ptr<HTLockScreenView>& view)
{
    if (view)
        _makeCameraSlideUpControllerIfPossible();
    for (const auto& controller : {cameraSlideUpController_, bottomLeftSlideUpController_})
        _attachSlideUpController(controller, view);
}

void HTLockScreenViewController::_addCameraGrabberIfNecessary()
{
    // Its grabber is given only where the display's policy allows it (the delegate asks).
    if (auto view = lockScreenView())
        _attachSlideUpController(cameraSlideUpController_, view);
}

void HTLockScreenViewController::_addBottomLeftGrabberIfNecessaryForAutoUnlock(bool forAutoUnlock)
{
    auto view = lockScreenView();
    if (forAutoUnlock || !view || !bottomLeftSlideUpController_ || !mainDisplayAllows(HTPolicyCapabilitySuggestedApplication, nullptr))
        return;
    _attachSlideUpController(bottomLeftSlideUpController_, view);
}

void HTLockScreenViewController::_deactivateSlideUpControllers()
{
    for (const auto& controller : {cameraSlideUpController_, bottomLeftSlideUpController_})
        if (controller)
            controller->deactivate();
}

std::shared_ptr<HTCoordinatedPresenting> HTLockScreenViewController::lockScreenCameraController() const
{
    return cameraSlideUpController_;
}

std::shared_ptr<HTCoordinatedPresenting> HTLockScreenViewController::lockScreenBottomLeftAppController() const
{
    return bottomLeftSlideUpController_;
}

