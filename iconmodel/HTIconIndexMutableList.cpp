/*
 * Keeps an ordered row of child nodes together with an index from identifiers to the members
 * containing them, and reports containment changes to one owner. Inserting, replacing or removing
 * nodes changes the positions and hash counts first, then registers or unregisters the affected
 * members, which updates the index and tells the owner. Changes deeper in the tree arrive through
 * the observer methods and take the same add and remove steps. Lookups by identifier start at the
 * index and go down only into the members listed there. A shared_ptr must own the list before a
 * node is inserted, because registering hands out a shared reference to it.
 */
#include "iconmodel/HTIconIndexMutableList.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTIconIndex.h"

#include <algorithm>
#include <optional>
#include <strings.h>

namespace {

bool caseInsensitiveLess(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::string padded(const std::string& text, std::size_t width)
{
    // The comparison keeps the unsigned subtraction from wrapping; text wider than the column is
    // left whole.
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

} // namespace

// The members sit either in one_ or, from two upwards, in many_, never in both. Adding A and then
// B goes from one_ = A to many_ = [A, B]; erasing A brings B back to one_. Either step can move
// the members, so pointers from begin() and end() do not outlast it.
void HTIconIndexMutableList::Containers::push_back(Member member)
{
    if (!one_ && many_.empty()) {
        one_ = std::move(member);
        return;
    }
    // Moving out of one_ leaves it null, which is what marks the members as being in many_.
    if (one_)
        many_.push_back(std::move(one_));
    many_.push_back(std::move(member));
}

void HTIconIndexMutableList::Containers::erase(const Member* member)
{
    if (many_.empty()) {
        one_.reset();
        return;
    }
    many_.erase(many_.begin() + (member - many_.data()));
    // Going back to one_ keeps many_ from ever resting at a single member.
    if (many_.size() == 1) {
        one_ = std::move(many_.front());
        many_.clear();
    }
}

HTIconIndexMutableList::~HTIconIndexMutableList()
{
    unregisterFromEveryMember();
}

void HTIconIndexMutableList::unregisterFromEveryMember()
{
    // A node may sit at several positions, but it is asked only once to drop this observer. The
    // raw pointer suffices, which matters in the destructor, where shared_from_this no longer
    // works.
    Members unique;
    for (const std::shared_ptr<HTIconIndexNode>& node : nodes_)
        if (std::find(unique.begin(), unique.end(), node) == unique.end())
            unique.push_back(node);
    for (const std::shared_ptr<HTIconIndexNode>& node : unique)
        node->removeNodeObserver(this);
}

const std::shared_ptr<HTIconIndexNode>& HTIconIndexMutableList::nodeAtIndex(std::size_t index) const
{
    FN_PARAMETER_ASSERT(index < nodes_.size());
    return nodes_[index];
}

std::size_t HTIconIndexMutableList::indexOfNode(const HTIconIndexNode* node) const
{
    // The same comparison as HTIconIndexNodesEqual, with the sought node's object found once
    // rather than once per held node (a page's insertions compare against every icon on it).
    const FNObject* sought = node ? HTIconIndexNodeObject(node) : nullptr;
    // Equal objects have equal hashes, so a hash with no count rules out every position without a
    // scan. A match proves nothing yet, since different objects can share a hash, and the loop
    // below decides.
    if (sought && !heldHashes_.contains(sought->hash()))
        return kHTIconIndexNotFound;
    for (std::size_t index = 0; index < nodes_.size(); ++index) {
        const HTIconIndexNode* held = nodes_[index].get();
        if (held == node)
            return index;
        if (held && node && HTIconIndexNodeObject(held)->isEqual(sought))
            return index;
    }
    return kHTIconIndexNotFound;
}

bool HTIconIndexMutableList::containsNode(const HTIconIndexNode* node) const
{
    // Asks the index and not the positions, so a node nested inside a member folder counts as
    // contained too.
    return node && containsNodeIdentifier(node->nodeIdentifier());
}

bool HTIconIndexMutableList::containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const
{
    // An entry is erased together with its last member, so the presence of the key alone answers
    // the question.
    return index_.count(identifier) > 0;
}

HTIconNodeIdentifierSet HTIconIndexMutableList::containedNodeIdentifiers() const
{
    HTIconNodeIdentifierSet identifiers;
    for (const auto& entry : index_)
        identifiers.insert(entry.first);
    return identifiers;
}

std::optional<HTIconIndexPathSet> HTIconIndexMutableList::indexPathsForContainedNodeIdentifierPrefixPath(
    const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const
{
    if (!prefixPath)
        FNRaiseInternalInconsistency("prefixPath must be specified");
    auto found = index_.find(identifier);
    if (found == index_.end())
        return std::nullopt;
    HTIconIndexPathSet paths;
    for (const std::shared_ptr<HTIconIndexNode>& member : found->second) {
        const std::size_t position = indexOfNode(member.get());
        if (position == kHTIconIndexNotFound)
            continue;
        // The member gets the prefix extended by its own position and adds whatever lies deeper.
        // With prefix [0] and a member at position 4, the paths it returns start with [0, 4].
        if (std::optional<HTIconIndexPathSet> memberPaths = member->indexPathsForContainedNodeIdentifierPrefixPath(
                identifier, prefixPath->indexPathByAddingIndex(position)))
            paths.insert(memberPaths->begin(), memberPaths->end());
    }
    return paths;
}

HTIconIndexNodes HTIconIndexMutableList::nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path,
                                                                           std::size_t consumedIndexes) const
{
    if (!path)
        FNRaiseInternalInconsistency("path must be specified");
    // consumedIndexes says which position of the path picks a member here. For [2, 5] and 0, the
    // member at 2 is asked to go on with 1. A used-up path or a position past the end adds no
    // nodes, which is how the walk ends early.
    if (consumedIndexes < path->length()) {
        const std::size_t index = path->indexAtPosition(consumedIndexes);
        if (index < nodes_.size())
            return nodes_[index]->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes + 1);
    }
    return {};
}

void HTIconIndexMutableList::insertNodeAtIndex(const std::shared_ptr<HTIconIndexNode>& node, std::size_t index)
{
    FN_PARAMETER_ASSERT(node != nullptr);
    FN_PARAMETER_ASSERT(index <= nodes_.size());
    // Must be asked before the insertion, since afterwards the node would always be found and
    // never be registered.
    const bool wasHeld = holds(node.get());
    nodes_.insert(nodes_.begin() + std::ptrdiff_t(index), node);
    noteHeld(node.get());
    ++mutations_;
    // Comes last, so that an owner told of the new identifiers already sees the node in its
    // position and the raised mutation count.
    if (!wasHeld)
        registerMember(node);
}

void HTIconIndexMutableList::addNode(const std::shared_ptr<HTIconIndexNode>& node)
{
    insertNodeAtIndex(node, nodes_.size());
}

void HTIconIndexMutableList::replaceNodeAtIndexWithNode(std::size_t index, const std::shared_ptr<HTIconIndexNode>& node)
{
    FN_PARAMETER_ASSERT(node != nullptr);
    FN_PARAMETER_ASSERT(index < nodes_.size());
    const bool newWasHeld = holds(node.get());
    // Keeps the old node alive after its position is overwritten, as it is still needed for the
    // hash count and for unregistering.
    const std::shared_ptr<HTIconIndexNode> old = nodes_[index];
    nodes_[index] = node;
    noteHeld(node.get());
    noteReleased(old.get());
    ++mutations_;
    // The new node is registered before the old one leaves. An identifier found in both goes from
    // [old] to [old, new] to [new] in the index, so it is never reported as removed.
    if (!newWasHeld)
        registerMember(node);
    // Asked after the position has changed: the old node stays registered if another position
    // still holds it or an equal node, which includes being replaced by itself.
    if (old && !holds(old.get()))
        unregisterMember(old);
}

void HTIconIndexMutableList::removeNode(const HTIconIndexNode* node)
{
    const std::size_t first = indexOfNode(node);
    if (first == kHTIconIndexNotFound)
        return;
    // Holds a reference across the erasure, because the list may have been the node's last owner
    // and it is still to be unregistered.
    const std::shared_ptr<HTIconIndexNode> member = nodes_[first];
    std::erase_if(nodes_, [&](const std::shared_ptr<HTIconIndexNode>& held) {
        if (!HTIconIndexNodesEqual(held.get(), node))
            return false;
        // The hash has to be read here, while the position still keeps the node alive.
        noteReleased(held.get());
        return true;
    });
    ++mutations_;
    unregisterMember(member);
}

void HTIconIndexMutableList::removeNodeAtIndex(std::size_t index)
{
    removeNodesAtIndexes({index});
}

void HTIconIndexMutableList::removeNodesAtIndexes(const std::set<std::size_t>& indexes)
{
    Members removed;
    // Works from the highest position down so that an erasure does not shift those still to come:
    // for {1, 3}, 3 goes first and 1 still means the same node. Positions past the end are
    // skipped.
    for (auto position = indexes.rbegin(); position != indexes.rend(); ++position) {
        if (*position >= nodes_.size())
            continue;
        // Inserting at the front turns the backward walk into ascending order again, so members
        // are unregistered in the order they had in the list.
        removed.insert(removed.begin(), nodes_[*position]);
        noteReleased(nodes_[*position].get());
        nodes_.erase(nodes_.begin() + std::ptrdiff_t(*position));
        ++mutations_;
    }
    Members unregistered;
    for (const std::shared_ptr<HTIconIndexNode>& node : removed) {
        // Runs after all erasures, when holds tells whether a copy remains elsewhere. The second
        // test stops a node removed from two positions from being unregistered twice, which would
        // raise for its missing index entries.
        if (holds(node.get()) || std::find(unregistered.begin(), unregistered.end(), node) != unregistered.end())
            continue;
        unregistered.push_back(node);
        unregisterMember(node);
    }
}

void HTIconIndexMutableList::removeAllNodes()
{
    unregisterFromEveryMember();
    // Has to be collected before the index is cleared. The owner then gets a single report for the
    // whole list, once it is already empty.
    HTIconNodeIdentifierSet removed = containedNodeIdentifiers();
    nodes_.clear();
    heldHashes_.clear();
    ++mutations_;
    index_.clear();
    if (observer_)
        observer_->listDidRemoveContainedNodeIdentifiers(this, removed);
}

void HTIconIndexMutableList::enumerateNodesUsingBlock(
    const std::function<void(const std::shared_ptr<HTIconIndexNode>& node, std::size_t index, bool& stop)>& block) const
{
    // Walks a copy, so the block may insert or remove nodes; it still sees the members and
    // positions from when the walk began.
    const HTIconIndexNodes nodes = nodes_;
    bool stop = false;
    for (std::size_t index = 0; index < nodes.size() && !stop; ++index)
        block(nodes[index], index, stop);
}

void HTIconIndexMutableList::sortUsingComparator(
    const std::function<bool(const std::shared_ptr<HTIconIndexNode>&, const std::shared_ptr<HTIconIndexNode>&)>& less)
{
    // Members that compare equal keep their order. Hash counts and index do not depend on
    // positions and stay valid, but the mutation count rises because positions kept by an owner
    // may now be stale.
    std::stable_sort(nodes_.begin(), nodes_.end(), less);
    ++mutations_;
}

void HTIconIndexMutableList::noteHeld(const HTIconIndexNode* node)
{
    if (node)
        ++heldHashes_[HTIconIndexNodeObject(node)->hash()];
}

void HTIconIndexMutableList::noteReleased(const HTIconIndexNode* node)
{
    if (!node)
        return;
    auto found = heldHashes_.find(HTIconIndexNodeObject(node)->hash());
    // A count that reaches zero is erased, because indexOfNode takes the mere presence of a hash
    // as a sign that some position has it.
    if (found != heldHashes_.end() && --found->second == 0)
        heldHashes_.erase(found);
}

void HTIconIndexMutableList::registerMember(const std::shared_ptr<HTIconIndexNode>& node)
{
    node->addNodeObserver(std::static_pointer_cast<HTIconIndexMutableList>(shared_from_this()));
    addIdentifiersFromMember(node, node->containedNodeIdentifiers());
}

void HTIconIndexMutableList::unregisterMember(const std::shared_ptr<HTIconIndexNode>& node)
{
    node->removeNodeObserver(this);
    // The identifiers the node names now must match those recorded for it, or the removal raises.
    // The reports received while observing it keep the two in step.
    removeIdentifiersFromMember(node, node->containedNodeIdentifiers());
}

void HTIconIndexMutableList::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                                const HTIconNodeIdentifierSet& identifiers)
{
    addIdentifiersFromMember(node, identifiers);
}

void HTIconIndexMutableList::nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                                   const HTIconNodeIdentifierSet& identifiers)
{
    removeIdentifiersFromMember(node, identifiers);
}

// Records the member under each identifier and reports those for which it was not yet recorded,
// even if another member already contains them. Removal differs: it reports an identifier only
// when its last member goes.
void HTIconIndexMutableList::addIdentifiersFromMember(const std::shared_ptr<HTIconIndexNode>& member,
                                                      const HTIconNodeIdentifierSet& identifiers)
{
    // Mostly every identifier is new: the set given is then reported as it is, not copied.
    std::optional<HTIconNodeIdentifierSet> reported;
    for (auto identifier = identifiers.begin(); identifier != identifiers.end(); ++identifier) {
        // Creates the entry if there is none. An empty entry has no known member, so it is filled
        // below and never stays behind empty.
        Containers& members = index_[*identifier];
        const bool known = std::any_of(members.begin(), members.end(), [&](const auto& held) {
            return HTIconIndexNodesEqual(held.get(), member.get());
        });
        if (known) {
            // At the first known identifier, everything visited before it was new and is copied.
            // Visiting a, b, c with b known starts the set as {a}, and c is added later, giving
            // {a, c}.
            if (!reported)
                reported.emplace(identifiers.begin(), identifier);
            continue;
        }
        members.push_back(member);
        if (reported)
            reported->insert(*identifier);
    }
    if (observer_)
        observer_->listDidAddContainedNodeIdentifiers(this, reported ? *reported : identifiers);
}

void HTIconIndexMutableList::removeIdentifiersFromMember(const std::shared_ptr<HTIconIndexNode>& member,
                                                         const HTIconNodeIdentifierSet& identifiers)
{
    HTIconNodeIdentifierSet reported;
    for (const HTIconNodeIdentifier& identifier : identifiers) {
        auto found = index_.find(identifier);
        // found is dereferenced further down, so this relies on the raise not returning. The same
        // holds for the member looked up next.
        if (found == index_.end())
            FNRaiseInternalInconsistency(FNFormat("%@: no containing nodes known for removedNodeIdentifier=%@",
                                                  ownerDescription(), HTIconNodeIdentifierDescription(identifier)));
        Containers& members = found->second;
        auto held = std::find_if(members.begin(), members.end(), [&](const auto& candidate) {
            return HTIconIndexNodesEqual(candidate.get(), member.get());
        });
        if (held == members.end())
            FNRaiseInternalInconsistency(
                FNFormat("%@: previous containment of removedNodeIdentifier=%@ in node=%@ was unknown", ownerDescription(),
                         HTIconNodeIdentifierDescription(identifier), HTIconIndexNodeObject(member.get())));
        members.erase(held);
        // While another member still contains the identifier, it remains contained in the list and
        // goes unreported.
        if (members.empty()) {
            index_.erase(found);
            reported.insert(identifier);
        }
    }
    if (observer_)
        observer_->listDidRemoveContainedNodeIdentifiers(this, reported);
}

std::string HTIconIndexMutableList::ownerDescription() const
{
    // The observer interface is not an FNObject, so the owner is cast across to reach its
    // description. With no owner the cast gives null and the list describes itself.
    if (const auto* owner = dynamic_cast<const FNObject*>(observer_))
        return owner->description();
    return description();
}

std::string HTIconIndexMutableList::indexDescriptionWithPrefix(const std::string& prefix) const
{
    struct Entry {
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries;
    for (const auto& [identifier, members] : index_) {
        std::vector<std::string> names;
        for (const std::shared_ptr<HTIconIndexNode>& member : members)
            names.push_back(HTIconNodeIdentifierDescription(member->nodeIdentifier()));
        std::sort(names.begin(), names.end(), caseInsensitiveLess);
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : ", ") + name;
        entries.push_back({HTIconNodeIdentifierDescription(identifier), joined});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return caseInsensitiveLess(a.key, b.key); });
    if (entries.empty())
        return prefix + "Index: ";

    // Lays the entries down columns: as many columns as keep the first row under 200 characters.
    const auto layout = [&](std::size_t columns) {
        // Rounds up so that every entry finds a place: five entries in two columns take three
        // rows, with entries 0 to 2 in the first column and 3 and 4 in the second.
        const std::size_t rows = (entries.size() + columns - 1) / columns;
        std::vector<std::size_t> keyWidths(columns, 0);
        std::vector<std::size_t> cellWidths(columns, 0);
        for (std::size_t index = 0; index < entries.size(); ++index) {
            keyWidths[index / rows] = std::max(keyWidths[index / rows], entries[index].key.size());
        }
        // Needs a second pass, because a cell's width builds on the final key width of its column.
        // The 4 is the length of the arrow with its spaces.
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const std::size_t column = index / rows;
            cellWidths[column] =
                std::max(cellWidths[column], keyWidths[column] + 4 + entries[index].value.size());
        }
        std::vector<std::string> lines;
        for (std::size_t row = 0; row < rows; ++row) {
            std::string line = prefix + (row == 0 ? "Index: " : "       ");
            for (std::size_t column = 0; column < columns; ++column) {
                const std::size_t index = column * rows + row;
                if (index >= entries.size())
                    break;
                if (column > 0)
                    line += "  |  ";
                std::string cell = padded(entries[index].key, keyWidths[column]) + " -> " + entries[index].value;
                // The last cell of a row is not padded, so lines carry no trailing spaces. With
                // five entries in two columns, the third row ends after entry 2, as entry 5 does
                // not exist.
                const bool last = column + 1 == columns || (column + 1) * rows + row >= entries.size();
                line += last ? cell : padded(cell, cellWidths[column]);
            }
            lines.push_back(line);
        }
        return lines;
    };
    // A single column is the fallback and is kept however long its first row is. Wider layouts
    // replace it one by one until the first row, prefix included, reaches 200 characters.
    std::vector<std::string> lines = layout(1);
    for (std::size_t columns = 2; columns <= entries.size(); ++columns) {
        std::vector<std::string> wider = layout(columns);
        if (wider.front().size() >= 200)
            break;
        lines = std::move(wider);
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}
