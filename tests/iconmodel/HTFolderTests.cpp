#include "iconmodel/HTFolder.h"

#include "HTIconTestSupport.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTPlaceholderIcon.h"

#include <gtest/gtest.h>

#include <map>

namespace {

FNIndexPathRef path(std::vector<std::size_t> indexes)
{
    return FNIndexPath::indexPathWithIndexes(std::move(indexes));
}

// Records the page changes a folder reports.
class RecordingFolderObserver : public HTFolderObserver {
public:
    void folderDidAddList(const std::shared_ptr<HTFolder>& folder, const std::shared_ptr<HTIconListModel>& list) override
    {
        events.push_back("+" + std::to_string(folder->indexOfList(list)));
    }
    void folderDidRemoveListsAtIndexes(const std::shared_ptr<HTFolder>&, const std::vector<std::shared_ptr<HTIconListModel>>&,
                                       const std::set<std::size_t>& indexes) override
    {
        std::string text = "-";
        for (std::size_t index : indexes)
            text += std::to_string(index);
        events.push_back(text);
    }
    std::vector<std::string> events;
};

class HTFolderTest : public HTIconTestCase {
protected:
    // A folder of pages written like {"A B", "C"}.
    std::shared_ptr<HTFolder> folderOf(std::vector<std::string> pages, std::uint32_t maxLists, std::uint32_t maxIcons)
    {
        auto folder = HTFolder::create(maxLists, maxIcons);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0)
                folder->addEmptyList();
            for (char c : pages[page])
                if (c != ' ')
                    folder->listAtIndex(page)->addIcon(icon(std::string(1, c)));
        }
        return folder;
    }
    static std::vector<std::string> rows(const HTFolder& folder)
    {
        std::vector<std::string> rows;
        for (const auto& list : folder.lists()) {
            std::string row;
            for (const auto& icon : list->icons())
                row += (row.empty() ? "" : " ") + (icon->isEmptyPlaceholder() ? std::string("_") : *icon->leafIdentifier());
            rows.push_back(row);
        }
        return rows;
    }
    HTIconsByName icon;
    std::map<std::string, std::shared_ptr<HTIcon>>& icons = icon.icons;
};

} // namespace

// A folder made without capacities has one empty page of capacity 0: nothing can be added, an
// insertion hands the icon back, a path past the last page still appends a page.
TEST_F(HTFolderTest, FolderWithoutCapacities)
{
    auto folder = HTFolder::create();
    EXPECT_EQ(folder->listCount(), 1u);
    EXPECT_FALSE(folder->addIcon(icon("A")));
    FNIndexPathRef at = path({0, 0});
    EXPECT_EQ(folder->insertIconAtIndexPath(icon("A"), at), icon("A"));
    FNIndexPathRef beyond = path({3, 0});
    folder->placeIconAtIndexPath(icon("A"), beyond);
    EXPECT_EQ(folder->listCount(), 2u);
}

// A path beyond the last page appends an empty page and the path names where the icon went.
TEST_F(HTFolderTest, PathBeyondTheLastPageAppendsOne)
{
    auto folder = folderOf({"A", "B"}, 5, 4);
    FNIndexPathRef at = path({5, 2});
    EXPECT_FALSE(folder->insertIconAtIndexPath(icon("X"), at));
    EXPECT_EQ(at->indexes(), (std::vector<std::size_t>{2, 0}));
    EXPECT_EQ(rows(*folder), (std::vector<std::string>{"A", "B", "X"}));
}

// Cascades: full pages pass their last icon to the next page's start and the last spills onto a
// new page; at the page maximum the spilled icon is given up; an index past a page's capacity uses
// its last slot.
TEST_F(HTFolderTest, CascadeTable)
{
    struct Case {
        std::vector<std::string> pages;
        std::uint32_t maxLists;
        std::size_t list, index;
        std::vector<std::string> after;
        const char* answer;
    };
    const Case cases[] = {
        {{"ABC", "DEF"}, 3, 0, 0, {"X A B", "C D E", "F"}, "F"},
        {{"ABC", "DEF"}, 2, 0, 0, {"X A B", "C D E"}, "F"},
        {{"ABC", "D"}, 3, 0, 1, {"A X B", "C D"}, "nil"},
        {{"AB", "D"}, 3, 0, 9, {"A B X", "D"}, "nil"},
        {{"ABC"}, 3, 0, 9, {"A B X", "C"}, "C"},
        {{"ABC"}, 3, 4, 0, {"A B C", "X"}, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages.front() + " into " + std::to_string(c.list) + "," + std::to_string(c.index));
        auto folder = folderOf(c.pages, c.maxLists, 3);
        for (const auto& entry : icons)
            entry.second->getIconImage(2);
        auto left = folder->performCascadingIconInsertionListIndexIconIndex(icon("X"), c.list, c.index);
        EXPECT_EQ(rows(*folder), c.after);
        EXPECT_EQ(left ? *left->leafIdentifier() : std::string("nil"), c.answer);
        // An icon the folder gives up has its images purged; one put on a new page keeps them.
        if (left) {
            EXPECT_EQ(left->getCachedIconImage(2) == nullptr, !folder->indexPathForIcon(left));
        }
    }
}

// The first free slot, avoiding the first page or not, at the page maximum.
TEST_F(HTFolderTest, FirstFreeSlotAvoidingTheFirstPage)
{
    auto roomy = folderOf({"AB", "CDE"}, 2, 3);
    EXPECT_EQ(roomy->indexPathForFirstFreeSlotAvoidingFirstList(true)->indexes(), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(roomy->indexPathForFirstFreeSlotAvoidingFirstList(false)->indexes(), (std::vector<std::size_t>{0, 2}));
    auto full = folderOf({"ABC", "DEF"}, 2, 3);
    EXPECT_EQ(full->indexPathForFirstFreeSlotAvoidingFirstList(true)->indexes(),
              (std::vector<std::size_t>{0, kHTIconIndexNotFound}));
    EXPECT_FALSE(full->indexPathForFirstFreeSlotAvoidingFirstList(false));
    EXPECT_FALSE(full->addIcon(icon("X")));
    EXPECT_TRUE(full->isFull());
    auto growing = folderOf({"ABC"}, 2, 3);
    EXPECT_EQ(growing->addIcon(icon("X"))->indexes(), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(rows(*growing), (std::vector<std::string>{"A B C", "X"}));
}

// A hole in a page at its capacity takes the added icon, so the answered path holds it.
TEST_F(HTFolderTest, AddingIntoAHoleOfAFullPage)
{
    auto folder = folderOf({"ABC"}, 1, 3);
    folder->removeIconAtIndexPath(path({0, 1}));
    auto added = folder->addIcon(icon("X"));
    ASSERT_TRUE(added);
    EXPECT_EQ(folder->iconAtIndexPath(added), icon("X"));
}

// Compaction leaves exactly one empty page; observers hear the removal and the new page.
TEST_F(HTFolderTest, CompactingEmptyPages)
{
    auto several = folderOf({"", "", ""}, 5, 3);
    EXPECT_TRUE(several->compactLists());
    EXPECT_EQ(several->listCount(), 1u);
    auto one = folderOf({""}, 5, 3);
    auto observer = std::make_shared<RecordingFolderObserver>();
    one->addFolderObserver(observer);
    auto before = one->listAtIndex(0);
    EXPECT_FALSE(one->compactLists());
    EXPECT_NE(one->listAtIndex(0), before);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"-0", "+0"}));

    auto holes = folderOf({"AB", "C"}, 5, 3);
    holes->removeIconAtIndexPath(path({1, 0}));
    holes->removeIconAtIndexPath(path({0, 0}));
    holes->compactIconsAndLists();
    EXPECT_EQ(rows(*holes), (std::vector<std::string>{"B"}));
}

// Coalesced changes: a removal and an addition of one icon cancel; nested requests report once at
// the last stop; a forced stop reports even nothing.
TEST_F(HTFolderTest, CoalescingFoldsChanges)
{
    auto folder = folderOf({"AB"}, 3, 4);
    auto folderIcon = HTFolderIcon::withFolder(folder);
    auto observer = std::make_shared<HTRecordingIconObserver>();
    folderIcon->addObserver(observer);

    folder->startCoalescingContentChangesWithRequestID("R");
    folder->startCoalescingContentChangesWithRequestID("R");
    folder->listAtIndex(0)->removeIcon(icon("A"));
    std::size_t at = 0;
    folder->listAtIndex(0)->placeIconAtIndex(icon("A"), at);
    folder->listAtIndex(0)->addIcon(icon("C"));
    folder->stopCoalescingContentChangesForRequestID("R");
    EXPECT_EQ(observer->count("image"), 0u);
    EXPECT_TRUE(folder->isCoalescingContentChanges());
    folder->stopCoalescingContentChangesForRequestID("R");
    EXPECT_EQ(observer->count("image"), 1u);
    EXPECT_TRUE(icon("C")->hasObserver(folderIcon.get()));

    folder->startCoalescingContentChangesWithRequestID("S");
    folder->stopCoalescingContentChangesForRequestIDForceReload("S", true);
    EXPECT_EQ(observer->count("image"), 2u) << "a forced stop tells the icon with nothing collected";
    folder->stopCoalescingContentChangesForRequestID("never started");
    EXPECT_EQ(observer->count("image"), 2u);
}

// Names: a new string object with equal text counts as a change and drops the default key; the
// very same object does nothing.
TEST_F(HTFolderTest, DisplayNames)
{
    auto folder = folderOf({"A"}, 3, 4);
    auto name = std::make_shared<const std::string>("Games");
    folder->setDisplayName(name);
    folder->setDefaultDisplayName("GAMES");
    folder->markIconStateClean();
    folder->setDisplayName(name);
    EXPECT_EQ(folder->defaultDisplayName(), "GAMES");
    EXPECT_FALSE(folder->isIconStateDirty());
    folder->setDisplayName(std::make_shared<const std::string>("Games"));
    EXPECT_FALSE(folder->defaultDisplayName());
    EXPECT_TRUE(folder->isIconStateDirty());
}

// Paths into sub-folders: the nodes along them, icons at them, holes, and the smaller of two paths.
TEST_F(HTFolderTest, PathsReachIntoSubFolders)
{
    auto inner = folderOf({"XY"}, 3, 4);
    auto innerIcon = HTFolderIcon::withFolder(inner);
    auto outer = folderOf({"AB", "C"}, 3, 4);
    outer->listAtIndex(1)->addIcon(innerIcon);
    EXPECT_EQ(inner->parentFolder(), outer);

    EXPECT_EQ(outer->iconAtIndexPath(path({1, 1, 0, 1})), icon("Y"));
    EXPECT_EQ(outer->indexPathForIcon(icon("Y"))->indexes(), (std::vector<std::size_t>{1, 1, 0, 1}));
    EXPECT_EQ(outer->iconAtIndexPath(path({1})), nullptr) << "a path ending at a page";
    EXPECT_EQ(inner->iconAtIndexPath(HTIconIndex::emptyPath()), innerIcon);
    auto along = HTIconNodesAlongIndexPath(outer, path({1, 1, 0, 1}));
    ASSERT_TRUE(along);
    EXPECT_EQ(along->size(), 5u);
    EXPECT_EQ(along->at(2), std::static_pointer_cast<HTIconIndexNode>(innerIcon));

    FNIndexPathRef deep = path({1, 1, 0, 3});
    outer->placeIconAtIndexPath(icon("Z"), deep);
    EXPECT_EQ(deep->indexes(), (std::vector<std::size_t>{1, 1, 0, 2}));
    outer->removeIconAtIndexPath(path({1, 1, 0, 0}));
    EXPECT_TRUE(outer->iconAtIndexPath(path({1, 1, 0, 0}))->isEmptyPlaceholder());
    FNIndexPathRef relative;
    EXPECT_EQ(outer->folderContainingIndexPathRelativeIndexPath(path({1, 1, 0, 0}), &relative), inner);
    EXPECT_EQ(relative->indexes(), (std::vector<std::size_t>{0, 0}));
    EXPECT_FALSE(outer->folderContainingIndexPathRelativeIndexPath(path({0, 0, 1}), &relative));

    outer->listAtIndex(1)->addIcon(icon("A"));
    EXPECT_EQ(outer->indexPathForIcon(icon("A"))->indexes(), (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(outer->leafIcons().size(), 5u);
    EXPECT_EQ(outer->folderIcons().size(), 1u);
    EXPECT_THROW(inner->addIcon(innerIcon), FNInternalInconsistencyException);
}

// Placeholders stand for the icon they refer to when asked to include them.
TEST_F(HTFolderTest, PathsOfPlaceholders)
{
    auto folder = folderOf({"AB"}, 3, 4);
    auto dragged = icon("D");
    std::size_t at = 1;
    folder->listAtIndex(0)->placeIconAtIndex(HTPlaceholderIcon::grabbedIconPlaceholder(), at);
    HTPlaceholderIcon::setGrabbedIcon(dragged);
    EXPECT_FALSE(folder->indexPathForIconIncludingPlaceholders(dragged, false));
    EXPECT_EQ(folder->indexPathForIconIncludingPlaceholders(dragged, true)->indexes(), (std::vector<std::size_t>{0, 1}));
    auto travelling = icon("T");
    folder->listAtIndex(0)->addIcon(HTPlaceholderIcon::placeholderForIcon(travelling));
    EXPECT_EQ(folder->indexPathForIconIncludingPlaceholders(travelling, true)->indexes(), (std::vector<std::size_t>{0, 2}));
}

// Sorting by name refills the pages from the first and closes holes.
TEST_F(HTFolderTest, SortByName)
{
    std::vector<std::shared_ptr<HTTestIconDataSource>> names;
    for (const char* name : {"A", "B", "C", "D"}) {
        names.push_back(std::make_shared<HTTestIconDataSource>(1, name));
        std::static_pointer_cast<HTLeafIcon>(icon(name))->addIconDataSource(names.back());
    }
    auto folder = folderOf({"DBC", "A"}, 3, 3);
    folder->removeIconAtIndexPath(path({0, 1}));
    folder->sort();
    EXPECT_EQ(rows(*folder), (std::vector<std::string>{"A C D"}));
}
