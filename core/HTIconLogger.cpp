#include "core/HTIconLogger.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTIconLogger> HTIconLogger::sharedInstance()
{
    static FNProcessWide<HTIconLogger> logger([] {
        auto made = std::make_shared<HTIconLogger>();
        made->reloadFromDefaults();
        return made;
    });
    return logger.get();
}
