#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTUIPluginActivationContext;
class HTUIPluginController;
class HTUIPluginViewController;

// Posted (the plug-in as object) whenever a plug-in's visibility changes.
inline constexpr const char* HTUIPluginVisibilityDidChangeNotification = "HTUIPluginVisibilityDidChangeNotification";
// Posted (the plug-in as object) when the user's settings for activating the plug-in change.
inline constexpr const char* HTUIPluginActivationSettingsDidChangeNotification = "HTUIPluginActivationSettingsDidChangeNotification";

// Told how a password the plug-in passed on went.
class HTUIPluginLockViewOwner {
public:
    virtual ~HTUIPluginLockViewOwner() = default;
    virtual void deviceUnlockSucceeded() {}
    virtual void deviceUnlockFailed() {}
};

// What a user-interface plug-in asks of the shell that hosts it.
class HTUIPluginControllerHost {
public:
    virtual ~HTUIPluginControllerHost() = default;
    virtual void uiPluginWantsDismissalWithAnimation(HTUIPluginController& plugin, bool animated) = 0;
    virtual bool uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(HTUIPluginController& plugin, const std::string& password,
                                                                      HTUIPluginLockViewOwner* owner) = 0;
    virtual bool uiPluginWantsActivationForEventCompletion(HTUIPluginController& plugin, int event,
                                                           std::function<void(bool)> completion) = 0;
    virtual void uiPluginIsNowRunning(HTUIPluginController& plugin, bool running) = 0;
    virtual bool uiPluginExpectsFaceContact(HTUIPluginController& plugin) = 0;
    virtual void uiPluginSetExpectsFaceContact(HTUIPluginController& plugin, bool expects) = 0;
    virtual bool uiPluginLaunchApplicationWithBundleIDOpenURL(HTUIPluginController& plugin, const std::string& bundleIdentifier,
                                                              const std::optional<std::string>& url) = 0;
    virtual bool uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(HTUIPluginController& plugin,
                                                                            const std::string& bundleIdentifier,
                                                                            const std::optional<std::string>& url,
                                                                            bool allowDismissal) = 0;
    virtual bool uiPluginOpenURL(HTUIPluginController& plugin, const std::optional<std::string>& url) = 0;
    virtual void uiPluginUserEventOccurred(HTUIPluginController&) {}
    virtual void uiPluginForceUpdateToInterfaceOrientationAnimated(HTUIPluginController&, int, bool) {}
};

// The base of a user-interface plug-in's principal class: the shell never drives one directly,
// only through the host it is given. Answers are the plug-in's own; the base answers no and does
// nothing. Main thread.
class HTUIPluginController : public FNObject {
public:
    std::shared_ptr<HTUIPluginControllerHost> host() const { return host_.lock(); }
    void setHost(std::weak_ptr<HTUIPluginControllerHost> host) { host_ = std::move(host); }
    virtual void registeredWithHost() {}

    bool isVisible() const { return visible_; }
    // Posts HTUIPluginVisibilityDidChangeNotification when the value changes.
    void setVisible(bool visible);

    virtual bool supportedAndEnabled() const { return false; }
    virtual bool handleActivationEventEventSourceContext(int, int, const FNValue&) { return false; }
    virtual bool wantsActivationEventEventSourceInterval(int, int, double*) { return false; }
    virtual void prepareForActivationEventEventSourceAfterInterval(int, int, double) {}
    virtual void cancelPendingActivationEvent(int) {}
    virtual bool handledButtonDownEventFromSource(int) { return false; }
    virtual bool handledButtonUpEventFromSource(int) { return false; }
    virtual bool handledButtonTapFromSource(int) { return false; }
    virtual bool handledPasscodeUnlockWithCompletion(std::function<void(bool)>) { return false; }
    virtual void handlePreheatCommand() {}
    // A view being slid into sight (from the lock screen's corner), then wholly in sight.
    virtual void viewPartiallyRevealedWithPercentRevealed(double) {}
    virtual void handleViewFullyRevealed() {}
    virtual void handleBluetoothDismissal() {}
    // The view to show for an activation, or none (the plug-in then works without one).
    virtual std::shared_ptr<HTUIPluginViewController> viewControllerForActivationContext(
        const std::shared_ptr<HTUIPluginActivationContext>&)
    {
        return nullptr;
    }

private:
    bool visible_ = false;
    std::weak_ptr<HTUIPluginControllerHost> host_;
};

// A name for an activation event, for logs.
std::string HTUIPluginStringForActivationEvent(int event);
