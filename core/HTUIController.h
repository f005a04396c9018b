#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "groundwork/GWTransactionObserver.h"
#include "gestures/HTSystemGestureRecognizerDelegate.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/_PWSettings.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKApplicationSnapshot;
class FKStatusBarSettings;
class FNNotificationObservation;
class HTAlert;
class HTApplication;
class HTDismissOnlyAlertItem;
class HTIcon;
class HTScrunchSystemGestureRecognizer;
class HTSwitchAppList;
class HTSwitchAppSystemGestureWorkspaceTransaction;
class HTSystemGestureWorkspaceTransaction;
class HTSwitchAppSystemGestureRecognizer;
class HTSwitcherForcePressSystemGestureRecognizer;
class HTSwitcherSlideUpSystemGestureRecognizer;
class HTTouchTemplateGestureRecognizer;
class HTAppViewStatusBarDescriptor;
class HTFakeStatusBarView;
class HTHomeScreenViewController;
class HTWindow;
class HTZoomView;
class PWImage;
class _PWLegibilitySettings;
class PWScreen;
class SHSDisplay;
class PWStatusBarStyleAnimationParameters;
class HTAppStatusBarTransitionInfo;
class PWStatusBarStyleRequest;
class PWView;
struct GRKeyEvent;

// The one home-screen user-interface controller: it owns the home screen's window and content
// view, builds and tears down the home content as the lock screen comes and goes (keeping it while
// any client requires it), launches applications from icons with the right activation settings,
// decides what a home press and a double press do once the higher takers declined, and routes the
// volume buttons; on a tablet it owns the multi-finger gestures between applications. It observes
// the lock screen, the device lock and status-bar height changes. Main thread only.
class HTUIController : public FNObject,
                       public HTSystemGestureRecognizerDelegate,
                       public GWTransactionObserver,
                       public _PWSettingsKeyObserver,
                       public HTWallpaperObserver {
public:
    HTUIController();
    ~HTUIController() override;

    static std::shared_ptr<HTUIController> sharedInstance();
    static std::shared_ptr<HTUIController> sharedInstanceIfExists();
    static void resetForTesting();

    const std::shared_ptr<HTWindow>& window() const { return window_; }
    const std::shared_ptr<HTHomeScreenViewController>& homeScreenViewController() const { return homeScreenViewController_; }
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    void _setHidden(bool hidden);

    // Content.
    void restoreContent() { restoreContentUpdatingStatusBar(true); }
    void restoreContentUpdatingStatusBar(bool updateStatusBar);
    void restoreContentAndUnscatterIconsAnimated(bool animated) { restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(animated, 0, nullptr); }
    void restoreContentAndUnscatterIconsAnimatedWithCompletion(bool animated, std::function<void(bool)> completion)
    {
        restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(animated, 0, std::move(completion));
    }
    void restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                         std::function<void(bool)> completion);
    void tearDownIconListAndBar();
    bool _isIconListAndBarTornDown() const;
    void beginRequiringContentForReason(const std::string& reason);
    void endRequiringContentForReason(const std::string& reason);
    bool wasTornDownWhenBeganRequiring() const { return wasTornDownWhenBeganRequiring_; }
    void stopRestoringIconList();
    void _closeOpenFolderIfNecessary();
    void _switchToHomeScreenWallpaperAnimated(bool animated);

    // Launching.
    void launchIconFromLocationContext(const std::shared_ptr<HTIcon>& icon, int location, const FNValue& context);
    void activateApplicationFromIconLocation(const std::shared_ptr<HTApplication>& application,
                                             const std::shared_ptr<HTIcon>& icon, int location);
    void activateApplication(const std::shared_ptr<HTApplication>& application);
    bool promptUnlockForAppActivationWithCompletion(const std::string& bundleIdentifier,
                                                    std::function<void(bool)> completion);

    // Home and switcher.
    bool clickedMenuButton();
    bool isHandlingHomeButtonPress() const { return handlingHomePress_; }
    bool _handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(bool suspendDisplays, bool* displayWasSuspended);
    unsigned _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    bool handleMenuDoubleTap();
    bool isAppSwitcherShowing() const;
    bool _allowSwitcherGesture() const;
    void _accessibilityWillBeginAppSwitcherRevealAnimation() {}

    // The tablet's multi-finger gestures (none on other devices).
    const std::shared_ptr<HTScrunchSystemGestureRecognizer>& scrunchSystemGestureRecognizer() const
    {
        return scrunchSystemGestureRecognizer_;
    }
    const std::shared_ptr<HTSwitcherSlideUpSystemGestureRecognizer>& switcherSlideUpGestureRecognizer() const
    {
        return switcherSlideUpGestureRecognizer_;
    }
    const std::shared_ptr<HTSwitchAppSystemGestureRecognizer>& switchAppSystemGestureRecognizer() const
    {
        return switchAppSystemGestureRecognizer_;
    }

    // On hardware that feels force, while the settings and accessibility allow it.
    const std::shared_ptr<HTSwitcherForcePressSystemGestureRecognizer>& switcherForcePressRecognizer() const
    {
        return switcherForcePressRecognizer_;
    }
    void _addRemoveSwitcherGesture();

    // HTSystemGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // _PWSettingsKeyObserver: the app switcher's settings.
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

    // The applications the sideways swipe walks, made on first use; the workspace asks for it to
    // be rebuilt after each move to applications that the swipe did not make itself.
    const std::shared_ptr<HTSwitchAppList>& _switchAppList();
    void clearSwitchAppList();
    void _beginIgnoringSwitchAppListClearRequests() { ++ignoreSwitchAppListClearRequests_; }
    void _endIgnoringSwitchAppListClearRequests();
    bool _isIgnoringSwitchAppListClearRequests() const { return ignoreSwitchAppListClearRequests_ > 0; }
    // The gesture transactions running, from the request their recognizer's begin made to their completion.
    const std::shared_ptr<HTSwitchAppSystemGestureWorkspaceTransaction>& switchAppTransaction() const { return switchAppTransaction_; }
    const std::shared_ptr<HTSystemGestureWorkspaceTransaction>& scrunchTransaction() const { return scrunchTransaction_; }
    // The switch without fingers, for accessibility: to the newer or the older application.
    void programmaticSwitchAppGestureMoveToLeft();
    void programmaticSwitchAppGestureMoveToRight();
    void _programmaticSwitchAppToAppReverseAnimation(const std::string& bundleIdentifier, bool reverseAnimation);

    // GWTransactionObserver
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override;

    // Events: calls are not counted, one resume ends any number of ignores.
    void _ignoreEvents();
    void _resumeEventsIfNecessary();
    void requestApplicationEventsEnabledIfNecessary() { _resumeEventsIfNecessary(); }
    bool _ignoringEvents() const { return ignoringEvents_; }

    // Volume: a release goes to whoever took the matching press.
    void handleVolumeEvent(const GRKeyEvent& event);
    void cancelVolumeEvent();

    // Rotation, forwarded to the home screen.
    void forceIconInterfaceOrientationDuration(int orientation, double duration);
    void setAllowIconRotationForReason(bool allow, const std::string& reason);
    void disableAnimationForNextIconRotation();
    void noteStatusBarHeightChanged(const FNValue& userInfo);

    // The home screen's own status bar, drawn in the application's status-bar window while a
    // transition hides the real one (HTUIController+FakeStatusBar). Made on first configuration
    // and kept for reuse; removing only takes it out of the window.
    const std::shared_ptr<HTFakeStatusBarView>& _fakeHearthStatusBar() const { return fakeHearthStatusBar_; }
    void configureFakeHearthStatusBarWithStyleRequest(const std::shared_ptr<PWStatusBarStyleRequest>& request);
    void configureFakeHearthStatusBarWithDefaultStyleRequestForStyle(long style);
    void setFakeHearthStatusBarVisible(bool visible);
    void removeFakeHearthStatusBar();
    // Fades the bar to the request's look (and, with the flag, in or out) with the parameters.
    void animateFakeStatusBarToStyleRequestWithParameters(const std::shared_ptr<PWStatusBarStyleRequest>& request,
                                                          const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters);
    // The fake bar follows a zoom: with the parameters' timing it fades in (transition kind 1)
    // or out (kind 2) and takes the transition's end style request.
    void animateFakeStatusBarWithParametersTransition(const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters,
                                                      const std::shared_ptr<HTAppStatusBarTransitionInfo>& transition);
    // The style with the legibility of the home screen's current folder.
    std::shared_ptr<PWStatusBarStyleRequest> fakeStatusBarStyleRequestForStyle(long style) const;
    // The application status bar takes the current folder's legibility; nothing while locked.
    void updateStatusBarLegibility();
    // The home wallpaper's legibility to the icons and the status bar.
    void _updateLegibility();
    // HTWallpaperObserver: the home wallpaper's legibility reaches the icons.
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>& settings, int variant) override;
    void wallpaperDidChangeForVariant(int variant) override;

    // A double-height status bar is drawn so only on a phone in portrait.
    bool isFakeStatusBarStyleEffectivelyDoubleHeight(long style) const;
    // Whether the internal battery is on external power, and on power that cannot charge it.
    static bool isOnAC();
    static bool isConnectedToChargeIncapablePowerSource();

    // The internal battery, digested from each power-source update (HTUIController+Battery.cpp).
    void updateBatteryState(const FNValue& powerSource);
    float batteryCapacity() const { return batteryCapacity_; }
    int batteryCapacityAsPercentage() const;
    bool isBatteryCharging() const { return isBatteryCharging_; }
    // A battery with a gauge tells its charge to the percent, and the lock screen shows it so.
    bool supportsDetailedBatteryCapacity() const { return supportsDetailedBatteryCapacity_; }
    void ACPowerChanged();
    void _possiblyWakeForPowerStatusChangeWithUnlockSource(int source);
    // A charger the device does not support is connected: the user is told once it is.
    bool isConnectedToUnsupportedChargingAccessory() const { return isConnectedToUnsupportedChargingAccessory_; }
    void setIsConnectedToUnsupportedChargingAccessory(bool connected);
    // An accessory that powers the device is connected.
    bool isConnectedToExternalChargingSource() const { return isOnACPower_ || isConnectedToExternalChargingAccessory_; }
    void externalChargingAccessoriesChanged();

    bool isHeadsetDocked() const { return false; }
    bool isHeadsetBatteryCharging() const { return false; }
    int headsetBatteryCapacity() const { return 0; }

    // Zoom-view geometry, for the pictures that launch and suspend zooms scale (in the source of
    // their own, HTUIController+HTUIAnimationController).
    // The status bar's slice of a snapshot's rectangle, at the edge its orientation puts it; the
    // rest goes to the remainder when asked for.
    static FNRect statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(
        const FNRect& snapshotFrame, int orientation, const std::shared_ptr<PWStatusBarStyleRequest>& request, bool hidden);
    static FNRect statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
        const FNRect& snapshotFrame, FNRect* remainder, int orientation,
        const std::shared_ptr<PWStatusBarStyleRequest>& request, bool hidden);
    // Draws a fake status bar of the size, turned to the orientation and scaled by the factor,
    // centred on the destination rectangle of the view.
    static void addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
        const std::shared_ptr<PWView>& view, FNSize size, const FNRect& destinationFrame, int orientation,
        double scaleFactor, std::shared_ptr<PWStatusBarStyleRequest> request,
        const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, bool hidden);
    static FNAffineTransform _transformForStatusBarWithOrientationScaleFactor(int orientation, double scaleFactor);
    // The picture of a snapshot (a black view of the containing bounds without one): the
    // application's content, split under a double-height status bar when needed, in its jail
    // with black around it for a classic application on the main screen, and a fake status bar.
    // A snapshot of another size than the one given is a programming error.
    static std::shared_ptr<HTZoomView> zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        const std::shared_ptr<HTApplication>& application, const std::shared_ptr<PWScreen>& screen, int orientation,
        const std::shared_ptr<FKApplicationSnapshot>& snapshot, FNSize snapshotSize,
        const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, bool decodeImage);
    // The same for the application's default snapshot or launch image (of that name) on the main screen.
    static std::shared_ptr<HTZoomView> zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
        const std::shared_ptr<HTApplication>& application, const std::string& sceneID, int orientation,
        const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, const std::optional<std::string>& imageName,
        bool decodeImage);
    static std::shared_ptr<HTZoomView> zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
        const std::shared_ptr<HTApplication>& application, const std::string& sceneID, int orientation,
        const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, bool decodeImage)
    {
        return zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
            application, sceneID, orientation, descriptor, std::nullopt, decodeImage);
    }
    // A picture of the hosted scene taken now (without the application's status-bar window when
    // the descriptor hides the bar); for the main scene it also becomes the suspend snapshot.
    // Nothing when the scene cannot be pictured.
    static std::shared_ptr<HTZoomView> zoomViewWithSharesurfSnapshotOfAppSceneIDScreenStatusBarDescriptor(
        const std::shared_ptr<HTApplication>& application, const std::string& sceneID,
        const std::shared_ptr<PWScreen>& screen, const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor);
    // A live hosted view; a forced-hidden descriptor cuts the application's status-bar area away.
    static std::shared_ptr<HTZoomView> zoomViewForContextHostViewApplicationSceneIDStatusBarDescriptor(
        const std::shared_ptr<PWView>& hostView, const std::shared_ptr<HTApplication>& application,
        const std::string& sceneID, const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor);
    // The size of the application's main scene, else the main screen's bounds.
    static FNRect _referenceBoundsForApp(const std::shared_ptr<HTApplication>& application);
    // The snapshot's own settings for an application snapshot that has some, else the
    // application's defaults for the snapshot's orientation.
    static std::shared_ptr<FKStatusBarSettings>
    _effectiveStatusBarSettingsForSnapshotApplication(const std::shared_ptr<FKApplicationSnapshot>& snapshot,
                                                      const std::shared_ptr<HTApplication>& application);
    // A launch image asked of the snapshot service, waited for on the calling thread for at most
    // one second; nothing on time-out or when the service has none.
    static std::shared_ptr<PWImage> _framekeepLaunchImageForApplicationSceneIDDisplayInterfaceOrientationReferenceSize(
        const std::shared_ptr<HTApplication>& application, const std::string& sceneID,
        const std::shared_ptr<SHSDisplay>& display, int orientation, FNSize referenceSize);
    // The transform of a launch image's host view in a jail, and its frame through the out-parameter.
    static FNAffineTransform _transformAndFrameForLaunchImageContextHostViewWithOrientationStatusBarHeightInJailRect(
        FNRect* frame, int orientation, double statusBarHeight, const FNRect& jailRect);

private:
    enum class VolumeHandler { None, Alert, Media, VolumeControl };

    void _init();
    // In the source of their own (HTUIController+SystemGestures).
    void _createMultitaskingGestures();
    bool _scrunchSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    bool _appSwitcherSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    bool _switchAppSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    bool _appSwitcherForcePressSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handleSwitcherForcePressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handleScrunchGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer);
    void _handleSwitcherSlideUpGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer);
    void _handleSwitchAppGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer);
    void _switchAppGestureBegan(float cumulativePercentage);
    void _deviceLockStateChanged(const FNValue& userInfo);
    void _awayControllerActivated();
    std::vector<std::string> _foregroundBundleIdentifiers() const;

    std::shared_ptr<HTWindow> window_;
    std::shared_ptr<HTHomeScreenViewController> homeScreenViewController_;
    std::shared_ptr<PWView> iconsView_;
    std::shared_ptr<PWView> contentView_;
    bool ignoringEvents_ = false;
    bool lastVolumeDownToControl_ = false;
    VolumeHandler volumeHandler_ = VolumeHandler::None;
    std::shared_ptr<HTAlert> volumeHandlerAlert_;
    bool handlingHomePress_ = false;
    std::map<std::string, int> contentRequiringReasons_;
    bool wasTornDownWhenBeganRequiring_ = false;
    float batteryCapacity_ = 1;
    bool isOnACPower_ = false;
    bool isBatteryCharging_ = false;
    bool isConnectedToChargeIncapablePowerSource_ = false;
    bool isConnectedToUnsupportedChargingAccessory_ = false;
    bool isConnectedToExternalChargingAccessory_ = false;
    bool supportsDetailedBatteryCapacity_ = false;
    std::shared_ptr<HTDismissOnlyAlertItem> unsupportedChargerAlert_;
    int batteryLoggingStartCapacity_ = 0;
    std::optional<bool> pluggedIn_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::shared_ptr<HTFakeStatusBarView> fakeHearthStatusBar_;
    std::shared_ptr<HTScrunchSystemGestureRecognizer> scrunchSystemGestureRecognizer_;
    std::shared_ptr<HTSwitcherSlideUpSystemGestureRecognizer> switcherSlideUpGestureRecognizer_;
    std::shared_ptr<HTSwitchAppSystemGestureRecognizer> switchAppSystemGestureRecognizer_;
    std::shared_ptr<HTSwitcherForcePressSystemGestureRecognizer> switcherForcePressRecognizer_;
    std::shared_ptr<HTSwitchAppSystemGestureWorkspaceTransaction> switchAppTransaction_;
    std::shared_ptr<HTSystemGestureWorkspaceTransaction> scrunchTransaction_;
    std::shared_ptr<HTSwitchAppList> switchAppList_;
    std::int32_t ignoreSwitchAppListClearRequests_ = 0;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTUIController", [this](FNHoldReport& report) { report.addCounted("home screen content required", contentRequiringReasons_); });
};

// A rectangle of a jail's content in the screen: origin and size scaled (unless by 1), moved by
// the jail's origin and rounded to the main screen's pixels.
FNRect HTZoomRectForScaleAndOffset(const FNRect& rect, double scale, FNPoint offset);
// A rectangle given in portrait coordinates of a space of that size, in the coordinates of the
// same space turned to the interface orientation.
FNRect HTRectConvertedFromPortraitToInterfaceOrientation(const FNRect& rect, FNSize size, int orientation);
