#include "hearthfoundation/HTLocalDefaults.h"

#include "foundation/FNUserDefaults.h"

namespace {

std::vector<std::string>& legacyKeyStorage()
{
    static std::vector<std::string> keys;
    return keys;
}

} // namespace

void HTBootDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("lastSystemBuildVersion", "LastSystemBuildVersion", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("restartForLanguageChanged", "RestartForLanguageChanged", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("restartForLanguageSetup", "RestartForLanguageSetup", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("restartForLanguageWhileLocked", "RestartForLanguageWhileLocked",
                                                     false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("relaunchReason", "RelaunchReason", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("urlToRelaunchToAfterBoot", "URLToRelaunchToAfterBoot", FNValue(), 1);
}

void HTPrototypingDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("prototypeSettingsNeedsMigration",
                                                     "PrototypeSettingsNeedsMigration", false, 1);
}

HTLocalDefaults::HTLocalDefaults() : store_(FNUserDefaults::standardUserDefaults()) {}

std::shared_ptr<HTBootDefaults> HTLocalDefaults::bootDefaults()
{
    return domain(bootDefaults_, store_);
}

std::shared_ptr<HTPrototypingDefaults> HTLocalDefaults::prototypingDefaults()
{
    return domain(prototypingDefaults_, store_);
}

const std::vector<std::string>& HTLocalDefaults::legacyKeys()
{
    return legacyKeyStorage();
}

void HTLocalDefaults::setLegacyKeysForTesting(std::vector<std::string> keys)
{
    legacyKeyStorage() = std::move(keys);
}

void HTLocalDefaults::migrateAndRemoveOldDefaults()
{
    for (const std::string& key : legacyKeys())
        store_->removeObjectForKey(key);
}

void HTLocalDefaults::synchronizeDefaults()
{
    store_->synchronize();
}
