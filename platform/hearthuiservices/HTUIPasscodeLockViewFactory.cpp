#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"

#include "hearthfoundation/HTFDeviceLockController.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"

std::shared_ptr<HTUIPasscodeLockView> HTUIPasscodeLockViewFactory::passcodeLockViewForStyle(int style)
{
    return HTUIPasscodeLockViewWithKeypad::withStyle(style);
}

std::shared_ptr<HTUIPasscodeLockView> HTUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle()
{
    const HTFDeviceLockController* controller = HTFDeviceLockController::_deviceController();
    return passcodeLockViewForStyle(controller ? controller->currentPasscodeStyle() : HTUIPasscodeStyleFourDigit);
}
