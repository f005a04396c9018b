#pragma once

#include "foundation/FNIndexPath.h"
#include "iconmodel/HTIconNodeIdentifier.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HTIconIndexNode;

// Orders index paths by their positions, so a set of them lists paths in tree order.
struct HTIconIndexPathLess {
    bool operator()(const FNIndexPathRef& a, const FNIndexPathRef& b) const;
};
using HTIconIndexPathSet = std::set<FNIndexPathRef, HTIconIndexPathLess>;
using HTIconIndexNodes = std::vector<std::shared_ptr<HTIconIndexNode>>;

// Told by a node of the icon tree which identifiers a change below it added or removed; never with
// an empty set.
class HTIconIndexNodeObserver {
public:
    virtual ~HTIconIndexNodeObserver() = default;

    virtual void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                    const HTIconNodeIdentifierSet& identifiers) = 0;
    virtual void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                       const HTIconNodeIdentifierSet& identifiers) = 0;
};

// What every node of the icon tree (icon, page, folder) answers: its identity, what lies below it
// and where, and the observers of changes below it. Main thread only.
class HTIconIndexNode {
public:
    virtual ~HTIconIndexNode() = default;

    // The object the node is (the indexes ask at every insertion and comparison: no cast).
    virtual const FNObject* nodeObject() const = 0;
    virtual HTIconNodeIdentifier nodeIdentifier() const = 0;
    virtual bool containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const = 0;
    // The node's own identifier and every identifier below it.
    virtual HTIconNodeIdentifierSet containedNodeIdentifiers() const = 0;
    // Every path at which the identifier lies at or below the node, each the prefix followed by the
    // path inside the node; nothing when it lies nowhere. The prefix is required.
    virtual std::optional<HTIconIndexPathSet> indexPathsForContainedNodeIdentifierPrefixPath(
        const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const = 0;
    // The node standing for this one, then one node per remaining position of the path; ends early
    // where a position leads nowhere. The path is required.
    virtual HTIconIndexNodes nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path,
                                                                std::size_t consumedIndexes) const = 0;
    // Observers are held weakly, each at most once.
    virtual void addNodeObserver(const std::shared_ptr<HTIconIndexNodeObserver>& observer) = 0;
    virtual void removeNodeObserver(const HTIconIndexNodeObserver* observer) = 0;
    virtual std::string nodeDescriptionWithPrefix(const std::string& prefix) const = 0;
};

// The node's object (every node is one).
const FNObject* HTIconIndexNodeObject(const HTIconIndexNode* node);
// Node equality: leaf icons by leaf identifier, every other node only to itself.
bool HTIconIndexNodesEqual(const HTIconIndexNode* a, const HTIconIndexNode* b);
// The node as the shared object it is.
std::shared_ptr<HTIconIndexNode> HTIconIndexNodeSharedFromThis(const HTIconIndexNode* node);
