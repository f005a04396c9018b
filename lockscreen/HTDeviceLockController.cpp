#include "lockscreen/HTDeviceLockController.h"

std::shared_ptr<HTDeviceLockController> HTDeviceLockController::sharedController()
{
    static const std::shared_ptr<HTDeviceLockController> controller = std::make_shared<HTDeviceLockController>();
    return controller;
}
