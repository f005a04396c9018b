/*
 * Destroys the scenes held by the display's scene manager within one synchronizeChanges call;
 * without a manager it does nothing.
 */
#include "workspace/HTExternalDisplayTearDownSlaveTransaction.h"

#include "stagehand/SHSceneManager.h"
#include "workspace/HTSceneManager.h"

void HTExternalDisplayTearDownSlaveTransaction::_doWork()
{
    SHSceneManager::synchronizeChanges([this] {
        if (auto manager = _sceneManager())
            manager->destroyAllScenes();
    });
}
