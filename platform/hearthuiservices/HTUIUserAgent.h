#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Launch options a user-agent launch takes (all optional).
inline constexpr const char* HTUILaunchOptionKeyAllowUnlock = "HTUILaunchOptionKeyAllowUnlock";
inline constexpr const char* HTUILaunchOptionKeyPNGLess = "HTUILaunchOptionKeyPNGLess";
inline constexpr const char* HTUILaunchOptionKeyActivationSettings = "HTUILaunchOptionKeyActivationSettings";

// What code outside the shell proper (plug-ins, the sibling frameworks acting for them) asks of
// the shell: its state, launches, locking and the idle timer. The shell installs one. Main thread.
class HTUIUserAgent {
public:
    virtual ~HTUIUserAgent() = default;

    virtual int activeInterfaceOrientation() const = 0;
    virtual std::optional<std::string> foregroundApplicationDisplayID() const = 0;
    virtual std::optional<std::string> foregroundDisplayID() const = 0;
    virtual bool applicationInstalledForDisplayID(const std::string& bundleIdentifier) const = 0;
    virtual bool hearthIsActive() const = 0;
    virtual bool alertIsActive() const = 0;
    virtual bool deviceIsLocked() const = 0;
    virtual bool lockScreenIsShowing() const = 0;
    virtual bool deviceIsPasscodeLocked() const = 0;
    virtual bool deviceIsBlocked() const = 0;
    virtual bool isScreenOn() const = 0;
    virtual bool isIdleTimerDisabledForReason(const std::string& reason) const = 0;
    virtual std::optional<std::string> localizedDisplayNameForDisplayID(const std::string& bundleIdentifier) const = 0;

    virtual void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) = 0;
    virtual void setBadgeNumberOrStringForApplicationWithID(const FNValue& badge, const std::string& bundleIdentifier) = 0;
    // The home screen's idle-mode text; nullopt clears it.
    virtual void setIdleText(const std::optional<std::string>& text) = 0;
    virtual void dimScreen(bool dim) = 0;
    virtual void undimScreen() = 0;
    virtual void lockAndDimDevice() = 0;
    virtual void lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(bool disconnectCall, bool dim) = 0;

    virtual bool canLaunchFromSourceWithURLBundleID(int source, const std::optional<std::string>& url,
                                                    const std::optional<std::string>& bundleIdentifier) = 0;
    virtual bool launchApplicationFromSourceWithDisplayIDOptions(int source, const std::string& bundleIdentifier,
                                                                 const FNValue& options) = 0;
    virtual bool launchApplicationFromSourceWithURLOptions(int source, const std::string& url, const FNValue& options) = 0;
    virtual bool launchFromSourceWithURLBundleIDAllowUnlock(int source, const std::optional<std::string>& url,
                                                            const std::optional<std::string>& bundleIdentifier,
                                                            bool allowUnlock) = 0;
    virtual bool openURLAllowUnlockAnimated(const std::string& url, bool allowUnlock, bool animated) = 0;
    // Answers whether the launch was taken on. One taken on may still be refused or fail later (a
    // URL nobody can open, an application that fails to launch): the completion hears, at most
    // once, whether it opened in the end.
    virtual bool launchFromBulletinWithURLBundleIDAllowUnlockAnimateLaunchOrigin(
        const std::optional<std::string>& url, const std::optional<std::string>& bundleIdentifier, bool allowUnlock,
        bool animate, int launchOrigin, std::function<void(bool opened)> completion = nullptr) = 0;
};

// The user agent the shell installed, or nullptr before.
void HTUISetUserAgent(const std::shared_ptr<HTUIUserAgent>& agent);
std::shared_ptr<HTUIUserAgent> HTUIGetUserAgent();
