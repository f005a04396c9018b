/*
 * Builds a request that pairs the given display with the shared main workspace, whose transitions
 * the display follows.
 */
#include "workspace/HTExternalDisplayWorkspaceTransitionRequest.h"

#include "workspace/HTMainWorkspace.h"

std::shared_ptr<HTExternalDisplayWorkspaceTransitionRequest> HTExternalDisplayWorkspaceTransitionRequest::requestWithDisplay(
    const std::shared_ptr<SHSDisplay>& display)
{
    return std::make_shared<HTExternalDisplayWorkspaceTransitionRequest>(HTMainWorkspace::sharedInstance(), display);
}
