/*
 * Cuts, joins and compares index paths, and gives nodes the null handling and equality that the
 * icon lists use. Paths are not changed in place: a cut or join copies the positions into a new
 * path or returns the shared empty one. A position that a path does not have reads as
 * kHTIconIndexNotFound, so callers can test one value instead of checking lengths first. The walk
 * along a path is left to the nodes themselves, and only its completeness is judged here.
 */
#include "iconmodel/HTIconIndex.h"

#include "foundation/FNAssert.h"

#include <vector>

bool HTIconIndexPathLess::operator()(const FNIndexPathRef& a, const FNIndexPathRef& b) const
{
    // Both references are dereferenced, so a set ordered this way must not hold a null path.
    return a->compare(*b) == FNComparisonResult::Ascending;
}

const FNObject* HTIconIndexNodeObject(const HTIconIndexNode* node)
{
    return node ? node->nodeObject() : nullptr;
}

bool HTIconIndexNodesEqual(const HTIconIndexNode* a, const HTIconIndexNode* b)
{
    if (a == b)
        return true;
    // Two nulls already compared equal above, so this is one null against a node, which must not
    // reach isEqual.
    if (!a || !b)
        return false;
    return HTIconIndexNodeObject(a)->isEqual(HTIconIndexNodeObject(b));
}

std::shared_ptr<HTIconIndexNode> HTIconIndexNodeSharedFromThis(const HTIconIndexNode* node)
{
    const FNObject* object = HTIconIndexNodeObject(node);
    if (!object)
        return nullptr;
    // FNObject and HTIconIndexNode are unrelated bases of the same object, so only a dynamic cast
    // gets across. The result shares ownership with the existing holders, which means a shared_ptr
    // must already own the node.
    return std::dynamic_pointer_cast<HTIconIndexNode>(std::const_pointer_cast<FNObject>(object->shared_from_this()));
}

const FNIndexPathRef& HTIconIndex::emptyPath()
{
    static const FNIndexPathRef empty = std::make_shared<FNIndexPath>();
    return empty;
}

FNIndexPathRef HTIconIndex::indexPathWithIconIndexListIndex(std::size_t iconIndex, std::size_t listIndex)
{
    return FNIndexPath::indexPathWithIndexes({listIndex, iconIndex});
}

std::size_t HTIconIndex::htListIndex(const FNIndexPath& path)
{
    return path.length() > 0 ? path.indexAtPosition(0) : kHTIconIndexNotFound;
}

std::size_t HTIconIndex::htIconIndex(const FNIndexPath& path)
{
    return path.length() > 1 ? path.indexAtPosition(1) : kHTIconIndexNotFound;
}

FNIndexPathRef HTIconIndex::_subpathWithRange(const FNIndexPathRef& path, std::size_t location, std::size_t length)
{
    FN_ASSERT(location + length <= path->length(),
              "constraint violation: range.location(%lu) + range.length(%lu) <= self.length(%lu)", location, length,
              path->length());
    if (length == 0)
        return emptyPath();
    const std::vector<std::size_t>& indexes = path->indexes();
    return FNIndexPath::indexPathWithIndexes(
        std::vector<std::size_t>(indexes.begin() + std::ptrdiff_t(location),
                                 indexes.begin() + std::ptrdiff_t(location + length)));
}

FNIndexPathRef HTIconIndex::subpathFromPosition(const FNIndexPathRef& path, std::size_t position)
{
    // Keeps the unsigned subtraction below from wrapping round. From position 2, [2, 5, 1, 3]
    // gives [1, 3], while [2, 5] gives the empty path.
    if (position >= path->length())
        return emptyPath();
    return _subpathWithRange(path, position, path->length() - position);
}

FNIndexPathRef HTIconIndex::indexPathWithPrefixPath(const FNIndexPathRef& path, const FNIndexPathRef& prefix)
{
    if (path->length() == 0 && prefix->length() == 0)
        return emptyPath();
    std::vector<std::size_t> indexes = prefix->indexes();
    indexes.insert(indexes.end(), path->indexes().begin(), path->indexes().end());
    return FNIndexPath::indexPathWithIndexes(std::move(indexes));
}

bool HTIconIndex::isPrefixedByPath(const FNIndexPath& path, const FNIndexPath& prefix)
{
    // The prefix must be strictly shorter: [2, 5] does not prefix itself, but an empty prefix
    // matches every path that has positions.
    if (prefix.length() >= path.length())
        return false;
    for (std::size_t position = 0; position < prefix.length(); ++position)
        if (prefix.indexAtPosition(position) != path.indexAtPosition(position))
            return false;
    return true;
}

std::size_t HTIconIndexPathListIndex(const FNIndexPathRef& path)
{
    return path ? HTIconIndex::htListIndex(*path) : kHTIconIndexNotFound;
}

std::size_t HTIconIndexPathIconIndex(const FNIndexPathRef& path)
{
    return path ? HTIconIndex::htIconIndex(*path) : kHTIconIndexNotFound;
}

FNIndexPathRef HTIconIndexPathRelativePath(const FNIndexPathRef& path)
{
    return HTIconIndex::subpathFromPosition(path, 2);
}

std::optional<HTIconIndexNodes> HTIconNodesAlongIndexPath(const std::shared_ptr<HTIconIndexNode>& node,
                                                          const FNIndexPathRef& path)
{
    if (!node || !path)
        return std::nullopt;
    HTIconIndexNodes nodes = node->nodesAlongIndexPathConsumedIndexes(path, 0);
    // A full walk yields the starting node plus one node per position, so [2, 5] needs three nodes
    // and an empty path one. Fewer means that some position led nowhere.
    if (nodes.size() != path->length() + 1)
        return std::nullopt;
    return nodes;
}
