#include "lockscreen/HTPasscodeLockDisableAssertion.h"

#include "lockscreen/HTDeviceLockController.h"

HTPasscodeLockDisableAssertion::HTPasscodeLockDisableAssertion(std::string identifier, int type)
    : HTFPasscodeLockDisableAssertion(std::move(identifier), type, HTDeviceLockController::sharedController())
{
}
