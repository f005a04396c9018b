#include "services/HTActionHandler.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHProcessHandle.h"
#include "toolkit/PWAction.h"

std::shared_ptr<HTActionHandler> HTActionHandler::sharedInstance()
{
    static FNProcessWide<HTActionHandler> handler;
    return handler.get();
}

void HTActionHandler::handleActionsOriginWithResult(const std::vector<std::shared_ptr<PWAction>>& actions,
                                                    const std::shared_ptr<SHProcessHandle>& origin,
                                                    std::function<void(bool)> result)
{
    for (const auto& action : actions)
        FNLog("No handler for %@ from %@", action, origin);
    if (result)
        result(false);
}
