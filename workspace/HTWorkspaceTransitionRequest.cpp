#include "workspace/HTWorkspaceTransitionRequest.h"

#include "foundation/FNFormat.h"

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceTransitionRequest::entityForLayoutRole(int role) const
{
    auto found = entities_.find(role);
    return found == entities_.end() ? nullptr : found->second;
}

void HTWorkspaceTransitionRequest::_runCompletionBlocks(bool finished)
{
    auto blocks = std::move(completionBlocks_);
    completionBlocks_.clear();
    for (auto& block : blocks)
        block(finished);
}

std::string HTWorkspaceTransitionRequest::description() const
{
    return FNFormat("<%@: %p; label = %@; options = %u>", className(), static_cast<const void*>(this), eventLabel_,
                    options_);
}
