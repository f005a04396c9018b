#include "settings/HTPrototypeController.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"

void HTPrototypeController::migrateSettings()
{
    HTDefaults::localDefaults()->prototypingDefaults()->setPrototypeSettingsNeedsMigration(true);
}
