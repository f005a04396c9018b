#include "settings/HTRootSettings.h"

#include "settings/HTLumenSettings.h"

HTRootSettings::HTRootSettings() : lumenSettings_(std::make_shared<HTLumenSettings>()) {}
