#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "hearthuiservices/HTUIUserAgent.h"

#include <functional>
#include <memory>

class FNNotificationObservation;
class FNQueue;
class HTActivationSettings;
class HTApplication;
class HTAlertItem;
class HTAwayViewPluginController;
class HTBulletinAlertHandlerRegistry;
class POBulletin;
class PWView;

// The one object through which plug-ins and the sibling frameworks acting for them ask the shell
// about its state and ask it to launch, lock, unlock and keep the idle timer off. Each launch
// source sets its own activation flags and decides whether it may launch over the lock screen and
// whether the passcode can be bypassed. Main thread only.
class HTUserAgent : public FNObject, public HTUIUserAgent {
public:
    static std::shared_ptr<HTUserAgent> sharedUserAgent();
    HTUserAgent();

    const std::shared_ptr<HTBulletinAlertHandlerRegistry>& modalBulletinAlertHandlerRegistry() const
    {
        return modalAlertRegistry_;
    }
    // Queues a bulletin's modal alert among the alert items.
    void activateModalBulletinAlert(const std::shared_ptr<HTAlertItem>& alert);
    void updateInterfaceOrientationIfNecessary();
    // Has the event server report the next user event (HTUserEventOccurredNotification). Main thread.
    void notifyOnNextUserEvent();
    std::optional<std::string> topSuspendedEventsOnlyDisplayID() const { return std::nullopt; }
    bool canLaunchFromBulletinWithURLBundleID(const std::optional<std::string>& url,
                                              const std::optional<std::string>& bundleIdentifier)
    {
        return canLaunchFromSourceWithURLBundleID(101, url, bundleIdentifier);
    }
    bool canLaunchFromAwayViewPluginWithURLBundleID(const std::optional<std::string>& url,
                                                    const std::optional<std::string>& bundleIdentifier)
    {
        return canLaunchFromSourceWithURLBundleID(1, url, bundleIdentifier);
    }
    bool _launchFromSourceWithURLBundleIDAllowUnlockAnimate(int source, const std::optional<std::string>& url,
                                                            const std::optional<std::string>& bundleIdentifier,
                                                            bool allowUnlock, bool animate);
    bool launchFromAwayViewPluginWithURLBundleIDAllowUnlockAnimate(const std::optional<std::string>& url,
                                                                   const std::optional<std::string>& bundleIdentifier,
                                                                   bool allowUnlock, bool animate)
    {
        return _launchFromSourceWithURLBundleIDAllowUnlockAnimate(1, url, bundleIdentifier, allowUnlock, animate);
    }
    void lockAndDimDeviceDisconnectingCallIfNecessary(bool disconnectCall)
    {
        lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(disconnectCall, true);
    }
    // Lock-screen plug-ins, through the lock-screen view controller.
    FNRect defaultContentRegionForAwayViewPluginWithOrientation(const std::shared_ptr<HTAwayViewPluginController>& plugin,
                                                                int orientation) const;
    void adjustLockScreenContentByOffsetForAwayViewPluginWithAnimationDuration(double offset,
                                                                              const std::shared_ptr<HTAwayViewPluginController>& plugin,
                                                                              double duration);
    void updateCustomSubtitleTextForAwayViewPlugin(const std::shared_ptr<HTAwayViewPluginController>& plugin);
    void updateLockScreenInterfaceIfNecessary();
    // Where plug-ins schedule their Wi-Fi work: the queue the Wi-Fi manager's callbacks arrive on.
    // Any thread.
    std::shared_ptr<FNQueue> wifiRunLoopRef() const;
    void enableLockScreenBundleNamedActivationContext(const std::string& name, const FNValue& context);
    void disableLockScreenBundleNamedDeactivationContext(const std::string& name, const FNValue& context);

    // Remote alerts, through the workspace.
    void activateRemoteAlertServiceOptions(const std::string& serviceName, const FNValue& options)
    {
        activateRemoteAlertServiceOptionsActivationHandlerDeactivationHandler(serviceName, options, nullptr, nullptr);
    }
    void activateRemoteAlertServiceOptionsActivationHandlerDeactivationHandler(const std::string& serviceName,
                                                                            const FNValue& options,
                                                                            std::function<void(bool)> activationHandler,
                                                                            std::function<void(bool)> deactivationHandler);
    bool isNamedRemoteAlertServiceActiveControllerClassName(const std::string& serviceName,
                                                            const std::string& viewControllerClassName) const;

    // New views of the search page's blur and backdrop, for plug-ins that show over it.
    std::shared_ptr<PWView> searchBlurEffectView() const;
    std::shared_ptr<PWView> searchBackdropView() const;

    // A chosen push or local notification's bulletin opens its application with the notification
    // handed over; no unlock, and no launch-source check.
    bool launchFromPushOrLocalBulletinActionIdentifierUserResponseOrigin(const std::shared_ptr<POBulletin>& bulletin,
                                                                         const std::optional<std::string>& actionIdentifier,
                                                                         const FNValue& userResponse, int origin);
    // Opens the application of the URL; for a call it goes over the lock screen and the sender's
    // sliding alert comes back after it.
    bool launchDisplayWithURLForCallSender(const std::string& url, bool forCall, const std::shared_ptr<FNObject>& sender);
    void openURLAnimateInScaleStartDurationAnimateOut(const std::string& url, bool animateIn, float scale, double start,
                                                      float duration, bool animateOut);

    // An entry of the launch options when it is an instance of the class, else nothing.
    template <typename T> static std::shared_ptr<T> _safeObject(const FNValue& options, const char* key)
    {
        return options.isDictionary() ? options[key].asObjectOf<T>() : nullptr;
    }

    // HTUIUserAgent
    int activeInterfaceOrientation() const override;
    std::optional<std::string> foregroundApplicationDisplayID() const override;
    std::optional<std::string> foregroundDisplayID() const override;
    bool applicationInstalledForDisplayID(const std::string& bundleIdentifier) const override;
    bool hearthIsActive() const override;
    bool alertIsActive() const override;
    bool deviceIsLocked() const override;
    bool lockScreenIsShowing() const override { return deviceIsLocked(); }
    bool deviceIsPasscodeLocked() const override;
    bool deviceIsBlocked() const override;
    bool isScreenOn() const override;
    bool isIdleTimerDisabledForReason(const std::string& reason) const override;
    std::optional<std::string> localizedDisplayNameForDisplayID(const std::string& bundleIdentifier) const override;
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) override;
    void setBadgeNumberOrStringForApplicationWithID(const FNValue& badge, const std::string& bundleIdentifier) override;
    void setIdleText(const std::optional<std::string>& text) override;
    void dimScreen(bool dim) override;
    void undimScreen() override;
    void lockAndDimDevice() override { lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(false, true); }
    void lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(bool disconnectCall, bool dim) override;
    bool canLaunchFromSourceWithURLBundleID(int source, const std::optional<std::string>& url,
                                            const std::optional<std::string>& bundleIdentifier) override;
    bool launchApplicationFromSourceWithDisplayIDOptions(int source, const std::string& bundleIdentifier,
                                                         const FNValue& options) override;
    bool launchApplicationFromSourceWithURLOptions(int source, const std::string& url, const FNValue& options) override;
    bool launchFromSourceWithURLBundleIDAllowUnlock(int source, const std::optional<std::string>& url,
                                                    const std::optional<std::string>& bundleIdentifier,
                                                    bool allowUnlock) override
    {
        return _launchFromSourceWithURLBundleIDAllowUnlockAnimate(source, url, bundleIdentifier, allowUnlock, true);
    }
    bool openURLAllowUnlockAnimated(const std::string& url, bool allowUnlock, bool animated) override;
    bool launchFromBulletinWithURLBundleIDAllowUnlockAnimateLaunchOrigin(const std::optional<std::string>& url,
                                                                         const std::optional<std::string>& bundleIdentifier,
                                                                         bool allowUnlock, bool animate, int launchOrigin,
                                                                         std::function<void(bool opened)> completion = nullptr) override;

private:
    // The completion hears, at most once, whether a launch taken on opened in the end.
    bool _openApplicationWithURLFromSourceAnimatedOptions(const std::optional<std::string>& bundleIdentifier,
                                                         const std::optional<std::string>& url, int source,
                                                         bool animated, const FNValue& options,
                                                         std::function<void(bool opened)> completion = nullptr);
    void _cleanupFromBannerLaunch();
    bool _launchStep(const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& url,
                     int source, bool animated, const FNValue& options, std::function<void(bool opened)> completion);

    const std::shared_ptr<HTBulletinAlertHandlerRegistry> modalAlertRegistry_;
    std::shared_ptr<FNNotificationObservation> assistantVisibilityObservation_;
};
