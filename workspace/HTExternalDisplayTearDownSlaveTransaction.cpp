#include "workspace/HTExternalDisplayTearDownSlaveTransaction.h"

#include "workspace/HTSceneManager.h"

void HTExternalDisplayTearDownSlaveTransaction::_begin()
{
    HTExternalDisplayWorkspaceSlaveTransaction::_begin();
    if (auto manager = _sceneManager())
        manager->destroyAllScenes();
}
