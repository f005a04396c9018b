#include "settings/HTLumenSettings.h"

#include "core/HTPlatformController.h"

void HTLumenSettings::setDefaultValues()
{
    enableLumenHomeScreenGesture_ = true;
    enableLumenOnMinusPage_ = !HTPlatformController::sharedInstance()->isQ9Device();
}
