#include "telephony/HTSIMLockEntryAlertView.h"

#include "core/Hearth.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTimer.h"
#include "hearthuiservices/HTUIPasscodeLockViewSIMLockKeypad.h"
#include "telephony/HTSIMLockEntryAlert.h"
#include "telephony/HTSIMLockManager.h"
#include "telephony/TYSIMSupport.h"

#include <algorithm>

namespace {

bool isPersonalizationLock(HTSIMStatus status)
{
    return status >= HTSIMStatusNetworkLocked && status <= HTSIMStatusServiceProviderLocked;
}

std::string personalizationLabelKey(HTSIMStatus status)
{
    switch (status) {
    case HTSIMStatusNetworkLocked:
        return "NETWORK_LOCKED_LABEL";
    case HTSIMStatusCorporateLocked:
        return "CORPORATE_LOCKED_LABEL";
    case HTSIMStatusOperatorLocked:
        return "OPERATOR_LOCKED_LABEL";
    case HTSIMStatusOperatorSubsetLocked:
        return "OPERATOR_SS_LOCKED_LABEL";
    default:
        return "SERVICE_PROVIDER_LOCKED_LABEL";
    }
}

} // namespace

HTSIMLockEntryAlertView::HTSIMLockEntryAlertView(const FNRect& frame, std::optional<std::string> languageCode)
    : HTPasscodeEntryAlertView(frame), languageCode_(std::move(languageCode))
{
}

HTSIMLockEntryAlertView::~HTSIMLockEntryAlertView()
{
    if (unlockTimer_)
        unlockTimer_->invalidate();
    _forget(code_);
}

void HTSIMLockEntryAlertView::_configurePasscodeView()
{
    auto keypad = _passcodeView();
    if (!keypad)
        return;
    keypad->setShowsEmergencyCallButton(false);
    keypad->setDelegate(std::dynamic_pointer_cast<HTUIPasscodeLockViewDelegate>(shared_from_this()));
}

HTUIPasscodeViewWithLockScreenStyle::Generator HTSIMLockEntryAlertView::_passcodeViewGenerator() const
{
    return [] { return HTUIPasscodeLockViewSIMLockKeypad::initWithLightStyle(false); };
}

std::shared_ptr<HTUIPasscodeLockViewSIMLockKeypad> HTSIMLockEntryAlertView::_passcodeView() const
{
    return std::dynamic_pointer_cast<HTUIPasscodeLockViewSIMLockKeypad>(passcodeLockView());
}

std::int32_t HTSIMLockEntryAlertView::status() const
{
    auto entry = std::dynamic_pointer_cast<HTSIMLockEntryAlert>(alert());
    return entry ? entry->status() : HTSIMStatusNone;
}

std::string HTSIMLockEntryAlertView::localizedStringWithKey(const std::string& key) const
{
    if (languageCode_) {
        std::string text = FNBundle::mainBundle()->localizedStringForKeyTableLanguage(key, "Hearth", *languageCode_);
        if (!text.empty())
            return text;
    }
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

std::string HTSIMLockEntryAlertView::titleText() const
{
    const HTSIMStatus current = status();
    if (current == HTSIMStatusPINLocked)
        return localizedStringWithKey("ENTER_PIN_TITLE");
    if (isPersonalizationLock(current))
        return localizedStringWithKey("PERSONALIZATION_LOCK_ENTER_CODE");
    return {};
}

std::string HTSIMLockEntryAlertView::label() const
{
    const HTSIMStatus current = status();
    if (current == HTSIMStatusPINLocked)
        return _pinAttemptsRemainingLabel();
    if (isPersonalizationLock(current))
        return localizedStringWithKey(personalizationLabelKey(current));
    return {};
}

std::string HTSIMLockEntryAlertView::_attemptsLabel(int remaining) const
{
    if (remaining == 1)
        return localizedStringWithKey("PIN_ATTEMPT_REMAINING");
    if (remaining < 1)
        return {};
    auto hearth = Hearth::sharedApplicationIfExists();
    const std::string number = hearth ? hearth->formattedDecimalStringForNumber(remaining) : std::to_string(remaining);
    return FNFormat(localizedStringWithKey("PIN_ATTEMPTS_REMAINING"), number);
}

std::string HTSIMLockEntryAlertView::_pinAttemptsRemainingLabel() const
{
    auto manager = HTSIMLockManager::sharedInstanceIfExists();
    return _attemptsLabel(manager ? manager->pinLockAttemptsRemaining() : TYSIMSupportGetRemainingPINAttempts());
}

void HTSIMLockEntryAlertView::_showStatus(const std::string& title, const std::string& subtitle, bool inputEnabled)
{
    auto keypad = _passcodeView();
    if (!keypad)
        return;
    keypad->setUserInteractionEnabled(inputEnabled);
    if (inputEnabled)
        keypad->becomeFirstResponder();
    keypad->setStatusTitle(title);
    keypad->setStatusSubtitle(subtitle);
    keypad->forceShowStatus(true);
}

void HTSIMLockEntryAlertView::setupCurrentLockAttemptState()
{
    _showStatus(titleText(), label(), true);
}

void HTSIMLockEntryAlertView::setupUnlockAttemptState()
{
    _showStatus(localizedStringWithKey("WAITING_RESPONSE_TITLE"), localizedStringWithKey("WAIT_FOR_UNLOCK"), false);
}

void HTSIMLockEntryAlertView::setupSuccess()
{
    _showStatus(localizedStringWithKey("PIN_ENTRY_SUCCESS"), " ", false);
}

void HTSIMLockEntryAlertView::setupFailureState()
{
    const HTSIMStatus current = status();
    std::string title;
    std::string subtitle;
    if (current == HTSIMStatusPINLocked) {
        title = localizedStringWithKey("PIN_UNLOCK_FAILED_TITLE");
        subtitle = _pinAttemptsRemainingLabel();
    } else if (isPersonalizationLock(current)) {
        title = localizedStringWithKey("PERSONALIZATION_UNLOCK_FAILED_TITLE");
        subtitle = label();
    }
    _showStatus(title, subtitle, true);
    if (auto keypad = _passcodeView())
        keypad->resetForFailedPasscode();
}

void HTSIMLockEntryAlertView::alertDisplayWillBecomeVisible()
{
    setupCurrentLockAttemptState();
    HTPasscodeEntryAlertView::alertDisplayWillBecomeVisible();
}

void HTSIMLockEntryAlertView::passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    _unlock();
}

void HTSIMLockEntryAlertView::passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    dismiss();
}

std::shared_ptr<FNTimer> HTSIMLockEntryAlertView::_after(double seconds, void (HTSIMLockEntryAlertView::*step)())
{
    std::weak_ptr<HTSIMLockEntryAlertView> weak = std::static_pointer_cast<HTSIMLockEntryAlertView>(shared_from_this());
    return FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(seconds, false, [weak, step](FNTimer&) {
        if (auto self = weak.lock())
            ((*self).*step)();
    });
}

void HTSIMLockEntryAlertView::_forget(std::string& code)
{
    std::fill(code.begin(), code.end(), '\0');
    code.clear();
}

void HTSIMLockEntryAlertView::_unlock()
{
    auto keypad = _passcodeView();
    _forget(code_);
    code_ = keypad ? keypad->passcode() : std::string();
    if (status() != HTSIMStatusPINLocked || code_.empty()) {
        _forget(code_);
        return;
    }
    setupUnlockAttemptState();
    if (unlockTimer_)
        unlockTimer_->invalidate();
    unlockTimer_ = _after(0.3, &HTSIMLockEntryAlertView::_doUnlock);
}

void HTSIMLockEntryAlertView::_doUnlock()
{
    unlockTimer_ = nullptr;
    if (status() == HTSIMStatusPINLocked)
        TYSIMSupportPINUnlock(code_);
    _forget(code_);
    if (auto keypad = _passcodeView())
        keypad->reset();
}
