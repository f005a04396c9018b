/*
 * Implements the transition request bound to the main workspace, adding a transaction provider and
 * a source to the base request.
 */
#include "workspace/HTMainWorkspaceTransitionRequest.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "workspace/HTWorkspace.h"

HTMainWorkspaceTransitionRequest::HTMainWorkspaceTransitionRequest(std::shared_ptr<SHSDisplay> display)
    : HTWorkspaceTransitionRequest(HTWorkspace::mainWorkspace(), std::move(display))
{
}

std::shared_ptr<HTMainWorkspaceTransitionRequest> HTMainWorkspaceTransitionRequest::requestWithDisplay(
    std::shared_ptr<SHSDisplay> display)
{
    // Contexts are attached once a shared pointer owns the request, which is not yet so inside the
    // constructor. The constructor here does not attach them itself.
    auto request = std::make_shared<HTMainWorkspaceTransitionRequest>(std::move(display));
    request->_attachContexts();
    return request;
}

void HTMainWorkspaceTransitionRequest::declineWithReason(const std::string& reason)
{
    HTWorkspaceTransitionRequest::declineWithReason(reason);
    // Tested after the base class has handled the decline, so a request that is finalized by then
    // keeps its provider.
    if (!isFinalized())
        transactionProvider_ = nullptr;
}

std::shared_ptr<GWDescriptionBuilder> HTMainWorkspaceTransitionRequest::succinctDescriptionBuilder() const
{
    auto builder = HTWorkspaceTransitionRequest::succinctDescriptionBuilder();
    builder->appendString(HTStringFromMainWorkspaceTransitionSource(source_).value_or("(null)"), "source");
    return builder;
}
