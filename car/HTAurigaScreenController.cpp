#include "car/HTAurigaScreenController.h"

#include "car/HTAurigaSessionConfiguration.h"
#include "lockscreen/HTDeviceLockController.h"
#include "applications/HTApplication.h"
#include "workspace/HTWorkspaceApplication.h"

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
        observer->aurigaScreenControllerDidChangeStateFromState(*this, old);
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

void HTAurigaScreenController::setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(const std::shared_ptr<FNObject>& display,
                                                                                          bool fromAuriga,
                                                                                          const std::shared_ptr<FNObject>& factory)
{
    setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(display, display, fromAuriga, factory);
}

void HTAurigaScreenController::setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(
    const std::shared_ptr<FNObject>& display, const std::shared_ptr<FNObject>& actual, bool fromAuriga,
    const std::shared_ptr<FNObject>& /*factory*/)
{
    // An application without a car interface of its own that plays audio shows through now playing.
    auto application = std::dynamic_pointer_cast<HTApplication>(actual);
    const bool nowPlaying = application && !application->supportsAurigaFullScreenForConfiguration(configuration_.get()) &&
                            (application->supportsAurigaAudio() || application->isNowPlayingApplication());
    if (!screen())
        return;
    if (display == effectiveTopDisplay_ && actual == actualTopDisplay_ && nowPlaying == showingNowPlaying_)
        return;
    effectiveTopDisplay_ = display;
    actualTopDisplay_ = actual;
    topDisplayFromAuriga_ = fromAuriga;
    showingNowPlaying_ = nowPlaying;
}

void HTAurigaScreenController::setNowPlayingForWorkspaceApplication(const std::shared_ptr<HTWorkspaceApplication>& application)
{
    nowPlayingApplication_ = application ? std::static_pointer_cast<HTWorkspaceApplication>(application->copy()) : nullptr;
}

void HTAurigaScreenController::cleanupForTopDisplayIfNecessaryWithAnimationFactory(const std::shared_ptr<FNObject>& /*factory*/)
{
    iconsHidden_ = showingNowPlaying_ || std::dynamic_pointer_cast<HTApplication>(effectiveTopDisplay_) != nullptr;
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
