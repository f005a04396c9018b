#include "core/Hearth.h"

#include "core/HTUIController.h"

void Hearth::_launchCreateUIController()
{
    HTUIController::sharedInstance();
}
