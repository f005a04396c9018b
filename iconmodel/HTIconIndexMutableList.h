#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTIconIndexNode.h"

#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class HTIconIndexMutableList;

// The owner of an index list, told which identifiers its members newly contain or no longer
// contain (also with an empty set).
class HTIconIndexMutableListObserver {
public:
    virtual ~HTIconIndexMutableListObserver() = default;

    virtual void listDidAddContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                                    const HTIconNodeIdentifierSet& identifiers) = 0;
    virtual void listDidRemoveContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                                       const HTIconNodeIdentifierSet& identifiers) = 0;
};

// The children of a page or folder in order, with an index from every identifier contained
// anywhere below them to the members that contain it. The list observes each member it holds
// (once, however many positions hold it) and keeps the index current from their reports, which it
// hands on to its owner. Main thread only.
class HTIconIndexMutableList : public FNObject, public HTIconIndexNodeObserver {
public:
    HTIconIndexMutableList() = default;
    ~HTIconIndexMutableList() override;

    // The owner, which outlives the list and clears itself before it goes.
    HTIconIndexMutableListObserver* observer() const { return observer_; }
    void setObserver(HTIconIndexMutableListObserver* observer) { observer_ = observer; }

    HTIconIndexNodes nodes() const { return nodes_; }
    std::size_t count() const { return nodes_.size(); }
    // Goes up at every change of what the positions hold, so an owner can keep answers it
    // worked out from them until the next change.
    std::uint64_t mutationCount() const { return mutations_; }
    // The position must be valid.
    const std::shared_ptr<HTIconIndexNode>& nodeAtIndex(std::size_t index) const;
    // The first position holding an equal node, or the not-found index.
    std::size_t indexOfNode(const HTIconIndexNode* node) const;
    bool containsNode(const HTIconIndexNode* node) const;
    bool containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const;
    HTIconNodeIdentifierSet containedNodeIdentifiers() const;
    std::optional<HTIconIndexPathSet> indexPathsForContainedNodeIdentifierPrefixPath(
        const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const;
    // Unlike a node's answer, the list itself is not put first.
    HTIconIndexNodes nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path, std::size_t consumedIndexes) const;

    void insertNodeAtIndex(const std::shared_ptr<HTIconIndexNode>& node, std::size_t index);
    void addNode(const std::shared_ptr<HTIconIndexNode>& node);
    void replaceNodeAtIndexWithNode(std::size_t index, const std::shared_ptr<HTIconIndexNode>& node);
    // Every position holding the node (or an equal one).
    void removeNode(const HTIconIndexNode* node);
    void removeNodeAtIndex(std::size_t index);
    void removeNodesAtIndexes(const std::set<std::size_t>& indexes);
    void removeAllNodes();

    void enumerateNodesUsingBlock(
        const std::function<void(const std::shared_ptr<HTIconIndexNode>& node, std::size_t index, bool& stop)>& block) const;
    // Reorders the members in place; the index stays and nobody is told.
    void sortUsingComparator(
        const std::function<bool(const std::shared_ptr<HTIconIndexNode>&, const std::shared_ptr<HTIconIndexNode>&)>& less);
    HTIconIndexNodes::const_iterator begin() const { return nodes_.begin(); }
    HTIconIndexNodes::const_iterator end() const { return nodes_.end(); }

    // Log text: each identifier with the identifiers of its containing members, in columns.
    std::string indexDescriptionWithPrefix(const std::string& prefix) const;

    // HTIconIndexNodeObserver
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                            const HTIconNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                               const HTIconNodeIdentifierSet& identifiers) override;

private:
    using Members = std::vector<std::shared_ptr<HTIconIndexNode>>;
    // The members that contain one identifier, in the order they came. Nearly always one, held in
    // place: an entry is made for every icon at every level above it.
    class Containers {
    public:
        using Member = std::shared_ptr<HTIconIndexNode>;
        const Member* begin() const { return many_.empty() ? &one_ : many_.data(); }
        const Member* end() const { return many_.empty() ? &one_ + (one_ ? 1 : 0) : many_.data() + many_.size(); }
        bool empty() const { return !one_ && many_.empty(); }
        void push_back(Member member);
        // The place must be one of this container's.
        void erase(const Member* member);

    private:
        // The only member, or none when there are several.
        Member one_;
        // Every member when there are several.
        std::vector<Member> many_;
    };

    bool holds(const HTIconIndexNode* node) const { return indexOfNode(node) < nodes_.size(); }
    void registerMember(const std::shared_ptr<HTIconIndexNode>& node);
    void unregisterMember(const std::shared_ptr<HTIconIndexNode>& node);
    // Stops observing each member once, without touching the index.
    void unregisterFromEveryMember();
    void addIdentifiersFromMember(const std::shared_ptr<HTIconIndexNode>& member, const HTIconNodeIdentifierSet& identifiers);
    void removeIdentifiersFromMember(const std::shared_ptr<HTIconIndexNode>& member,
                                     const HTIconNodeIdentifierSet& identifiers);
    // The owner as a log names it, or the list itself.
    std::string ownerDescription() const;
    void noteHeld(const HTIconIndexNode* node);
    void noteReleased(const HTIconIndexNode* node);

    HTIconIndexNodes nodes_;
    // How many positions hold a node of each object hash: equal objects hash alike, so a node whose
    // hash no position has is held nowhere, and a search of the positions is only made when one has.
    std::unordered_map<std::size_t, std::uint32_t> heldHashes_;
    std::uint64_t mutations_ = 0;
    std::unordered_map<HTIconNodeIdentifier, Containers, HTIconNodeIdentifierHash> index_;
    HTIconIndexMutableListObserver* observer_ = nullptr;
};
