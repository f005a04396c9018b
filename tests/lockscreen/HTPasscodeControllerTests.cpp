#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"

#include "alerts/HTAlertItemsController.h"
#include "callcontrol/TWCallCenter.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTPasscodeAlertItem.h"
#include "lockscreen/HTPasscodeComplianceAlertItem.h"
#include "lockscreen/HTPasscodeController.h"
#include "managedconfig/MNProfileConnection.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWModalView.h"
#include "toolkit/PWTextField.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Whether a logged line holds the code as a word of its own: a code of four digits also turns up
// inside times, addresses and numbers that have nothing to do with it.
bool logHoldsCode(const FNLogCapture& log, const std::string& code)
{
    const auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (const std::string& line : log.lines()) {
        for (auto at = line.find(code); at != std::string::npos; at = line.find(code, at + 1)) {
            const bool startsWord = at == 0 || !isWordByte(line[at - 1]);
            const bool endsWord = at + code.size() == line.size() || !isWordByte(line[at + code.size()]);
            if (startsWord && endsWord)
                return true;
        }
    }
    return false;
}

constexpr const char* kLockFile = "/home/Library/Security/DeviceLock.plist";

// The demo phone, unlocked at rest, with a passcode (none for an empty one) and a cellular radio
// or none; the device-management policy is given per test.
class HTPasscodeControllerTest : public HTShellTestCase {
protected:
    void bootWithPasscode(const std::string& passcode, bool cellular = false, double passcodeAgeDays = 0)
    {
        if (!passcode.empty())
            writePlist(kLockFile, HTLockStateWithPasscode(passcode, {{"PasscodeSetDate", FNDate::now().dateByAddingTimeInterval(
                                                                                             -passcodeAgeDays * 24 * 60 * 60)}}));
        DQSetAnswerForTesting("CellularTelephonyCapability", cellular);
        boot();
        if (!passcode.empty()) {
            ASSERT_TRUE(lock()->attemptDeviceUnlockWithPasswordAppRequested(passcode, false));
        }
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    static std::shared_ptr<HTDeviceLockController> lock() { return HTDeviceLockController::sharedController(); }
    static std::shared_ptr<HTPasscodeController> controller() { return HTPasscodeController::sharedInstance(); }
    static std::shared_ptr<MNProfileConnection> policy() { return MNProfileConnection::sharedConnection(); }
    static std::shared_ptr<PWAlertView> shownSheet()
    {
        auto item = HTAlertItemsController::sharedInstance()->visibleAlertItem();
        return item ? item->alertSheet() : nullptr;
    }
    static Strings buttons(const std::shared_ptr<PWAlertView>& sheet)
    {
        Strings titles;
        for (long index = 0; index < sheet->numberOfButtons(); ++index)
            titles.push_back(*sheet->buttonTitleAtIndex(index));
        return titles;
    }
    // The policy asks for a change: a warning of the kind pending, checked as a settings change does.
    void warn(int kind)
    {
        policy()->setEffectiveValueForSetting(
            FNValue::dictionary({{"Kind", kind}, {"Title", "Passcode Requirement"}, {"Message", "Your passcode must change."}}),
            MNSettingPasscodeComplianceWarning);
        runTransitions();
    }
    // Types into the shown sheet's field as the keyboard does, then taps the button.
    void enter(const std::string& text, long button)
    {
        auto sheet = shownSheet();
        ASSERT_TRUE(sheet);
        auto field = sheet->textFieldAtIndex(0);
        ASSERT_TRUE(field);
        field->becomeFirstResponder();
        field->insertText(text);
        sheet->dismissWithClickedButtonIndexAnimated(button, false);
        runTransitions();
    }
    // Types into the shown sheet's field and presses the keyboard's return key.
    void typeAndReturn(const std::string& text)
    {
        auto sheet = shownSheet();
        ASSERT_TRUE(sheet);
        auto field = sheet->textFieldAtIndex(0);
        field->becomeFirstResponder();
        field->insertText(text);
        field->insertText("\n");
        runTransitions();
    }
    void tap(long button)
    {
        auto sheet = shownSheet();
        ASSERT_TRUE(sheet);
        sheet->dismissWithClickedButtonIndexAnimated(button, false);
        runTransitions();
    }
    std::string lockFileBytes() const
    {
        std::ifstream in(device_.host(kLockFile), std::ifstream::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Each compliance kind gives its alert with the service's title and message and the shell's
// buttons; kind 0 gives none. The lone button of a kind-1 alert starts the change, the cancel button
// of the others does not; showing one tells the service the message was seen.
TEST_F(HTPasscodeControllerTest, ComplianceAlertsByKind)
{
    bootWithPasscode("1234");
    struct Case {
        int kind;
        Strings buttons;
        long tap;
        bool changes;
    };
    const Case cases[] = {
        {0, {}, -1, false},
        {1, {"Continue"}, 0, true},
        {2, {"Later", "Continue"}, 0, false},
        {2, {"Later", "Continue"}, 1, true},
        {3, {"Not Now", "Change Now"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        warn(c.kind);
        auto sheet = shownSheet();
        if (c.buttons.empty()) {
            EXPECT_FALSE(controller()->complianceAlertItem());
            EXPECT_FALSE(sheet);
            continue;
        }
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "Passcode Requirement");
        EXPECT_EQ(sheet->message(), "Your passcode must change.");
        EXPECT_EQ(buttons(sheet), c.buttons);
        EXPECT_EQ(policy()->lastComplianceMessageSeenLockDate(), lock()->lastLockDate());
        sheet->dismissWithClickedButtonIndexAnimated(c.tap, false);
        runTransitions();
        EXPECT_FALSE(controller()->complianceAlertItem());
        ASSERT_EQ(controller()->passcodeAlertItem() != nullptr, c.changes);
        if (c.changes) {
            // A passcode is set: the change starts by asking for it.
            EXPECT_EQ(shownSheet()->title(), "Change Passcode");
            EXPECT_EQ(shownSheet()->message(), "Enter your current passcode");
            controller()->_abort();
            runTransitions();
        }
        EXPECT_FALSE(shownSheet());
    }
}

// The whole change with a passcode set: a wrong current passcode asks again, a short new one
// shows the constraints, a mismatched confirmation goes back to a new passcode with the mismatch
// text, and the change then keeps only the new passcode's digest; nothing stays in memory.
TEST_F(HTPasscodeControllerTest, ChangeWalksThroughItsSteps)
{
    bootWithPasscode("1234");
    warn(1);
    tap(0);
    EXPECT_EQ(controller()->mode(), 0);
    enter("1243", 0);
    EXPECT_EQ(controller()->mode(), 0);
    EXPECT_EQ(shownSheet()->message(), "Incorrect passcode. Try again.");
    enter("1234", 0);
    EXPECT_EQ(controller()->mode(), 1);
    EXPECT_EQ(shownSheet()->title(), "Enter New Passcode");
    const std::string constraints = "The passcode must be at least 4 characters long.";
    EXPECT_EQ(shownSheet()->message(), constraints);
    EXPECT_EQ(buttons(shownSheet()), Strings{"Next"});
    enter("12", 0);
    EXPECT_EQ(controller()->mode(), 1);
    EXPECT_EQ(shownSheet()->message(), constraints);
    enter("", 0);
    EXPECT_EQ(controller()->mode(), 1);
    enter("5678", 0);
    EXPECT_EQ(controller()->mode(), 2);
    EXPECT_EQ(shownSheet()->title(), "Confirm New Passcode");
    EXPECT_EQ(shownSheet()->message(), "");
    EXPECT_EQ(buttons(shownSheet()), Strings{"Done"});
    enter("5679", 0);
    EXPECT_EQ(controller()->mode(), 1);
    EXPECT_EQ(shownSheet()->message(), "The passcodes did not match. " + constraints);
    enter("5678", 0);
    enter("5678", 0);
    EXPECT_FALSE(shownSheet());
    EXPECT_FALSE(controller()->passcodeAlertItem());
    EXPECT_FALSE(controller()->isHoldingPasscodes());
    EXPECT_TRUE(policy()->effectiveValueForSetting(MNSettingPasscodeComplianceWarning).isNull());
    // The device stays unlocked; the new passcode is the one it knows, kept as a digest only.
    EXPECT_FALSE(lock()->isPasscodeLocked());
    EXPECT_TRUE(lock()->passcodeKeeperPasscodeMatches("5678"));
    EXPECT_FALSE(lock()->passcodeKeeperPasscodeMatches("1234"));
    EXPECT_EQ(lockFileBytes().find("5678"), std::string::npos);
    auto rebooted = std::make_shared<HTDeviceLockController>();
    EXPECT_TRUE(rebooted->passcodeKeeperPasscodeMatches("5678"));
    EXPECT_FALSE(logHoldsCode(log_, "5678"));
    EXPECT_FALSE(logHoldsCode(log_, "1234"));
}

// Without a passcode the change starts at the new passcode; a stricter policy asks for letters on
// the full keyboard and refuses digits alone.
TEST_F(HTPasscodeControllerTest, WithoutPasscodeTheChangeStartsAtTheNewOne)
{
    bootWithPasscode("");
    policy()->setEffectiveValueForSetting(true, MNSettingPasscodeRequiresLetter);
    policy()->setEffectiveValueForSetting(6, MNSettingPasscodeMinimumLength);
    warn(1);
    tap(0);
    EXPECT_EQ(controller()->mode(), 1);
    EXPECT_EQ(shownSheet()->title(), "Enter New Passcode");
    EXPECT_EQ(shownSheet()->textFieldAtIndex(0)->keyboardType(), 0);
    EXPECT_TRUE(shownSheet()->textFieldAtIndex(0)->isSecureTextEntry());
    enter("123456", 0);
    EXPECT_EQ(shownSheet()->message(),
              "The passcode must be at least 6 characters long. It must contain at least one letter.");
    enter("hearth", 0);
    enter("hearth", 0);
    EXPECT_FALSE(shownSheet());
    EXPECT_TRUE(lock()->hasPasscodeSet());
    EXPECT_EQ(lock()->currentPasscodeStyle(), 3);
    EXPECT_FALSE(lock()->isPasscodeLocked());
}

// What the policy works out when no profile states a warning: the passcode set ("1234", set the
// given days ago) against the profile's settings.
struct HTPolicyWarningCase {
    const char* name;
    std::vector<std::pair<std::string, FNValue>> settings;
    double passcodeAgeDays;
    std::string title;
    std::string message;
    Strings buttons;
};

class HTPolicyComplianceWarningTest : public HTPasscodeControllerTest,
                                      public testing::WithParamInterface<HTPolicyWarningCase> {};

// Out of the policy the passcode must change now, or within the grace period a profile gives; near
// its maximum age the user is reminded, past it the passcode must change.
TEST_P(HTPolicyComplianceWarningTest, ThePolicyWorksTheWarningOut)
{
    const auto& c = GetParam();
    bootWithPasscode("1234", false, c.passcodeAgeDays);
    for (const auto& [setting, value] : c.settings)
        policy()->setEffectiveValueForSetting(value, setting);
    runTransitions();
    auto sheet = shownSheet();
    if (c.title.empty()) {
        EXPECT_FALSE(sheet);
        return;
    }
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), c.title);
    EXPECT_EQ(sheet->message(), c.message);
    EXPECT_EQ(buttons(sheet), c.buttons);
}

const std::string kOutOfPolicyNow = "Your passcode no longer meets the requirements of this device's profile. Change it now.";

INSTANTIATE_TEST_SUITE_P(
    Policies, HTPolicyComplianceWarningTest,
    testing::Values(
        HTPolicyWarningCase{"MeetsThePolicy", {{MNSettingPasscodeMinimumLength, FNValue(4)}}, 0, "", "", {}},
        HTPolicyWarningCase{"TooShort", {{MNSettingPasscodeMinimumLength, FNValue(6)}}, 0, "Passcode Requirement", kOutOfPolicyNow, {"Continue"}},
        HTPolicyWarningCase{"WithoutALetter", {{MNSettingPasscodeRequiresLetter, FNValue(true)}}, 0, "Passcode Requirement", kOutOfPolicyNow, {"Continue"}},
        HTPolicyWarningCase{"WithinTheGracePeriod",
                            {{MNSettingPasscodeChangeGracePeriod, FNValue(3)}, {MNSettingPasscodeMinimumLength, FNValue(6)}},
                            0,
                            "Passcode Requirement",
                            "Your passcode no longer meets the requirements of this device's profile. Change it within 3 days.",
                            {"Later", "Continue"}},
        HTPolicyWarningCase{"YoungerThanTheReminder", {{MNSettingPasscodeMaximumAge, FNValue(30)}}, 20, "", "", {}},
        HTPolicyWarningCase{"NearItsMaximumAge", {{MNSettingPasscodeMaximumAge, FNValue(30)}}, 25.5, "Passcode Reminder",
                            "Your passcode expires in 5 days. Change it now?", {"Not Now", "Change Now"}},
        HTPolicyWarningCase{"PastItsMaximumAge", {{MNSettingPasscodeMaximumAge, FNValue(30)}}, 31, "Passcode Expired",
                            "Your passcode has expired. Change it now.", {"Continue"}},
        // A profile's own warning wins over what the policy works out.
        HTPolicyWarningCase{"TheProfilesOwnWarningWins",
                            {{MNSettingPasscodeMinimumLength, FNValue(6)},
                             {MNSettingPasscodeComplianceWarning,
                              FNValue::dictionary({{"Kind", 3}, {"Title", "Heads Up"}, {"Message", "From the profile."}})}},
                            0, "Heads Up", "From the profile.", {"Not Now", "Change Now"}}),
    [](const testing::TestParamInfo<HTPolicyWarningCase>& info) { return std::string(info.param.name); });

// The grace period runs from when the service first found the passcode out of the policy, across
// a restart of the shell's check: once over, the change may no longer wait. A new passcode that
// meets the policy, made through the change flow, ends the warning.
TEST_F(HTPasscodeControllerTest, GracePeriodRunsOutAndAChangeEndsIt)
{
    bootWithPasscode("1234");
    policy()->setEffectiveValueForSetting(2, MNSettingPasscodeChangeGracePeriod);
    policy()->setEffectiveValueForSetting(6, MNSettingPasscodeMinimumLength);
    runTransitions();
    ASSERT_TRUE(shownSheet());
    EXPECT_EQ(buttons(shownSheet()), (Strings{"Later", "Continue"}));
    tap(0);
    EXPECT_FALSE(shownSheet());
    // Two days and a bit later, the device unlocked again, the shell checks once more.
    advance(2.1 * 24 * 60 * 60);
    runTransitions();
    if (lock()->isPasscodeLocked()) {
        ASSERT_TRUE(lock()->attemptDeviceUnlockWithPasswordAppRequested(std::string("1234"), false));
    }
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    controller()->checkPasscodeCompliance();
    runTransitions();
    ASSERT_TRUE(shownSheet());
    EXPECT_EQ(shownSheet()->message(), kOutOfPolicyNow);
    EXPECT_EQ(buttons(shownSheet()), Strings{"Continue"});
    tap(0);
    enter("1234", 0);
    enter("123456", 0);
    enter("123456", 0);
    EXPECT_FALSE(shownSheet());
    EXPECT_TRUE(policy()->effectiveValueForSetting(MNSettingPasscodeNoncompliantSince).isNull());
    controller()->checkPasscodeCompliance();
    runTransitions();
    EXPECT_FALSE(shownSheet());
}

class HTPasscodeLengthTest : public HTPasscodeControllerTest, public testing::WithParamInterface<const char*> {};

// A simple passcode takes no more digits than its length, deletions always; a tap on the submit
// button twice submits once.
TEST_P(HTPasscodeLengthTest, SimplePasscodeLengthAndOneSubmission)
{
    const std::string passcode = GetParam();
    bootWithPasscode(passcode);
    controller()->forceUserToChangePasscode();
    runTransitions();
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    auto field = sheet->textFieldAtIndex(0);
    EXPECT_EQ(field->keyboardType(), 4);
    EXPECT_EQ(field->keyboardAppearance(), 1);
    field->becomeFirstResponder();
    for (char digit : std::string("98765432"))
        field->insertText(std::string(1, digit));
    EXPECT_EQ(field->text(), std::string("98765432").substr(0, passcode.size()));
    field->deleteBackward();
    EXPECT_EQ(field->text().size(), passcode.size() - 1);
    auto item = controller()->passcodeAlertItem();
    item->alertViewClickedButtonAtIndex(sheet, 0);
    item->alertViewClickedButtonAtIndex(sheet, 0);
    runTransitions();
    // One wrong attempt, and a fresh item asks again.
    EXPECT_EQ(lock()->failedUnlockAttempts(), 1);
    EXPECT_NE(controller()->passcodeAlertItem(), item);
    EXPECT_EQ(controller()->mode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, HTPasscodeLengthTest, testing::Values("1234", "123456"), TSParamName());

// A policy that forbids changing the passcode shows no passcode alert; forbidding it during a
// change abandons it, dismissing its items and forgetting the passcodes already entered.
TEST_F(HTPasscodeControllerTest, ForbiddenModificationShowsNothingAndAbandons)
{
    bootWithPasscode("1234");
    controller()->forceUserToChangePasscode();
    runTransitions();
    enter("1234", 0);
    EXPECT_EQ(controller()->mode(), 1);
    EXPECT_TRUE(controller()->isHoldingPasscodes());
    policy()->setEffectiveValueForSetting(false, MNFeaturePasscodeModificationAllowed);
    runTransitions();
    EXPECT_FALSE(controller()->passcodeAlertItem());
    EXPECT_FALSE(shownSheet());
    EXPECT_FALSE(controller()->isHoldingPasscodes());
    controller()->forceUserToChangePasscode();
    runTransitions();
    EXPECT_FALSE(controller()->passcodeAlertItem());
    EXPECT_FALSE(shownSheet());
    EXPECT_TRUE(log_.contains("NOTE: Skipping presentation of passcode alert item (passcode modification not allowed by MC)"));
}

// A compliance alert that arrives while the restore-completed alert is up waits for it to go away;
// a new check clears the waiting.
TEST_F(HTPasscodeControllerTest, ComplianceWaitsForTheRestoreCompletedAlert)
{
    bootWithPasscode("1234");
    auto center = FCNotifyCenter::sharedInstance();
    center->setStateForName(HTRestoreCompletedAlertStateChangedNotifyName, 1);
    warn(3);
    EXPECT_TRUE(controller()->isComplianceAlertWaitingForRestoreCompletedAlert());
    EXPECT_FALSE(shownSheet());
    center->setStateForName(HTRestoreCompletedAlertStateChangedNotifyName, 0);
    center->post(HTRestoreCompletedAlertStateChangedNotifyName);
    runTransitions();
    EXPECT_FALSE(controller()->isComplianceAlertWaitingForRestoreCompletedAlert());
    ASSERT_TRUE(shownSheet());
    EXPECT_EQ(buttons(shownSheet()), (Strings{"Not Now", "Change Now"}));
    // Seen, the reminder is not given again before the device locks.
    shownSheet()->dismissWithClickedButtonIndexAnimated(0, false);
    controller()->checkPasscodeCompliance();
    runTransitions();
    EXPECT_FALSE(shownSheet());

    center->setStateForName(HTRestoreCompletedAlertStateChangedNotifyName, 1);
    warn(2);
    EXPECT_TRUE(controller()->isComplianceAlertWaitingForRestoreCompletedAlert());
    controller()->_abort();
    EXPECT_FALSE(controller()->isComplianceAlertWaitingForRestoreCompletedAlert());
    center->setStateForName(HTRestoreCompletedAlertStateChangedNotifyName, 0);
    center->post(HTRestoreCompletedAlertStateChangedNotifyName);
    runTransitions();
    EXPECT_FALSE(shownSheet());
}

// With a cellular radio the first button is the emergency call (cancel during a call, then the
// return key submits with index 1); a call abandons the change, its end brings the emergency title
// back. Without a radio the return key submits through the one button.
TEST_F(HTPasscodeControllerTest, EmergencyButtonFollowsTheCall)
{
    bootWithPasscode("1234", true);
    auto calls = TWCallCenter::sharedInstance();
    controller()->checkPasscodeCompliance();
    runTransitions();
    controller()->forceUserToChangePasscode();
    runTransitions();
    EXPECT_EQ(buttons(shownSheet()), (Strings{"Emergency Call", "Next"}));
    EXPECT_EQ(shownSheet()->cancelButtonIndex(), 0);
    typeAndReturn("1234");
    EXPECT_EQ(controller()->mode(), 1);
    auto sheet = shownSheet();
    controller()->passcodeAlertItem()->didEndCall();
    EXPECT_EQ(buttons(sheet), (Strings{"Emergency Call", "Next"}));

    auto call = calls->dialCall("555-0100");
    runTransitions();
    EXPECT_FALSE(controller()->passcodeAlertItem());
    EXPECT_FALSE(controller()->isHoldingPasscodes());
    controller()->forceUserToChangePasscode();
    runTransitions();
    sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(buttons(sheet), (Strings{"Cancel", "Next"}));
    calls->disconnectCall(call);
    runTransitions();
    controller()->_didEndCall();
    EXPECT_EQ(buttons(sheet), (Strings{"Emergency Call", "Next"}));
}

// The emergency button abandons the change and locks the interface on the next turn.
TEST_F(HTPasscodeControllerTest, EmergencyButtonLocks)
{
    bootWithPasscode("1234", true);
    controller()->forceUserToChangePasscode();
    runTransitions();
    shownSheet()->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_FALSE(controller()->passcodeAlertItem());
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// Without a radio the one button submits and the return key is the same button.
TEST_F(HTPasscodeControllerTest, WithoutRadioTheReturnKeySubmits)
{
    bootWithPasscode("1234");
    controller()->forceUserToChangePasscode();
    runTransitions();
    EXPECT_EQ(buttons(shownSheet()), Strings{"Next"});
    EXPECT_EQ(shownSheet()->cancelButtonIndex(), 0);
    typeAndReturn("1234");
    EXPECT_EQ(controller()->mode(), 1);
    EXPECT_EQ(shownSheet()->title(), "Enter New Passcode");
}

} // namespace
