#pragma once

#include "core/HTSignalHandling.h"
#include "foundation/FNValue.h"
#include "stagehand/SHSystemApp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNQueue;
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
    void _launchCreateWallpaperController();
    void _launchPostDidLaunch();
    void _launchCreateLockScreen();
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
    std::shared_ptr<HTUserSessionController> userSessionController_;
    std::shared_ptr<FNWeakCollection<FNObject>> disableActiveOrientationChangeAssertions_;
    std::vector<std::weak_ptr<FNObject>> appsRegisteredForVolumeEvents_;
    std::vector<std::weak_ptr<FNObject>> appsRegisteredForLockButtonEvents_;
};
