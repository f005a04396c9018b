#include "workspace/HTWorkspaceTransaction.h"

#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTWorkspaceTransaction::HTWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : request_(std::move(request))
{
}

void HTWorkspaceTransaction::_begin()
{
    if (auto workspace = HTMainWorkspace::_instanceIfExists())
        workspace->_setPrimaryEntity(request_->entityForLayoutRole(kHTLayoutRolePrimary));
}
