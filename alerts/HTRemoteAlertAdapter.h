#pragma once

#include "alerts/HTAlert.h"

#include "foundation/FNError.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "incallservice/TWInCallService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class HTRemoteAlertAdapter;
class HTSRemoteAlertConfiguration;

// Told on the main thread how a remote alert fares: up, down (not for a suspension that is only an
// alert event), dismissed by its service, or ended by its service with an error.
class HTRemoteAlertAdapterDelegate {
public:
    virtual ~HTRemoteAlertAdapterDelegate() = default;
    virtual void remoteAlertAdapterDidActivate(const std::shared_ptr<HTRemoteAlertAdapter>&) {}
    virtual void remoteAlertAdapterDidDeactivate(const std::shared_ptr<HTRemoteAlertAdapter>&) {}
    virtual void remoteAlertAdapterDidRequestDismissal(const std::shared_ptr<HTRemoteAlertAdapter>&) {}
    virtual void remoteAlertAdapterDidTerminateWithError(const std::shared_ptr<HTRemoteAlertAdapter>&, const FNError&) {}
};

// The in-call user interface's view service (its view controller class comes with it).
inline constexpr const char* HTInCallServiceName = TWInCallServiceBundleIdentifier;
// The domain of a view service's own failures.
inline constexpr const char* PWViewServiceInterfaceErrorDomain = "_PWViewServiceInterfaceErrorDomain";
// The hardware-button event that is the home button.
inline constexpr std::uint32_t HTRemoteAlertHomeButtonEvent = 16;

// A full-screen alert whose content is a view controller served by another process: it matches
// requests by service and class, tells its requester when it comes up and goes, and passes the
// shell's notes on to the remote side. Main thread.
class HTRemoteAlertAdapter : public HTAlert, public HTSUIRemoteViewControllerHost {
public:
    using Handler = std::function<void(bool)>;

    explicit HTRemoteAlertAdapter(std::shared_ptr<HTSUIRemoteViewController> controller);
    ~HTRemoteAlertAdapter() override;

    // Asks the view service for the service's class named in the options; the completion runs
    // once on the main queue with a new adapter, or nullptr when the service has none.
    static void requestRemoteViewServiceOptionsCompletion(const std::string& serviceName, const FNValue& options,
                                                         std::function<void(std::shared_ptr<HTRemoteAlertAdapter>)> completion);

    // The same for a client's configuration: its user info and car application go with the
    // request. The completion brings the adapter, or nullptr and why.
    static void requestWithConfigurationCompletion(
        const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration,
        std::function<void(std::shared_ptr<HTRemoteAlertAdapter>, std::optional<FNError>)> completion);

    // Held weakly; nullptr detaches it.
    void _setRemoteAlertAdapterDelegate(const std::shared_ptr<HTRemoteAlertAdapterDelegate>& delegate) { delegate_ = delegate; }
    // Ends the service's view: the content is let go and the alert leaves the screen.
    void _terminate();
    bool isTerminated() const { return terminated_; }
    // Ended by the shell or by its service: the content is gone, and the alert never comes up again.
    bool hasEnded() const { return terminated_ || serviceEnded_; }

    const std::shared_ptr<HTSUIRemoteViewController>& remoteViewController() const { return controller_; }
    // The bundle identifier of the view service the content comes from.
    const std::string& serviceBundleIdentifier() const;
    bool matchesRemoteAlertServiceOptions(const std::string& serviceName, const FNValue& options) const override;
    bool matchesAnyInCallService() const override;
    bool matchesInCallUIService() const override;
    bool isRemote() const override { return true; }
    void synchronizeAnimationsInActions(const std::function<void()>& actions) override;

    void setActivationHandlerDeactivationHandler(Handler activation, Handler deactivation);
    bool isBeingPresentedObscured() const { return beingPresentedObscured_; }
    void setBeingPresentedObscured(bool obscured) { beingPresentedObscured_ = obscured; }
    // Actions already set run before the new ones take their place.
    void setLockUIAndDismissActions(std::function<void()> actions);
    // Run when the alert is dismissed for a lock of the user interface.
    void performLockUIAndDismissActions();
    void noteActivatedForCustomReason(const std::string& reason);
    // Tells the service which activity it was brought up to continue; text that is no UUID is
    // logged and not passed on.
    void noteActivatedForActivityContinuationWithIdentifier(const std::string& identifier);
    void handleDoubleHeightStatusBarTap();

    // The remote content's own answers.
    bool disablesFadeInAnimation() const;
    bool wantsWallpaperTunnel() const;
    int requestedBackgroundStyle() const;
    void noteShouldStopDisablingStatusBarOverrides();
    // Whether the remote content may show or hide the status bar itself, and whether it takes
    // the status bar over as it comes up.
    bool canManageStatusBarVisibility() const { return canManageStatusBarVisibility_; }
    void setCanManageStatusBarVisibility(bool flag) { canManageStatusBarVisibility_ = flag; }
    bool wantsToManageStatusBarAtActivation() const { return wantsToManageStatusBarAtActivation_; }
    void setWantsToManageStatusBarAtActivation(bool flag) { wantsToManageStatusBarAtActivation_ = flag; }

    // Whether a home tap the service did not ask for dismisses the alert.
    bool dismissWithHomeButton() const { return dismissWithHomeButton_; }
    void setDismissWithHomeButton(bool flag) { dismissWithHomeButton_ = flag; }
    // The service dismissed its content, or ended with an error.
    void _didTerminateWithError(const std::optional<FNError>& error);

    // The service's drawn content fills the alert's display (none when the service draws nothing).
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void viewDidLayoutSubviews() override;

    void activate() override;
    void deactivate() override;
    // A remote alert always takes a home tap: the service's when it asked for it, else it may
    // dismiss the alert.
    bool handleMenuButtonTap() override;
    bool userRequestedHomeButtonDismissal() const override { return userRequestedHomeButtonDismissal_; }
    // The service's own auto-lock time when it asked for one above 0.
    double autoLockTime() const override;
    // Set once the service asked to lock the user interface and go.
    bool dismissOnUILock() const { return dismissOnUILock_; }
    // The reasons for which the service holds the idle timer off.
    const std::set<std::string>& idleTimerDisabledReasons() const { return idleTimerDisabledReasons_; }

    // How the request asked for the alert to be shown (see the request options).
    std::int64_t dismissalAnimationStyle() const override { return dismissalAnimationStyle_; }
    void _setDismissalAnimationStyle(int style);
    void _setLaunchingInterfaceOrientation(int orientation) { desiredLaunchingInterfaceOrientation_ = orientation; }
    void _setHasTranslucentBackground(bool flag) { hasTranslucentBackground_ = flag; }
    void _setSuppressesVesper(bool flag) { suppressesVesper_ = flag; }
    // The application the alert stands in for on the car screen, if any.
    void _setImpersonatedApplicationBundleID(std::optional<std::string> bundleIdentifier)
    {
        impersonatedApplicationBundleID_ = std::move(bundleIdentifier);
    }
    std::optional<std::string> _impersonatesApplicationWithBundleID() const override { return impersonatedApplicationBundleID_; }
    void _setCustomStatusBarStyle(std::int64_t style);
    bool suppressesNotificationCenter() const override { return dismissalAnimationStyle_ != 2; }
    bool suppressesControlCenter() const override { return dismissalAnimationStyle_ != 2; }
    bool suppressesVesper() const override { return suppressesVesper_; }
    bool hasTranslucentBackground() const override { return hasTranslucentBackground_ || wantsWallpaperTunnel(); }
    bool _shouldDismissSwitcherOnActivation() const override;
    std::int64_t statusBarStyle() const override;
    int preferredInterfaceOrientationForPresentation() const override;

    // HTSUIRemoteViewControllerHost
    void remoteAlertWantsToSetIdleTimerDisabledForReason(bool disabled, const std::string& reason) override;
    void remoteAlertWantsToLockUIAndDismiss() override;
    void remoteAlertWantsToDismissOnUILock(bool dismiss) override { dismissOnUILock_ = dismiss; }
    void remoteAlertWantsToSetAutoLockDuration(double seconds) override { requestedAutoLockTime_ = seconds; }
    void remoteAlertWantsToSetStatusBarHiddenWithDuration(bool hidden, double duration) override;
    // Whether the service wants the shell's status bar over its content (it does at first).
    bool showsHearthStatusBar() const override { return wantsToShowStatusBar_; }
    // Every override the service did not ask to keep, until it is told to stop disabling them.
    std::uint32_t statusBarStyleOverridesToCancel() const override;

private:
    const std::shared_ptr<HTSUIRemoteViewController> controller_;
    Handler activationHandler_;
    Handler deactivationHandler_;
    std::function<void()> lockUIAndDismissActions_;
    bool beingPresentedObscured_ = false;
    bool canManageStatusBarVisibility_ = true;
    bool wantsToManageStatusBarAtActivation_ = false;
    bool dismissWithHomeButton_ = false;
    bool userRequestedHomeButtonDismissal_ = false;
    bool dontCancelStatusBarStyleOverrides_ = false;
    bool terminated_ = false;
    bool serviceEnded_ = false;
    bool dismissOnUILock_ = false;
    bool wantsToShowStatusBar_ = true;
    int dismissalAnimationStyle_ = 0;
    int desiredLaunchingInterfaceOrientation_ = 0;
    bool hasTranslucentBackground_ = false;
    bool suppressesVesper_ = false;
    std::optional<std::string> impersonatedApplicationBundleID_;
    bool hasCustomStatusBarStyle_ = false;
    std::int64_t customStatusBarStyle_ = 0;
    double requestedAutoLockTime_ = 0;
    std::set<std::string> idleTimerDisabledReasons_;
    std::weak_ptr<HTRemoteAlertAdapterDelegate> delegate_;

    std::shared_ptr<HTRemoteAlertAdapter> self();
    // The in-call alert manager lets go of this alert when it was the current in-call interface.
    void noteInCallAlertGone();
    // Turns the idle timer back on for every reason the service still holds.
    void _cleanupIdleTimerDisabledReasons();
};
