#pragma once

#include "assistant/HTUIPluginHost.h"

#include "foundation/FNGeometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class GWEventQueue;
class GWEventQueueLock;
class GWUIAnimationFactory;
class HTActivationSettings;
class AQScreenBorrowToken;
class HTPasscodeLockDisableAssertion;
class HTAssistantController;
class HTAssistantWindow;
class HTFakeStatusBarView;
class PWView;
class HTUIPluginAppearanceContext;
class HTUIPluginViewController;
class SHDisplayLayoutElement;
class SHUIApplicationSceneDeactivationAssertion;
class SHWorkspaceEventQueueLock;
// Where the assistant's clip (C) and content (K) start when the notification centre's sheet with
// that content frame slides away from over it, and how one step d of the sheet moves them: the
// clip's leading edge follows the sheet's trailing edge while the content moves the other way,
// so the assistant stays still on screen. N is the notification window's orientation, S the
// assistant window's; rotates says whether the home screen rotates.
struct HTAssistantRevealFrames {
    FNRect clip;
    FNRect content;
};
HTAssistantRevealFrames HTAssistantRevealFramesForNotificationCenter(const FNRect& contentFrame, const FNRect& clip,
                                                                     const FNRect& content, int notificationOrientation,
                                                                     int assistantOrientation, bool rotates);
void HTAssistantStepRevealFrames(HTAssistantRevealFrames& frames, double d, int notificationOrientation,
                                 int assistantOrientation, bool rotates);

// Posted (no object) after every visibility change of the assistant's plug-in, and after every
// running report of it.
inline constexpr const char* HTAssistantVisibilityDidChangeNotification = "HTAssistantVisibilityDidChangeNotification";
inline constexpr const char* HTAssistantIsRunningDidChangeNotification = "HTAssistantIsRunningDidChangeNotification";
// Whether the assistant's visible plug-in takes a passcode unlock (no when there is none).
bool HTAssistantPluginHandledPasscodeUnlockWithCompletion(std::function<void(bool)> completion);

// The assistant's plug-in bundle.
inline constexpr const char* HTAssistantPluginBundleName = "Assistant.uibundle";

// Assistant view types: the screen a visibility question or a dismissal is about.
enum HTAssistantViewType : int {
    HTAssistantViewTypeNone = 0,
    HTAssistantViewTypeMainScreen = 1,
    HTAssistantViewTypeAurigaScreen = 2,
    HTAssistantViewTypeBoth = 3,
    HTAssistantViewTypeAny = -1,
};

// Hears the assistant's view come and go; every answer is optional.
class HTAssistantObserver {
public:
    virtual ~HTAssistantObserver() = default;
    virtual void assistantViewWillAppear(HTAssistantController&, int /*viewType*/) {}
    virtual void assistantViewDidAppear(HTAssistantController&, int /*viewType*/) {}
    virtual void assistantViewWillDisappear(HTAssistantController&, int /*viewType*/) {}
    virtual void assistantViewDidDisappear(HTAssistantController&, int /*viewType*/) {}
};

// The shell's host of the voice assistant's plug-in ("Assistant.uibundle", loaded at creation on
// a device with the assistant): whether the assistant may run, which events reach it, its
// showing on the main screen, and the dismissals the rest of the shell asks for (view type 0
// nothing, 1 the main screen, 2 the car screen, 3 both; animation 0 none, else 0.3 s unless a
// factory says otherwise). Main thread.
class HTAssistantController : public HTUIPluginHost {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<HTAssistantController> sharedInstance();
    static std::shared_ptr<HTAssistantController> sharedInstanceIfExists();
    // These answer no while no controller exists.
    static bool supportedAndEnabled();
    static bool shouldEnterAssistant();
    static bool isAssistantVisible() { return isAssistantViewVisible(HTAssistantViewTypeAny); }
    static bool isAssistantViewVisible(int viewType);
    static bool isAssistantRunningHidden();
    // What an application opened while the assistant shows is activated with: from the assistant.
    static std::shared_ptr<HTActivationSettings> activationSettings();

    bool instanceSupportedAndEnabled() const;
    bool instanceShouldEnterAssistant() const;
    bool instanceIsAssistantViewVisible(int viewType) const;
    bool activateIgnoringTouches() const { return activationEvent_ == 4; }

    // The performance tests' bring-up: answers no when the assistant is off; otherwise reports
    // the start on the next main-queue turn and activates as the home button would, at once for
    // an "Immediate" test, else 0.6 s later with the plug-in prepared for that moment.
    bool _runActivateAssistantTest(const std::string& name);
    void _activateVesperForPPT();

    // Held weakly.
    void addObserver(const std::shared_ptr<HTAssistantObserver>& observer);
    void removeObserver(const HTAssistantObserver* observer);

    // The car's voice button and its warm-up.
    bool handleVesperButtonDownEventFromSourceActivationEvent(int source, int event);
    void handleVesperButtonUpEventFromSource(int source);
    void handleVesperPreheatCommand();

    // Presents the plug-in's view on the main screen without animation, as an activation would.
    void showAssistantView(int viewType);

    // How the last main-screen presentation went: its path (1 from the notification centre, 2
    // from the control centre, 3 plain), the environment it told the plug-in, and the duration
    // and options of its own animation (the centres' dismissals time the first two).
    struct Presentation {
        int path = 0;
        int environment = 0;
        double duration = 0;
        unsigned options = 0;
    };
    const std::optional<Presentation>& lastPresentation() const { return lastPresentation_; }
    const std::shared_ptr<HTAssistantWindow>& window() const { return assistantWindow_; }
    std::shared_ptr<PWView> mainScreenView() const;
    const std::shared_ptr<GWEventQueue>& operationQueue() const { return operationQueue_; }

    void dismissAssistantViewIfNecessary(int viewType);
    void dismissAssistantViewIfNecessaryWithAnimation(int viewType, int animation)
    {
        dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(viewType, animation, nullptr, nullptr);
    }
    void dismissAssistantViewIfNecessaryWithAnimationCompletion(int viewType, int animation, Completion completion)
    {
        dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(viewType, animation, nullptr, std::move(completion));
    }
    void dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(int viewType, int animation,
                                                                      std::shared_ptr<GWUIAnimationFactory> factory,
                                                                      Completion completion);
    // An alert activating dismisses the assistant over the alert's suspension duration (its
    // activation setting 2), or the usual one.
    void dismissAssistantViewForAlertActivation(int viewType, const HTActivationSettings* settings);

    // How the last main-screen dismissal went: the view type and animation asked for, and its
    // factory's duration.
    struct Dismissal {
        int reason = 0;
        int animation = 0;
        std::optional<double> duration;
    };
    const std::optional<Dismissal>& lastDismissal() const { return lastDismissal_; }

    // Whether the assistant unlocked the device for what it opens; while it has, a passcode-lock
    // disable assertion keeps the device unlocked until the assistant is shown or hidden again.
    bool unlockedDevice() const { return unlockedDevice_; }
    void setUnlockedDevice(bool unlocked);
    // The caller becomes the owner of the unlock's assertion (nil without one) and ends it itself.
    std::shared_ptr<HTPasscodeLockDisableAssertion> transferOwnershipOfPasscodeLockDisableAssertion()
    {
        return std::exchange(disableAssertion_, nullptr);
    }
    // Launches for the plug-in: from the assistant unless dismissal is disallowed, and from the car
    // while it shows there.
    std::shared_ptr<HTActivationSettings> _activationSettingsWithDismissalDisallowed(bool dismissalDisallowed) const;

    // HTUIPluginHost
    bool pluginWantsActivationEventEventSourceInterval(int event, int eventSource, double* interval) override;
    // While the assistant shows, nothing else speaks up: no banners, sounds or pulled sheets.
    bool pluginSuppressesNotifications() override { return isPluginVisible(); }
    void preparePluginForActivationEventEventSourceAfterInterval(int event, int eventSource, double interval) override;
    void dismissPluginForEvent(int event) override;
    void _dismissUIPluginAnimated(const std::shared_ptr<HTUIPluginController>& plugin, bool animated) override;
    bool uiPluginWantsActivationForEventCompletion(HTUIPluginController& plugin, int event,
                                                   std::function<void(bool)> completion) override;
    void uiPluginIsNowRunning(HTUIPluginController& plugin, bool running) override;
    bool uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(HTUIPluginController& plugin, const std::string& password,
                                                              HTUIPluginLockViewOwner* owner) override;
    bool uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(HTUIPluginController& plugin, const std::string& bundleIdentifier,
                                                                    const std::optional<std::string>& url, bool allowDismissal) override;
    bool uiPluginOpenURL(HTUIPluginController& plugin, const std::optional<std::string>& url) override;
    void uiPluginUserEventOccurred(HTUIPluginController& plugin) override;
    // While the assistant shows, the screen dims no sooner than after 30 s.
    bool pluginWantsScreenDimInterval(double* interval) override;
    // While shown and the home screen does not rotate: the orientation of the assistant's window.
    bool pluginWantsInterfaceOrientation(int* orientation) override;
    void uiPluginForceUpdateToInterfaceOrientationAnimated(HTUIPluginController& plugin, int orientation, bool animated) override;

protected:
    void _notePluginVisibilityDidChange() override;

private:
    void _start();
    template <typename Call> void tellObservers(const Call& call)
    {
        auto keep = shared_from_this();
        for (const auto& held : std::vector(observers_))
            if (auto observer = held.lock())
                call(*observer);
    }
    struct MainScreenRun;
    // The performance test's delayed activation.
    std::shared_ptr<FNTimer> pptActivationTimer_;
    void _presentForMainScreenAnimatedCompletion(bool animated, std::function<void(bool)> completion);
    void _runPresentation(bool animated, std::function<void(bool)> completion);
    void _setUpAppearance(MainScreenRun& run);
    void _finishAppearance(const std::shared_ptr<MainScreenRun>& run);
    void _dismissForMainScreenWithFactoryCompletion(std::shared_ptr<GWUIAnimationFactory> factory, Completion completion);
    void _runDismissal(std::shared_ptr<GWUIAnimationFactory> factory, Completion completion);
    void _viewWillAppearOnMainScreen(bool animated);
    void _viewDidAppearOnMainScreen(bool animated);
    void _viewWillDisappearOnMainScreen(bool animated);
    void _viewDidDisappearOnMainScreen(bool animated);
    void _viewDidAppearWithType(int viewType);
    void _viewDidDisappearWithType(int viewType);
    std::shared_ptr<HTFakeStatusBarView> _fakeStatusBarForOrientation(int orientation) const;
    void _bioAuthenticated();
    // The car screen's appearance notices for its assistant.
    void _observeAurigaVesperAppearance();
    void _aurigaVesperWillAppear();
    void _aurigaVesperDidAppear();
    void _aurigaVesperWillDisappear();
    void _aurigaVesperDidDisappear();
    // Holds the car screen for the 10 s after a launch from the car's assistant.
    void _borrowAurigaScreenForLaunch();

    bool started_ = false;
    bool launchedInAuriga_ = false;
    int activationEvent_ = 0;
    std::set<std::string> dismissingReasons_;
    int pendingDismissViewType_ = -2;
    std::optional<Dismissal> lastDismissal_;
    std::vector<std::weak_ptr<HTAssistantObserver>> observers_;
    std::shared_ptr<GWEventQueue> operationQueue_;
    std::shared_ptr<HTAssistantWindow> assistantWindow_;
    std::shared_ptr<HTUIPluginViewController> mainScreenViewController_;
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<SHDisplayLayoutElement> mainDisplayLayoutElement_;
    std::shared_ptr<HTFakeStatusBarView> fakeStatusBar_;
    std::shared_ptr<FNNotificationObservation> bioAuthenticatedObserver_;
    bool isHidingOtherWindows_ = false;
    std::optional<Presentation> lastPresentation_;
    bool unlockedDevice_ = false;
    std::shared_ptr<HTPasscodeLockDisableAssertion> disableAssertion_;
    std::shared_ptr<SHDisplayLayoutElement> aurigaDisplayLayoutElement_;
    std::vector<std::shared_ptr<FNNotificationObservation>> aurigaObservations_;
};
