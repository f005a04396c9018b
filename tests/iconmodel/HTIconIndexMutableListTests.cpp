#include "iconmodel/HTIconIndexMutableList.h"

#include "HTIconTestSupport.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Texts = std::vector<std::string>;

// Records what the list reports to its owner.
class RecordingOwner : public HTIconIndexMutableListObserver {
public:
    void listDidAddContainedNodeIdentifiers(HTIconIndexMutableList*, const HTIconNodeIdentifierSet& identifiers) override
    {
        added.push_back(HTRecordingNodeObserver::texts(identifiers));
    }
    void listDidRemoveContainedNodeIdentifiers(HTIconIndexMutableList*, const HTIconNodeIdentifierSet& identifiers) override
    {
        removed.push_back(HTRecordingNodeObserver::texts(identifiers));
    }
    std::vector<Texts> added;
    std::vector<Texts> removed;
};

class HTIconIndexMutableListTest : public HTIconTestCase {
protected:
    void SetUp() override { list->setObserver(&owner); }
    void TearDown() override { list->setObserver(nullptr); }

    // A page holding the leaves, to stand as a member that contains several identifiers.
    std::shared_ptr<HTIconListModel> pageOf(std::initializer_list<const char*> identifiers)
    {
        auto page = HTIconListModel::withFolderMaxIconCount(nullptr, 10);
        for (const char* identifier : identifiers)
            page->addIcon(leaf(identifier));
        return page;
    }

    RecordingOwner owner;
    std::shared_ptr<HTIconIndexMutableList> list = std::make_shared<HTIconIndexMutableList>();
};

} // namespace

// A node held at two positions is indexed and reported once; it stays until its last position goes.
TEST_F(HTIconIndexMutableListTest, NodeAtSeveralPositionsIsIndexedOnce)
{
    auto a = leaf("a");
    list->addNode(a);
    list->addNode(a);
    EXPECT_EQ(owner.added, (std::vector<Texts>{{"a"}}));
    EXPECT_EQ(list->count(), 2u);

    list->removeNodesAtIndexes({0});
    EXPECT_TRUE(list->containsNodeIdentifier(HTIconNodeIdentifier("a")));
    EXPECT_TRUE(owner.removed.empty());
    list->replaceNodeAtIndexWithNode(0, leaf("b"));
    EXPECT_EQ(owner.removed, (std::vector<Texts>{{"a"}}));
    EXPECT_FALSE(list->containsNodeIdentifier(HTIconNodeIdentifier("a")));

    list->addNode(a);
    list->addNode(a);
    owner.removed.clear();
    list->removeNode(a.get());
    EXPECT_EQ(list->count(), 1u);
    EXPECT_EQ(owner.removed, (std::vector<Texts>{{"a"}}));
}

// Replacing a leaf icon by an equal one (same leaf identifier) reports nothing and keeps the first.
TEST_F(HTIconIndexMutableListTest, ReplacingByAnEqualLeafReportsNothing)
{
    auto first = leaf("a");
    list->addNode(first);
    owner.added.clear();
    list->replaceNodeAtIndexWithNode(0, leaf("a"));
    EXPECT_TRUE(owner.added.empty());
    EXPECT_TRUE(owner.removed.empty());
    auto paths = list->indexPathsForContainedNodeIdentifierPrefixPath(HTIconNodeIdentifier("a"), HTIconIndex::emptyPath());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->size(), 1u);
}

// The first position of an equal node stays right through every kind of change, including for a
// distinct copy of a held leaf and after the last position holding it went.
TEST_F(HTIconIndexMutableListTest, PositionsOfEqualNodesFollowEveryChange)
{
    auto a = leaf("a"), b = leaf("b"), c = leaf("c");
    auto page = pageOf({"x"});
    const auto positions = [&] {
        std::vector<std::size_t> found;
        for (const auto& node : {leaf("a"), leaf("b"), leaf("c"), leaf("d")})
            found.push_back(list->indexOfNode(node.get()));
        found.push_back(list->indexOfNode(page.get()));
        found.push_back(list->indexOfNode(pageOf({"x"}).get()));
        return found;
    };
    const std::size_t none = kHTIconIndexNotFound;
    using Positions = std::vector<std::size_t>;

    list->addNode(a);
    list->addNode(page);
    list->insertNodeAtIndex(b, 0);
    list->addNode(a);
    EXPECT_EQ(positions(), (Positions{1, 0, none, none, 2, none}));
    list->replaceNodeAtIndexWithNode(1, c);
    EXPECT_EQ(positions(), (Positions{3, 0, 1, none, 2, none}));
    list->removeNodesAtIndexes({0, 3});
    EXPECT_EQ(positions(), (Positions{none, none, 0, none, 1, none}));
    list->addNode(leaf("a"));
    list->addNode(leaf("a"));
    list->removeNode(a.get());
    EXPECT_EQ(positions(), (Positions{none, none, 0, none, 1, none}));
    list->sortUsingComparator([](const auto& left, const auto& right) { return left.get() > right.get(); });
    const bool pageFirst = static_cast<const HTIconIndexNode*>(page.get()) > static_cast<const HTIconIndexNode*>(c.get());
    EXPECT_EQ(list->indexOfNode(page.get()), pageFirst ? 0u : 1u);
    list->removeNode(page.get());
    EXPECT_EQ(positions(), (Positions{none, none, 0, none, none, none}));
    list->removeAllNodes();
    EXPECT_EQ(positions(), (Positions{none, none, none, none, none, none}));
    list->addNode(b);
    EXPECT_EQ(positions(), (Positions{none, 0, none, none, none, none}));
}

// An identifier contained by two members is reported added by each, removed only with the last.
TEST_F(HTIconIndexMutableListTest, SharedIdentifierIsRemovedWithItsLastMember)
{
    auto one = pageOf({"a", "b"});
    auto two = pageOf({"a"});
    list->addNode(one);
    list->addNode(two);
    ASSERT_EQ(owner.added.size(), 2u);
    EXPECT_TRUE(std::count(owner.added[1].begin(), owner.added[1].end(), "a"));

    list->removeNode(one.get());
    ASSERT_EQ(owner.removed.size(), 1u);
    EXPECT_FALSE(std::count(owner.removed[0].begin(), owner.removed[0].end(), "a"));
    EXPECT_TRUE(std::count(owner.removed[0].begin(), owner.removed[0].end(), "b"));
    list->removeNode(two.get());
    EXPECT_TRUE(std::count(owner.removed[1].begin(), owner.removed[1].end(), "a"));
    EXPECT_TRUE(list->containedNodeIdentifiers().empty());
}

// An identifier of three members keeps the paths of those left through each removal, whichever
// goes, and leaves the index with the last.
TEST_F(HTIconIndexMutableListTest, IdentifierOfSeveralMembersFollowsEachRemoval)
{
    auto one = pageOf({"a"});
    auto two = pageOf({"b", "a"});
    auto three = pageOf({"a"});
    list->addNode(one);
    list->addNode(two);
    list->addNode(three);
    const auto pathsOfA = [&] {
        std::vector<std::vector<std::size_t>> found;
        if (auto paths = list->indexPathsForContainedNodeIdentifierPrefixPath(HTIconNodeIdentifier("a"), HTIconIndex::emptyPath()))
            for (const auto& path : *paths)
                found.push_back(path->indexes());
        std::sort(found.begin(), found.end());
        return found;
    };
    using Paths = std::vector<std::vector<std::size_t>>;
    EXPECT_EQ(pathsOfA(), (Paths{{0, 0}, {1, 1}, {2, 0}}));

    list->removeNode(two.get());
    EXPECT_EQ(pathsOfA(), (Paths{{0, 0}, {1, 0}}));
    list->removeNode(one.get());
    EXPECT_EQ(pathsOfA(), (Paths{{0, 0}}));
    EXPECT_TRUE(list->containsNodeIdentifier(HTIconNodeIdentifier("a")));
    list->removeNode(three.get());
    EXPECT_TRUE(pathsOfA().empty());
    EXPECT_FALSE(list->containsNodeIdentifier(HTIconNodeIdentifier("a")));
    // Each page goes with its own identifier; "a" only with the last.
    ASSERT_EQ(owner.removed.size(), 3u);
    const auto reportsA = [&](std::size_t report) { return std::count(owner.removed[report].begin(), owner.removed[report].end(), "a"); };
    EXPECT_TRUE(std::count(owner.removed[0].begin(), owner.removed[0].end(), "b"));
    EXPECT_FALSE(reportsA(0));
    EXPECT_FALSE(reportsA(1));
    EXPECT_TRUE(reportsA(2));
}

// Changes below a member climb into the list's index and on to its owner.
TEST_F(HTIconIndexMutableListTest, MemberReportsUpdateTheIndex)
{
    auto page = pageOf({"a"});
    list->addNode(page);
    owner.added.clear();
    page->addIcon(leaf("z"));
    EXPECT_EQ(owner.added, (std::vector<Texts>{{"z"}}));
    EXPECT_TRUE(list->containsNodeIdentifier(HTIconNodeIdentifier("z")));
    page->removeIconAtIndex(0);
    EXPECT_FALSE(list->containsNodeIdentifier(HTIconNodeIdentifier("a")));
    EXPECT_TRUE(list->containsNodeIdentifier(HTIconNodeIdentifier("Placeholder: Empty")));
}

// The paths of an identifier held by one member at two positions name the first position only.
TEST_F(HTIconIndexMutableListTest, PathsNameTheFirstPositionOfAMember)
{
    auto page = pageOf({"x", "y"});
    list->addNode(leaf("q"));
    list->addNode(page);
    list->addNode(page);
    auto paths = list->indexPathsForContainedNodeIdentifierPrefixPath(HTIconNodeIdentifier("y"),
                                                                      FNIndexPath::indexPathWithIndex(7));
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->size(), 1u);
    EXPECT_EQ((*paths->begin())->indexes(), (std::vector<std::size_t>{7, 1, 1}));
    EXPECT_FALSE(list->indexPathsForContainedNodeIdentifierPrefixPath(HTIconNodeIdentifier("none"), HTIconIndex::emptyPath()));
    EXPECT_THROW(list->indexPathsForContainedNodeIdentifierPrefixPath(HTIconNodeIdentifier("y"), nullptr),
                 FNInternalInconsistencyException);
}

// Removing everything reports every indexed identifier and unregisters from the members.
TEST_F(HTIconIndexMutableListTest, RemoveAllNodesReportsEverything)
{
    auto page = pageOf({"a"});
    list->addNode(page);
    list->addNode(leaf("b"));
    list->removeAllNodes();
    ASSERT_EQ(owner.removed.size(), 1u);
    EXPECT_EQ(owner.removed[0].size(), 3u);
    owner.added.clear();
    page->addIcon(leaf("c"));
    EXPECT_TRUE(owner.added.empty());
}

// A removal report for an identifier nobody contained is a programming error naming the owner.
TEST_F(HTIconIndexMutableListTest, UnknownRemovalAsserts)
{
    auto a = leaf("a");
    list->addNode(a);
    try {
        list->nodeDidRemoveContainedNodeIdentifiers(a, {HTIconNodeIdentifier("ghost")});
        FAIL();
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_NE(std::string(exception.what()).find("no containing nodes known for removedNodeIdentifier=ghost"),
                  std::string::npos);
    }
}

// The index description lists each identifier with its containing members.
TEST_F(HTIconIndexMutableListTest, IndexDescription)
{
    list->addNode(leaf("b"));
    list->addNode(leaf("a"));
    EXPECT_EQ(list->indexDescriptionWithPrefix("> "), "> Index: a -> a  |  b -> b");
}
