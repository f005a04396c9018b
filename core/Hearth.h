#pragma once

#include "core/HTSignalHandling.h"
#include "foundation/FNValue.h"
#include "stagehand/SHSystemApp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNQueue;
class KNMemoryPressureSource;
class HTSpuriousScreenUndimmingAssertion;
class HTUserSessionController;
template <typename T> class FNWeakCollection;

// The shell's application object: one per process, its own delegate, and the hub that creates
// every subsystem's controllers in their order at launch. It keeps the controllers; their logic
// stays in them.
class Hearth : public SHSystemApp, public PWApplicationDelegate, public HTSignalHandling {
public:
    Hearth();
    ~Hearth() override;

    // Makes the class known by name to the system-application entry.
    static void registerClass();
    // The application object, or nullptr before the entry has made it.
    static std::shared_ptr<Hearth> sharedApplicationIfExists();
    // What the scene server asks of the class before it makes the object.
    static bool shouldFixMainThreadPriority() { return true; }

    // Launch (Hearth+Launch.cpp).
    bool isDeterminingBootTransition() const { return determiningBootTransition_; }
    bool hasFinishedLaunching() const { return hasFinishedLaunching_; }
    std::shared_ptr<FNQueue> volumePowerQueue() const { return volumePowerQueue_; }
    std::shared_ptr<HTUserSessionController> userSessionController() const { return userSessionController_; }
    int ringerSwitchState() const { return ringerSwitchState_; }
    // Low power mode as the system last announced it; a change posts
    // HTBatterySaverModeDidChangeNotification with this object.
    bool isBatterySaverModeActive() const { return batterySaverModeActive_; }
    void setBatterySaverModeActive(bool active) { batterySaverModeActive_ = active; }
    void _batterySaverModeChanged(int token);
    // 1 normal, 2 under pressure, as the memory-status source last reported.
    unsigned memoryPressureStatus() const { return memoryPressureStatus_; }
    bool underMemoryPressure() const { return memoryPressureStatus_ == 2; }
    bool isSmartCoverClosed() const { return smartCoverClosed_; }
    // The display-tether mode of fixed installations.
    void _tetherPrefsNeedUpdate();
    void _tetherStateChanged();
    void _performDeferredLaunchWork();
    void _initializeDeferredItems();

    // Boot destination (Hearth+BootDestination.cpp).
    void _transitionToBootDestination(bool* deferLaunchWork);
    bool launchedForUserTransition() const { return inUserTransition_; }
    bool bootingToSetupForUserSwitch() const { return bootingToSetupForUserSwitch_; }
    // Whether this boot follows a relaunch for a language change made in setup (and whether that
    // change was made while locked), as the boot read and consumed the saved marks.
    bool isRestartForLanguageSetup() const;
    bool isRestartForLanguageWhileLocked() const;

    // The log file, the watchdog (Hearth.cpp).
    void _createLogFile();
    void writeLogFile();
    const std::string& logFile() const { return logFile_; }
    bool applicationIsAliveForSystemWatchdog() const { return true; }
    void updateStackshotSettings();
    static bool stackshotFeedbackEnabled();
    // Bulletins older than this expire: minus seven days, in seconds.
    static double _defaultExpirationComponents() { return -7 * 24 * 3600.0; }
    int activeInterfaceOrientation() const { return activeInterfaceOrientation_; }

    // Debugging and demonstration settings, language (Hearth+Defaults.cpp).
    void loadDebuggingAndDemoPrefs();
    void _reloadDemoAndDebuggingDefaultsAndCapabilities();
    void languageChanged();
    bool launchedAfterLanguageRestart() const;
    void clearLaunchedAfterLanguageRestart();
    bool setupPreparingForLanguageReset() const { return setupPreparingForLanguageReset_; }
    void setSetupPreparingForLanguageReset(bool flag) { setupPreparingForLanguageReset_ = flag; }

    // HTSignalHandling: signals the common start-up forwards to the main queue.
    void handleSignal(int signal) override;

    // PWApplicationDelegate
    void applicationDidFinishLaunching(const std::shared_ptr<PWApplication>& application) override;
    void applicationWillTerminate(const std::shared_ptr<PWApplication>& application) override;

private:
    struct BootTransition;
    struct LaunchStep;
    static const std::vector<LaunchStep>& launchSteps();
    void _launchBeginDeterminingBootTransition();
    void _launchCommonInitialize();
    void _launchCreateDefaults();
    void _launchMakeDarkBootAssertion();
    void _launchCreateVolumePowerQueue();
    void _launchReadRingerAndSmartCover();
    void _launchCreateOrientationAssertionTable();
    void _launchObserveTether();
    void _launchSettleTetherPrefs();
    void _launchLoadDebuggingDefaults();
    void _launchLoadTunableParameters();
    void _launchCreatePlatformController();
    void _launchCreateUserSessionController();
    void _launchStartMainWorkspace();
    void _launchPostDidLaunch();
    void _launchCreateLockScreen();
    void _launchCreateApplicationRegistry();
    void _launchCreateIconController();
    void _launchUpdateStackshotSettings();
    void _launchUpdateSetupMode();
    void _launchCheckUnlockedAtBoot();
    void _launchCreateBacklightController();
    void _launchTransitionToBootDestination();
    void _launchStartDeferredWork();
    void _launchCreateLogFileIfLogging();
    void _launchPostBootedCleanly();
    void _launchPostFinishedStartup();
    void _launchNoteSystemBootComplete();
    void _launchApplyAutoLockSettings();
    void _launchRecordBootTime();
    void _launchSetInitialBacklight();
    void _launchCreateButtonReceiverLists();
    void _launchWatchMemoryPressure();
    void _launchObserveBatterySaver();
    void _memoryPressureStatusChanged();
    void _launchFinish();
    void _launchPostBootComplete();

    bool determiningBootTransition_ = false;
    bool hasFinishedLaunching_ = false;
    bool deferLaunchWork_ = false;
    bool inUserTransition_ = false;
    bool bootingToSetupForUserSwitch_ = false;
    bool setupPreparingForLanguageReset_ = false;
    int activeInterfaceOrientation_ = 0;
    int ringerSwitchState_ = 0;
    bool smartCoverClosed_ = false;
    std::string logFile_;
    std::shared_ptr<FNQueue> volumePowerQueue_;
    std::shared_ptr<HTSpuriousScreenUndimmingAssertion> darkBootAssertion_;
    bool batterySaverModeActive_ = false;
    unsigned memoryPressureStatus_ = 1;
    std::shared_ptr<KNMemoryPressureSource> memoryPressureSource_;
    std::shared_ptr<HTUserSessionController> userSessionController_;
    std::shared_ptr<FNWeakCollection<FNObject>> disableActiveOrientationChangeAssertions_;
    std::vector<std::weak_ptr<FNObject>> appsRegisteredForVolumeEvents_;
    std::vector<std::weak_ptr<FNObject>> appsRegisteredForLockButtonEvents_;
};
