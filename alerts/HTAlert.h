#pragma once

#include "applications/HTDisplaySettings.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTAlert;
class HTAlertManager;
class HTAlertView;
class PWScreen;
class PWStatusBarStyleRequest;
class SHDisplayLayoutElement;
class _PWLegibilitySettings;
struct GRKeyEvent;

// Posted by an alert, with itself as object, when its own deactivation animation ends.
inline constexpr const char* HTAlertAnimationOutEnded = "HTAlertAnimationOutEnded";

// What the manager showing an alert is told by it and asked for it.
// Posted by an alert (the object) when its own activation animation has ended.
inline constexpr const char* HTAlertAnimationInEndedNotification = "HTAlertAnimationInEndedNotification";

class HTAlertDelegate {
public:
    virtual ~HTAlertDelegate() = default;
    virtual void alertRequestsBackgroundStyleChangeWithAnimationFactory(HTAlert& alert, const std::shared_ptr<FNObject>& factory) = 0;
    virtual void alertDidChangeStatusBarVisibility(HTAlert& alert, bool visible) = 0;
    // The alert's status-bar style request changed while it stays up.
    virtual void alertDidChangeStatusBarStyle(HTAlert&) {}
    virtual void alertDidChangeOrientationEventsEnabled(HTAlert& alert) = 0;
    virtual void alertDidChangeOccluding(HTAlert& alert) = 0;
    virtual void alertWillDismiss(HTAlert& alert) = 0;
    virtual void alertIsReadyToBeDeactivated(HTAlert& alert) = 0;
    virtual void alertIsReadyToBeRemovedFromView(HTAlert& alert) = 0;
    virtual void alertWantsToForceWallpaperTunnelUpdate(HTAlert& alert) = 0;
    virtual bool defaultShouldAutorotateForAlert(const HTAlert& alert) const = 0;
    virtual int defaultInterfaceOrientationForPresentationOfAlert(const HTAlert& alert) const = 0;
    virtual PWInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlert(const HTAlert& alert) const = 0;
};

// Who watches an alert go and its banner suppression change.
class HTAlertObserver {
public:
    virtual ~HTAlertObserver() = default;
    virtual void alertDidDeactivate(HTAlert&) {}
    virtual void alertBannerSuppressionChanged(HTAlert&) {}
};

// The base of full-screen alerts: a view controller that one screen's alert manager stacks above
// applications and the home screen. It holds what every such alert shares (display view, settings
// bags, background style, occlusion and banner flags, layout element, observers, the dismissal
// handshake) and the default answer of every question the shell asks the frontmost alert.
class HTAlert : public PWViewController {
public:
    HTAlert();
    ~HTAlert() override;

    // Subclasses that show themselves on system events register here.
    static void registerForAlerts() {}

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
    int preferredInterfaceOrientationForPresentation() const override;

    // The display view of the given size; nullptr when the subclass makes none.
    virtual std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize) { return nullptr; }
    const std::shared_ptr<HTAlertView>& display() const { return display_; }
    virtual void setDisplay(const std::shared_ptr<HTAlertView>& display);
    void clearDisplay() { setDisplay(nullptr); }
    virtual std::shared_ptr<PWViewController> effectiveViewController() { return std::static_pointer_cast<PWViewController>(shared_from_this()); }

    // Registers the layout element; deactivation ends it and tells the observers.
    virtual void activate();
    virtual void deactivate();
    virtual void displayDidDisappear() {}

    virtual bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>&) const { return false; }
    virtual bool allowsEventOnlySuspension() const { return true; }
    virtual bool hasTranslucentBackground() const { return false; }
    virtual bool _shouldDismissSwitcherOnActivation() const { return !hasTranslucentBackground(); }
    virtual bool _isLockAlert() const { return false; }
    virtual std::optional<std::string> _impersonatesApplicationWithBundleID() const { return std::nullopt; }
    std::string _displayLayoutElementIdentifier() const;

    // Idle times the alert asks for, in seconds: 0 for no preference, -1 for never.
    virtual double autoDimTime() const { return 0; }
    virtual double autoLockTime() const { return 0; }
    virtual bool undimsDisplay() const { return true; }
    virtual bool shouldPendAlertItemsWhileActive() const { return true; }
    virtual bool managesOwnStatusBarAtActivation() const { return false; }
    virtual bool showsHearthStatusBar() const { return true; }
    virtual std::int64_t statusBarStyle() const { return 1; }
    std::int64_t aurigaStatusBarStyle() const;
    // Every style override is cancelled while the alert is on top unless a subclass says otherwise.
    virtual std::uint32_t statusBarStyleOverridesToCancel() const { return 0xFFFFFFFFu; }
    virtual std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const { return nullptr; }
    std::shared_ptr<PWStatusBarStyleRequest> statusBarStyleRequest() const;
    std::int64_t effectiveStatusBarStyle() const;
    std::shared_ptr<PWStatusBarStyleRequest> effectiveStatusBarStyleRequest() const;
    // A light page the alert presented (terms, an explanation) covers it: the bar is drawn dark
    // over it, and the change goes to the bar at once, not only at the next transition.
    bool isCoveredByLightPage() const { return coveredByLightPage_; }
    void setCoveredByLightPage(bool covered);

    bool wantsCustomBackgroundStyle() const { return backgroundStyleIsSet_; }
    std::int32_t customBackgroundStyle() const { return backgroundStyle_; }
    void setBackgroundStyleWithAnimationFactory(std::int32_t style, const std::shared_ptr<FNObject>& factory,
                                                bool force = false);
    void removeBackgroundStyleWithAnimationFactory(const std::shared_ptr<FNObject>& factory);
    bool wantsCustomBackgroundStyleForAllWallpaperVariants() const { return forcingBackgroundStyleUpdate_; }

    // Whether the user is expected to hold the device to the face, upright and in landscape.
    virtual bool expectsFaceContact() const { return false; }
    virtual bool expectsFaceContactInLandscape() const { return false; }
    virtual void setExpectsFaceContact(bool expects);
    virtual void setExpectsFaceContactInLandscape(bool expects, bool inLandscape);
    bool currentlyAnimatingDeactivation() const;
    virtual void willBeginDeactivationForTransitionToAppsAnimated(bool, bool) {}
    virtual void animateDeactivation() {}
    virtual void didFinishAnimatingIn() {}
    virtual void didFinishAnimatingOut() {}

    // Hardware presses while the alert is on top: yes keeps the press from going further.
    virtual bool handleMenuButtonTap() { return true; }
    virtual bool handleMenuButtonDoubleTap() { return true; }
    virtual bool handleMenuButtonHeld() { return true; }
    virtual bool handleLockButtonPressed() { return false; }
    virtual bool handleVolumeUpButtonPressed() { return false; }
    virtual bool handleVolumeDownButtonPressed() { return false; }
    virtual bool handleHeadsetButtonPressed(bool) { return false; }
    // The device is about to lock itself for want of use.
    virtual void handleAutoLock() {}
    // The keyboard's screen-saver key.
    virtual void handleSlideshowHardwareButton() {}
    // Whether the alert's display takes the volume buttons, and a press or release given to it.
    virtual bool handlesVolumeEvents() const { return false; }
    virtual void handleVolumeEvent(const GRKeyEvent&) {}

    bool suppressesBanners() const { return suppressesBanners_; }
    void setSuppressesBanners(bool suppresses);
    virtual bool suppressesNotificationCenter() const { return true; }
    virtual bool suppressesControlCenter() const { return true; }
    virtual bool suppressesVesper() const { return false; }
    virtual bool matchesRemoteAlertServiceOptions(const std::string&, const FNValue&) const { return false; }
    virtual bool matchesAnyInCallService() const { return false; }
    virtual bool matchesInCallUIService() const { return false; }
    virtual bool isRemote() const { return false; }
    // Runs the block with the alert's content: at once here, with the service's next picture for
    // remote content.
    virtual void synchronizeAnimationsInActions(const std::function<void()>& actions) { actions(); }
    // A lock-screen plug-in's alert, the only kind that animates in over a passcode-locked device.
    virtual bool isFullscreenPluginAlert() const { return false; }
    // Whether the alert is still running an activation animation of its own; it posts
    // HTAlertAnimationInEndedNotification with itself as object when that ends.
    virtual bool isCurrentlyAnimatingActivation() const { return false; }
    virtual std::int64_t dismissalAnimationStyle() const { return 0; }
    virtual bool userRequestedHomeButtonDismissal() const { return false; }

    // The orientation of the alert's window, 0 when it is in none.
    virtual int interfaceOrientation() const;
    bool orientationChangedEventsEnabled() const;
    void setOrientationChangedEventsEnabled(bool enabled);

    void addObserver(const std::shared_ptr<HTAlertObserver>& observer);
    void removeObserver(const std::shared_ptr<HTAlertObserver>& observer);

    // The dismissal handshake: the alert asks, its display animates out and reports ready.
    void dismissAlert();
    void alertViewIsReadyToDismiss(const std::shared_ptr<HTAlertView>& display);
    void removeFromView();

    bool isWallpaperTunnelActive() const { return wallpaperTunnelActive_; }
    void setWallpaperTunnelActive(bool active);

    void setObjectForKey(const FNValue& object, const std::string& key) { dictionary_[key] = object; }
    FNValue objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key) { dictionary_.erase(key); }

    // The four settings bags, each made on its first write.
    const std::shared_ptr<HTDisplaySettings>& settingsBags() const { return bags_; }
#define HT_ALERT_SETTINGS_FAMILY(Family)                                                                       \
    void setFlagFor##Family##Setting(GWSettingFlag flag, GWSettingKey key) { bags_->setFlagFor##Family##Setting(flag, key); } \
    GWSettingFlag flagFor##Family##Setting(GWSettingKey key) const { return bags_->flagFor##Family##Setting(key); }       \
    bool boolFor##Family##Setting(GWSettingKey key) const { return bags_->boolFor##Family##Setting(key); }               \
    void setObjectFor##Family##Setting(const FNValue& object, GWSettingKey key) { bags_->setObjectFor##Family##Setting(object, key); } \
    FNValue objectFor##Family##Setting(GWSettingKey key) const { return bags_->objectFor##Family##Setting(key); }        \
    auto copy##Family##Settings() const { return bags_->copy##Family##Settings(); }                                     \
    void clear##Family##Settings() { bags_->clear##Family##Settings(); }
    HT_ALERT_SETTINGS_FAMILY(Activation)
    HT_ALERT_SETTINGS_FAMILY(Deactivation)
    HT_ALERT_SETTINGS_FAMILY(State)
    HT_ALERT_SETTINGS_FAMILY(Process)
#undef HT_ALERT_SETTINGS_FAMILY
    void applyActivationSettings(const HTActivationSettings* other) { bags_->applyActivationSettings(other); }
    void applyDeactivationSettings(const HTDeactivationSettings* other) { bags_->applyDeactivationSettings(other); }
    void applyStateSettings(const HTStateSettings* other) { bags_->applyStateSettings(other); }
    void applyProcessSettings(const HTProcessSettings* other) { bags_->applyProcessSettings(other); }
    // Activation, deactivation and state, never the process bag.
    std::shared_ptr<HTDisplaySettings> copyDisplaySettings() const;

    std::shared_ptr<PWScreen> _screen() const;
    void _setTargetScreen(std::shared_ptr<PWScreen> screen) { targetScreen_ = std::move(screen); }
    bool _isOccluding() const { return occluding_; }
    void _setOccluding(bool occluding);
    bool _requestedDismissal() const { return requestedDismissal_; }
    void _setRequestedDismissal(bool requested) { requestedDismissal_ = requested; }
    void _deactivateLayoutElement();
    void _removeFromImpersonatedAppIfNecessary();
    const std::shared_ptr<SHDisplayLayoutElement>& displayLayoutElement() const { return displayLayoutElement_; }

    const std::shared_ptr<HTAlertDelegate>& alertDelegate() const { return alertDelegate_; }
    void setAlertDelegate(std::shared_ptr<HTAlertDelegate> delegate) { alertDelegate_ = std::move(delegate); }
    const std::shared_ptr<HTAlertManager>& alertManager() const { return alertManager_; }
    void setAlertManager(std::shared_ptr<HTAlertManager> manager) { alertManager_ = std::move(manager); }

    std::string description() const override { return descriptionWithMultilinePrefix(""); }
    std::string descriptionWithMultilinePrefix(const std::string& prefix) const;

private:
    template <typename Call> void forEachObserver(const Call& call);

    std::shared_ptr<HTAlertDelegate> alertDelegate_;
    std::shared_ptr<HTAlertView> display_;
    std::map<std::string, FNValue> dictionary_;
    bool wallpaperTunnelActive_ = false;
    bool backgroundStyleIsSet_ = false;
    std::int32_t backgroundStyle_ = 0;
    bool forcingBackgroundStyleUpdate_ = false;
    bool suppressesBanners_ = true;
    bool occluding_ = true;
    const std::shared_ptr<HTDisplaySettings> bags_;
    int orientationChangedEventsEnabled_ = 0;
    bool requestedDismissal_ = false;
    bool coveredByLightPage_ = false;
    std::shared_ptr<PWScreen> targetScreen_;
    std::shared_ptr<SHDisplayLayoutElement> displayLayoutElement_;
    FNWeakCollection<HTAlertObserver> observers_;
    std::shared_ptr<HTAlertManager> alertManager_;
};
