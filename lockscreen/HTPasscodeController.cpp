/*
 * Runs a policy-driven passcode change as a small state machine on mode_. A settings change leads
 * to checkPasscodeCompliance, whose asynchronous answer builds a compliance alert, shown at once
 * or held until the restore-completed alert is down. Agreeing to it starts
 * forceUserToChangePasscode; each alert item then hands its text to _passwordEntered, which goes
 * forward through advance or asks again with an error. _abort can end the run at any step, closing
 * the alerts, dropping the call and restore listeners and forgetting the passcodes.
 */
#include "lockscreen/HTPasscodeController.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNError.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTPasscodeAlertItem.h"
#include "lockscreen/HTPasscodeComplianceAlertItem.h"
#include "managedconfig/MNProfileConnection.h"
#include "telephony/HTTelephonyManager.h"

#include <utility>

namespace {

std::shared_ptr<HTTelephonyManager> passcodeControllerTelephony()
{
    return HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
}

} // namespace

HTPasscodeController::HTPasscodeController()
{
    // This observer lasts as long as the controller. It can be set up in the constructor because
    // it captures this; the restore listener uses shared_from_this, which isn't usable until a
    // shared_ptr owns the object.
    _startListeningToManagedConfigurationNotification();
}

HTPasscodeController::~HTPasscodeController()
{
    _stopListeningToManagedConfigurationNotification();
    // The restore registration is a plain integer token, so it has to be cancelled by hand; the
    // notification observers are released with their members.
    _stopListeningToRestoreCompletedAlertStateChangedNotifications();
}

std::shared_ptr<HTPasscodeController> HTPasscodeController::sharedInstance()
{
    static FNProcessWide<HTPasscodeController> controller;
    return controller.get();
}

// Starts from a clean state: open alerts are closed, which also lets complianceWarningArrived
// accept a new answer. The restore listener is registered before the policy is asked, because its
// token is what _isRestoreCompletedAlertActive reads when the answer arrives.
void HTPasscodeController::checkPasscodeCompliance()
{
    dismissPasscodeAlertItem();
    dismissComplianceAlertItem();
    _startListeningToTelephonyNotifications();
    delayedComplianceAlertUntilAfterRestoreCompletedAlert_ = false;
    _startListeningToRestoreCompletedAlertStateChangedNotifications();
    std::weak_ptr<HTPasscodeController> weak = std::static_pointer_cast<HTPasscodeController>(shared_from_this());
    MNProfileConnection::sharedConnection()->getPasscodeComplianceWarningLastLockDateCompletionBlock(
        HTDeviceLockController::sharedController()->lastLockDate(),
        [weak](int kind, const std::string& title, const std::string& message) {
            if (auto self = weak.lock())
                self->complianceWarningArrived(kind, title, message);
        });
}

void HTPasscodeController::complianceWarningArrived(int kind, const std::string& title, const std::string& message)
{
    // If two checks overlap, the first answer that builds an item wins and later ones are ignored.
    if (complianceAlertItem_)
        return;
    // Kind 1 leaves no way to postpone, kinds 2 and 3 add a second button that declines, and other
    // kinds show nothing.
    switch (kind) {
    case 1:
        complianceAlertItem_ = std::make_shared<HTPasscodeComplianceAlertItem>(
            title, message, HTAlertItem::localizedString("NON_COMPLIANT_PASSCODE_CONTINUE"), std::nullopt);
        break;
    case 2:
        complianceAlertItem_ = std::make_shared<HTPasscodeComplianceAlertItem>(
            title, message, HTAlertItem::localizedString("NON_COMPLIANT_PASSCODE_CONTINUE"),
            HTAlertItem::localizedString("NON_COMPLIANT_PASSCODE_LATER"));
        break;
    case 3:
        complianceAlertItem_ = std::make_shared<HTPasscodeComplianceAlertItem>(
            title, message, HTAlertItem::localizedString("PASSCODE_REMINDER_CONTINUE"),
            HTAlertItem::localizedString("PASSCODE_REMINDER_CANCEL"));
        break;
    default:
        return;
    }
    if (_isRestoreCompletedAlertActive()) {
        FNLogDebug("Dealying activating passcode compliance alert until after restore completed alert");
        // The item is kept but not activated; restoreCompletedAlertStateChanged shows it later.
        delayedComplianceAlertUntilAfterRestoreCompletedAlert_ = true;
        return;
    }
    _activateComplianceAlert();
}

// The notification tells only that the state changed, so the state is read again: at 1 the alert
// keeps waiting, at another value it is shown. Clearing the flag first makes later notifications
// do nothing.
void HTPasscodeController::restoreCompletedAlertStateChanged()
{
    if (!delayedComplianceAlertUntilAfterRestoreCompletedAlert_ || _isRestoreCompletedAlertActive())
        return;
    FNLogDebug("Activating passcode compliance alert now that the restore completed alert is inactive");
    delayedComplianceAlertUntilAfterRestoreCompletedAlert_ = false;
    _activateComplianceAlert();
}

void HTPasscodeController::_activateComplianceAlert()
{
    if (complianceAlertItem_)
        HTAlertItem::activateAlertItem(complianceAlertItem_);
    // Reported when the alert is activated, not when the answer arrives, so a delayed alert
    // doesn't count as seen while it waits.
    MNProfileConnection::sharedConnection()->notifyUserHasSeenComplianceMessageWithLastLockDate(
        HTDeviceLockController::sharedController()->lastLockDate());
    _stopListeningToRestoreCompletedAlertStateChangedNotifications();
}

void HTPasscodeController::_userWantsToComplyNow(bool comply)
{
    dismissComplianceAlertItem();
    if (comply)
        forceUserToChangePasscode();
}

// Without a passcode there is nothing to verify, so the change starts at step 1 and
// previousPasscode_ stays empty; the final call then passes "" as the old passcode. An open
// passcode alert means a change is under way, and the call is ignored.
void HTPasscodeController::forceUserToChangePasscode()
{
    if (passcodeAlertItem_)
        return;
    if (!MNProfileConnection::sharedConnection()->isPasscodeSet()) {
        previousPasscode_.reset();
        mode_ = 1;
    } else {
        mode_ = 0;
    }
    _fetchAndSetUnlockScreenTypeForNewPasscode(mode_ == 1);
    _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(mode_, std::nullopt, unlockScreenType_);
}

// The entry style differs by step: the current passcode needs the style it was set with, a new one
// the style the policy asks for. simpleType starts at -1, so it means no simple type unless the
// service writes one.
void HTPasscodeController::_fetchAndSetUnlockScreenTypeForNewPasscode(bool newPasscode)
{
    auto policy = MNProfileConnection::sharedConnection();
    int simpleType = -1;
    unlockScreenType_ = newPasscode ? policy->newPasscodeEntryScreenTypeWithOutSimplePasscodeType(&simpleType)
                                    : policy->unlockScreenTypeWithOutSimplePasscodeType(&simpleType);
    simplePasscodeType_ = simpleType;
    // The service's answer is outside input: the entry then falls back to four digits.
    if (unlockScreenType_ == 0 && simplePasscodeType_ == -1)
        FNLogError("Cannot be simple and have a non-simple passcode type.");
}

// Keeps at most one passcode alert by dismissing the old one first. If the policy forbids changing
// the passcode, nothing is shown and mode_ is left as it was.
void HTPasscodeController::_presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(
    int mode, const std::optional<std::string>& error, int unlockScreenType)
{
    if (passcodeAlertItem_) {
        FNLogDebug("WARNING: Activating passcode compliance alert before existing compliance alert was dimissed");
        dismissPasscodeAlertItem();
    }
    if (!MNProfileConnection::sharedConnection()->isPasscodeModificationAllowed()) {
        FNLogDebug("NOTE: Skipping presentation of passcode alert item (passcode modification not allowed by MC)");
        return;
    }
    passcodeAlertItem_ = std::make_shared<HTPasscodeAlertItem>(mode, unlockScreenType, simplePasscodeType_);
    // Set before activation, since the item reads the error when it configures its sheet.
    passcodeAlertItem_->_setErrorString(error);
    HTAlertItem::activateAlertItem(passcodeAlertItem_);
}

// Called by the alert item once per item, so each outcome that needs another try with an error
// presents a new one. The text is interpreted by mode_, not by the item's own mode, so mode_ must
// be right before an item goes up.
void HTPasscodeController::_passwordEntered(const std::string& text)
{
    auto policy = MNProfileConnection::sharedConnection();
    FNError error;
    switch (mode_) {
    case 0:
        if (policy->unlockDeviceWithPasscodeOutError(text, &error)) {
            // Kept because the final change has to give the policy the old passcode along with the
            // new one.
            previousPasscode_ = text;
            advance();
            return;
        }
        _fetchAndSetUnlockScreenTypeForNewPasscode(false);
        _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(
            0, HTAlertItem::localizedString("PASSCODE_ALERT_INCORRECT_PASSCODE"), unlockScreenType_);
        return;
    case 1: {
        // Stored before it is checked; only a passcode that meets the constraints reaches the
        // confirmation, and a retry overwrites it.
        newPasscode_ = text;
        bool meets = false;
        // An empty entry is refused here without asking the policy, with the constraints as its
        // message.
        if (text.empty())
            error = {"EmptyPasscode", 0, policy->localizedDescriptionOfCurrentPasscodeConstraints()};
        else
            meets = policy->passcodeMeetsCurrentConstraintsOutError(text, &error);
        if (meets) {
            advance();
            return;
        }
        std::optional<std::string> message;
        if (!error.description.empty())
            message = error.description;
        else if (unlockScreenType_ != 0)
            message = policy->localizedDescriptionOfCurrentPasscodeConstraints();
        askForNewPasscodeAgain(message);
        return;
    }
    case 2: {
        // The change is attempted only when the entries match. With "4821" then "4812", equal is
        // false, the policy isn't called and the mismatch text is shown; if they match but the
        // policy refuses, its own description is used.
        const bool equal = !text.empty() && newPasscode_ && !newPasscode_->empty() && text == *newPasscode_;
        if (equal && policy->changePasscodeFromToOutError(previousPasscode_.value_or(""), text, &error)) {
            advance();
            return;
        }
        // Back to choosing a new passcode. This comes before the new item is shown, or its text
        // would be taken for another confirmation.
        mode_ = 1;
        std::optional<std::string> message;
        if (!equal)
            message = FNFormat(HTAlertItem::localizedString("CONFIRM_NEW_PASSCODE_MISMATCH"),
                               policy->localizedDescriptionOfCurrentPasscodeConstraints());
        else if (!error.description.empty())
            message = error.description;
        askForNewPasscodeAgain(message);
        return;
    }
    default:
        if (passcodeAlertItem_)
            passcodeAlertItem_->_setErrorString(std::nullopt);
        return;
    }
}

void HTPasscodeController::askForNewPasscodeAgain(const std::optional<std::string>& message)
{
    _fetchAndSetUnlockScreenTypeForNewPasscode(true);
    if (message)
        _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(1, message, unlockScreenType_);
    else if (passcodeAlertItem_)
        passcodeAlertItem_->_setErrorString(std::nullopt);
}

// Moves one step on after a success: 0 to 1, 1 to 2, and from 2 to the end. The finished step's
// alert is dismissed first, so the next one doesn't find it still set.
void HTPasscodeController::advance()
{
    dismissPasscodeAlertItem();
    switch (mode_) {
    case 0:
        mode_ = 1;
        _fetchAndSetUnlockScreenTypeForNewPasscode(true);
        _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(1, std::nullopt, unlockScreenType_);
        return;
    case 1:
        mode_ = 2;
        // The entry style isn't fetched again, so the confirmation is typed the same way as the
        // new passcode.
        _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(2, std::nullopt, unlockScreenType_);
        return;
    default:
        _stopListeningToRestoreCompletedAlertStateChangedNotifications();
        forgetPasscodes();
        return;
    }
}

// Can be called at any time, even with nothing running, since each dismissal and stop accepts an
// empty state. The settings observer stays, so a later settings change can start a new check.
void HTPasscodeController::_abort()
{
    dismissPasscodeAlertItem();
    dismissComplianceAlertItem();
    _stopListeningToTelephonyNotifications();
    _stopListeningToRestoreCompletedAlertStateChangedNotifications();
    delayedComplianceAlertUntilAfterRestoreCompletedAlert_ = false;
    // An abandoned change keeps no passcode in memory.
    forgetPasscodes();
}

void HTPasscodeController::_didEndCall()
{
    if (passcodeAlertItem_)
        passcodeAlertItem_->didEndCall();
}

void HTPasscodeController::forgetPasscodes()
{
    previousPasscode_.reset();
    newPasscode_.reset();
}

void HTPasscodeController::dismissPasscodeAlertItem()
{
    // The member is cleared before dismiss runs, so code reached from the dismissal sees no
    // current item.
    if (auto item = std::exchange(passcodeAlertItem_, nullptr))
        item->dismiss();
}

void HTPasscodeController::dismissComplianceAlertItem()
{
    if (auto item = std::exchange(complianceAlertItem_, nullptr))
        item->dismiss();
}

// No registration or no readable state counts as inactive, so a compliance alert is then shown
// without delay.
bool HTPasscodeController::_isRestoreCompletedAlertActive() const
{
    if (restoreCompletedAlertStateChangedToken_ == 0)
        return false;
    const std::optional<std::uint64_t> state = FCNotifyCenter::sharedInstance()->getState(restoreCompletedAlertStateChangedToken_);
    return state && *state == 1;
}

void HTPasscodeController::_startListeningToManagedConfigurationNotification()
{
    manageConfigurationEffectiveSettingsObserver_ =
        observeOnMainQueue(MNEffectiveSettingsChangedNotification, &HTPasscodeController::effectiveSettingsChanged);
}

// The caller must keep the returned observation; the stop methods end delivery by setting that
// member to null.
std::shared_ptr<FNNotificationObservation> HTPasscodeController::observeOnMainQueue(const std::string& name,
                                                                                   void (HTPasscodeController::*handler)())
{
    // The guard is a member: no delivery reaches a controller that is gone.
    return FNNotificationCenter::defaultCenter()->addObserverForName(
        name, nullptr, FNQueue::main(), [this, handler](const auto&) { (this->*handler)(); });
}

// Where changes are allowed, the check closes the open alerts and asks the policy again; otherwise
// the whole run is dropped.
void HTPasscodeController::effectiveSettingsChanged()
{
    if (MNProfileConnection::sharedConnection()->isPasscodeModificationAllowed())
        checkPasscodeCompliance();
    else
        _abort();
}

// Without a telephony manager this takes the second branch, which only restores the emergency
// title on an open alert.
void HTPasscodeController::callStateChanged()
{
    auto telephony = passcodeControllerTelephony();
    if (telephony && telephony->inCall())
        _abort();
    else
        _didEndCall();
}

void HTPasscodeController::_stopListeningToManagedConfigurationNotification()
{
    manageConfigurationEffectiveSettingsObserver_ = nullptr;
}

// Called on each check, so an existing observer is kept rather than replaced. _abort drops it, and
// the next check brings it back.
void HTPasscodeController::_startListeningToTelephonyNotifications()
{
    auto telephony = passcodeControllerTelephony();
    if (!telephony || !telephony->hasCellularTelephony() || telephonyNotificationObserver_)
        return;
    telephonyNotificationObserver_ =
        observeOnMainQueue(HTActiveCallStateChangedNotification, &HTPasscodeController::callStateChanged);
}

void HTPasscodeController::_stopListeningToTelephonyNotifications()
{
    telephonyNotificationObserver_ = nullptr;
}

void HTPasscodeController::_startListeningToRestoreCompletedAlertStateChangedNotifications()
{
    if (restoreCompletedAlertStateChangedToken_ != 0)
        return;
    std::weak_ptr<HTPasscodeController> weak = std::static_pointer_cast<HTPasscodeController>(shared_from_this());
    const std::optional<int> token = FCNotifyCenter::sharedInstance()->registerDispatch(
        HTRestoreCompletedAlertStateChangedNotifyName, FNQueue::main(), [weak](int) {
            if (auto self = weak.lock())
                self->restoreCompletedAlertStateChanged();
        });
    // 0 marks no registration, so a failed one can be tried again at the next start.
    restoreCompletedAlertStateChangedToken_ = token.value_or(0);
}

void HTPasscodeController::_stopListeningToRestoreCompletedAlertStateChangedNotifications()
{
    if (restoreCompletedAlertStateChangedToken_ == 0)
        return;
    FCNotifyCenter::sharedInstance()->cancel(restoreCompletedAlertStateChangedToken_);
    restoreCompletedAlertStateChangedToken_ = 0;
}
