/*
 * Shows the overheating alert and passes at most one answer to its delegate. Activation starts a
 * delayed block on the main queue; a button press or that block ends in _tryToSendAction, which
 * records the answer in actionTaken_ and thereby shuts out later ones. Deactivation and
 * destruction cancel the block. The suppression assertion is separate: it is made only around a
 * live client port right, which it then watches.
 */
#include "device/HTThermalWarningAlertItem.h"

#include "audio/SoundServices.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "ports/MPPort.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWDevice.h"

namespace {

constexpr SystemSoundID kInCallWarningSound = 1006;
constexpr SystemSoundID kVibrationSound = 4095;

bool inCall()
{
    // Asks without creating the manager; while none exists, this counts as not being in a call.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCall();
}

} // namespace

std::string HTStringFromThermalWarningAction(HTThermalWarningAction action)
{
    switch (action) {
    case HTThermalWarningActionIgnore: return "Ignore";
    case HTThermalWarningActionCoolDown: return "CoolDown";
    case HTThermalWarningActionAutoCoolDown: return "AutoCoolDown";
    default: return "Unknown";
    }
}

HTThermalWarningAlertItem::~HTThermalWarningAlertItem()
{
    cancelAutoCoolDown();
}

void HTThermalWarningAlertItem::configureRequirePasscodeForActions(bool locked, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("THERMAL_WARN_TITLE"));
    sheet->setMessage(localizedString(PWDevice::modelSpecificLocalizedStringKeyForKey("THERMAL_WARN_BODY")));
    // While locked the sheet carries its text but no buttons; the timeout from willActivate runs
    // all the same.
    if (locked)
        return;
    // The index kept here is what alertViewClickedButtonAtIndex compares against to tell ignore
    // from cool down.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("THERMAL_WARN_BUTTON_IGNORE")));
    sheet->addButtonWithTitle(localizedString("THERMAL_WARN_BUTTON_COOLDOWN"));
}

void HTThermalWarningAlertItem::willActivate()
{
    if (isWaitingForResponse()) {
        // Activation can come again while unanswered. Cancelling first keeps one timer and starts
        // the full 30 seconds afresh.
        cancelAutoCoolDown();
        // The pending block must not keep the alert alive, so it holds a weak reference.
        std::weak_ptr<HTThermalWarningAlertItem> weak =
            std::static_pointer_cast<HTThermalWarningAlertItem>(shared_from_this());
        autoCoolDown_ = FNQueue::main()->asyncAfter(kAutoCoolDownDelay, [weak] {
            if (auto self = weak.lock())
                self->_autoCoolDown();
        });
        auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists();
        // With a lock screen the sound plays only in its screen-off mode; without one, only during
        // a call.
        if (lockScreen ? lockScreen->isInScreenOffMode() : inCall())
            _playPresentationSound();
    }
    HTAlertItem::willActivate();
}

void HTThermalWarningAlertItem::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    cancelAutoCoolDown();
    HTAlertItem::didDeactivateForReason(reason);
}

void HTThermalWarningAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index)
{
    buttonDismissed();
    // A null sheet counts as cool down, as does any index other than the cancel button's.
    _tryToSendAction(sheet && index == sheet->cancelButtonIndex() ? HTThermalWarningActionIgnore
                                                                  : HTThermalWarningActionCoolDown);
}

void HTThermalWarningAlertItem::_autoCoolDown()
{
    // The block is already running, so its handle is dropped, not cancelled.
    autoCoolDown_.reset();
    dismiss();
    _tryToSendAction(HTThermalWarningActionAutoCoolDown);
}

void HTThermalWarningAlertItem::_tryToSendAction(HTThermalWarningAction action)
{
    if (action == 0 || !isWaitingForResponse())
        return;
    // Recorded before the delegate is called, so a second answer arriving during that call stops
    // at the check above. It is kept even if the delegate is gone.
    actionTaken_ = action;
    if (auto delegate = delegate_.lock())
        delegate->thermalWarningAlertDidTriggerAction(
            std::static_pointer_cast<HTThermalWarningAlertItem>(shared_from_this()), action);
}

void HTThermalWarningAlertItem::_playPresentationSound()
{
    SoundServicesPlaySystemSound(inCall() ? kInCallWarningSound : kVibrationSound);
}

void HTThermalWarningAlertItem::cancelAutoCoolDown()
{
    if (autoCoolDown_) {
        autoCoolDown_->cancel();
        autoCoolDown_.reset();
    }
}

std::shared_ptr<HTThermalWarningSuppressionAssertion>
HTThermalWarningSuppressionAssertion::withClientPortReason(std::shared_ptr<MPSendRight> port, const std::string& reason)
{
    // A missing right, port name 0 or a dead port yields no assertion, so callers must handle
    // null.
    if (!port || port->portName() == 0 || port->isDead())
        return nullptr;
    auto assertion = std::make_shared<HTThermalWarningSuppressionAssertion>(std::move(port), reason);
    assertion->watchClientPort();
    return assertion;
}

std::string HTThermalWarningSuppressionAssertion::description() const
{
    return FNFormat("<%@: %p port=%u reason=%@>", className(), static_cast<const void*>(this),
                    clientPort() ? clientPort()->portName() : 0u, reason());
}
