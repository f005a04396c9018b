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
class FNNotificationObservation;
class HTAppStatusBarSettingsAssertion;
class HTLockScreenTemperatureWarningViewController;
class HTLoginAppContainerOverlayWrapperView;
class HTLoginAppContainerView;

// The login session's lock screen: a full-screen alert that can never be unlocked, whose content
// is the login application's hosted scene, relaunched whenever it fails or ends. Around it stay
// the charging battery and the too-hot warning; what the login application publishes becomes the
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

    // HTAlert
    bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>&) const override { return true; }
    bool hasTranslucentBackground() const override { return true; }
    bool showsHearthStatusBar() const override { return false; }
    bool suppressesControlCenter() const override;
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void activate() override;
    void deactivate() override;

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;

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

    std::shared_ptr<HTLoginAppSceneHosting> sceneHoster_;
    std::shared_ptr<HTLockScreenBatteryChargingViewController> batteryChargingViewController_;
    std::shared_ptr<HTLockScreenTemperatureWarningViewController> thermalWarningViewController_;
    std::shared_ptr<HTLoginAppContainerOverlayWrapperView> thermalWarningView_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    int idleTimerMode_ = 0;
    std::shared_ptr<FNCancellable> retry_;
    double lastRetryDelay_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
