#pragma once

#include "lockscreen/HTLockScreenBatteryChargingViewController.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "login/HTLoginAppSceneHoster.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNCancellable;
class HTAwayViewPluginController;
class HTLockScreenPluginLoader;
class HTLockScreenPluginOverlayViewController;
class FNNotificationObservation;
class HTAppStatusBarSettingsAssertion;
class HTLockScreenTemperatureWarningViewController;
class HTLoginAppContainerOverlayWrapperView;
class HTLoginAppContainerView;

// Shows one lock-screen plug-in, loaded by name, over its lock overlay on a blurred backdrop, as
// the login window's plug-in layer. Without such a plug-in installed it has no plug-in and no view
// content. Main thread.
class HTLoginAppContainerPluginWrapperViewController : public PWViewController {
public:
    explicit HTLoginAppContainerPluginWrapperViewController(std::string pluginName);
    const std::string& pluginName() const { return pluginName_; }
    const std::shared_ptr<HTAwayViewPluginController>& plugin() const { return pluginController_; }
    const std::shared_ptr<HTLoginAppContainerOverlayWrapperView>& overlayWrapperView() const { return overlayWrapperView_; }

    // PWViewController
    void loadView() override;

private:
    const std::string pluginName_;
    std::shared_ptr<HTLockScreenPluginLoader> pluginLoader_;
    std::shared_ptr<HTAwayViewPluginController> pluginController_;
    std::shared_ptr<HTLockScreenPluginOverlayViewController> overlayController_;
    std::shared_ptr<HTLoginAppContainerOverlayWrapperView> overlayWrapperView_;
};

// The login session's lock screen: a full-screen alert that can never be unlocked, whose content
// is the login application's hosted scene, relaunched whenever it fails or ends. Around it stay
// the charging battery, the too-hot warning and the lost-mode plug-in; what the login application publishes becomes the
// idle timer, the status bar's user name and the rotation lock. Main thread only.
class HTLoginAppContainerViewController : public HTLockScreenViewControllerBase,
                                          public HTLockScreenBatteryChargingViewControllerDelegate,
                                          public HTLoginAppSceneHosterDelegate,
                                          public HTWallpaperObserver {
public:
    static constexpr const char* kStatusBarHiddenReason = "login";
    static constexpr unsigned kStatusBarHiddenLevel = 9;
    static constexpr const char* kRotationLockReason = "LoginAppDisablingRotation";
    static constexpr double kChargingFadeDuration = 0.25;
    static constexpr double kThermalFadeDuration = 0.5;
    static constexpr double kPluginFadeDuration = 0.5;
    // A failed activation is tried again after this long, doubling each time up to the maximum.
    static constexpr double kFirstRetryDelay = 1;
    static constexpr double kMaximumRetryDelay = 30;

    // With a hoster of its own, or the given one.
    static std::shared_ptr<HTLoginAppContainerViewController> make();
    static std::shared_ptr<HTLoginAppContainerViewController> withSceneHoster(std::shared_ptr<HTLoginAppSceneHosting> hoster);
    ~HTLoginAppContainerViewController() override;

    const std::shared_ptr<HTLoginAppSceneHosting>& sceneHoster() const { return sceneHoster_; }
    std::shared_ptr<HTLoginAppContainerView> loginContainerView();
    void setupLoginAppHosting() { _setupLoginScene(); }
    void killLoginApp() { sceneHoster_->killLoginApp(); }
    std::optional<std::string> hostedAppBundleID() const { return sceneHoster_->hostedAppBundleID(); }
    std::shared_ptr<PWView> hostedAppView() const { return sceneHoster_->contentView(); }
    std::optional<std::string> hostedSceneIdentifier() const { return sceneHoster_->hostedSceneIdentifier(); }
    int idleTimerMode() const { return idleTimerMode_; }
    const std::shared_ptr<HTLockScreenBatteryChargingViewController>& batteryChargingViewController() const
    {
        return batteryChargingViewController_;
    }
    const std::shared_ptr<HTLockScreenTemperatureWarningViewController>& thermalWarningViewController() const
    {
        return thermalWarningViewController_;
    }
    const std::shared_ptr<HTLoginAppContainerPluginWrapperViewController>& pluginWrapperViewController() const
    {
        return pluginWrapperViewController_;
    }
    const std::shared_ptr<HTAppStatusBarSettingsAssertion>& hideStatusBarAssertion() const { return hideStatusBarAssertion_; }
    // The wait before the next try after a failed activation; 0 while none is planned.
    double pendingRetryDelay() const { return retry_ ? lastRetryDelay_ : 0; }

    // HTLockScreenViewControllerBase
    bool canBeUIUnlocked() const override { return false; }
    bool canBeDeactivatedForUIUnlockFromSource(int) const override { return false; }
    bool requiresPasscodeInputForUIUnlockFromSourceWithOptions(int, const FNValue&) const override { return false; }
    bool wantsLockScreenIdleTimer() const override { return idleTimerMode_ == 1; }
    bool isShowingOverheatUI() const override { return thermalWarningViewController_ != nullptr; }
    bool isLockScreenVisible() const override { return true; }
    void noteDeviceBlockedStatusUpdated() override;
    void startLockScreenFadeInAnimationForSource(int source) override;
    // Only the lost-device plug-in, one at a time; any other name is ignored.
    void enableLockScreenBundleWithNameActivationContext(const std::string& name, const FNValue& context) override;
    void disableLockScreenBundleWithNameDeactivationContext(const std::string& name, const FNValue& context) override;

    // HTAlert
    bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>&) const override { return true; }
    bool hasTranslucentBackground() const override { return true; }
    bool showsHearthStatusBar() const override { return false; }
    bool suppressesControlCenter() const override;
    bool isSystemGesturePermittedForPresentingController(const FNObject* controller) const override;
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void activate() override;
    void deactivate() override;

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    // The login scene turns with the window, in the same animation.
    void viewWillTransitionToSizeWithTransitionCoordinator(FNSize size,
                                                           const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;

    // HTLockScreenBatteryChargingViewControllerDelegate
    void chargingViewControllerFadedOutContent(HTLockScreenBatteryChargingViewController& controller) override;
    // HTLoginAppSceneHosterDelegate
    void sceneDeactivatedWithError(const std::optional<FNError>& error) override;
    void sceneUpdatedIdleTimerMode(int mode) override;
    void sceneUpdatedStatusBarUserName(const std::optional<std::string>& name) override;
    void sceneUpdatedRotationMode(int mode) override;
    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>& settings, int variant) override;

    explicit HTLoginAppContainerViewController(std::shared_ptr<HTLoginAppSceneHosting> hoster);

private:
    std::shared_ptr<HTLoginAppContainerViewController> self()
    {
        return std::static_pointer_cast<HTLoginAppContainerViewController>(shared_from_this());
    }
    void _finishCreation();
    void _setupLoginScene();
    void _scheduleRetry(const std::optional<FNError>& error);
    void _applyLegibility();
    void _updateBatteryChargingViewAnimated(bool animated);
    void _cleanupBatteryChargingViewWithDuration(double duration);
    void _showOrHideThermalTrapUIAnimated(bool animated);
    void _handleBacklightFadeEnded();
    void _handlePluginDisabled(const std::shared_ptr<FNObject>& object);
    // Fades a layer of the container out while the content comes back for the layer's requester,
    // then lets its controller go and takes the layer out unless another has replaced it.
    using LayerGetter = const std::shared_ptr<PWView>& (HTLoginAppContainerView::*)() const;
    using LayerSetter = void (HTLoginAppContainerView::*)(std::shared_ptr<PWView>);
    void _fadeOutLayer(std::shared_ptr<PWViewController> child, std::shared_ptr<PWView> layer, double duration,
                       const char* requester, LayerGetter shown, LayerSetter clear);

    std::shared_ptr<HTLoginAppSceneHosting> sceneHoster_;
    std::shared_ptr<HTLockScreenBatteryChargingViewController> batteryChargingViewController_;
    std::shared_ptr<HTLockScreenTemperatureWarningViewController> thermalWarningViewController_;
    std::shared_ptr<HTLoginAppContainerOverlayWrapperView> thermalWarningView_;
    std::shared_ptr<HTLoginAppContainerPluginWrapperViewController> pluginWrapperViewController_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    int idleTimerMode_ = 0;
    std::shared_ptr<FNCancellable> retry_;
    double lastRetryDelay_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
