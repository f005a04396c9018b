#include "iconmodel/HTIconIndex.h"

#include "HTIconTestSupport.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"

#include <gtest/gtest.h>

namespace {

FNIndexPathRef path(std::vector<std::size_t> indexes)
{
    return FNIndexPath::indexPathWithIndexes(std::move(indexes));
}

std::shared_ptr<HTLeafIcon> leaf(const std::string& identifier)
{
    return HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, identifier);
}

} // namespace

// The icon operations: list and icon index with the not-found index for missing positions,
// subpaths and prefixes sharing the one empty path, and the argument order of the two-index path.
TEST(HTIconIndex, IconOperationsOnPaths)
{
    EXPECT_EQ(HTIconIndex::htListIndex(*HTIconIndex::emptyPath()), kHTIconIndexNotFound);
    EXPECT_EQ(HTIconIndex::htIconIndex(*path({4})), kHTIconIndexNotFound);
    EXPECT_EQ(HTIconIndexPathListIndex(nullptr), kHTIconIndexNotFound);
    EXPECT_EQ(HTIconIndexPathIconIndex(path({4, 7})), 7u);

    const FNIndexPathRef twoIndexes = HTIconIndex::indexPathWithIconIndexListIndex(5, 2);
    EXPECT_EQ(twoIndexes->indexes(), (std::vector<std::size_t>{2, 5}));

    EXPECT_EQ(HTIconIndex::subpathFromPosition(path({1, 2}), 2), HTIconIndex::emptyPath());
    EXPECT_EQ(HTIconIndexPathRelativePath(path({1, 2, 3, 4}))->indexes(), (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(HTIconIndex::indexPathWithPrefixPath(HTIconIndex::emptyPath(), path({})), HTIconIndex::emptyPath());
    EXPECT_EQ(HTIconIndex::indexPathWithPrefixPath(path({3}), path({1, 2}))->indexes(), (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(HTIconIndex::_subpathWithRange(path({1, 2, 3}), 1, 0), HTIconIndex::emptyPath());
    try {
        HTIconIndex::_subpathWithRange(path({1, 2}), 1, 2);
        FAIL() << "a range past the end must assert";
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_NE(std::string(exception.what()).find("constraint violation: range.location(1) + range.length(2) <= self.length(2)"),
                  std::string::npos);
    }
}

// A path is not prefixed by itself; the empty path prefixes every non-empty path only.
TEST(HTIconIndex, PrefixTable)
{
    struct Case {
        std::vector<std::size_t> path, prefix;
        bool prefixed;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2}, false}, {{1, 2}, {1}, true}, {{1, 2}, {2}, false},
        {{1}, {}, true},         {{}, {}, false},     {{1}, {1, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTIconIndex::isPrefixedByPath(*path(c.path), *path(c.prefix)), c.prefixed);
}

// The nodes along a path: the start node, then one per position; positions that lead nowhere end
// the walk and make the helper answer nothing.
TEST_F(HTIconTestCase, NodesAlongIndexPaths)
{
    auto page = HTIconListModel::withFolderMaxIconCount(nullptr, 4);
    page->addIcon(leaf("a"));
    page->addIcon(leaf("b"));

    auto along = HTIconNodesAlongIndexPath(page, path({1}));
    ASSERT_TRUE(along);
    ASSERT_EQ(along->size(), 2u);
    EXPECT_EQ(along->at(0), std::static_pointer_cast<HTIconIndexNode>(page));
    EXPECT_EQ(std::dynamic_pointer_cast<HTIcon>(along->at(1))->leafIdentifier(), "b");

    EXPECT_EQ(page->nodesAlongIndexPathConsumedIndexes(path({2}), 0).size(), 1u);
    EXPECT_FALSE(HTIconNodesAlongIndexPath(page, path({2})));
    EXPECT_FALSE(HTIconNodesAlongIndexPath(page, path({kHTIconIndexNotFound})));
    // Past a leaf icon there is nothing to walk into.
    EXPECT_FALSE(HTIconNodesAlongIndexPath(page, path({0, 0})));
    auto empty = HTIconNodesAlongIndexPath(page, HTIconIndex::emptyPath());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 1u);
}
