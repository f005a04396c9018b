#include "support/HTAlertTaps.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "alerts/HTAlertItemsController.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewSIMLockKeypad.h"
#include "telephony/HTSIMLockAlertItem.h"
#include "telephony/HTSIMLockEntryAlert.h"
#include "telephony/HTSIMLockEntryAlertView.h"
#include "telephony/HTSIMLockManager.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTSIMLockPUKEntryAlertView.h"
#include "telephony/TYSIMSupport.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTAlertView.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTSetupManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHProcessManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <memory>
#include <regex>
#include <string>

namespace {

constexpr const char* kPIN = "4821";
constexpr const char* kPUK = "73194528";

// The demo phone with a SIM of the status (PIN 4821, PUK 73194528), booted.
class HTSIMLockShellTest : public HTShellTestCase {
protected:
    void bootWithSIM(const char* status, bool SIMRequired = true)
    {
        FNValue description = *FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        FNValue radio = FNValue::dictionary({{"SIMStatus", std::string(status)},
                                             {"SIMRequired", SIMRequired},
                                             {"SIMLock", TYSimulatedRadio::SIMLockDescription(kPIN, kPUK)}});
        description.set("Radio", radio);
        writePlist("/device.plist", description);
        boot();
        runTransitions();
        advance(0.25);
        runUntilIdle();
    }
    static std::shared_ptr<TYSimulatedRadio> radio() { return TYSimulatedRadio::sharedInstance(); }
    static std::shared_ptr<HTSIMLockManager> manager() { return HTSIMLockManager::sharedInstance(); }
    static std::shared_ptr<HTSIMLockAlertItem> visibleItem()
    {
        return std::dynamic_pointer_cast<HTSIMLockAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    }
    static std::shared_ptr<HTSIMLockEntryAlert> entryAlert()
    {
        return std::dynamic_pointer_cast<HTSIMLockEntryAlert>(HTWorkspaceActiveAlert());
    }
    static std::shared_ptr<HTUIPasscodeLockViewSIMLockKeypad> keypad()
    {
        auto alert = entryAlert();
        auto view = alert ? alert->lockEntryView() : nullptr;
        return view ? view->_passcodeView() : nullptr;
    }
    static std::string statusTitle() { return keypad()->statusTitleLabel()->text().value_or(""); }
    static std::string statusSubtitle() { return keypad()->statusSubtitleLabel()->text().value_or(""); }

    void tap(const std::shared_ptr<PWView>& view)
    {
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        runUntilIdle();
    }
    // A finger types the digits on the keypad and taps "OK".
    void enter(const std::string& digits)
    {
        auto pad = keypad();
        ASSERT_TRUE(pad);
        for (char digit : digits) {
            const int key = digit - '0';
            tap(pad->numberPad()->keyViews().at(key == 0 ? 10 : std::size_t(key - 1)));
        }
        tap(pad->okButton());
    }
    // The SIM dialog's "Unlock", then the entry alert up.
    void unlockFromDialog()
    {
        auto item = visibleItem();
        ASSERT_TRUE(item);
        // "OK" and "Unlock" lie in one row.
        EXPECT_EQ(item->alertSheet()->numberOfRows(), 1);
        EXPECT_EQ(item->alertSheet()->rectForButtonAtIndex(0).origin.y, item->alertSheet()->rectForButtonAtIndex(1).origin.y);
        HTTapAlertButtonTitled(item->alertSheet(), "Unlock");
        runTransitions();
        ASSERT_TRUE(entryAlert());
        waitFor([] { return keypad() && keypad()->alpha() == 1; });
        // The keypad's spring settles.
        advance(1.0);
        runUntilIdle();
    }
    std::size_t requestsNamed(const std::string& name) const
    {
        std::size_t count = 0;
        for (const auto& request : radio()->unlockRequests())
            count += request.first == name;
        return count;
    }
};

// The phone boots with a PIN-locked SIM: its dialog, "Unlock", the right PIN typed, the success
// title, and the entry gone 2.0 s later with no dialog left.
TEST_F(HTSIMLockShellTest, BootWithLockedSIMUnlocksWithTheRightPIN)
{
    bootWithSIM(kTYSIMSupportSIMStatusPINLocked);
    auto item = visibleItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->alertSheet()->title(), "SIM Locked");
    EXPECT_EQ(item->alertSheet()->buttonTitleAtIndex(0), "OK");
    EXPECT_TRUE(item->forcesModalAlertAppearance());
    HTRenderScreenToTestImage("sim-lock-dialog", 1);
    unlockFromDialog();
    EXPECT_EQ(statusTitle(), "Enter SIM PIN");
    EXPECT_EQ(statusSubtitle(), "3 attempts left");
    HTRenderScreenToTestImage("sim-pin-entry", 1);

    enter(kPIN);
    EXPECT_EQ(statusTitle(), "Please Wait");
    EXPECT_EQ(requestsNamed("TYSIMSupportPINUnlock"), 0u) << "the PIN goes 0.3 s later";
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(requestsNamed("TYSIMSupportPINUnlock"), 1u);
    EXPECT_EQ(manager()->status(), HTSIMStatusReady);
    EXPECT_EQ(statusTitle(), "SIM Unlocked");
    EXPECT_EQ(keypad()->passcode(), "") << "the keypad keeps no code once it is sent";
    advance(1.9);
    runUntilIdle();
    EXPECT_TRUE(entryAlert()) << "the success shows for 2.0 s";
    advance(0.1);
    runTransitions();
    EXPECT_FALSE(entryAlert());
    EXPECT_FALSE(manager()->lockEntryAlert());
    EXPECT_FALSE(visibleItem());
    // An object's address may hold the PIN's digits by chance; nothing else may.
    const std::regex address("0x[0-9a-fA-F]+");
    for (const auto& line : log_.lines())
        EXPECT_EQ(std::regex_replace(line, address, "0x").find(kPIN), std::string::npos) << "the PIN is never logged: " << line;
}

// The entry taken away while a transition is still hiding its keypad (another alert coming over
// it, the home button) waits in the alert window for the keypad to be hidden, then leaves it: the
// window goes, and with it any hold on the alert items.
TEST_F(HTSIMLockShellTest, EntryTakenAwayWhileItsKeypadHidesLeavesTheAlertWindow)
{
    bootWithSIM(kTYSIMSupportSIMStatusPINLocked);
    unlockFromDialog();
    auto alert = entryAlert();
    ASSERT_TRUE(alert);
    auto manager = HTWorkspaceAlertManager();
    ASSERT_TRUE(manager->alertWindow());
    const auto held = [] {
        const auto reasons = HTAlertItemsController::sharedInstance()->forcePendingReasons();
        return std::find(reasons.begin(), reasons.end(), std::string("HTFullscreenAlertIsActive")) != reasons.end();
    };

    alert->setVisibleAnimatedCompletion(false, true, nullptr);
    runUntilIdle();
    ASSERT_FALSE(alert->display()->isReadyToBeRemovedFromView()) << "the keypad hides at once";
    ASSERT_TRUE(manager->deactivate(alert));
    runUntilIdle();
    EXPECT_TRUE(manager->alertWindow()) << "the entry's keypad is still hiding";

    advance(1.0);
    runUntilIdle();
    EXPECT_FALSE(manager->alertWindow()) << "the hidden entry still holds the alert window";
    EXPECT_FALSE(alert->display());
    EXPECT_FALSE(held()) << "the alert items are still held back";
}

// Wrong PINs count the attempts down on the entry; the last brings the PUK dialog in its place.
TEST_F(HTSIMLockShellTest, WrongPINsCountDownToThePUKLock)
{
    bootWithSIM(kTYSIMSupportSIMStatusPINLocked);
    unlockFromDialog();
    const std::pair<const char*, const char*> expected[] = {{"Incorrect SIM PIN", "2 attempts left"},
                                                            {"Incorrect SIM PIN", "1 attempt left"}};
    for (const auto& [title, subtitle] : expected) {
        enter("0000");
        advance(0.3);
        runUntilIdle();
        EXPECT_EQ(statusTitle(), title);
        EXPECT_EQ(statusSubtitle(), subtitle);
    }
    HTRenderScreenToTestImage("sim-pin-one-attempt-left", 1);
    enter("0000");
    advance(0.3);
    runTransitions();
    EXPECT_EQ(manager()->status(), HTSIMStatusPUKLocked);
    EXPECT_FALSE(entryAlert()) << "the PIN entry goes when the SIM needs its PUK";
    auto item = visibleItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->status(), HTSIMStatusPUKLocked);
    EXPECT_EQ(item->alertSheet()->title(), "SIM PUK Locked");
}

// The PUK, then two different new PINs: the mismatch, back to the new PIN, nothing sent; then
// the same new PIN twice: one PUK unlock 0.3 s later, and the SIM takes the new PIN.
TEST_F(HTSIMLockShellTest, PUKThenNewPINTwiceUnlocksOnce)
{
    bootWithSIM(kTYSIMSupportSIMStatusPUKLocked);
    unlockFromDialog();
    auto view = std::dynamic_pointer_cast<HTSIMLockPUKEntryAlertView>(entryAlert()->lockEntryView());
    ASSERT_TRUE(view);
    EXPECT_EQ(statusTitle(), "Enter PUK Code");
    EXPECT_EQ(statusSubtitle(), "10 attempts left");
    enter(kPUK);
    EXPECT_EQ(statusTitle(), "Enter New SIM PIN");
    enter("1111");
    EXPECT_EQ(statusTitle(), "Confirm New SIM PIN");
    enter("2222");
    EXPECT_EQ(view->state(), HTSIMLockPUKEntryAlertView::EnterNewPIN);
    EXPECT_EQ(statusSubtitle(), "The PINs did not match. Try again.");
    HTRenderScreenToTestImage("sim-puk-mismatch", 1);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(requestsNamed("TYSIMSupportPUKUnlock"), 0u);

    enter("5555");
    enter("5555");
    advance(0.29);
    runUntilIdle();
    EXPECT_EQ(requestsNamed("TYSIMSupportPUKUnlock"), 0u);
    advance(0.01);
    runUntilIdle();
    EXPECT_EQ(requestsNamed("TYSIMSupportPUKUnlock"), 1u);
    EXPECT_TRUE(radio()->SIMHasPIN("5555"));
    EXPECT_EQ(statusTitle(), "SIM Unlocked");
    advance(2.0);
    runTransitions();
    EXPECT_FALSE(entryAlert());
}

// Status sequences the radio reports, and whether a dialog (and which) is up after each.
TEST_F(HTSIMLockShellTest, StatusSequencesShowTheRightDialogs)
{
    bootWithSIM(kTYSIMSupportSIMStatusReady, false);
    EXPECT_FALSE(visibleItem());
    struct Step {
        const char* status;
        std::optional<std::string> title;
    };
    const Step steps[] = {
        {kTYSIMSupportSIMStatusNotInserted, "No SIM Card Installed"}, // seen (ready), then removed
        {kTYSIMSupportSIMStatusNotReady, "No SIM Card Installed"},    // not ready outside airplane mode changes nothing
        {kTYSIMSupportSIMStatusMemoryFailure, "Invalid SIM"},
        {kTYSIMSupportSIMStatusMemoryFailure, "Invalid SIM"},
        {kTYSIMSupportSIMStatusReady, std::nullopt},
    };
    std::shared_ptr<HTSIMLockAlertItem> previous;
    for (const Step& step : steps) {
        radio()->reportSIMStatus(std::string(step.status));
        runTransitions();
        auto item = visibleItem();
        EXPECT_EQ(item ? std::optional(item->alertSheet()->title()) : std::nullopt, step.title) << step.status;
        if (item && previous && item->status() == previous->status()) {
            EXPECT_EQ(item, previous) << "the same status twice keeps one item";
        }
        previous = item;
    }
}

// In airplane mode a PIN-locked SIM's dialog offers "OK" alone and is not forced modal.
TEST_F(HTSIMLockShellTest, AirplaneModeOffersNoUnlock)
{
    bootWithSIM(kTYSIMSupportSIMStatusReady);
    HTTelephonyManager::sharedTelephonyManager()->setIsInAirplaneMode(true);
    runTransitions();
    radio()->reportSIMStatus(std::string(kTYSIMSupportSIMStatusPINLocked));
    runTransitions();
    auto item = visibleItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->alertSheet()->numberOfButtons(), 1);
    EXPECT_EQ(item->alertSheet()->buttonTitleAtIndex(0), "OK");
    EXPECT_FALSE(item->canUnlock());
    EXPECT_FALSE(item->forcesModalAlertAppearance());
}

// Without a SIM ever seen, on a device that needs none, a missing SIM shows nothing.
TEST_F(HTSIMLockShellTest, MissingSIMNeverSeenShowsNothing)
{
    bootWithSIM(kTYSIMSupportSIMStatusNotInserted, false);
    EXPECT_EQ(manager()->status(), HTSIMStatusNotInserted);
    EXPECT_FALSE(visibleItem());
}

// A device still in setup holds the SIM dialog while the setup assistant is not up (here it hangs
// in its launch); once it is launched again and active, the dialog comes.
TEST_F(HTSIMLockShellTest, InSetupTheDialogWaitsForTheSetupApplication)
{
    std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier("com.varnel.mauvelsteward", SHSimulatedLaunchBehavior::Hang);
    bootWithSIM(kTYSIMSupportSIMStatusPINLocked);
    ASSERT_TRUE(HTSetupManager::sharedInstance()->isInSetupMode());
    advance(2);
    runUntilIdle();
    EXPECT_EQ(manager()->status(), HTSIMStatusPINLocked);
    EXPECT_FALSE(visibleItem()) << "no dialog while the setup assistant is not up";
    // The hung assistant ends and is launched again, normally this time.
    auto processes = SHProcessManager::sharedInstance();
    processes->setLaunchBehaviorForBundleIdentifier("com.varnel.mauvelsteward", SHSimulatedLaunchBehavior::Normal);
    auto hung = processes->applicationProcessesForBundleIdentifier("com.varnel.mauvelsteward");
    ASSERT_FALSE(hung.empty());
    processes->simulateExitOfProcess(hung.front(), 0x1);
    runTransitions();
    advance(1);
    runTransitions();
    auto setup = HTApplicationController::sharedInstance()->setupApplication();
    ASSERT_TRUE(setup);
    // Once launched it was active, which lets the dialog come; the setup lock screen then comes
    // over it and occludes it, and the dialog stays in front of both.
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(setup->activationState(), HTActivationStateDeactivatedEventsOnly);
    runTransitions();
    auto item = visibleItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->status(), HTSIMStatusPINLocked);
}

} // namespace
