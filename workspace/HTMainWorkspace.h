#pragma once

#include "alerts/HTAlertManager.h"
#include "car/HTAurigaScreenManager.h"
#include "gestures/HTReachabilityManager.h"
#include "groundwork/GWTransactionObserver.h"
#include "groundwork/GWWatchdogDelegate.h"
#include "stagehand/SHApplicationProcessObserver.h"
#include "stagehand/SHProcessManagerObserver.h"
#include "stagehand/SHSceneManagerObserver.h"
#include "stagehand/SHSystemServiceDelegate.h"
#include "workspace/HTWorkspace.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class GWWatchdog;
class HTExtensionPointHandler;
class HTActivationSettings;
class HTAppStatusBarSettingsAssertion;
class HTApplication;
class HTLayoutState;
class HTMainAlertManager;
class HTSceneLayoutViewController;
class HTScreenTimeTrackingController;
class HTSecureWindow;
class HTWallpaperEffectView;
class HTWindowSelfHostWrapper;
class PWGestureRecognizer;
class HTMainWorkspaceTransitionRequest;
class HTWorkspaceAlert;
class HTWorkspaceEntity;
class HTWorkspaceTransaction;
class HTWorkspaceTransitionRequest;
class SHDisplayLayoutTransition;
class SHProcessHandle;
class SHSceneManager;
class SHWorkspaceEvent;
class SHWorkspaceEventQueueLock;

// The workspace of the main display and the object through which the whole shell changes what is
// shown: a request is examined at once (preflight), queued as a named workspace event, and when
// the event runs it becomes the one current transaction, which holds the event-queue lock
// "CurrentTransaction" until it completes. Until start-up finishes the queue is held by
// "HTWorkspaceSuspended". It answers the scene server's scene and process callbacks, which drive
// the application objects through their states. Main thread only.
class HTMainWorkspace : public HTWorkspace,
                        public GWTransactionObserver,
                        public GWWatchdogDelegate,
                        public SHSceneManagerObserver,
                        public SHProcessManagerObserver,
                        public SHApplicationProcessObserver,
                        public SHSystemServiceDelegate,
                        public HTReachabilityObserver,
                        public HTAlertManagerDelegate,
                        public HTAlertManagerObserver,
                        public HTAurigaScreenManagerObserver,
                        public HTAurigaScreenControllerObserver {
public:
    using FallbackProvider =
        std::function<std::shared_ptr<HTWorkspaceTransaction>(const std::shared_ptr<HTMainWorkspaceTransitionRequest>&)>;

    HTMainWorkspace();
    ~HTMainWorkspace() override;

    // Creates the workspace (once) and resumes it; its first event finishes its initialisation.
    static void start();
    static std::shared_ptr<HTMainWorkspace> sharedInstance();
    static std::shared_ptr<HTMainWorkspace> _instanceIfExists();

    // SHSystemServiceDelegate (HTMainWorkspace+ExitPreparation.cpp): what must be on disk before
    // the shell ends in order.
    void systemServicePrepareForExitAndRelaunch(const std::shared_ptr<SHSystemService>& service, bool relaunch) override;
    void systemServicePrepareForShutdownAndReboot(const std::shared_ptr<SHSystemService>& service, bool reboot) override;
    void _prepareForExit();

    // SHSystemServiceDelegate: other processes' requests. Opening an application
    // (HTMainWorkspace+OpenApplication.cpp) is validated, authorised and answered with one
    // activation result code; a foreground request waits in the event queue.
    void systemServiceHandleOpenApplicationRequestOptionsOriginWithResult(
        const std::shared_ptr<SHSystemService>& service, const std::optional<std::string>& bundleIdentifier,
        const FNValue& options, const std::shared_ptr<SHProcessHandle>& origin, ResultBlock result) override;
    std::shared_ptr<HTApplication> _validateRequestToOpenApplicationOptionsOriginErrorCode(
        const std::optional<std::string>& bundleIdentifier, const FNValue& options,
        const std::shared_ptr<SHProcessHandle>& origin, int* errorCode);
    // fromCarScreen: the requester ran full screen on the car display when it asked; only then
    // does a car launch origin count.
    void _handleOpenApplicationRequestOptionsOriginWithResult(const std::optional<std::string>& bundleIdentifier,
                                                             const FNValue& options,
                                                             const std::shared_ptr<SHProcessHandle>& origin,
                                                             ResultBlock result, bool fromCarScreen = false);
    // Shows the passcode page; the action runs after a successful unlock, never after a cancel.
    void _promptUnlockWithHandler(std::function<void()> action);
    // Opening a URL (HTMainWorkspace+OpenURL.cpp).
    void systemServiceHandleOpenURLRequestApplicationOptionsOriginWithResult(
        const std::shared_ptr<SHSystemService>& service, const std::string& url,
        const std::optional<std::string>& bundleIdentifier, const FNValue& options,
        const std::shared_ptr<SHProcessHandle>& origin, ResultBlock result) override;
    void _handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(
        const std::string& url, const std::optional<std::string>& bundleIdentifier, const FNValue& options,
        const std::shared_ptr<HTActivationSettings>& activationSettings, const std::shared_ptr<SHProcessHandle>& origin,
        ResultBlock result);
    // Queries and actions (HTMainWorkspace+SystemService.cpp).
    void systemServiceCanActivateApplicationWithResult(const std::shared_ptr<SHSystemService>& service,
                                                       const std::optional<std::string>& bundleIdentifier,
                                                       ResultBlock result) override;
    void systemServiceIsPasscodeLockedOrBlockedWithResult(const std::shared_ptr<SHSystemService>& service,
                                                          std::function<void(bool)> result) override;
    void systemServiceHandleActionsOriginWithResult(const std::shared_ptr<SHSystemService>& service,
                                                    const std::vector<std::shared_ptr<PWAction>>& actions,
                                                    const std::shared_ptr<SHProcessHandle>& origin,
                                                    std::function<void(bool)> result) override;

    // Process exits (HTMainWorkspace+ProcessExit.cpp): what the display does when an application
    // process ends, queued in front of waiting requests. The bookkeeping answers whether the
    // application is relaunched in front; so does the end of the setup assistant.
    void _handleApplicationProcessExitWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                                  const std::shared_ptr<SHApplicationProcessExitContext>& context);
    bool _applicationProcessExitedWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                              const std::shared_ptr<SHApplicationProcessExitContext>& context);
    // failedToLaunch: the process ended before it finished launching.
    bool _handleSetupExited(const std::shared_ptr<HTApplication>& setup, bool failedToLaunch);
    // While a setup assistant that keeps failing to launch is being waited for, or was given up,
    // nothing else launches it.
    bool isHoldingBackSetupLaunch() const { return setupLaunchFailures_ > 0; }

    std::shared_ptr<HTWorkspaceTransitionRequest> createRequestWithOptions(unsigned options) override;
    // Both must run inside a transaction or a workspace event; the transaction is not begun.
    std::shared_ptr<HTWorkspaceTransaction> transactionForTransitionRequest(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    std::shared_ptr<HTWorkspaceTransaction> transactionForTransitionRequestDeactivatingAlerts(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);

    bool isInitialized() const { return initialized_; }
    const std::shared_ptr<SHSceneManager>& sceneManager() const { return sceneManager_; }
    // Split screen: the user's preference, the device and the installed profiles all allow it.
    bool isMosaicEnabled() const { return mosaicEnabled_; }
    void _updateMosaicEnablementAndNotify(bool notify);
    void setMosaicEnabledForTesting(bool enabled) { mosaicEnabled_ = enabled; }
    // The foreground applications' process ids recorded when display secure mode was enabled.
    const std::optional<std::set<std::int32_t>>& foregroundAppPidsWhenDisplaySecureModeWasEnabled() const
    {
        return foregroundAppPidsWhenDisplaySecureModeWasEnabled_;
    }
    // One handler per extension point; a second registration is ignored.
    void _registerHandlerForExtensionPoint(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                           const std::string& extensionPoint);
    void _unregisterHandlerForExtensionPoint(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                             const std::string& extensionPoint);
    std::shared_ptr<HTExtensionPointHandler> _handlerForExtensionPoint(const std::string& extensionPoint) const;
    // Applications whose automatic relaunch waits for memory pressure to pass, launched in the
    // background one every 15 seconds once it has.
    void _addApplicationToRelaunch(const std::shared_ptr<HTApplication>& application);
    const std::vector<std::shared_ptr<HTApplication>>& applicationsToRelaunch() const { return applicationsToRelaunch_; }
    // Keeps the main display's hardware events with the shell while it shows something over the
    // applications, and gives them back otherwise.
    void _updateFrontMostApplicationEventPort();
    unsigned _statusBarStyleOverridesToCancel() const;
    unsigned _statusBarStyleOverridesToCancelWithoutConsideringAlerts() const;
    const std::shared_ptr<HTWorkspaceTransaction>& currentTransaction() const { return currentTransaction_; }
    void setCurrentTransaction(const std::shared_ptr<HTWorkspaceTransaction>& transaction);
    // The shell has ended with transactions under way (a logout's end during an alert's
    // transition): each and the workspace hold each other, through its request, until it
    // completes, which it no longer will. The workspace lets go of them, its current one and the
    // suspended ones, and returns them, for its owner to free at a point of its choosing.
    std::vector<std::shared_ptr<HTWorkspaceTransaction>> releaseTransactionsForEndedShell();
    const std::shared_ptr<SHDisplayLayoutTransition>& displayLayoutTransition() const { return displayLayoutTransition_; }

    // The main display's layout as the last transaction left it, and what its primary role holds.
    std::shared_ptr<HTLayoutState> layoutState() const;
    // The main display's scene layout view controller, none before its scene manager exists.
    std::shared_ptr<HTSceneLayoutViewController> layoutController() const;
    const std::shared_ptr<HTWorkspaceEntity>& primaryEntity() const { return primaryEntity_; }
    void _notePrimaryEntity(std::shared_ptr<HTWorkspaceEntity> primary) { primaryEntity_ = std::move(primary); }

    // Execution.
    bool _preflightTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void _determineSourceForTransitionRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request);
    bool _setCurrentTransactionForRequestFallbackProvider(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request,
                                                          const FallbackProvider& fallback);
    const std::set<std::shared_ptr<HTWorkspaceTransaction>>& activeSuspendedWorkspaceTransitions() const
    {
        return activeSuspendedWorkspaceTransitions_;
    }

    // Selection: each answer is a new transaction, not begun.
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForAppActivationRequestCanDeactivateAlerts(
        const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request, bool canDeactivateAlerts);
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForAppActivationRequest(
        const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
    {
        return _selectTransactionForAppActivationRequestCanDeactivateAlerts(request, true);
    }
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForAppActivationUnderMainScreenLockRequest(
        const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request);
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForAppActivationUnderMainScreenLockWithResult(
        const std::shared_ptr<HTWorkspaceEntity>& entity, std::function<void(int)> result);
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForReturningToTheLockScreenWithRequestFromApp(
        const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request, const std::shared_ptr<HTWorkspaceApplication>& app);
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForReturningToTheLockScreenFromAppForceToStewardWithResult(
        const std::shared_ptr<HTWorkspaceApplication>& app, bool forceToSteward, std::function<void(int)> result);
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForReturningToTheLockScreenWithResult(std::function<void(int)> result);
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForAppRelaunch(const std::shared_ptr<HTWorkspaceApplication>& app);
    // Nothing when the exit leaves the layout valid.
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForAppExited(const std::shared_ptr<HTWorkspaceApplication>& app);
    // The same for an application removed while the layout held it aside (under the switcher):
    // it is known by its identifier only.
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForRemovedAppExited(const std::string& bundleIdentifier);
    // Either's transaction: the application's entity, or without one the removed identifier.
    std::shared_ptr<HTWorkspaceTransaction> _selectTransactionForExitOf(const std::shared_ptr<HTWorkspaceApplication>& app,
                                                                        const std::string& removedIdentifier);
    // The event that takes an application that is no longer running out of the layout.
    std::shared_ptr<SHWorkspaceEvent> _applicationExitedEvent(const std::shared_ptr<HTApplication>& application);
    // The unlock went to the alert beneath the lock screen (the call screen), not to the
    // applications: those the layout shows that exited behind the lock go as an exit would.
    void noteUnlockedOntoAnAlert();
    std::shared_ptr<HTApplication> _applicationForIdentifier(const std::string& identifier) const;
    std::shared_ptr<HTWorkspaceApplication> _workspaceApplicationForBundleIdentifier(const std::string& identifier) const;

    // Records which application a phone call interrupted (the one moving away) and whether it
    // interrupted the lock screen, for the front application coming in.
    void updateInterruptedByCallSettingsFromTo(const std::shared_ptr<HTApplication>& from,
                                               const std::shared_ptr<HTApplication>& to);

    // Scene callbacks.
    void _noteSceneUpdateDidActivateAppWithSceneIdentifier(bool activates, const std::string& sceneIdentifier);

    std::string description() const override;
    std::string debugDescription() const override;

    // GWTransactionObserver
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override;
    // GWWatchdogDelegate
    void watchdogFired(GWWatchdog& watchdog) override;
    // SHSceneManagerObserver
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>& manager,
                                              const std::shared_ptr<SHScene>& scene,
                                              const std::shared_ptr<SHApplicationProcess>& client) override;
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>& manager,
                                                                  const std::shared_ptr<SHScene>& scene,
                                                                  std::shared_ptr<SHSceneSettings> settings,
                                                                  std::shared_ptr<FNObject> transitionContext) override;
    void sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<SHSceneManager>& manager,
                                                           const std::shared_ptr<SHScene>& scene,
                                                           std::uint32_t transactionID) override;
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<SHSceneManager>& manager,
                                                                 const std::shared_ptr<SHScene>& scene,
                                                                 std::uint32_t transactionID, bool success) override;
    // SHProcessManagerObserver
    void processManagerDidAddProcess(const std::shared_ptr<SHProcessManager>& manager,
                                     const std::shared_ptr<SHApplicationProcess>& process) override;
    void processDidExit(const std::shared_ptr<SHApplicationProcess>& process) override;
    // SHApplicationProcessObserver
    void applicationProcessWillLaunch(const std::shared_ptr<SHApplicationProcess>& process) override;
    void applicationProcessDidLaunch(const std::shared_ptr<SHApplicationProcess>& process) override;
    void processStateDidChangeFromStateToState(const std::shared_ptr<SHApplicationProcess>& process,
                                               std::shared_ptr<SHProcessState> from,
                                               std::shared_ptr<SHProcessState> to) override;
    void applicationProcessDebuggingStateDidChange(const std::shared_ptr<SHApplicationProcess>& process) override;
    void applicationProcessDidExitWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                              std::shared_ptr<SHApplicationProcessExitContext> context) override;

    // Full-screen alerts of the main display (HTMainWorkspace+Alerts.cpp): the workspace makes the
    // alert manager, gives it its window and defaults, takes dismissed alerts down through its own
    // transitions and keeps the rest of the shell in step with the top alert.
    const std::shared_ptr<HTMainAlertManager>& alertManager() const { return alertManager_; }
    bool alertManagerIsActivatingLockAlert() const { return alertManagerIsActivatingLockAlert_; }
    void _acquireStatusBarVisibilityAssertion(bool visible);
    void _releaseStatusBarVisibilityAssertion();
    const std::shared_ptr<HTAppStatusBarSettingsAssertion>& statusBarVisibilityAssertion() const
    {
        return statusBarVisibilityAssertion_;
    }
    void _updateStatusBarTimeItemEnabled();
    // HTAlertManagerDelegate
    FNRect sceneFrameForAlerts(const std::shared_ptr<PWScreen>& screen) const override;
    double sceneLevelForAlerts() const override;
    std::optional<bool> alertManagerShouldDeactivateDismissedAlert(HTAlertManager&, const std::shared_ptr<HTAlert>& alert) override;
    std::optional<std::shared_ptr<HTAlertWindow>> alertManagerNewAlertWindowForScene(HTAlertManager& manager,
                                                                                    const std::shared_ptr<SHScene>& scene) override;
    std::optional<bool> alertManagerDefaultShouldAutorotateForAlert(const HTAlertManager&, const HTAlert*) const override;
    std::optional<int> alertManagerDefaultInterfaceOrientationForPresentationOfAlert(const HTAlertManager&,
                                                                                     const HTAlert*) const override;
    std::optional<PWInterfaceOrientationMask> alertManagerDefaultSupportedInterfaceOrientationsForAlert(const HTAlertManager&,
                                                                                                       const HTAlert*) const override;
    // HTAlertManagerObserver
    void alertManagerWillActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                 const std::vector<std::shared_ptr<HTAlert>>&) override;
    void alertManagerDidActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                const std::vector<std::shared_ptr<HTAlert>>&) override;
    void alertManagerWillDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool top) override;
    void alertManagerDidDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool top) override;
    void alertManagerDidChangeTopAlertFromAlertToAlert(HTAlertManager&, const std::shared_ptr<HTAlert>& from,
                                                       const std::shared_ptr<HTAlert>& to) override;
    void alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                                              const std::shared_ptr<FNObject>& factory) override;
    void alertManagerTopAlertDidChangeStatusBarVisibility(HTAlertManager&, const std::shared_ptr<HTAlert>&, bool visible) override;
    void alertManagerTopAlertDidChangeStatusBarStyle(HTAlertManager&, const std::shared_ptr<HTAlert>& alert) override;
    void alertManagerTopAlertDidChangeOrientationEventsEnabled(HTAlertManager&, const std::shared_ptr<HTAlert>&) override;
    void alertManagerWillTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) override;
    void alertManagerDidTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>& window) override;

    // The car screen (HTMainWorkspace+Auriga.cpp): the current car screen's connect and
    // disconnect transactions, and, while the phone stays locked, the application under the lock
    // kept in step with the car session.
    // Once, after initialisation and once the car screen manager exists (either may come first).
    void _startObservingAuriga();
    void aurigaScreenManagerWillChangeCurrentController(HTAurigaScreenManager& manager) override;
    void aurigaScreenManagerDidChangeCurrentController(HTAurigaScreenManager& manager) override;
    void aurigaScreenControllerDidChangeStateFromState(HTAurigaScreenController& controller,
                                                       HTAurigaScreenControllerState oldState) override;
    // The active car screen follows the main display: its car transaction joins the main one; while
    // a car alert is up the car child leaves it (or none when the car stays with it).
    void _addAurigaTransactionForMainTransactionUnderLock(const std::shared_ptr<HTWorkspaceTransaction>& transaction, bool underLock,
                                                          bool canDeactivateAlerts = true);
    // The car alert the request leaves: its own alert to deactivate when the car shows it, else the
    // car's alert in front; none without one.
    std::shared_ptr<HTWorkspaceAlert> _aurigaAlertForRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                            const std::shared_ptr<HTAurigaScreenController>& controller) const;
    // An exited application leaves the active car screen's layout too.
    void _addAurigaAppExitedTransactionForMainTransaction(const std::shared_ptr<HTWorkspaceTransaction>& transaction,
                                                          const std::shared_ptr<HTWorkspaceApplication>& exitedApp);

    // Reachability (HTMainWorkspace+Reachability.cpp): the foreground application slides down in a
    // window of its own, over the wallpaper in the freed area, where a tap slides it back and a
    // downward swipe opens the notification centre.
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    std::string reachabilityObserverClassName() const override { return "HTMainWorkspace"; }
    void _disableReachabilityImmediately(bool prepend);
    void _exitReachabilityModeWithCompletion(std::function<void()> completion);
    void handleCancelReachabilityRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void handleRevealNotificationCenterGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    const std::shared_ptr<HTSecureWindow>& reachabilityWindow() const { return reachabilityWindow_; }
    const std::shared_ptr<HTSecureWindow>& reachabilityEffectWindow() const { return reachabilityEffectWindow_; }

protected:
    bool _executeTransitionRequestOptionsValidator(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                   unsigned options, const Validator& validator) override;

private:
    std::shared_ptr<HTMainWorkspace> self() { return std::static_pointer_cast<HTMainWorkspace>(shared_from_this()); }
    // The observations the workspace keeps for its whole life.
    void _observeState();
    void _mosaicPrefMayHaveChanged();
    void _memoryPressureWarn();
    void _memoryPressureRelieved();
    void _scheduleRelaunchTimerIfNecessary();
    void _launchNextPendedAutoLaunchApp();
    void _invalidateRelaunchTimer();
    void _deviceWillEnableDisplaySecureMode();
    void _deviceWillDisableDisplaySecureMode();
    void _suspend();
    void _resume();
    void _createAlertManager();
    void _finishInitialization();
    void _requestAurigaDisconnectForController(const std::shared_ptr<HTAurigaScreenController>& controller);
    void _aurigaFixupStartAppForController(const std::shared_ptr<HTAurigaScreenController>& controller);
    void _aurigaFixupExitAppForConfiguration(const std::shared_ptr<HTAurigaSessionConfiguration>& configuration);
    void _activateUnderMainScreenLock(const std::shared_ptr<HTWorkspaceEntity>& entity);
    void _endAurigaDeviceLockObservation();
    void _runRequestEvent(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request, const Validator& validator,
                          double launchTime);
    bool _executeAlertTransitionRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request);
    bool _executeApplicationTransitionRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request);
    std::shared_ptr<HTWorkspaceTransaction> _transactionForTransitionRequestCanDeactivateAlerts(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request, bool canDeactivateAlerts);
    void _handleStewardLaunchFinished();
    void _relaunchSetupAfterBackOff(const std::shared_ptr<HTApplication>& setup);
    // Runs the work on the main queue with the application of the process, when there is one.
    void _withApplicationOfProcess(const std::shared_ptr<SHApplicationProcess>& process,
                                   std::function<void(const std::shared_ptr<HTApplication>&)> work);

    bool initialized_ = false;
    bool mosaicEnabled_ = false;
    std::shared_ptr<SHSceneManager> sceneManager_;
    std::shared_ptr<SHWorkspaceEventQueueLock> suspensionLock_;
    std::shared_ptr<SHDisplayLayoutTransition> displayLayoutTransition_;
    std::shared_ptr<HTWorkspaceTransaction> currentTransaction_;
    std::shared_ptr<SHWorkspaceEventQueueLock> currentTransactionLock_;
    std::shared_ptr<GWWatchdog> transactionWatchdog_;
    std::set<std::shared_ptr<HTWorkspaceTransaction>> activeSuspendedWorkspaceTransitions_;
    std::map<std::string, std::vector<bool>> appActivationFlagsForSceneUpdates_;
    std::shared_ptr<FNNotificationObservation> mosaicObservation_;
    std::optional<std::set<std::int32_t>> foregroundAppPidsWhenDisplaySecureModeWasEnabled_;
    bool underMemoryPressure_ = false;
    std::shared_ptr<FNTimer> relaunchTimer_;
    // Setup assistant launches that failed in a row, and the wait before the next try.
    unsigned setupLaunchFailures_ = 0;
    std::shared_ptr<FNTimer> setupRelaunchTimer_;
    std::vector<std::shared_ptr<HTApplication>> applicationsToRelaunch_;
    std::map<std::string, std::shared_ptr<HTExtensionPointHandler>> extensionHandlersByType_;
    std::shared_ptr<HTWorkspaceEntity> primaryEntity_;
    void _activateAppReachability();
    std::shared_ptr<HTSecureWindow> reachabilityWindow_;
    std::shared_ptr<HTSecureWindow> reachabilityEffectWindow_;
    std::shared_ptr<HTWallpaperEffectView> reachabilityEffectView_;
    std::shared_ptr<HTWindowSelfHostWrapper> reachabilityHostWrapper_;
    std::shared_ptr<HTMainAlertManager> alertManager_;
    std::shared_ptr<HTScreenTimeTrackingController> screenTimeTrackingController_;
    bool alertManagerIsDeactivatingAlert_ = false;
    bool alertManagerIsActivatingLockAlert_ = false;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> statusBarVisibilityAssertion_;
    // The observation that forgets the end application when the device unlocks (at most one).
    std::shared_ptr<FNNotificationObservation> aurigaDeviceLockObservation_;
    bool observingAuriga_ = false;
};
