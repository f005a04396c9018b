#include "core/HTDeviceClass.h"

#include "core/HTPlatformController.h"

bool HTDeviceIsTablet()
{
    return HTPlatformController::sharedInstance()->deviceClass() == "tablet";
}

bool HTDeviceIsPhone()
{
    return HTPlatformController::sharedInstance()->deviceClass() == "phone";
}

bool HTDeviceIsMediaPlayer()
{
    return HTPlatformController::sharedInstance()->deviceClass() == "mediaplayer";
}
