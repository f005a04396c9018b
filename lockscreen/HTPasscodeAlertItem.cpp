/*
 * Builds and answers the alert for one step of a passcode change. Configuring the sheet adds a
 * secure field whose delegate and return-key target are this item, then texts and buttons chosen
 * by mode_. A button press and the return key both end in alertViewClickedButtonAtIndex, which
 * either submits the text to HTPasscodeController or handles the emergency button and aborts the
 * change. The controller answers a submit by moving on or by putting up another item, so an item
 * serves a single attempt. Button indexes depend on hasEmergencyCall_, which is fixed at
 * construction.
 */
#include "lockscreen/HTPasscodeAlertItem.h"

#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeController.h"
#include "managedconfig/MNProfileConnection.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWAlertView.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

namespace {

// Keyboards: the full one and the number pad; the dark look.
constexpr long kPasscodeAlertFullKeyboard = 0;
constexpr long kPasscodeAlertNumberPad = 4;
constexpr long kPasscodeAlertKeyboardAppearance = 1;
// The lock before the emergency dialer, from the passcode alert's emergency button.
constexpr int kPasscodeAlertLockSource = 7;

// May be null, since the lookup asks not to create a manager; both helpers below read null as no
// telephony and no call.
std::shared_ptr<HTTelephonyManager> passcodeAlertTelephony()
{
    return HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
}

bool passcodeAlertHasCellularTelephony()
{
    auto telephony = passcodeAlertTelephony();
    return telephony && telephony->hasCellularTelephony();
}

bool passcodeAlertInCall()
{
    auto telephony = passcodeAlertTelephony();
    return telephony && telephony->inCall();
}

} // namespace

// Cellular support is read once here. The sheet's layout and the later index checks must agree on
// whether button 0 is the emergency button, so the answer can't change during the item's life.
HTPasscodeAlertItem::HTPasscodeAlertItem(int mode, int unlockScreenType, int simplePasscodeType)
    : mode_(mode), unlockScreenType_(unlockScreenType), simplePasscodeType_(simplePasscodeType),
      hasEmergencyCall_(passcodeAlertHasCellularTelephony())
{
}

HTPasscodeAlertItem::~HTPasscodeAlertItem()
{
    detachTextField();
}

std::shared_ptr<PWTextField> HTPasscodeAlertItem::textField() const
{
    auto sheet = alertSheet();
    return sheet && !sheet->textFields().empty() ? sheet->textFields().front() : nullptr;
}

// Undoes both links configureRequirePasscodeForActions makes from the field to this item. It does
// nothing without a sheet or a field, so it can run from both the destructor and the cleanup.
void HTPasscodeAlertItem::detachTextField()
{
    if (auto field = textField()) {
        field->setDelegate(nullptr);
        field->removeTargetForControlEvents(this, PWControlEventEditingDidEndOnExit);
    }
}

void HTPasscodeAlertItem::cleanPreviousConfiguration()
{
    // The field is found through the sheet, so it is let go before the base class cleans up.
    detachTextField();
    HTAlertItem::cleanPreviousConfiguration();
}

void HTPasscodeAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->addTextFieldWithValueLabel("", "");
    auto field = textField();
    field->setSecureTextEntry(true);
    field->setKeyboardType(unlockScreenType_ == 2 ? kPasscodeAlertFullKeyboard : kPasscodeAlertNumberPad);
    field->setKeyboardAppearance(kPasscodeAlertKeyboardAppearance);
    // Needs an item already owned by a shared_ptr, as the controller creates it. The action below
    // holds only a weak reference, so the closure doesn't keep the item alive.
    auto self = std::static_pointer_cast<HTPasscodeAlertItem>(shared_from_this());
    field->setDelegate(self);
    std::weak_ptr<HTPasscodeAlertItem> weak = self;
    field->addTargetActionForControlEvents(
        self,
        [weak](const std::shared_ptr<PWControl>& sender) {
            if (auto item = weak.lock())
                item->returnKeyPressed(sender);
        },
        PWControlEventEditingDidEndOnExit);

    // An error from the previous attempt takes the place of the usual prompt in modes 0 and 1; the
    // confirmation step shows a title only.
    const std::optional<std::string>& error = errorString_;
    switch (mode_) {
    case 0:
        sheet->setTitle(localizedString("PASSCODE_ALERT_TITLE"));
        sheet->setBodyText(error ? *error : localizedString("ENTER_CURRENT_PASSCODE"));
        break;
    case 1:
        sheet->setTitle(localizedString("ENTER_NEW_PASSCODE"));
        sheet->setBodyText(error ? *error
                                 : MNProfileConnection::sharedConnection()->localizedDescriptionOfCurrentPasscodeConstraints());
        break;
    default:
        sheet->setTitle(localizedString("CONFIRM_NEW_PASSCODE"));
        break;
    }
    // Order sets the indexes: with telephony the emergency button is 0 and submit is 1; without it
    // submit is 0 and doubles as the cancel button.
    if (hasEmergencyCall_)
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(
            localizedString(passcodeAlertInCall() ? "PASSCODE_ALERT_CANCEL" : "PASSCODE_ALERT_EMERGENCY")));
    const long submit = sheet->addButtonWithTitle(localizedString(mode_ == 2 ? "PASSCODE_ALERT_DONE" : "PASSCODE_ALERT_NEXT"));
    if (!hasEmergencyCall_)
        sheet->setCancelButtonIndex(submit);
}

// Button 0 was titled as a plain cancel if a call was running when the sheet was built; without
// telephony index 0 is submit and must keep its title.
void HTPasscodeAlertItem::didEndCall()
{
    if (auto sheet = alertSheet(); hasEmergencyCall_ && sheet)
        sheet->setButtonTitleAtIndex(0, localizedString("PASSCODE_ALERT_EMERGENCY"));
}

void HTPasscodeAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (!(hasEmergencyCall_ && index == 0)) {
        submitText();
        return;
    }
    if (auto field = textField())
        field->resignFirstResponder();
    if (passcodeAlertInCall()) {
        HTWorkspaceEndCallForLockButtonPress(false);
    } else if (auto lock = HTDeviceLockController::sharedController(); lock->hasPasscodeSet()) {
        // The lock and the dialer wait for a later turn of the main queue, so the _abort below
        // runs first and the alerts are dismissed before the screen locks. The lock screen is
        // asked for only after locking, because it launches the dialer.
        lock->enablePasscodeLockImmediatelyIfNecessary();
        FNQueue::main()->async([] {
            HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
                kPasscodeAlertLockSource, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false},
                                                               {HTUILockOptionsLockAutomaticallyKey, true},
                                                               {HTUILockOptionsForceLockKey, true}}));
            if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
                lockScreen->launchEmergencyDialer();
        });
    }
    HTPasscodeController::sharedInstance()->_abort();
}

// Return counts as a press of the submit button, whose index is 1 behind an emergency button and 0
// otherwise.
void HTPasscodeAlertItem::returnKeyPressed(const std::shared_ptr<PWControl>&)
{
    if (auto sheet = alertSheet())
        alertViewClickedButtonAtIndex(sheet, hasEmergencyCall_ ? 1 : 0);
}

void HTPasscodeAlertItem::submitText()
{
    if (alreadySubmittedPassword_)
        return;
    // Set before the call, because the controller may dismiss or replace this item while it
    // handles the text. It is never reset: a retry needs a new item.
    alreadySubmittedPassword_ = true;
    auto field = textField();
    HTPasscodeController::sharedInstance()->_passwordEntered(field ? field->text() : std::string());
}

bool HTPasscodeAlertItem::textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<PWTextField>&,
                                                                                  std::size_t location, std::size_t length,
                                                                                  const std::string& replacement)
{
    if (unlockScreenType_ != 0)
        return true;
    if (simplePasscodeType_ == -1)
        FNLogError("Illegal condition: unlock type is simple, but no simple passcode type detected.");
    // With four digits, typing at location 3 gives 3 + 0 < 4 and is accepted; at location 4 it is
    // refused. An empty replacement is a deletion and passes even when the field is full.
    const std::size_t limit = simplePasscodeType_ == 1 ? 6 : 4;
    return location + length < limit || replacement.empty();
}
