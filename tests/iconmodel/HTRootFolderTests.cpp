#include "iconmodel/HTRootFolderWithDock.h"

#include "HTIconTestSupport.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconIndex.h"

#include <gtest/gtest.h>



namespace {

FNIndexPathRef path(std::vector<std::size_t> indexes)
{
    return FNIndexPath::indexPathWithIndexes(std::move(indexes));
}

// Counts the delegate's badging questions and refuses the icons it is told to.
class CountingDelegate : public HTRootFolderDelegate {
public:
    bool rootFolderShouldAllowBadgingForIcon(const std::shared_ptr<HTRootFolder>&, const std::shared_ptr<HTIcon>& icon) override
    {
        ++asked;
        return !refused.count(*icon->leafIdentifier());
    }
    int asked = 0;
    std::set<std::string> refused;
};

class HTRootFolderTest : public HTIconTestCase {
protected:
    void SetUp() override
    {
        root = HTFolder::create<HTRootFolderWithDock>(3, 20);
        dock = HTIconListModel::withFolderMaxIconCount(root, 4);
        root->_setDock(dock);
        root->addNodeObserver(observer);
    }

    HTIconsByName icon;
    std::shared_ptr<HTRootFolderWithDock> root;
    std::shared_ptr<HTIconListModel> dock;
    std::shared_ptr<HTRecordingNodeObserver> observer = std::make_shared<HTRecordingNodeObserver>();
};

} // namespace

// The dock is list 10000: found by index, left out of the pages, reached by paths.
TEST_F(HTRootFolderTest, DockIsListTenThousand)
{
    EXPECT_EQ(root->listAtIndex(kHTIconListIndexDock), dock);
    EXPECT_EQ(root->indexOfList(dock), kHTIconListIndexDock);
    EXPECT_EQ(root->listCount(), 1u);
    dock->addIcon(icon("D"));
    EXPECT_EQ(root->iconAtIndexPath(path({10000, 0})), icon("D"));
    EXPECT_FALSE(root->iconAtIndexPath(path({10000})));
    EXPECT_EQ(root->listContainingIcon(icon("D")), dock);
    EXPECT_TRUE(root->nodeIdentifier().isNone());
    EXPECT_FALSE(root->canRemoveIcons());

    // On a page and in the dock: two paths, the page's first.
    root->addIcon(icon("D"));
    auto paths = root->indexPathsForContainedNodeIdentifierPrefixPath(HTIconNodeIdentifier("D"), HTIconIndex::emptyPath());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->size(), 2u);
    EXPECT_EQ(root->indexPathForIcon(icon("D"))->indexes(), (std::vector<std::size_t>{0, 0}));

    // Operations by path act on the dock; a folder in the dock gets the root folder as parent.
    auto folder = HTFolder::create(3, 9);
    auto folderIcon = HTFolderIcon::withFolder(folder);
    FNIndexPathRef at = path({10000, 1});
    root->placeIconAtIndexPath(folderIcon, at);
    EXPECT_EQ(folder->parentFolder(), root);
    EXPECT_EQ(folderIcon->rootFolder(), root);
    folder->addIcon(icon("F"));
    EXPECT_EQ(root->indexPathForIcon(icon("F"))->indexes(), (std::vector<std::size_t>{10000, 1, 0, 0}));
}

// Moving an icon from a page into the dock reports nothing for it: one part always holds it.
TEST_F(HTRootFolderTest, MovingIntoTheDockReportsNothingForTheIcon)
{
    root->addIcon(icon("A"));
    observer->added.clear();
    dock->addIcon(icon("A"));
    root->removeIconAtIndexPath(path({0, 0}));
    for (const auto& added : observer->added)
        EXPECT_EQ(std::count(added.begin(), added.end(), "A"), 0);
    EXPECT_TRUE(observer->removed.empty());
    EXPECT_EQ(observer->added, (std::vector<std::vector<std::string>>{{"Placeholder: Empty"}}));
    dock->removeIconAtIndex(0);
    EXPECT_EQ(observer->removed, (std::vector<std::vector<std::string>>{{"A"}}));
}

// Compaction keeps the first page and never touches the dock.
TEST_F(HTRootFolderTest, CompactionKeepsTheFirstPageAndTheDock)
{
    root->addEmptyList();
    root->addEmptyList();
    dock->addIcon(icon("D"));
    dock->removeIconAtIndex(0);
    auto first = root->listAtIndex(0);
    root->compactIconsAndLists();
    EXPECT_EQ(root->listCount(), 1u);
    EXPECT_EQ(root->listAtIndex(0), first);
    EXPECT_EQ(dock->numberOfIcons(), 1u);
}

// New icons go together at the end of the first page; its overflow moves onto a page inserted
// right behind it.
TEST_F(HTRootFolderTest, PlaceIconsOnFirstPage)
{
    for (int index = 0; index < 19; ++index)
        root->addIcon(icon("P" + std::to_string(index)));
    root->addEmptyList();
    root->listAtIndex(1)->addIcon(icon("Q"));
    root->placeIconsOnFirstPage({icon("X"), icon("Y")});
    EXPECT_EQ(root->listCount(), 3u);
    EXPECT_EQ(root->iconAtIndexPath(path({0, 18})), icon("X"));
    EXPECT_EQ(root->iconAtIndexPath(path({0, 19})), icon("Y"));
    EXPECT_EQ(root->listAtIndex(1)->icons(), (std::vector<std::shared_ptr<HTIcon>>{icon("P18")}));
    EXPECT_EQ(root->iconAtIndexPath(path({2, 0})), icon("Q"));
}

// A new badging delegate reaches every folder icon; the same delegate again tells nobody.
TEST_F(HTRootFolderTest, BadgingDelegate)
{
    auto folder = HTFolder::create(3, 9);
    auto folderIcon = HTFolderIcon::withFolder(folder);
    root->addIcon(folderIcon);
    auto badged = std::make_shared<HTTestIconDataSource>(1);
    badged->badge = 3;
    auto leaf = std::static_pointer_cast<HTLeafIcon>(icon("B"));
    leaf->addIconDataSource(badged);
    folder->addIcon(leaf);
    EXPECT_EQ(folderIcon->badgeNumberOrString(), FNValue("3"));

    auto delegate = std::make_shared<CountingDelegate>();
    delegate->refused.insert("B");
    root->setDelegate(delegate);
    EXPECT_TRUE(folderIcon->badgeNumberOrString().isNull());
    const int asked = delegate->asked;
    root->setDelegate(delegate);
    EXPECT_EQ(delegate->asked, asked);
}

// A plain root folder refuses a dock.
TEST_F(HTIconTestCase, PlainRootFolderRefusesADock)
{
    auto root = HTFolder::create<HTRootFolder>(3, 20);
    EXPECT_FALSE(root->supportsDock());
    root->_setDock(nullptr);
    EXPECT_THROW(root->_setDock(HTIconListModel::withFolderMaxIconCount(root, 4)), FNInternalInconsistencyException);
    EXPECT_NE(root->nodeDescriptionWithPrefix("").find("R Pages:"), std::string::npos);
}
