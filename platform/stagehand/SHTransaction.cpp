/*
 * Looks the managers up at each call, so a transaction with none set uses the shared ones.
 */
#include "stagehand/SHTransaction.h"

#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSceneManager.h"

std::shared_ptr<SHProcessManager> SHTransaction::processManager() const
{
    return processManager_ ? processManager_ : SHProcessManager::sharedInstance();
}

std::shared_ptr<SHSceneManager> SHTransaction::sceneManager() const
{
    return sceneManager_ ? sceneManager_ : SHSceneManager::sharedInstance();
}

void SHTransaction::_shareManagersWith(SHTransaction& other) const
{
    // Stores the resolved managers, so the other transaction gets explicit ones even where this
    // one relied on the shared default.
    other.processManager_ = processManager();
    other.sceneManager_ = sceneManager();
}
