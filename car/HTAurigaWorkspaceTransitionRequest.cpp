/*
 * Builds the transition request of one car screen on the main workspace. The constructor takes
 * both the display and the alert manager from the one controller, so the two cannot belong to
 * different screens; the factory then attaches the contexts as a second step.
 */
#include "car/HTAurigaWorkspaceTransitionRequest.h"

#include "car/HTAurigaScreenController.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "workspace/HTWorkspace.h"

const std::shared_ptr<HTAurigaScreenController>& HTAurigaWorkspaceTransitionRequest::requireScreenController(
    const std::shared_ptr<HTAurigaScreenController>& controller)
{
    // Handing the controller back lets this check sit inside an initializer list, ahead of the
    // first dereference.
    FN_ASSERT(controller != nullptr, "Invalid parameter not satisfying: %@", "screenController");
    return controller;
}

// The base is built first and reads the parameter before it is moved from. The alert manager must
// then come from the member, which relies on screenController_ being declared before
// alertManager_.
HTAurigaWorkspaceTransitionRequest::HTAurigaWorkspaceTransitionRequest(std::shared_ptr<HTWorkspace> workspace,
                                                                       std::shared_ptr<HTAurigaScreenController> controller)
    : HTWorkspaceTransitionRequest(std::move(workspace), requireScreenController(controller)->shsDisplay()),
      screenController_(std::move(controller)), alertManager_(screenController_->alertManager())
{
}

std::shared_ptr<HTAurigaWorkspaceTransitionRequest> HTAurigaWorkspaceTransitionRequest::requestWithScreenController(
    const std::shared_ptr<HTAurigaScreenController>& controller)
{
    auto request = std::make_shared<HTAurigaWorkspaceTransitionRequest>(HTWorkspace::mainWorkspace(), controller);
    // By now a shared pointer owns the request, which is not yet so inside the constructor.
    request->_attachContexts();
    return request;
}

std::shared_ptr<GWDescriptionBuilder> HTAurigaWorkspaceTransitionRequest::succinctDescriptionBuilder() const
{
    auto builder = HTWorkspaceTransitionRequest::succinctDescriptionBuilder();
    builder->appendString(screenController_ ? screenController_->description() : std::string("(null)"), "screenController");
    return builder;
}
