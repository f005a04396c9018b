#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class PWStatusBar;
class PWWindow;
class UESLocalNotification;

class FNNotificationObservation;
class PWApplication;
class PWAction;
class PWKeyCommand;
class PWKeyUIEvent;
class PWViewController;

// Posted when the status bar changed height; the user information may hold the animation's
// duration under the key.
inline constexpr const char* PWApplicationStatusBarHeightChangedNotification =
    "PWApplicationStatusBarHeightChangedNotification";
inline constexpr const char* PWApplicationStatusBarHeightChangedDurationKey = "duration";
// Posted (object: the application) when the system asks the process to free what it can rebuild.
inline constexpr const char* PWApplicationDidReceiveMemoryWarningNotification =
    "PWApplicationDidReceiveMemoryWarningNotification";

// Posted (no object) when the device's protected data can be read again.
inline constexpr const char* PWApplicationProtectedDataDidBecomeAvailable = "PWApplicationProtectedDataDidBecomeAvailable";

// Whether the style is a double-height one (a call, a recording, navigation): the status bar's
// own answer.
bool PWStatusBarStyleIsDoubleHeight(long style);

// The results key naming the application whose exit failed the running performance test.
inline constexpr const char* PWApplicationTestingNotificationBundleIdKey = "PWApplicationTestingNotificationBundleIdKey";

// One report to the performance-test harness, kept in the order it was made.
struct PWTestReport {
    std::string kind; // "started", "startedIP", "finished", "failed", "startedSubTest", "finishedSubTest", "sampling"
    std::string test;
    std::string subTest; // sub-test reports only
    FNValue results;     // finished and failed reports: their results; a failure text under "failure"
    bool operator==(const PWTestReport&) const = default;
};

// What an application's delegate is told about its life.
class PWApplicationDelegate {
public:
    virtual ~PWApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching(const std::shared_ptr<PWApplication>&) {}
    virtual void applicationWillTerminate(const std::shared_ptr<PWApplication>&) {}
    // The system reports a clock set or a change of time zone (on the main queue, from launch on).
    virtual void applicationSignificantTimeChange(const std::shared_ptr<PWApplication>&) {}
};

// The one application object of the process.
class PWApplication : public FNObject {
public:
    ~PWApplication() override;

    static std::shared_ptr<PWApplication> sharedApplication();
    // Whether the interface is laid out right to left (the global preference
    // "ForceRightToLeftLayoutDirection"; left to right when missing).
    static bool userInterfaceLayoutDirectionIsRightToLeft();
    // Whether files kept under data protection can be read: yes unless the simulated device has
    // locked them away. Setting it back to yes posts the availability notification.
    static bool isProtectedDataAvailable();
    static void _setProtectedDataAvailable(bool available);
    // Whether the device stands in a shop as a demonstration unit (the device property
    // "store-demo-mode"; no when the device does not say).
    static bool isRunningInStoreDemoMode();
    // Whether an application has saved interface state it can bring back at its next launch:
    // what it archived in its data container under "Library/Restoration/State.plist" (a
    // dictionary; empty or missing, nothing to restore). NO, with a log line, when the check
    // cannot be made: no container, or an archive that cannot be read.
    static bool _checkApplicationRestorationState(const std::string& bundleIdentifier, const std::string& dataContainerPath,
                                                  bool* hasRestorableState);
    // Installed once by the process's entry (and by tests); nullptr clears it.
    static void setSharedApplication(std::shared_ptr<PWApplication> application);

    std::shared_ptr<PWApplicationDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly unless the delegate is the application itself.
    void setDelegate(const std::shared_ptr<PWApplicationDelegate>& delegate) { delegate_ = delegate; }

    // Touches are dropped from the first begin on; the count nests.
    void beginIgnoringInteractionEvents() { ++ignoringInteractionEvents_; }
    void endIgnoringInteractionEvents()
    {
        if (ignoringInteractionEvents_ > 0)
            --ignoringInteractionEvents_;
    }
    bool isIgnoringInteractionEvents() const { return ignoringInteractionEvents_ > 0; }

    // The style of the status bar the application shows over its own content.
    long statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyleAnimated(long style, bool animated)
    {
        (void)animated;
        statusBarStyle_ = style;
    }

    // The application's own status bar, along the top of the main screen in the process's one
    // status-bar window; both made on first ask, the window shown then.
    std::shared_ptr<PWStatusBar> statusBar();
    std::shared_ptr<PWWindow> statusBarWindow();

    // The active interface orientation the application object tells the toolkit of: the status
    // bar and the windows that follow it turn with it.
    virtual void noteActiveInterfaceOrientationWillChangeToOrientation(int orientation) { (void)orientation; }
    virtual void noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        int orientation, double duration, int fromOrientation)
    {
        (void)duration, (void)fromOrientation;
        statusBarOrientation_ = orientation;
        _turnWindowsWithStatusBar();
    }
    int statusBarOrientation() const { return statusBarOrientation_; }
    // Turns the status bar (and the windows that follow it); animated, a real turn swings round
    // over the windows' rotation time, otherwise it happens at once.
    void _setStatusBarOrientationAnimated(int orientation, bool animated);
    // How long assistive technology wants an activation's animation held back, in seconds; none
    // runs here, so activations start at once.
    double _accessibilityActivationAnimationStartDelay() const { return 0; }
    // The orientation the interface is shown in now, which a snapshot of a screen is framed for;
    // the status bar's unless the application object knows better.
    virtual int activeInterfaceOrientation() const { return statusBarOrientation_; }
    void _turnWindowsWithStatusBar() const;
    // The rotation the toolkit animates its windows with, in seconds.
    static double windowRotationDuration() { return 0.3; }
    // 0 left to right, 1 right to left. One value for the process, so views laid out without an
    // application object (or before it exists) agree with it.
    static int userInterfaceLayoutDirection();
    static void setUserInterfaceLayoutDirection(int direction);

    // A preference of the application's own defaults domain changed: once per changed key, on the
    // main queue, from launch on.
    virtual void userDefaultsDidChange(const std::string& key) { (void)key; }
    // A tap on the application's status bar while it shows the double-height style; answers
    // whether the application took it.
    virtual bool handleDoubleHeightStatusBarTap(int style)
    {
        (void)style;
        return false;
    }

    // Ends every touch in progress in the process: its views and recognizers hear it cancelled.
    void _cancelAllTouches();

    // Hardware keys (PWApplication+Keys.cpp). The application's own key commands, matched on a key
    // going down after the first responder had the event.
    virtual std::vector<std::shared_ptr<PWKeyCommand>> keyCommands() const { return {}; }
    // Performs a key command's action by name; answers whether the application knows it.
    virtual bool performKeyCommandAction(const std::string&, const std::shared_ptr<PWKeyCommand>&) { return false; }
    // The toolkit's handling of a key: the first responder's, then the key commands; answers
    // whether the event was consumed.
    virtual bool _handleKeyUIEvent(const std::shared_ptr<PWKeyUIEvent>& event);
    std::shared_ptr<PWViewController> _firstResponder() const { return firstResponder_.lock(); }
    void _setFirstResponder(const std::shared_ptr<PWViewController>& responder) { firstResponder_ = responder; }

    // Actions the scene server sends to the application's own scene: an open-URL action goes to
    // applicationHandleOpenURL, a notification to the receiving operation of its kind, and its
    // sender hears when that is done; any other kind is logged.
    void _handleSceneActions(const std::vector<std::shared_ptr<PWAction>>& actions);
    virtual bool applicationHandleOpenURL(const std::string& url);
    virtual void applicationDidReceiveLocalNotification(const std::shared_ptr<UESLocalNotification>& notification);
    // The user chose one of the notification's actions; the application calls the completion
    // once it has handled it.
    virtual void applicationHandleActionWithIdentifierForLocalNotificationWithResponseInfoCompletionHandler(
        const std::string& identifier, const std::shared_ptr<UESLocalNotification>& notification, const FNValue& responseInfo,
        std::function<void()> completion);
    virtual void applicationDidReceiveRemoteNotification(const FNValue& payload);

    // Performance-test harness (PWApplication+Testing.cpp). The harness asks for a named test; the
    // application drives itself and reports its start, timed sub-tests and end. The base knows no
    // test: it logs the name and answers false.
    virtual bool runTest(const std::string& name, const FNValue& options);
    // The test-URL hook: "pwtest:NAME?Key=Value&..." asks for the named test with those options.
    // Only an internal install takes such URLs; elsewhere any program could drive the device.
    virtual bool _shouldHandleTestURL(const std::string& url) const;
    virtual void handleTestURL(const std::string& url);
    virtual void startedTest(const std::string& name);
    void startedIPTest(const std::string& name);
    // Every finishing form ends in the notification one, every failing form in the results one.
    void finishedTest(const std::string& name);
    void finishedTestExtraResults(const std::string& name, const FNValue& results);
    void finishedTestExtraResultsWithTeardownBlock(const std::string& name, const FNValue& results,
                                                   std::function<void()> teardown);
    // Waiting for the commit ends the measurement on the next turn of the main queue, once what
    // this turn changed has been drawn.
    void finishedTestWaitForCommitExtraResultsWithTeardownBlock(const std::string& name, bool waitForCommit,
                                                                const FNValue& results, std::function<void()> teardown);
    // An empty notification name ends the measurement at once; otherwise at the next such notice.
    virtual void finishedTestExtraResultsWaitForNotificationWithTeardownBlock(const std::string& name, const FNValue& results,
                                                                              const std::string& notification,
                                                                              std::function<void()> teardown);
    void failedTest(const std::string& name);
    void failedTestWithFailure(const std::string& name, const std::string& failure);
    // No name fails every running test (an application the test drove went away).
    virtual void failedTestWithResults(const std::optional<std::string>& name, const FNValue& results);
    void startedSubTestForTest(const std::string& subTest, const std::string& test);
    void finishedSubTestForTest(const std::string& subTest, const std::string& test);
    bool isRunningTest() const { return !runningTests_.empty(); }
    bool isRunningTest(const std::string& name) const { return runningTests_.count(name) != 0; }
    // Runs the block once the changes made so far are committed to the screen (the next turn of
    // the main queue, where the run loop commits).
    void performBlockAfterLYTransactionCommits(std::function<void()> block);
    // Turns the device to the orientation (1 portrait, 3 landscape, ...), animated; false when it
    // faces that way already.
    bool rotateIfNeeded(int orientation);
    void startKTRCRecording(const std::string& name);
    void stopKTRCRecording();
    // What the harness was told, in order.
    const std::vector<PWTestReport>& testReports() const { return testReports_; }

    // The toolkit's own headset handling, for presses nobody else took: a click (a down, then its
    // up) plays or pauses what plays now. An up with no down before it does nothing.
    void headsetButtonDown();
    void headsetButtonUp();

    // The entry calls these; they tell the delegate.
    virtual void _finishLaunching();
    virtual void _terminate();

private:
    std::shared_ptr<FNNotificationObservation> defaultsObservation_;
    std::shared_ptr<FNNotificationObservation> clockObservation_;
    std::shared_ptr<FNNotificationObservation> timeZoneObservation_;
    std::shared_ptr<FNNotificationObservation> touchCancellationObservation_;
    // The status-bar window shown at the first ask: a later ask leaves whoever hid it since alone.
    std::weak_ptr<PWWindow> shownStatusBarWindow_;
    std::weak_ptr<PWViewController> firstResponder_;
    int ignoringInteractionEvents_ = 0;
    bool headsetButtonIsDown_ = false;
    long statusBarStyle_ = 0;
    int statusBarOrientation_ = 1;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource("PWApplication", [this](FNHoldReport& report) {
        for (int taken = 0; taken < ignoringInteractionEvents_; ++taken)
            report.add("interaction events ignored", "beginIgnoringInteractionEvents");
    });
    std::weak_ptr<PWApplicationDelegate> delegate_;
    std::set<std::string> runningTests_;
    std::vector<PWTestReport> testReports_;
    std::vector<std::shared_ptr<FNNotificationObservation>> testEndObservations_;
    void _recordTestReport(std::string kind, const std::string& test, std::string subTest = {}, FNValue results = {});
    void _endMeasurement(const std::string& name, const FNValue& results, std::function<void()> teardown);
};
