#include "workspace/HTExternalDisplayWorkspaceSlaveTransaction.h"

#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

std::shared_ptr<HTSceneManager> HTExternalDisplayWorkspaceSlaveTransaction::_sceneManager() const
{
    return HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(transitionRequest()->display());
}
