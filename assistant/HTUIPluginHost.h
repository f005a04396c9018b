#pragma once

#include "foundation/FNObject.h"
#include "hearthui/HTUIPluginController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNNotification;

// The shell's partner of one loaded user-interface plug-in: answers the plug-in manager's
// questions for it (buttons, activation, dimming, orientation, suppression) and takes the
// plug-in's requests (dismissal, unlock with a password, URLs, running, face contact). While the
// plug-in is visible it observes the device lock, the lock screen and remote lock, and dismisses
// the plug-in when the device locks or blocks; when the plug-in is hidden it gives the interface
// its orientation back. Presenting and dismissing belong to a subclass. Main thread.
class HTUIPluginHost : public FNObject, public HTUIPluginControllerHost {
public:
    ~HTUIPluginHost() override;

    std::shared_ptr<HTUIPluginController> pluginController() const { return plugin_; }
    bool pluginSupportedAndEnabled() const;
    bool isPluginVisible() const { return plugin_ && plugin_->isVisible(); }
    bool isPluginRunning() const { return isPluginRunning_; }
    bool expectsFaceContact() const { return expectsFaceContact_ && isPluginVisible(); }

    // The plug-in manager's side.
    virtual void _pluginDidLoad(const std::shared_ptr<HTUIPluginController>& plugin);
    virtual void _pluginWillUnload(const std::shared_ptr<HTUIPluginController>& plugin);

    virtual bool activatePluginForEventEventSourceContext(int event, int eventSource, const FNValue& context);
    virtual bool pluginWantsActivationEventEventSourceInterval(int event, int eventSource, double* interval);
    virtual void preparePluginForActivationEventEventSourceAfterInterval(int event, int eventSource, double interval);
    virtual void cancelPendingPluginActivationEvent(int event);
    virtual bool pluginHandledButtonDownEventFromSource(int source);
    virtual bool pluginHandledButtonUpEventFromSource(int source);
    virtual bool pluginHandledButtonTapEventFromSource(int source);
    // A missing completion is a programming error.
    virtual bool pluginHandledPasscodeUnlockWithCompletion(std::function<void(bool)> completion);
    virtual bool pluginWantsInterfaceOrientation(int*) { return false; }
    virtual bool pluginWantsScreenDimInterval(double*) { return false; }
    virtual bool pluginSuppressesNotifications() { return false; }
    virtual void dismissPluginForEvent(int event);
    // Abstract: the subclass presents and dismisses.
    virtual void _dismissUIPluginAnimated(const std::shared_ptr<HTUIPluginController>& plugin, bool animated);

    // HTUIPluginControllerHost
    void uiPluginWantsDismissalWithAnimation(HTUIPluginController& plugin, bool animated) override;
    bool uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(HTUIPluginController& plugin, const std::string& password,
                                                              HTUIPluginLockViewOwner* owner) override;
    bool uiPluginWantsActivationForEventCompletion(HTUIPluginController&, int, std::function<void(bool)>) override { return false; }
    void uiPluginIsNowRunning(HTUIPluginController&, bool running) override { isPluginRunning_ = running; }
    bool uiPluginExpectsFaceContact(HTUIPluginController&) override { return expectsFaceContact(); }
    void uiPluginSetExpectsFaceContact(HTUIPluginController& plugin, bool expects) override;
    bool uiPluginLaunchApplicationWithBundleIDOpenURL(HTUIPluginController& plugin, const std::string& bundleIdentifier,
                                                      const std::optional<std::string>& url) override
    {
        return uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(plugin, bundleIdentifier, url, true);
    }
    bool uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(HTUIPluginController&, const std::string&,
                                                                    const std::optional<std::string>&, bool) override
    {
        return false;
    }
    bool uiPluginOpenURL(HTUIPluginController& plugin, const std::optional<std::string>& url) override;

protected:
    virtual void _notePluginVisibilityDidChange();
    virtual void _updateExpectsFaceContactWithChangedValue(bool) {}
    void _noteDeviceLockedOrBlocked();

private:
    void _removeObserversForPlugin(const std::shared_ptr<HTUIPluginController>& plugin);
    void _observeLockWhileVisible(bool visible);
    void _updateFaceContactForVisibilityChange(bool visibilityChanged);
    void _restoreOrientation();
    std::weak_ptr<HTUIPluginHost> weakHost();

    std::shared_ptr<HTUIPluginController> plugin_;
    bool expectsFaceContact_ = false;
    bool isPluginRunning_ = false;
    // Owners of the observations: the plug-in's visibility while it is hosted, the lock
    // notifications while it is visible.
    std::shared_ptr<FNObject> pluginObservation_;
    std::shared_ptr<FNObject> lockObservation_;
};
