#pragma once

#include "foundation/FNIndexPath.h"
#include "iconmodel/HTIconIndexNode.h"

#include <cstddef>
#include <memory>
#include <string>

// A missing list or icon index, the largest signed 32-bit value.
inline constexpr std::size_t kHTIconIndexNotFound = 2147483647;

// The icon operations on index paths: position 0 is the list index, position 1 the icon index,
// and the positions from 2 on the path inside the folder at that position.
class HTIconIndex {
public:
    // The one shared empty path.
    static const FNIndexPathRef& emptyPath();
    // [list index, icon index]: the icon index comes first as an argument.
    static FNIndexPathRef indexPathWithIconIndexListIndex(std::size_t iconIndex, std::size_t listIndex);

    static std::size_t htListIndex(const FNIndexPath& path);
    static std::size_t htIconIndex(const FNIndexPath& path);
    // The positions from location, length of them; the shared empty path for length 0. A range
    // past the end is a programming error.
    static FNIndexPathRef _subpathWithRange(const FNIndexPathRef& path, std::size_t location, std::size_t length);
    static FNIndexPathRef subpathFromPosition(const FNIndexPathRef& path, std::size_t position);
    // The prefix's positions followed by the path's.
    static FNIndexPathRef indexPathWithPrefixPath(const FNIndexPathRef& path, const FNIndexPathRef& prefix);
    // Whether the prefix is shorter than the path and matches its first positions.
    static bool isPrefixedByPath(const FNIndexPath& path, const FNIndexPath& prefix);
};

// The list and icon index of a path, or the not-found index for no path.
std::size_t HTIconIndexPathListIndex(const FNIndexPathRef& path);
std::size_t HTIconIndexPathIconIndex(const FNIndexPathRef& path);
// The path inside the folder at the path's position.
FNIndexPathRef HTIconIndexPathRelativePath(const FNIndexPathRef& path);
// The nodes along the path from the node, only when every position led somewhere; else nothing.
std::optional<HTIconIndexNodes> HTIconNodesAlongIndexPath(const std::shared_ptr<HTIconIndexNode>& node,
                                                          const FNIndexPathRef& path);
