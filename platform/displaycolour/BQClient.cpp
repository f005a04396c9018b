/*
 * Looks up one display capability in the device description's nested dictionary.
 */
#include "displaycolour/BQClient.h"

#include "deviceproperties/DQDeviceProperties.h"

bool BQClient::supportsBlueLightReduction()
{
    return DQCopyDeviceDescription()["Hardware"]["BlueLightReduction"].boolValue();
}
