/*
 * Runs a subclass's work once, either when the synchronization delegate asks for the commit or
 * directly from _begin when there is no delegate. A milestone added at construction is removed
 * after that work.
 */
#include "workspace/HTExternalDisplayWorkspaceSlaveTransaction.h"

#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTExternalDisplayWorkspaceSlaveTransaction::HTExternalDisplayWorkspaceSlaveTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTWorkspaceTransaction(std::move(request))
{
    addMilestone(SHTMilestoneSynchronizedCommit);
}

void HTExternalDisplayWorkspaceSlaveTransaction::_begin()
{
    if (auto delegate = synchronizationDelegate())
        delegate->synchronizedTransactionReadyToCommit(std::static_pointer_cast<GWTransaction>(shared_from_this()));
    else
        _doIt();
    HTWorkspaceTransaction::_begin();
}

// A master that asks twice still gets one commit.
void HTExternalDisplayWorkspaceSlaveTransaction::_doIt()
{
    if (committed_)
        return;
    // Set before the work, so a call that comes back in during _doWork returns at once. The
    // milestone goes last, when the children added by the work are in place.
    committed_ = true;
    _doWork();
    removeMilestone(SHTMilestoneSynchronizedCommit);
}

std::shared_ptr<HTSceneManager> HTExternalDisplayWorkspaceSlaveTransaction::_sceneManager() const
{
    return HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(transitionRequest()->display());
}
