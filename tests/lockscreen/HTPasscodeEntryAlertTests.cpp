#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTTestImages.h"

#include "foundation/FCNotifyCenter.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSUserEventTimer.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPasscodeOverlayViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"
#include "lockscreen/HTPasscodeEntryAlertView.h"
#include "lockscreen/HTPasscodeEntryAlertViewController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records every passcode it is asked about and leaves the answer to the device lock.
class HTRecordingEntryDelegate : public HTPasscodeEntryAlertViewControllerDelegate {
public:
    std::optional<bool> passcodeEntryAlertViewControllerAuthenticatePasscode(HTPasscodeEntryAlertViewController&,
                                                                              const std::optional<std::string>& passcode) override
    {
        asked.push_back(passcode);
        return std::nullopt;
    }
    std::vector<std::optional<std::string>> asked;
};

class HTHoldingBackDelegate : public HTPasscodeEntryAlertViewDelegate {
public:
    std::optional<bool> passcodeAlertViewShouldShowAutomaticallyWhenVisible(const HTPasscodeEntryAlertView&) override
    {
        return false;
    }
};

// The demo phone with the passcode "1234", booted and locked.
class HTPasscodeLockedPhoneTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist",
                   HTLockStateWithPasscode("1234"));
        boot();
        runUntilIdle();
        ASSERT_TRUE(lock()->isPasscodeLocked());
    }
    static std::shared_ptr<HTDeviceLockController> lock() { return HTDeviceLockController::sharedController(); }
    // Fingers on the keys' circles, as the user taps them.
    void tapKeys(const std::shared_ptr<HTUIPasscodeLockViewWithKeypad>& pad, const std::vector<int>& keys)
    {
        for (int key : keys) {
            const std::size_t slot = key == HTNumberPadWithDelegate::kDeleteKey ? 11 : key == 0 ? 10 : std::size_t(key - 1);
            const auto& view = pad->numberPad()->keyViews().at(slot);
            const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
            PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
            runUntilIdle();
        }
    }
    void typeDigits(const std::shared_ptr<HTUIPasscodeLockViewWithKeypad>& pad, const std::string& digits)
    {
        std::vector<int> keys;
        for (char digit : digits)
            keys.push_back(digit - '0');
        tapKeys(pad, keys);
    }
};

// The same with the passcode entry alert up over the lock screen.
class HTPasscodeEntryAlertTest : public HTPasscodeLockedPhoneTest {
protected:
    void SetUp() override
    {
        HTPasscodeLockedPhoneTest::SetUp();
        alert->setDelegate(recorder);
        ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), alert);
        ASSERT_TRUE(entryView());
    }
    std::shared_ptr<HTPasscodeEntryAlertView> entryView() const
    {
        return std::dynamic_pointer_cast<HTPasscodeEntryAlertView>(alert->display());
    }
    std::shared_ptr<HTUIPasscodeLockViewWithKeypad> keypad() const
    {
        return std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(entryView()->passcodeLockView());
    }
    void type(const std::string& digits) { typeDigits(keypad(), digits); }
    static std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> shownStatusBarAssertions()
    {
        std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> found;
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->reason().starts_with("HTPasscodeEntryAlertView"))
                found.push_back(assertion);
        return found;
    }

    std::shared_ptr<HTPasscodeEntryAlertViewController> alert = std::make_shared<HTPasscodeEntryAlertViewController>();
    std::shared_ptr<HTRecordingEntryDelegate> recorder = std::make_shared<HTRecordingEntryDelegate>();
};

// The passcode alert a caller asks the lock-screen manager for, over the locked phone.
class HTApplicationRequestedEntryTest : public HTPasscodeLockedPhoneTest {
protected:
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    std::shared_ptr<HTUIPasscodeLockViewWithKeypad> requestedKeypad() const
    {
        auto entry = manager()->passcodeEntryController();
        auto view = entry ? std::dynamic_pointer_cast<HTPasscodeEntryAlertView>(entry->display()) : nullptr;
        return view ? std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeLockView()) : nullptr;
    }
    bool request()
    {
        const bool taken = manager()->applicationRequestedDeviceUnlockWithCompletion([this](bool unlocked) {
            answers.push_back(unlocked);
        });
        runTransitions();
        return taken;
    }
    void typeAndCheck(const std::string& digits)
    {
        typeDigits(requestedKeypad(), digits);
        advance(0.3);
        runTransitions();
    }
    static bool fingerprintUnlockHeldOff()
    {
        return manager()->bioUnlockingDisabledRequesters().count(HTApplicationRequestedDeviceUnlockRequester) > 0;
    }
    static std::vector<std::uint64_t> doneStates()
    {
        std::vector<std::uint64_t> states;
        for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
            if (post.name == kHTUserDoneWithRequestedPasscodeUINotification)
                states.push_back(post.state);
        return states;
    }

    std::vector<bool> answers;
};

} // namespace

// Asked for by a caller, the passcode alert comes up with fingerprint unlock held off; a wrong
// passcode keeps it up and answers nothing, another process setting the system-wide outcome
// answers nothing either; the right passcode unlocks the interface, dismisses the alert and
// answers yes once, with the outcome posted system-wide.
TEST_F(HTApplicationRequestedEntryTest, RightPasscodeAnswersYesFromTheDeviceLock)
{
    ASSERT_TRUE(manager()->isUILocked());
    ASSERT_TRUE(request());
    auto entry = manager()->passcodeEntryController();
    ASSERT_TRUE(entry);
    EXPECT_EQ(HTWorkspaceActiveAlert(), entry);
    EXPECT_TRUE(manager()->isAppRequestedPasscodeEntry());
    EXPECT_TRUE(fingerprintUnlockHeldOff());
    ASSERT_TRUE(requestedKeypad());
    ASSERT_TRUE(HTRenderScreenToTestImage("passcode-entry-requested", 1));

    typeAndCheck("1243");
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(HTWorkspaceActiveAlert(), entry);
    EXPECT_TRUE(lock()->isPasscodeLocked());

    FCNotifyCenter::sharedInstance()->setStateForName(kHTUserDoneWithRequestedPasscodeUINotification, 1);
    FCNotifyCenter::sharedInstance()->post(kHTUserDoneWithRequestedPasscodeUINotification);
    runUntilIdle();
    EXPECT_TRUE(answers.empty()) << "the system-wide state is not the device lock";

    typeAndCheck("1234");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(lock()->isPasscodeLocked());
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_NE(HTWorkspaceActiveAlert(), entry);
    EXPECT_FALSE(manager()->passcodeEntryController());
    EXPECT_FALSE(manager()->isAppRequestedPasscodeEntry());
    EXPECT_FALSE(fingerprintUnlockHeldOff());
    EXPECT_EQ(doneStates().back(), 1u);
}

// Cancelling the entry, or a lock button press over it, answers no while the device stays
// passcode-locked; a blocked device refuses the request at once and answers no.
TEST_F(HTApplicationRequestedEntryTest, CancelRelockAndBlockAnswerNo)
{
    ASSERT_TRUE(request());
    manager()->cancelApplicationRequestedDeviceLockEntry();
    runTransitions();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(manager()->passcodeEntryController());
    EXPECT_EQ(doneStates().back(), 0u);

    ASSERT_TRUE(request());
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "a relock ends the entry";
    EXPECT_FALSE(manager()->isAppRequestedPasscodeEntry());
    EXPECT_TRUE(manager()->isUILocked());

    for (int attempt = 0; attempt < 6; ++attempt)
        lock()->attemptDeviceUnlockWithPasswordAppRequested(std::string("0000"), false);
    ASSERT_TRUE(lock()->isBlocked());
    EXPECT_FALSE(request());
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(manager()->passcodeEntryController());
    EXPECT_TRUE(log_.contains("Ignoring application requested device unlock because the device is blocked"));
}

// Once visible the passcode views spring in and keep the shell's status bar up at level 6; hiding
// them lets it go. The keypad draws its title, dots and keys over the lock screen.
TEST_F(HTPasscodeEntryAlertTest, ShowsItsViewsWithTheStatusBarUp)
{
    EXPECT_DOUBLE_EQ(keypad()->alpha(), 1.0);
    const auto shown = shownStatusBarAssertions();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->level(), 6u);
    EXPECT_FALSE(shown.front()->statusBarHidden());
    EXPECT_FALSE(keypad()->showsEmergencyCallButton());
    type("12");
    ASSERT_TRUE(HTRenderScreenToTestImage("passcode-entry-alert", 1));

    bool finished = false;
    alert->setVisibleAnimatedCompletion(false, false, [&finished](bool done) { finished = done; });
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(keypad()->alpha(), 0.0);
    EXPECT_TRUE(shownStatusBarAssertions().empty());
}

// While the user types over the lock screen the lock-screen idle timer stays at 20 s, and the
// device lock hears that an entry began, and that it was given up once the text is empty again.
TEST_F(HTPasscodeEntryAlertTest, TypingKeepsTheLockScreenAwake)
{
    ASSERT_TRUE(HTWorkspaceDeactivateAlert(alert));
    runTransitions();
    ASSERT_NE(HTWorkspaceActiveAlert(), alert);
    auto display = alert->alertDisplayViewWithSize(PWScreen::mainScreen()->bounds().size);
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(
        std::dynamic_pointer_cast<HTPasscodeEntryAlertView>(display)->passcodeLockView());
    ASSERT_TRUE(pad);
    auto timer = KLSServerSimulation::sharedInstance()->userEventTimer();
    pad->numberPad()->_keyPressed(1);
    EXPECT_EQ(pad->passcode(), "1");
    EXPECT_TRUE(lock()->isPasscodeEntryInProgress());
    EXPECT_DOUBLE_EQ(timer->duration(), HTPasscodeEntryTypingIdleTimerDuration);
    timer->resetWithMode(5, KLSUserEventTimer::kModeClear);
    pad->numberPad()->_keyPressed(HTNumberPadWithDelegate::kDeleteKey);
    EXPECT_EQ(pad->passcode(), "");
    EXPECT_FALSE(lock()->isPasscodeEntryInProgress());
    EXPECT_DOUBLE_EQ(timer->duration(), HTPasscodeEntryTypingIdleTimerDuration);
}

// Submissions are checked 0.2 s after they are made, one at a time, through the device lock: the
// right passcode dismisses the alert, a wrong one resets the keypad for another try, a second
// submission while one is checked is dropped, and a finger submits no passcode.
TEST_F(HTPasscodeEntryAlertTest, Submissions)
{
    struct Case {
        const char* name;
        std::string digits;
        bool plinthToo, fingerprint;
        std::vector<std::optional<std::string>> asked;
        bool unlocked;
    };
    const Case cases[] = {
        {"wrong passcode", "1243", false, false, {"1243"}, false},
        {"wrong, then a finger within 0.2 s", "1243", true, false, {"1243"}, false},
        {"a finger", "", false, true, {std::nullopt}, false},
        {"right passcode", "1234", false, false, {"1234"}, true},
    };
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->asked.clear();
        type(c.digits);
        if (c.plinthToo || c.fingerprint)
            alert->passcodeLockViewPasscodeEnteredViaPlinth(keypad());
        EXPECT_TRUE(alert->isAttemptingUnlock());
        advance(0.1);
        runUntilIdle();
        EXPECT_TRUE(recorder->asked.empty());
        advance(0.1);
        runTransitions();
        EXPECT_EQ(recorder->asked, c.asked);
        EXPECT_FALSE(alert->isAttemptingUnlock());
        EXPECT_EQ(lock()->isPasscodeLocked(), !c.unlocked);
        if (c.unlocked) {
            EXPECT_NE(HTWorkspaceActiveAlert(), alert);
            continue;
        }
        // A finger tried no passcode: it is not counted as a failed attempt.
        if (!c.fingerprint)
            ++failures;
        EXPECT_EQ(lock()->failedUnlockAttempts(), failures);
        EXPECT_EQ(keypad()->passcode(), "");
        EXPECT_TRUE(keypad()->showsFailure());
        EXPECT_EQ(keypad()->titleLabel()->text(), "Wrong Passcode");
        EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    }
}

// A delegate that holds the views back keeps them hidden when a display becomes visible; without a
// display an alert still completes a visibility change.
TEST_F(HTPasscodeEntryAlertTest, HeldBackAndWithoutDisplay)
{
    auto bare = std::make_shared<HTPasscodeEntryAlertViewController>();
    bool finished = false;
    bare->setVisibleAnimatedCompletion(true, true, [&finished](bool done) { finished = done; });
    EXPECT_TRUE(finished);

    auto view = HTPasscodeEntryAlertView::withFrame(PWScreen::mainScreen()->bounds());
    auto holding = std::make_shared<HTHoldingBackDelegate>();
    view->setDelegate(holding);
    view->alertDisplayBecameVisible();
    runTransitions();
    EXPECT_DOUBLE_EQ(view->passcodeLockView()->alpha(), 0.0);
    EXPECT_EQ(view->showStatusBarAssertion(), nullptr);
    view->setDelegate(nullptr);
    view->alertDisplayBecameVisible();
    runTransitions();
    EXPECT_DOUBLE_EQ(view->passcodeLockView()->alpha(), 1.0);
    EXPECT_NE(view->showStatusBarAssertion(), nullptr);
}

// The lock screen's passcode overlay reports once through its completion: the right passcode
// (then the passcode lock is back at once), cancel; a wrong one resets for another try, and once
// the completion is used up nothing more is attempted (a right passcode clears the failures).
TEST_F(HTPasscodeEntryAlertTest, PasscodeOverlayReportsOnce)
{
    struct Case {
        const char* name;
        std::string digits;
        bool cancel;
        std::vector<bool> reported;
        int failures;
    };
    const Case cases[] = {
        {"wrong passcode", "4321", false, {}, 1},
        {"right passcode", "1234", false, {true}, 0},
        {"cancelled", "", true, {false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = std::make_shared<HTLockScreenPasscodeOverlayViewController>();
        std::vector<bool> reported;
        overlay->setCompletionBlock([&reported](bool authenticated) { reported.push_back(authenticated); });
        ASSERT_TRUE(overlay->view());
        auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(overlay->passcodeView()->passcodeView());
        ASSERT_TRUE(pad);
        for (char digit : c.digits)
            pad->numberPad()->_keyPressed(digit - '0');
        if (c.cancel)
            overlay->passcodeLockViewCancelButtonPressed(pad);
        advance(0.2);
        runUntilIdle();
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(lock()->failedUnlockAttempts(), c.failures);
        EXPECT_TRUE(lock()->isPasscodeLocked());
        if (!c.reported.empty()) {
            pad->reset();
            for (char digit : std::string("4321"))
                pad->numberPad()->_keyPressed(digit - '0');
            advance(0.2);
            runUntilIdle();
            EXPECT_EQ(reported.size(), 1u);
            EXPECT_EQ(lock()->failedUnlockAttempts(), c.failures);
        } else {
            EXPECT_TRUE(pad->showsFailure());
        }
    }
}

// The lock screen's passcode page shows the drawn keypad; fingers on its keys enter the passcode:
// a wrong one resets the keypad, the right one unlocks.
TEST_F(HTPasscodeLockedPhoneTest, FingersOnTheKeypadPageUnlock)
{
    auto manager = HTLockScreenManager::sharedInstance();
    auto controller = HTTestLockScreen(manager);
    controller->setPasscodeLockVisibleAnimatedCompletion(true, false, nullptr);
    runTransitions();
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(controller->lockScreenView()->passcodeView());
    ASSERT_TRUE(pad);
    pad->layoutIfNeeded();
    const auto tap = [&pad, this](const std::string& digits) { typeDigits(pad, digits); };
    tap("12");
    EXPECT_EQ(pad->passcode(), "12");
    ASSERT_TRUE(HTRenderScreenToTestImage("passcode-keypad-page", 1));
    tap("43");
    // The entry is checked a moment after the last key.
    advance(HTPasscodeEntrySubmissions::kSubmissionDelay);
    runTransitions();
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_EQ(pad->passcode(), "");
    EXPECT_EQ(HTDeviceLockController::sharedController()->failedUnlockAttempts(), 1);
    tap("1234");
    advance(HTPasscodeEntrySubmissions::kSubmissionDelay);
    runTransitions();
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(HTDeviceLockController::sharedController()->isPasscodeLocked());
}
