/*
 * Answers the device's home directory as the shared resources directory.
 */
#include "support/SPPaths.h"

#include "foundation/FNDevice.h"

std::string SPSharedResourcesDirectory()
{
    return FNDevice::homeDirectory();
}
