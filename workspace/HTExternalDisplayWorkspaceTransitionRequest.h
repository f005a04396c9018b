#pragma once

#include "workspace/HTWorkspaceTransitionRequest.h"

// A transition request of an external display, made to follow one of the main workspace's.
class HTExternalDisplayWorkspaceTransitionRequest : public HTWorkspaceTransitionRequest {
public:
    using HTWorkspaceTransitionRequest::HTWorkspaceTransitionRequest;
    static std::shared_ptr<HTExternalDisplayWorkspaceTransitionRequest> requestWithDisplay(const std::shared_ptr<SHSDisplay>& display);
};
