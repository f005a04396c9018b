#include "overlook/OLPictureInPictureApplication.h"

#include "foundation/FNFormat.h"

std::string OLPictureInPictureApplication::description() const
{
    return FNFormat("<OLPictureInPictureApplication: %@ (pid %d)>", bundleIdentifier_, processIdentifier_);
}
