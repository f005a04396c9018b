#include "settings/HTRootSettings.h"

#include "settings/HTLumenSettings.h"
#include "settings/HTMosaicSettings.h"

HTRootSettings::HTRootSettings()
    : lumenSettings_(std::make_shared<HTLumenSettings>()), mosaicSettings_(std::make_shared<HTMosaicSettings>())
{
}
