#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"

#include "hearthfoundation/HTFDeviceLockController.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"

std::shared_ptr<HTUIPasscodeLockView> HTUIPasscodeLockViewFactory::passcodeLockViewForStyle(int style)
{
    // Four or six digits fit the keypad's dots; a longer number or letters need the keyboard.
    if (style == HTUIPasscodeStyleLongNumeric || style == HTUIPasscodeStyleAlphanumeric)
        return HTUIPasscodeLockViewWithKeyboard::withStyle(style);
    return HTUIPasscodeLockViewWithKeypad::withStyle(style);
}

std::shared_ptr<HTUIPasscodeLockView> HTUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle()
{
    const HTFDeviceLockController* controller = HTFDeviceLockController::_deviceController();
    return passcodeLockViewForStyle(controller ? controller->currentPasscodeStyle() : HTUIPasscodeStyleFourDigit);
}

std::shared_ptr<HTUIPasscodeLockView> HTUIPasscodeLockViewFactory::installTonightPasscodeLockViewForUsersCurrentStyle()
{
    return passcodeLockViewForUsersCurrentStyle();
}
