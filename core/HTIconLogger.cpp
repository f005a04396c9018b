/*
 * Hands out the shared icon logger once it has reloaded from the defaults; its level sits in an
 * atomic outside the logger, which a process-state reset puts back to -1.
 */
#include "core/HTIconLogger.h"

#include "foundation/FNProcessState.h"

namespace {

std::atomic<int> iconLogLevel{-1};
const FNProcessStateReset kResetIconLogLevel([] { iconLogLevel.store(-1); });

} // namespace

std::shared_ptr<HTIconLogger> HTIconLogger::sharedInstance()
{
    static FNProcessWide<HTIconLogger> logger([] {
        auto made = std::make_shared<HTIconLogger>();
        made->reloadFromDefaults();
        return made;
    });
    return logger.get();
}

std::atomic<int>& HTIconLogger::levelStorage() const
{
    return iconLogLevel;
}
