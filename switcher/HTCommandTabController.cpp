#include "switcher/HTCommandTabController.h"

std::shared_ptr<HTCommandTabController> HTCommandTabController::sharedInstance()
{
    static const auto controller = std::make_shared<HTCommandTabController>();
    return controller;
}
