#include "telephony/HTTelephonyManager.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "applications/HTApplicationController.h"
#include "audio/AQAudioPlayer.h"
#include "core/HTDebugDefaults.h"
#include "core/HTPlatformController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "telephony/HTActivationFailedAlertItem.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYServerConnection.h"

namespace {

std::string networkRegistrationCookiePath()
{
    return FNDevice::homeDirectory() + "/" + kHTNetworkRegistrationCookieName;
}

// The debugging sound of baseband resets, made on the first reset that wants it and kept while the
// default stays on.
std::shared_ptr<AQAudioPlayer>& basebandResetSoundPlayer()
{
    static std::shared_ptr<AQAudioPlayer> player;
    static const FNProcessStateReset kResetPlayer([] { FNProcessState::retire(std::exchange(player, nullptr)); });
    return player;
}

} // namespace

std::optional<std::string> HTTelephonyManager::SIMStatus()
{
    if (!SIMStatusKnown_)
        _SIMChangedHandler(FNValue());
    return SIMStatus_;
}

bool HTTelephonyManager::needsUserIdentificationModule()
{
    if (needsUserIdentificationModule_ < 0) {
        if (auto connection = _serverConnection()) {
            bool required = false;
            const TYError error = _TYServerConnectionIsUserIdentityModuleRequired(connection, &required);
            if (error.failed()) {
                _serverConnectionDidError(error);
            } else {
                needsUserIdentificationModule_ = required ? HTTelephonyTriStateTrue : HTTelephonyTriStateFalse;
                HTTelephonyLog(FNFormat("HTTelephonyManager updated _needsUserIdentificationModule to %@",
                                        HTStringFromTelephonyTriState(needsUserIdentificationModule_)));
            }
        }
    }
    return needsUserIdentificationModule_ == HTTelephonyTriStateTrue;
}

void HTTelephonyManager::_SIMChangedHandler(const FNValue& info)
{
    std::optional<std::string> status;
    if (!info.isNull()) {
        if (auto text = info[kTYSIMSupportSIMStatus].asString())
            status = std::string(*text);
    } else if (auto connection = _serverConnection()) {
        const TYError error = _TYServerConnectionGetSIMStatus(connection, &status);
        if (error.failed()) {
            _serverConnectionDidError(error);
            status = std::nullopt;
        }
    }
    _setSIMStatus(status);
}

void HTTelephonyManager::_setSIMStatus(const std::optional<std::string>& status)
{
    auto describe = [](const std::optional<std::string>& text) { return text ? *text : std::string("(null)"); };
    if (SIMStatusKnown_ && status == SIMStatus_) {
        HTTelephonyLog(FNFormat("%s : status not changing (%@) - firing notification anyway", "_setSIMStatus", describe(status)));
    } else {
        HTTelephonyLog(FNFormat("%s : status changed from %@ to %@", "_setSIMStatus", describe(SIMStatus_), describe(status)));
        SIMStatus_ = status;
        SIMStatusKnown_ = true;
        if (status == std::optional<std::string>(kTYSIMSupportSIMStatusReady))
            updateLocale();
        updateCallForwardingIndicator();
    }
    HTTelephonyPost(HTSIMStatusChangedNotification);
}

void HTTelephonyManager::postponementStatusChanged()
{
    if (needsUserIdentificationModule_ != HTTelephonyTriStateNotSet)
        HTTelephonyLog("HTTelephonyManager resetting _needsUserIdentificationModule (for postponement change)");
    needsUserIdentificationModule_ = HTTelephonyTriStateNotSet;
    HTTelephonyPost(HTPostponementStatusChangedNotification, shared_from_this());
}

bool HTTelephonyManager::isInAirplaneMode()
{
    if (!radioPreferences_)
        return false;
    radioPreferences_->refresh();
    return radioPreferences_->airplaneMode();
}

void HTTelephonyManager::setIsInAirplaneMode(bool airplaneMode)
{
    if (radioPreferences_)
        radioPreferences_->setAirplaneMode(airplaneMode);
    if (airplaneMode)
        _setRegistrationStatus(HTTelephonyRegistrationStatusUnknown);
    else
        setCallForwardingIndicator(HTCallForwardingIndicatorInactive);
}

void HTTelephonyManager::airplaneModeChanged()
{
    HTAssertTelephonyMainThread();
    HTTelephonyPost(HTTelephonyManagerWillProcessAirplaneModeChangeNotification);
    updateAirplaneMode();
    HTTelephonyPost(HTTelephonyManagerAirplaneModeDidChangeNotification);
    HTResetLaunchAlertsOfAllApplications(1);
    HTTelephonyPost(HTTelephonyManagerDidProcessAirplaneModeChangeNotification);
}

void HTTelephonyManager::updateAirplaneMode()
{
    if (isInAirplaneMode()) {
        if (fakeServiceTimer_)
            _stopFakeService();
        setCallForwardingIndicator(HTCallForwardingIndicatorUnknown);
        return;
    }
    const HTTelephonyRegistrationStatus mapped = HTRegistrationStatusFromTYStatus(_cachedTYRegistrationDisplayStatus());
    if (mapped == HTTelephonyRegistrationStatusRegistering || mapped == HTTelephonyRegistrationStatusRegistered) {
        const HTTelephonyRegistrationStatus before = registrationStatus_;
        pretendingToSearch_ = false;
        _setRegistrationStatus(mapped);
        if (mapped == before)
            updateCallForwardingIndicator();
        return;
    }
    // For a while after airplane mode ends, no service shows as still looking for it.
    pretendingToSearch_ = true;
    _setRegistrationStatus(HTTelephonyRegistrationStatusRegistering);
    pretendingToSearch_ = true;
    _scheduleAfter(updateRegistrationTimer_, 15.0, kFNRunLoopDefaultMode, &HTTelephonyManager::_updateRegistrationNow);
}

bool HTTelephonyManager::isNetworkRegistrationEnabled() const
{
    return !FNFileManager::defaultManager()->fileExistsAtPath(networkRegistrationCookiePath());
}

void HTTelephonyManager::setNetworkRegistrationEnabled(bool enabled)
{
    if (enabled)
        FNFileManager::defaultManager()->removeItemAtPath(networkRegistrationCookiePath());
    else
        FNDataWriteToFile(FNData(), networkRegistrationCookiePath());
    auto connection = _serverConnection();
    if (!connection)
        return;
    const TYError error =
        enabled ? _TYServerConnectionEnableRegistration(connection) : _TYServerConnectionDisableRegistration(connection);
    if (error.failed())
        _serverConnectionDidError(error);
}

void HTTelephonyManager::_provisioningUpdateWithStatus(int status)
{
    bool ready = true;
    if (DQGetBoolAnswer("sim"))
        ready = SIMStatus() == std::optional<std::string>(kTYSIMSupportSIMStatusReady);
    std::shared_ptr<HTAlertItem> item;
    switch (status) {
    case 2:
        ++numberOfActivationFailures_;
        if (hasCellularTelephony_)
            item = std::make_shared<HTActivationFailedAlertItem>(numberOfActivationFailures_);
        break;
    case 1:
        if (hasCellularTelephony_)
            item = std::make_shared<HTDismissOnlyAlertItem>(HTAlertItem::localizedString("PHONE_ACTIVATED"), std::string());
        break;
    case 0:
        if (!ready || hasShownWaitingAlert_)
            return;
        if (hasCellularTelephony_)
            item = std::make_shared<HTDismissOnlyAlertItem>(HTAlertItem::localizedString("WAITING_FOR_ACTIVATION_TITLE"),
                                                            HTAlertItem::localizedString("WAITING_FOR_ACTIVATION_BODY"));
        hasShownWaitingAlert_ = true;
        break;
    default:
        return;
    }
    // Alert items already show during setup unless they ask to pend.
    _setCurrentActivationAlertItem(item);
}

void HTTelephonyManager::_setCurrentActivationAlertItem(const std::shared_ptr<HTAlertItem>& item)
{
    if (item == activationAlertItem_)
        return;
    auto alerts = HTAlertItemsController::sharedInstance();
    if (activationAlertItem_)
        alerts->deactivateAlertItem(activationAlertItem_);
    activationAlertItem_ = item;
    if (item)
        alerts->activateAlertItem(item);
}

void HTTelephonyManager::_RadioModuleDead()
{
    auto item = std::make_shared<HTDismissOnlyAlertItem>(
        HTAlertItem::localizedString("DEAD_RADIO_TITLE"),
        HTAlertItem::localizedString(hasCellularTelephony_ ? "DEAD_RADIO_MESSAGE_TELEPHONY" : "DEAD_RADIO_MESSAGE_DATA_ONLY"));
    HTAlertItemsController::sharedInstance()->activateAlertItem(item);
}

void HTTelephonyManager::_BasebandReset()
{
    auto& player = basebandResetSoundPlayer();
    if (!HTDebugPlaySoundOnBasebandReset) {
        player = nullptr;
        return;
    }
    if (!player) {
        auto platform = HTPlatformController::sharedInstance();
        auto bundle = platform ? platform->internalSettingsBundle() : nullptr;
        auto path = bundle ? bundle->pathForResource("baseband", "aiff") : std::nullopt;
        if (!path) {
            HTTelephonyLogBoth("No baseband reset sound: the internal settings have no \"baseband.aiff\"");
            return;
        }
        // The player logs why it could not open the file.
        if (!(player = AQAudioPlayer::playerWithContentsOfURL(AQFileURLWithPath(*path))))
            return;
    }
    player->play();
}
