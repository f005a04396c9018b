#include "testrecipes/HTBatteryDeviceControllerTestRecipe.h"

#include "foundation/FCNotifyCenter.h"
#include "power/BYBatteryDeviceController.h"

void HTBatteryDeviceControllerTestRecipe::handleVolumeIncrease()
{
    BYBatteryDeviceController::sharedInstance()->_incrementPercentChargeForConnectedDevices(true);
    FCNotifyCenter::sharedInstance()->post(kIncreaseNotification);
}

void HTBatteryDeviceControllerTestRecipe::handleVolumeDecrease()
{
    BYBatteryDeviceController::sharedInstance()->_incrementPercentChargeForConnectedDevices(false);
    FCNotifyCenter::sharedInstance()->post(kDecreaseNotification);
}
