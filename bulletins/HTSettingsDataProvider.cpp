/*
 * Describes the settings application's bulletin section and registers its provider with the shell
 * when the shared instance is made.
 */
#include "bulletins/HTSettingsDataProvider.h"

#include "core/Hearth.h"
#include "foundation/FNProcessState.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POSectionInfo.h"

std::shared_ptr<HTSettingsDataProvider> HTSettingsDataProvider::sharedInstance()
{
    static FNProcessWide<HTSettingsDataProvider> provider([] {
        auto made = std::make_shared<HTSettingsDataProvider>();
        made->_init();
        return made;
    });
    return provider.get();
}

// Kept out of the constructor because shared_from_this needs an owning shared_ptr. Without a shell
// the proxy stays null, and nothing here registers again later.
void HTSettingsDataProvider::_init()
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        dataProviderProxy_ = shell->postwallConnection()->addDataProvider(
            std::static_pointer_cast<HTSettingsDataProvider>(shared_from_this()));
}

std::shared_ptr<POSectionInfo> HTSettingsDataProvider::defaultSectionInfo()
{
    auto info = POSectionInfo::defaultSectionInfoForType(0);
    info->setSectionID(kSectionIdentifier);
    info->setSuppressFromSettings(true);
    info->setPushSettings(kPushSettings);
    return info;
}
