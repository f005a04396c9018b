/*
 * Tracks one layout rebuild through a stack of the folders being read, a node depth and the
 * identifiers accepted so far. Pushing and popping a folder moves the depth as well, so the two
 * must pair up; the entered and exited notes move the depth alone.
 */
#include "iconmodel/HTIconStateUnarchiveResult.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTFolder.h"

void HTIconStateUnarchiveResult::_pushFolder(const std::shared_ptr<HTFolder>& folder)
{
    if (!folder)
        return;
    if (!folderStack_)
        folderStack_.emplace();
    folderStack_->push_back(folder);
    _noteEnteredNode();
}

std::shared_ptr<HTFolder> HTIconStateUnarchiveResult::_currentFolder() const
{
    return folderStack_ && !folderStack_->empty() ? folderStack_->back() : nullptr;
}

std::shared_ptr<HTFolder> HTIconStateUnarchiveResult::_popFolder()
{
    // Popping with no folder on the stack returns null and leaves the depth as it was, so a
    // surplus pop doesn't raise.
    if (!folderStack_ || folderStack_->empty())
        return nullptr;
    std::shared_ptr<HTFolder> folder = folderStack_->back();
    if (folderStack_->size() < 2)
        folderStack_.reset();
    else
        folderStack_->pop_back();
    _noteExitedNode();
    return folder;
}

void HTIconStateUnarchiveResult::_noteExitedNode()
{
    // Checked before the decrement, so an exit at depth 0 raises and the depth never reads -1.
    if (parseDepth_ < 1)
        FNRaiseInternalInconsistency("the parse depth can't go negative");
    --parseDepth_;
}

bool HTIconStateUnarchiveResult::_isNodeIdentifierAlreadyUnarchived(const HTIconNodeIdentifier& identifier) const
{
    return nodeIdentifiersUnarchived_ && nodeIdentifiersUnarchived_->count(identifier) > 0;
}

void HTIconStateUnarchiveResult::_noteNodeIdentifierWasUnarchived(const std::optional<HTIconNodeIdentifier>& identifier)
{
    if (!identifier)
        return;
    if (!nodeIdentifiersUnarchived_)
        nodeIdentifiersUnarchived_.emplace();
    nodeIdentifiersUnarchived_->insert(*identifier);
}
