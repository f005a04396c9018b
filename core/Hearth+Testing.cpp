#include "core/Hearth.h"

#include "alerts/HTAlertItemsController.h"
#include "assistant/HTAssistantController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "foundation/FNClock.h"
#include "foundation/FNIndexPath.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "foundation/FNFormat.h"
#include "hearthui/HTAlertItem.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHApplicationProcess.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "toolkit/PWAlertView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "workspace/HTAlertToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr const char* kHearthTestingPendReason = "PPT Test Underway";

std::string HearthTestingTrimmed(const std::string& text)
{
    const char* const space = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A ":"-separated option, trimmed at both ends, split; empty gives nothing.
std::vector<std::string> HearthTestingSplitArguments(const FNValue& option)
{
    std::vector<std::string> parts;
    const std::string text = HearthTestingTrimmed(option.stringValue());
    if (text.empty())
        return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(':', start);
        parts.push_back(HearthTestingTrimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// The key the test devices' passcode is made of (four presses of it unlock them), unless the test's
// set-up names another in its options.
constexpr int kHearthTestingDefaultPasscodeKey = 1;
constexpr const char* kHearthTestingPasscodeKeyOption = "PasscodeKey";
constexpr const char* kHearthTestingTransactionCompleted = "GWTransactionCompletedNotification";
constexpr const char* kHearthTestingCameraIdentifier = "com.varnel.camera";

// One run of the unlock test: the observations it holds until the lock screen has gone.
struct HearthTestingUnlockRun {
    std::string test;
    std::shared_ptr<FNNotificationObservation> unscatter;
    std::shared_ptr<FNNotificationObservation> transactions;
    void stop()
    {
        if (unscatter)
            unscatter->invalidate();
        if (transactions)
            transactions->invalidate();
        unscatter = transactions = nullptr;
    }
};

int HearthTestingPasscodeKey(const FNValue& options)
{
    const FNValue& key = options[kHearthTestingPasscodeKeyOption];
    if (key.isNull())
        return kHearthTestingDefaultPasscodeKey;
    if (!key.isNumber() || key.integerValue() < 0 || key.integerValue() > 9) {
        FNLog("The unlock test's passcode key %@ is no key of the number pad; it presses %d", key,
              kHearthTestingDefaultPasscodeKey);
        return kHearthTestingDefaultPasscodeKey;
    }
    return int(key.integerValue());
}

void HearthTestingPressPasscodeKey(int key)
{
    auto controller = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
    auto view = controller ? controller->lockScreenView() : nullptr;
    auto pad = view ? std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeView()) : nullptr;
    if (!pad || !pad->numberPad()) {
        FNLog("The unlock test finds no passcode keypad to press");
        return;
    }
    pad->numberPad()->_keyPressed(key);
}

void HearthTestingObserveUnlock(const std::weak_ptr<Hearth>& weakShell, const std::string& test)
{
    auto run = std::make_shared<HearthTestingUnlockRun>();
    run->test = test;
    auto center = FNNotificationCenter::defaultCenter();
    run->unscatter = center->addObserverForName(
        HTUnscatterAnimationWillBeginNotification, nullptr, FNQueue::main(), [weakShell, run](const std::shared_ptr<FNNotification>&) {
            auto shell = weakShell.lock();
            if (!shell || !run->unscatter)
                return;
            // The icons of every page unscatter together, and some report it again: one start counts.
            run->unscatter->invalidate();
            run->unscatter = nullptr;
            if (run->test == "UnlockToHomeScreenWithPasscode")
                shell->finishedSubTestForTest("enterPasscode", run->test);
            shell->startedSubTestForTest("unscatterAnimation", run->test);
        });
    run->transactions = center->addObserverForName(
        kHearthTestingTransactionCompleted, nullptr, FNQueue::main(), [weakShell, run](const std::shared_ptr<FNNotification>& notification) {
            auto shell = weakShell.lock();
            auto transaction = std::dynamic_pointer_cast<HTAlertToAppsWorkspaceTransaction>(notification->object());
            if (!shell || !transaction || !transaction->alert() ||
                !transaction->alert()->representsAlertOfClass<HTLockScreenViewController>())
                return;
            if (run->test != "UnlockToHomeScreen" && run->test != "UnlockToHomeScreenWithPasscode")
                return;
            shell->finishedSubTestForTest("unscatterAnimation", run->test);
            shell->finishedTest(run->test);
            run->stop();
        });
}

// Five seconds after the lock: the swipe (and the passcode) the named test measures.
void HearthTestingUnlockStep(const std::shared_ptr<Hearth>& shell, int passcodeKey)
{
    const std::string test = HTApplicationTestingManager::sharedInstance()->currentTestName().value_or("");
    std::weak_ptr<Hearth> weakShell = shell;
    auto controller = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
    auto view = controller ? controller->lockScreenView() : nullptr;
    if (test.empty() || test.find("UnlockToHome") != std::string::npos)
        HearthTestingObserveUnlock(weakShell, test);
    if (!view)
        return;
    if (test == "UnlockToHomeScreenWithPasscode") {
        shell->startedTest(test);
        shell->startedSubTestForTest("swipeToPasscode", test);
        view->scrollToPageAnimatedCompletion(HTLockScreenPagePasscode, true, [weakShell, test, passcodeKey] {
            auto shell = weakShell.lock();
            if (!shell)
                return;
            shell->finishedSubTestForTest("swipeToPasscode", test);
            shell->startedSubTestForTest("enterPasscode", test);
            for (int press = 0; press < 4; ++press)
                FNQueue::main()->asyncAfter(0.3 * press, [passcodeKey] { HearthTestingPressPasscodeKey(passcodeKey); });
        });
    } else if (test == "UnlockToHomeScreen") {
        shell->startedTest(test);
        shell->startedSubTestForTest("swipeToUnlockScreen", test);
        view->scrollToPageAnimatedCompletion(HTLockScreenPagePasscode, true, [weakShell, test] {
            if (auto shell = weakShell.lock())
                shell->finishedSubTestForTest("swipeToUnlockScreen", test);
        });
    } else if (test == "UnlockToLaunchCamera") {
        // The camera must start cold for its launch to be measured.
        auto camera = HTApplicationController::registeredApplicationWithBundleIdentifier(kHearthTestingCameraIdentifier);
        if (camera && camera->isRunning()) {
            FNLog("Killing %@ so that the launch test may begin", camera->bundleIdentifier());
            HTWorkspaceTerminateApplication(camera, 7, false, "killing app for PPT launch test");
            FNClock::current().blockCallingThread(3.0);
        }
        shell->performanceTestState().forTesting = false;
        shell->startedIPTest(test);
        controller->activateCamera();
    }
}

// Locks the device as the lock button does, wakes it on the lock screen 2 s later, and unlocks 5 s
// after the lock.
void HearthTestingRunUnlockTest(const std::shared_ptr<Hearth>& shell, int passcodeKey)
{
    shell->_lockButtonDownFromSource(nullptr, 1);
    shell->_lockButtonUpFromSource(nullptr, 1);
    std::weak_ptr<Hearth> weakShell = shell;
    FNQueue::main()->asyncAfter(2.0, [weakShell] {
        if (auto shell = weakShell.lock()) {
            shell->_menuButtonDown(nullptr);
            shell->_menuButtonUp(nullptr);
        }
    });
    FNQueue::main()->asyncAfter(5.0, [weakShell, passcodeKey] {
        if (auto shell = weakShell.lock())
            HearthTestingUnlockStep(shell, passcodeKey);
    });
}

} // namespace

bool Hearth::runTest(const std::string& name, const FNValue& options)
{
    HTApplicationTestingManager::sharedInstance()->setCurrentTestName(name);
    performanceTestState_.checkForLeaks = options["CheckForLeaks"].stringValue() == "YES";
    performanceTestState_.forTesting = true;
    performanceTestState_.launchRetryCounter = 0;
    if (name.find("UnlockTo") != std::string::npos) {
        if (name.find("Camera") != std::string::npos && !canShowLockScreenCameraGrabber()) {
            HTApplicationTestingManager::sharedInstance()->setCurrentTestName(std::nullopt);
            return false;
        }
        HearthTestingRunUnlockTest(std::static_pointer_cast<Hearth>(shared_from_this()), HearthTestingPasscodeKey(options));
        return true;
    }
    using Scenario = void (Hearth::*)();
    static constexpr std::pair<const char*, Scenario> kNamedScenarios[] = {
        {"NotificationCenterBringup", &Hearth::_runNotificationCenterBringupTest},
        {"NotificationCenterDismiss", &Hearth::_runNotificationCenterDismissTest},
        {"ControlCenterBringup", &Hearth::_runControlCenterBringupTest},
        {"ControlCenterDismiss", &Hearth::_runControlCenterDismissTest},
        {"LumenPulldown", &Hearth::_runLumenPulldownTest},
        {"LumenSwipeLeft", &Hearth::_runLumenSwipeLeft},
    };
    for (const auto& [scenarioName, scenario] : kNamedScenarios) {
        if (name == scenarioName) {
            (this->*scenario)();
            return true;
        }
    }
    using ScenarioWithOptions = void (Hearth::*)(const FNValue&);
    static constexpr std::pair<const char*, ScenarioWithOptions> kNamedScenariosWithOptions[] = {
        {"NotificationCenterScrollNotifications", &Hearth::_runScrollNotificationCenterTest},
        {"NotificationCenterScrollToday", &Hearth::_runScrollNotificationCenterTest},
        {"NotificationCenterWidgetLaunch", &Hearth::_runNotificationCenterWidgetLaunchTest},
        {"LumenSearch", &Hearth::_runSearchTest},
        {"LumenScrollSearchResults", &Hearth::_runScrollSearchResultsTest},
    };
    for (const auto& [scenarioName, scenario] : kNamedScenariosWithOptions) {
        if (name == scenarioName) {
            (this->*scenario)(options);
            return true;
        }
    }
    if (name == "FolderOpen" || name == "FolderClose" || name == "ScrollFolder") {
        auto icons = HTIconController::sharedInstance();
        if (name == "FolderOpen") {
            icons->_runFolderOpenTest();
        } else if (name == "FolderClose") {
            icons->_runFolderCloseTest();
        } else {
            performanceTestState_.iconListLastPage = long(options["index"].integerValue());
            icons->_runScrollFolderTest(performanceTestState_.iconListLastPage);
        }
        return true;
    }
    if (name == "PostwallRotation") {
        runRotationTest(long(options["iterations"].integerValue()));
        return true;
    }
    if (name.starts_with("VesperBringup")) {
        auto assistant = HTAssistantController::sharedInstanceIfExists();
        const bool started = assistant && assistant->_runActivateAssistantTest(name);
        if (!started)
            HTApplicationTestingManager::sharedInstance()->setCurrentTestName(std::nullopt);
        return started;
    }
    if (name == "scrollIconList") {
        auto& state = performanceTestState_;
        state.iconListCurrentPage = 0;
        state.iconListStep = 1;
        state.iconListLastPage = options.contains("index") ? options["index"].integerValue() : 3;
        state.iconListScrollDelay = options.contains("delay") ? options["delay"].doubleValue() : 0.1;
        _runScrollIconListTest();
        return true;
    }
    if (options.contains("launch")) {
        startLaunchTestNamedOptions(name, options);
        return true;
    }
    if (options.contains("resume")) {
        startResumeTestNamedOptions(name, options);
        return true;
    }
    // Only past the launch, resume and quit rows: a "quit" asks for nothing whatever the name.
    if (!options.contains("quit")) {
        if (name == "AppSliderBringup") {
            _runAppSwitcherBringupTest();
            return true;
        }
        if (name == "AppSliderDismiss") {
            _runAppSwitcherDismissTest();
            return true;
        }
        if (name == "DisplayAlert") {
            _runDisplayAlertTest(options);
            return true;
        }
        if (name == "AppSliderScroll") {
            _runScrollAppSwitcherTest(options);
            return true;
        }
    }
    // A test the shell does not start leaves no name behind to mark later launches with.
    const bool started = !options.contains("quit") && PWApplication::runTest(name, options);
    if (!started)
        HTApplicationTestingManager::sharedInstance()->setCurrentTestName(std::nullopt);
    return started;
}

int Hearth::_integerTestOption(const FNValue& options, const char* key)
{
    return int(std::clamp<std::int64_t>(options[key].integerValue(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Hearth::_pendAlertsForTest()
{
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->setForceAlertsToPendForReason(true, kHearthTestingPendReason);
    alerts->moveActiveAlertsToPendingWithAnimation(false);
}

void Hearth::startedTest(const std::string& name)
{
    if (_shouldPendAlertsForTest(name))
        _pendAlertsForTest();
    PWApplication::startedTest(name);
}

void Hearth::_releaseTestState()
{
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(false, kHearthTestingPendReason);
    HTApplicationTestingManager::sharedInstance()->setCurrentTestName(std::nullopt);
}

void Hearth::finishedTestExtraResultsWaitForNotificationWithTeardownBlock(const std::string& name, const FNValue& results,
                                                                          const std::string& notification,
                                                                          std::function<void()> teardown)
{
    PWApplication::finishedTestExtraResultsWaitForNotificationWithTeardownBlock(name, results, notification, std::move(teardown));
    if (name == "DisplayAlert")
        performanceTestState_.alertViewDelegate = nullptr;
    if (name == "NotificationCenterScrollNotifications" || name == "NotificationCenterScrollToday")
        HTNotificationCenterController::sharedInstance()->finishedScrollTest();
    _releaseTestState();
}

void Hearth::failedTestWithResults(const std::optional<std::string>& name, const FNValue& results)
{
    PWApplication::failedTestWithResults(name, results);
    _releaseTestState();
}

void Hearth::installNotificationObserverForNotificationNameForOneNotificationUsingBlock(
    const std::string& name, bool oneShot, std::function<void(const std::shared_ptr<FNNotification>&)> block)
{
    auto slot = std::make_shared<std::shared_ptr<FNNotificationObservation>>();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    *slot = FNNotificationCenter::defaultCenter()->addObserverForName(
        name, nullptr, FNQueue::main(), [weakSelf, slot, oneShot, block](const std::shared_ptr<FNNotification>& notification) {
            auto self = weakSelf.lock();
            if (!self || !*slot || !(*slot)->isValid())
                return;
            if (oneShot) {
                (*slot)->invalidate();
                std::erase(self->testObservations_, *slot);
            }
            block(notification);
        });
    testObservations_.push_back(*slot);
}

void Hearth::startLaunchTestNamedOptions(const std::string& name, const FNValue& options)
{
    const std::string bundleIdentifier = options["displayIdentifier"].stringValue();
    auto application = HTApplicationController::registeredApplicationWithBundleIdentifier(bundleIdentifier);
    auto icons = HTIconController::sharedInstance();
    auto icon = icons->model()->applicationIconForBundleIdentifier(bundleIdentifier);
    if (!application) {
        FNLog("No application %@ for the launch test %@", bundleIdentifier, name);
        return;
    }
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    const auto retryAfterASecond = [weakSelf, options] {
        FNQueue::main()->asyncAfter(1.0, [weakSelf, options] {
            if (auto self = weakSelf.lock())
                self->_retryLaunchTestWithOptions(options);
        });
    };
    if (!performanceTestState_.launchPrepared) {
        // Bring the icon on screen first, as a user would see it before tapping.
        if (icon) {
            auto root = icons->rootFolder();
            if (FNIndexPathRef path = root->indexPathForIcon(icon)) {
                icons->scrollToIconListAtIndexAnimate(long(path->indexAtPosition(0)), false);
                FNIndexPathRef relative;
                auto folder = root->folderContainingIndexPathRelativeIndexPath(path, &relative);
                if (folder && folder != std::static_pointer_cast<HTFolder>(root))
                    icons->openFolderAnimated(folder, false);
                if (auto controller = icons->_currentFolderController())
                    controller->setCurrentPageIndexToListContainingIconAnimated(icon, false);
            }
        }
        performanceTestState_.launchPrepared = true;
        retryAfterASecond();
        performanceTestState_.launchInProgress = true;
        return;
    }
    performanceTestState_.launchPrepared = false;
    if (options.contains("launchURL"))
        application->setObjectForActivationSetting(FNValue(options["launchURL"].stringValue()), HTActivationSettingUrl);
    if (application->isRunning()) {
        if (performanceTestState_.launchRetryCounter == 5) {
            FNLog("Killing %@ so that the launch test may begin", bundleIdentifier);
            HTWorkspaceTerminateApplication(application, 7, false, SHSApplicationTerminationReasonDescription(7));
        }
        if (performanceTestState_.launchRetryCounter <= 19)
            retryAfterASecond();
        return;
    }
    if (_shouldPendAlertsForTest(name))
        _pendAlertsForTest();
    launchTestExitObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationDidExitNotification, nullptr, FNQueue::main(), [weakSelf](const std::shared_ptr<FNNotification>& notification) {
            if (auto self = weakSelf.lock())
                self->_handleApplicationExit(notification);
        });
    std::vector<std::string> arguments = HearthTestingSplitArguments(options["launchArguments"]);
    for (std::string& argument : HearthTestingSplitArguments(options["arguments"]))
        arguments.push_back(std::move(argument));
    if (!arguments.empty()) {
        const auto suspended = std::find(arguments.begin(), arguments.end(), "--suspended");
        const bool launchSuspended = suspended != arguments.end();
        if (launchSuspended)
            arguments.erase(suspended);
        FNValue::Array list(arguments.begin(), arguments.end());
        application->setObjectForProcessSetting(FNValue(std::move(list)), HTProcessSettingArguments);
        if (launchSuspended)
            application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    }
    performanceTestState_.sampling = options["SampleWithKTRC"].stringValue() == "YES";
    if (performanceTestState_.sampling)
        startKTRCRecording(name);
    HTWorkspaceActivateApplication(application);
}

void Hearth::_retryLaunchTestWithOptions(const FNValue& options)
{
    ++performanceTestState_.launchRetryCounter;
    startLaunchTestNamedOptions(options["testName"].stringValue(), options);
}

void Hearth::_cleanUpLaunchTestState()
{
    performanceTestState_.launchInProgress = false;
    auto icons = HTIconController::sharedInstance();
    icons->closeFolderAnimated(false);
    icons->scrollToIconListAtIndexAnimate(0, false);
}

void Hearth::endLaunchTest()
{
    if (performanceTestState_.sampling)
        stopKTRCRecording();
}

void Hearth::_handleApplicationExit(const std::shared_ptr<FNNotification>&)
{
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->setForceAlertsToPendForReason(false, kHearthTestingPendReason);
    if (alerts->hasAlerts()) {
        const auto items = alerts->alertItemsOfClass<HTAlertItem>();
        std::string text = FNFormat("%lu Alert(s) appeared during PPT run", items.size());
        for (std::size_t index = 0; index < items.size(); ++index) {
            auto sheet = items[index]->alertSheet();
            text += FNFormat("\nAlert %lu: %@\n\tTitle: %@\n\tMessage: %@", index, items[index]->description(),
                             sheet ? sheet->title() : std::string(), sheet ? sheet->message() : std::string());
        }
        FNLog("%@", text);
    }
    HTApplicationTestingManager::sharedInstance()->setCurrentTestName(std::nullopt);
    if (launchTestExitObservation_)
        launchTestExitObservation_->invalidate();
    launchTestExitObservation_ = nullptr;
}

void Hearth::startResumeTestNamedOptions(const std::string&, const FNValue& options)
{
    auto application = HTApplicationController::registeredApplicationWithBundleIdentifier(options["displayIdentifier"].stringValue());
    if (!application)
        return;
    const std::string argument = options["launchArguments"].stringValue();
    if (!argument.empty())
        application->setObjectForProcessSetting(FNValue::array({FNValue(argument)}), HTProcessSettingArguments);
    HTWorkspaceActivateApplication(application);
}
