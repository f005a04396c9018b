#include "car/HTAurigaScreenController.h"

#include "car/HTAurigaSessionConfiguration.h"
#include "lockscreen/HTDeviceLockController.h"

#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "toolkit/PWScreen.h"

HTAurigaScreenController::HTAurigaScreenController(std::shared_ptr<HTAurigaSessionConfiguration> configuration)
    : configuration_(std::move(configuration))
{
    FN_ASSERT(configuration_ != nullptr, "Invalid parameter not satisfying: %@", "configuration");
    // The session starts out knowing whether the phone knows the car.
    _updatePairingStatus();
}

std::shared_ptr<SHSDisplay> HTAurigaScreenController::shsDisplay() const
{
    return configuration_->display();
}

std::shared_ptr<PWScreen> HTAurigaScreenController::screen() const
{
    return invalidated_ ? nullptr : configuration_->screen();
}

void HTAurigaScreenController::setState(HTAurigaScreenControllerState state)
{
    if (state == state_)
        return;
    const HTAurigaScreenControllerState old = state_;
    state_ = state;
    auto keep = shared_from_this();
    observers_.forEach([&](const std::shared_ptr<HTAurigaScreenControllerObserver>& observer) {
        observer->aurigaScreenControllerStateDidChange(*this, old);
    });
}

void HTAurigaScreenController::_updateLockOutMode()
{
    if (invalidated_)
        return;
    auto delegate = delegate_.lock();
    if (delegate && delegate->aurigaScreenControllerShouldDelayUpdateLockoutMode(*this))
        return;
    auto deviceLock = HTDeviceLockController::sharedController();
    lockOutMode_ = deviceLock && deviceLock->isPasscodeLocked() ? HTAurigaLockOutModePasscode : HTAurigaLockOutModeNone;
    if (lockOutMode_ != HTAurigaLockOutModeNone) {
        setState(HTAurigaScreenControllerStateLockedOut);
        return;
    }
    if (state_ == HTAurigaScreenControllerStateActive)
        return;
    setState(HTAurigaScreenControllerStateSetupPending);
    if (delegate)
        delegate->aurigaScreenControllerWantsRelockUI(*this);
}

void HTAurigaScreenController::_noteConnectSetupCompleted()
{
    FN_ASSERT(!connected_, "%s but we already think we're connected!", "-[HTAurigaScreenController _noteConnectSetupCompleted]");
    connected_ = true;
    if (state_ == HTAurigaScreenControllerStateSetupPending)
        setState(HTAurigaScreenControllerStateActive);
}

void HTAurigaScreenController::_noteDisconnectCompleted()
{
    connected_ = false;
}

void HTAurigaScreenController::invalidate()
{
    if (invalidated_)
        return;
    invalidated_ = true;
    _tearDownNotificationWindow();
    setState(HTAurigaScreenControllerStateNoScreen);
}

void HTAurigaScreenController::_updatePairingStatus()
{
    auto device = configuration_->device();
    const std::string serial = device ? device->XfaCertificateSerialNumber() : std::string();
    std::shared_ptr<VHPairedVehicle> match;
    for (const auto& vehicle : VHPairedVehicleManager().allVehicles())
        if (!serial.empty() && vehicle->certificateSerialNumber() == serial) {
            match = vehicle;
            break;
        }
    configuration_->setKnownVehicle(match != nullptr);
    configuration_->setPairedVehicle(match && match->pairingStatus() == VHPairedVehicle::kPairingStatusPaired);
}

std::string HTAurigaScreenController::description() const
{
    return FNFormat("<HTAurigaScreenController: %p; state = %d; lockOutMode = %@>", static_cast<const void*>(this), int(state_),
                    HTAurigaLockOutModeDescription(lockOutMode_));
}
