/*
 * Builds the process's one logger, reloading it from the defaults before anyone gets it.
 */
#include "stagehand/SHWorkspaceLogger.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<SHWorkspaceLogger> SHWorkspaceLogger::sharedInstance()
{
    static FNProcessWide<SHWorkspaceLogger> logger([] {
        auto made = std::make_shared<SHWorkspaceLogger>();
        made->reloadFromDefaults();
        return made;
    });
    return logger.get();
}

void SHWorkspaceLogger::_setEnabled(bool enabled)
{
    // Enabling a logger that is already enabled keeps its level, say 5, instead of resetting it to
    // 3.
    if (enabled != isEnabled())
        level_.store(enabled ? 3 : -1);
}
