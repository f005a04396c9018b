#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTIconNodeIdentifier.h"

#include <memory>
#include <optional>
#include <vector>

class HTFolder;
class HTIconIndexNode;
class HTIconModel;

// What the steps of one layout rebuild share: the icon source, the folders being read, the depth
// of the read, the identifiers accepted so far, and what went wrong.
class HTIconStateUnarchiveContext {
public:
    virtual ~HTIconStateUnarchiveContext() = default;
    virtual const std::shared_ptr<HTIconModel>& _iconSource() const = 0;
    virtual void _pushFolder(const std::shared_ptr<HTFolder>& folder) = 0;
    virtual std::shared_ptr<HTFolder> _currentFolder() const = 0;
    virtual std::shared_ptr<HTFolder> _popFolder() = 0;
    virtual void _noteEnteredNode() = 0;
    virtual void _noteExitedNode() = 0;
    virtual int _currentParseDepth() const = 0;
    virtual void _noteRepresentationIsCorrupted() = 0;
    virtual void _noteSignificantDeviation() = 0;
    virtual bool _isNodeIdentifierAlreadyUnarchived(const HTIconNodeIdentifier& identifier) const = 0;
    virtual void _noteNodeIdentifierWasUnarchived(const std::optional<HTIconNodeIdentifier>& identifier) = 0;
};

// The outcome of rebuilding a tree from a stored layout: the node built, whether the layout was
// malformed (not valid) and whether the rebuild had to leave something of it out (dirty).
class HTIconStateUnarchiveResult : public FNObject, public HTIconStateUnarchiveContext {
public:
    const std::shared_ptr<HTIconIndexNode>& node() const { return node_; }
    void _setNode(std::shared_ptr<HTIconIndexNode> node) { node_ = std::move(node); }
    bool isValid() const { return !corrupted_; }
    bool isDirty() const { return dirty_; }
    void _setIconSource(std::shared_ptr<HTIconModel> source) { iconSource_ = std::move(source); }

    // HTIconStateUnarchiveContext
    const std::shared_ptr<HTIconModel>& _iconSource() const override { return iconSource_; }
    void _pushFolder(const std::shared_ptr<HTFolder>& folder) override;
    std::shared_ptr<HTFolder> _currentFolder() const override;
    std::shared_ptr<HTFolder> _popFolder() override;
    void _noteEnteredNode() override { ++parseDepth_; }
    void _noteExitedNode() override;
    int _currentParseDepth() const override { return parseDepth_; }
    void _noteRepresentationIsCorrupted() override { corrupted_ = true; }
    void _noteSignificantDeviation() override { dirty_ = true; }
    bool _isNodeIdentifierAlreadyUnarchived(const HTIconNodeIdentifier& identifier) const override;
    void _noteNodeIdentifierWasUnarchived(const std::optional<HTIconNodeIdentifier>& identifier) override;

    // Cells naming no icon the source has: counted, so a layout naming many logs only the first.
    std::size_t _noteIconNotFound() { return ++iconsNotFound_; }
    std::size_t iconsNotFound() const { return iconsNotFound_; }

private:
    std::shared_ptr<HTIconModel> iconSource_;
    std::shared_ptr<HTIconIndexNode> node_;
    std::optional<std::vector<std::shared_ptr<HTFolder>>> folderStack_;
    int parseDepth_ = 0;
    std::optional<HTIconNodeIdentifierSet> nodeIdentifiersUnarchived_;
    bool corrupted_ = false;
    bool dirty_ = false;
    std::size_t iconsNotFound_ = 0;
};
