#include "telephony/HTInCallAlertManager.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTInCallAlertManager> HTInCallAlertManager::sharedInstance()
{
    static FNProcessWide<HTInCallAlertManager> shared;
    return shared.get();
}
