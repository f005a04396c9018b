#include "bulletins/HTSettingsDataProvider.h"

#include "foundation/FNProcessState.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"

std::shared_ptr<HTSettingsDataProvider> HTSettingsDataProvider::sharedInstance()
{
    static FNProcessWide<HTSettingsDataProvider> provider([] {
        auto made = std::make_shared<HTSettingsDataProvider>();
        // Its section is known to the server from the start.
        POServer::sharedInstance()->setSectionInfo(made->defaultSectionInfo());
        return made;
    });
    return provider.get();
}

std::shared_ptr<POSectionInfo> HTSettingsDataProvider::defaultSectionInfo() const
{
    auto info = std::make_shared<POSectionInfo>(kSectionIdentifier, kPushSettings);
    info->setSuppressFromSettings(true);
    return info;
}
