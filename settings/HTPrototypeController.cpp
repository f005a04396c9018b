#include "settings/HTPrototypeController.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTRootSettings.h"

HTPrototypeController::HTPrototypeController() : rootSettings_(std::make_shared<HTRootSettings>()) {}

std::shared_ptr<HTPrototypeController> HTPrototypeController::sharedInstance()
{
    static const std::shared_ptr<HTPrototypeController> controller = std::make_shared<HTPrototypeController>();
    return controller;
}

void HTPrototypeController::migrateSettings()
{
    HTDefaults::localDefaults()->prototypingDefaults()->setPrototypeSettingsNeedsMigration(true);
}
