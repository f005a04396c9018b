#include "homescreen/HTIconController.h"

std::shared_ptr<HTIconController> HTIconController::sharedInstance()
{
    static const auto controller = std::make_shared<HTIconController>();
    return controller;
}
