#include "controlcenter/HTCCBluetoothSetting.h"

#include "bluetooth/BTLinkManager.h"
#include "bluetooth/TKPairedDeviceRegistry.h"
#include "core/HTDefaults.h"
#include "core/HTExternalBluetoothDefaults.h"
#include "core/HTExternalDefaults.h"
#include "foundation/FNLog.h"
#include "iconmodel/HTIconSupport.h"
#include "managedconfig/MNProfileConnection.h"

namespace {

// The profile restriction on changing Bluetooth.
const std::string kBluetoothModificationAllowed = "allowBluetoothModification";

} // namespace

std::string HTCCBluetoothSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_BLUETOOTH_NAME");
}

bool HTCCBluetoothSetting::isRestricted() const
{
    return MNProfileConnection::sharedConnection()->effectiveBoolValueForSetting(kBluetoothModificationAllowed) != 1;
}

void HTCCBluetoothSetting::activate()
{
    _stopObserving();
    _updateStateOnNotifications({BluetoothPowerChangedNotification}, BTLinkManager::sharedInstance());
    _updateStateOnNotifications({BluetoothAvailabilityChangedNotification});
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCBluetoothSetting::deactivate()
{
    _stopObserving();
    HTCCSettingModule::deactivate();
}

void HTCCBluetoothSetting::_updateState()
{
    auto manager = BTLinkManager::sharedInstance();
    setEnabled(manager->enabled());
    setInoperative(!manager->available());
}

bool HTCCBluetoothSetting::_toggleState()
{
    const bool on = !isEnabled();
    if (!BTLinkManager::sharedInstance()->setEnabled(on)) {
        FNLogWrite(FNLogLevel::Debug, FNFormat("%s Unable to set Bluetooth to %@", "HTCCBluetoothSetting::_toggleState",
                                               on ? "ENABLED" : "DISABLED"));
        return false;
    }
    FNLogWrite(FNLogLevel::Debug, FNFormat("%s %@", "HTCCBluetoothSetting::_toggleState", on ? "ENABLED" : "DISABLED"));
    setEnabled(on);
    return true;
}

bool HTCCBluetoothSetting::needsConfirmation() const
{
    return state() == kHTCCButtonModuleStateEnabled &&
           !HTDefaults::externalDefaults()->bluetoothDefaults()->hideTrinketPowerWarning() &&
           TKPairedDeviceRegistry::sharedInstance()->isPaired();
}

void HTCCBluetoothSetting::confirmed(bool confirmed)
{
    HTDefaults::externalDefaults()->bluetoothDefaults()->setHideTrinketPowerWarning(confirmed);
}

std::optional<std::string> HTCCBluetoothSetting::confirmationAlertTitle() const
{
    return HTIconLocalizedShellString("BLUETOOTH_WATCH_CONFIRMATION_TITLE");
}

std::optional<std::string> HTCCBluetoothSetting::confirmationAlertMessage() const
{
    return HTIconLocalizedShellString("BLUETOOTH_WATCH_CONFIRMATION_MESSAGE");
}
