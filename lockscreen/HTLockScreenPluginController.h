#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNValue.h"
#include "lockscreen/HTLockScreenPlugin.h"
#include "toolkit/_PWSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotification;
class FNNotificationObservation;
class HTLockScreenPluginController;
class HTLockScreenPluginLoader;
class HTLockScreenPluginTransitionFactory;
class HTLockScreenView;
class HTLockScreenTestPluginSettings;
class HTLockScreenViewController;
class PWViewController;
class PWWindow;

class HTLockScreenPluginControllerDelegate {
public:
    virtual ~HTLockScreenPluginControllerDelegate() = default;
    virtual void pluginControllerActivePluginDidChange(HTLockScreenPluginController& controller,
                                                       const std::shared_ptr<HTAwayViewPluginController>& plugin) = 0;
};

// Keeps the lock screen's enabled plug-ins and decides which one owns the lock screen (the
// active one: the highest priority) and which one shows (the highest priority whose view can be
// displayed). Plug-ins go on unlock, relock and when the application that asked for them exits;
// the hardware buttons go to the active plug-in, then the displayed one. The tunable test settings
// switch the test and lost-mode plug-ins on and off. Main thread.
class HTLockScreenPluginController : public FNObject, public _PWSettingsKeyObserver {
public:
    // The owner is kept weakly; plug-ins show in its lock-screen view while it has one.
    explicit HTLockScreenPluginController(const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController);
    ~HTLockScreenPluginController() override;

    bool enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
        const std::string& name, const FNValue& context, HTLockScreenPluginAnimationBlock block = nullptr);
    bool disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
        const std::string& name, const FNValue& context, HTLockScreenPluginAnimationBlock block = nullptr);
    void reset();

    std::shared_ptr<HTAwayViewPluginController> activePlugin() const;
    std::shared_ptr<HTAwayViewPluginController> displayedPlugin() const;
    std::optional<std::string> activePluginBundleName() const;
    bool isPluginVisible() const;
    bool isPhonePluginActive() const;
    bool isPhonePluginVisible() const;
    // The whole lock-screen view, whichever plug-in asks (the zero rectangle without a view).
    FNRect defaultContentRegionForPluginControllerWithOrientation(const std::shared_ptr<HTAwayViewPluginController>& plugin,
                                                                  int orientation) const;
    // Whether resuming an application over the lock screen animates: yes to the shell itself,
    // otherwise as the displayed plug-in says.
    bool pluginControllerShouldAnimateOthersResumption() const;
    bool activePluginHidesNotificationList() const;

    bool handleMenuButtonTap();
    bool handleMenuButtonDoubleTap();
    bool wantsMenuButtonHeldEvent();
    bool handleMenuButtonHeld();
    bool handleLockButtonPressed();
    bool handleVolumeUpButtonPressed();
    bool handleVolumeDownButtonPressed();
    bool handleHeadsetButtonPressed(bool down);

    void handleUIUnlock();
    void handleLockScreenTemporarilyDismissed();

    bool lockScreenHasNotifications() const { return lockScreenHasNotifications_; }
    void setLockScreenHasNotifications(bool hasNotifications);
    bool allowDisplayOfPlugins() const { return allowDisplayOfPlugins_; }
    void setAllowDisplayOfPlugins(bool allow) { allowDisplayOfPlugins_ = allow; }
    // Seconds of each half of the cross-fade between an exclusionary plug-in and the list.
    float fadeDuration() const { return fadeDuration_; }
    void setFadeDuration(float duration) { fadeDuration_ = duration; }
    void setDelegate(const std::shared_ptr<HTLockScreenPluginControllerDelegate>& delegate) { delegate_ = delegate; }

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

private:
    bool _loadLockScreenPluginWithNameActivationContext(const std::string& name, const FNValue& context);
    std::shared_ptr<HTLockScreenPlugin> _highestPriorityPluginIgnoringViewDisplay(bool ignore) const;
    void _refreshLockScreenPlugin();
    void _setActivePlugin(const std::shared_ptr<HTLockScreenPlugin>& plugin);
    void _setDisplayedPlugin(const std::shared_ptr<HTLockScreenPlugin>& plugin);
    void _updateNotificationListForNewlyActivatedPlugin();
    void _disableThroughLockScreen(const std::string& name, const FNValue& context);
    void _releaseHostedControllersNoLongerUsed();
    void _setEffectivePresentationStyleForDisplayedPluginIfNecessary();
    void _updateCallPluginPresentationStyle();
    void _lockScreenWillMoveToWindow();
    void _lockScreenDidMoveToWindow();
    void _notifyDisplayedPluginAddedToWindow();
    void _notifyDisplayedPluginRemovedFromWindow();
    std::shared_ptr<HTLockScreenView> _lockScreenView() const;
    void transitionFromPluginToPlugin(const std::shared_ptr<HTLockScreenPlugin>& from, const std::shared_ptr<HTLockScreenPlugin>& to);
    void _transitionBetweenExclusionaryPluginAndNotificationList(bool toList);
    bool _pluginHidesNotificationList(const HTAwayViewPluginController* controller) const;
    void _removeDisplayedPluginPermanently(bool permanent);
    void _disablePluginsPassingTestWithReason(const std::function<bool(const HTLockScreenPlugin&)>& test, const char* reason);
    void _handleApplicationExit(const FNNotification& notification);
    void _handlePluginDisable(const FNNotification& notification);
    bool sendEventToPlugin(const std::function<bool(HTAwayViewPluginController&)>& event);

    std::shared_ptr<HTLockScreenPluginLoader> pluginLoader_;
    std::shared_ptr<PWViewController> pluginHost_;
    std::shared_ptr<HTLockScreenPluginTransitionFactory> transitionFactory_;
    std::map<std::string, std::shared_ptr<HTLockScreenPlugin>> plugins_;
    std::shared_ptr<HTLockScreenPlugin> activePlugin_;
    std::shared_ptr<HTLockScreenPlugin> displayedPlugin_;
    bool pluginControllerReceivedViewWillDisappear_ = false;
    bool pluginControllerReceivedViewDidDisappear_ = false;
    bool removedDisplayedPluginTemporarily_ = false;
    bool lockScreenHasNotifications_ = false;
    bool allowDisplayOfPlugins_ = true;
    float fadeDuration_ = 0.15f;
    std::shared_ptr<PWWindow> previousWindow_;
    std::shared_ptr<HTLockScreenTestPluginSettings> testSettings_;
    std::shared_ptr<_PWSettingsKeyObserverForwarder> testSettingsObserver_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::weak_ptr<HTLockScreenPluginControllerDelegate> delegate_;
    std::weak_ptr<HTLockScreenViewController> lockScreenViewController_;
};
