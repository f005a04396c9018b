#include "stagehand/SHWorkspaceLogger.h"

std::shared_ptr<SHWorkspaceLogger> SHWorkspaceLogger::sharedInstance()
{
    static const std::shared_ptr<SHWorkspaceLogger> logger = [] {
        auto made = std::make_shared<SHWorkspaceLogger>();
        made->reloadFromDefaults();
        return made;
    }();
    return logger;
}

void SHWorkspaceLogger::_setEnabled(bool enabled)
{
    if (enabled != isEnabled())
        level_.store(enabled ? 3 : -1);
}
