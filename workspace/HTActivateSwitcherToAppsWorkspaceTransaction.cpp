#include "workspace/HTActivateSwitcherToAppsWorkspaceTransaction.h"

HTActivateSwitcherToAppsWorkspaceTransaction::HTActivateSwitcherToAppsWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTToAppsWorkspaceTransaction(std::move(request))
{
    layoutTransaction()->setOptions(HTSceneLayoutWorkspaceTransactionOptionDontWaitForSceneUpdates);
}
