#include "iconmodel/HTIconListModel.h"

#include "HTIconTestSupport.h"

#include "foundation/FNLog.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTPlaceholderIcon.h"

#include <gtest/gtest.h>



namespace {

// Records the page's icon changes as short texts: "+A", "B>X", "-C".
class RecordingListObserver : public HTIconListModelObserver {
public:
    void iconListDidAddIcon(const std::shared_ptr<HTIconListModel>&, const std::shared_ptr<HTIcon>& icon) override
    {
        events.push_back("+" + name(icon));
    }
    void iconListDidReplaceIconWithIcon(const std::shared_ptr<HTIconListModel>&, const std::shared_ptr<HTIcon>& oldIcon,
                                        const std::shared_ptr<HTIcon>& newIcon) override
    {
        events.push_back(name(oldIcon) + ">" + name(newIcon));
        if (folder)
            coalescing.push_back(folder->isCoalescingContentChanges());
    }
    void iconListDidRemoveIcon(const std::shared_ptr<HTIconListModel>&, const std::shared_ptr<HTIcon>& icon) override
    {
        events.push_back("-" + name(icon));
    }
    static std::string name(const std::shared_ptr<HTIcon>& icon)
    {
        if (!icon)
            return "nil";
        if (icon->isEmptyPlaceholder())
            return "_";
        return icon->leafIdentifier().value_or("?");
    }
    std::vector<std::string> events;
    std::shared_ptr<HTFolder> folder;
    std::vector<bool> coalescing;
};

// A page that refuses the icon "F".
class RefusingListModel : public HTIconListModel {
public:
    using HTIconListModel::HTIconListModel;
    bool allowsAddingIcon(const std::shared_ptr<HTIcon>& icon) const override { return icon->leafIdentifier() != "F"; }
};

class HTIconListModelTest : public HTIconTestCase {
protected:
    // A page from a row like "A B _ C": letters are icons, "_" a hole.
    std::shared_ptr<HTIconListModel> page(const std::string& row, std::uint32_t capacity)
    {
        auto page = HTIconListModel::withFolderMaxIconCount(folder, capacity);
        std::vector<std::size_t> holes;
        for (char c : row) {
            if (c == ' ')
                continue;
            if (c == '_')
                holes.push_back(page->numberOfIcons());
            page->addIcon(icon(std::string(1, c == '_' ? '#' : c)));
        }
        for (std::size_t hole : holes)
            page->removeIconAtIndex(hole);
        page->markIconStateClean();
        page->addListObserver(observer);
        return page;
    }
    static std::string row(const HTIconListModel& page)
    {
        std::string text;
        for (const auto& icon : page.icons())
            text += (text.empty() ? "" : " ") + (icon->isEmptyPlaceholder() ? std::string("_") : *icon->leafIdentifier());
        return text;
    }

    HTIconsByName icon;
    std::shared_ptr<HTFolder> folder = std::make_shared<HTFolder>();
    std::shared_ptr<RecordingListObserver> observer = std::make_shared<RecordingListObserver>();
};

} // namespace

// Insertion shifts up to the first hole, pushes the last icon off a full page, appends past the end
// within capacity and hands the icon back past it.
TEST_F(HTIconListModelTest, InsertionTable)
{
    struct Case {
        const char* before;
        std::uint32_t capacity;
        std::size_t at;
        const char* after;
        const char* answer;
        std::size_t position;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"A B C _ D", 6, 1, "A X B C D", "nil", 1, {"B>X", "C>B", "+C"}},
        {"A B C D", 4, 0, "X A B C", "D", 0, {"A>X", "B>A", "C>B", "D>C"}},
        {"A B C D", 4, 4, "A B C D", "X", 4, {}},
        {"A B C D", 4, 9, "A B C D", "X", 9, {}},
        {"A B", 10, 7, "A B X", "nil", 2, {"+X"}},
        {"A B", 4, 7, "A B", "X", 7, {}},
        {"A B", 4, 2, "A B X", "nil", 2, {"+X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " insert at " + std::to_string(c.at));
        auto list = page(c.before, c.capacity);
        std::size_t position = c.at;
        auto left = list->insertIconAtIndex(icon("X"), position);
        EXPECT_EQ(row(*list), c.after);
        EXPECT_EQ(RecordingListObserver::name(left), c.answer);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(observer->events, c.events);
        EXPECT_TRUE(list->isIconStateDirty());
        EXPECT_FALSE(folder->isCoalescingContentChanges());
        observer->events.clear();
    }
}

// The events of a shift over a hole: one replacement per moved slot, the hole filled by addition.
TEST_F(HTIconListModelTest, ShiftEvents)
{
    auto list = page("A B C _ D", 6);
    observer->folder = folder;
    std::size_t position = 1;
    list->insertIconAtIndex(icon("X"), position);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"B>X", "C>B", "+C"}));
    EXPECT_EQ(observer->coalescing, (std::vector<bool>{true, true})) << "the folder folds the shift into one burst";
}

// Placing over a hole adds, over another icon replaces, over an equal icon tells nobody, and past
// the capacity places nothing.
TEST_F(HTIconListModelTest, PlacementTable)
{
    struct Case {
        const char* before;
        std::size_t at;
        const char* placed;
        const char* after;
        const char* displaced;
        std::size_t position;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"A _ C", 1, "X", "A X C", "nil", 1, {"+X"}},
        {"A B C", 1, "X", "A X C", "B", 1, {"B>X"}},
        {"A B C", 1, "B", "A B C", "B", 1, {}},
        {"A B C", 6, "X", "A B C X", "nil", 3, {"+X"}},
        {"A B C", 8, "X", "A B C", "nil", kHTIconIndexNotFound, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " place " + c.placed + " at " + std::to_string(c.at));
        auto list = page(c.before, 8);
        std::size_t position = c.at;
        auto displaced = list->placeIconAtIndex(icon(c.placed), position);
        EXPECT_EQ(row(*list), c.after);
        EXPECT_EQ(RecordingListObserver::name(displaced), c.displaced);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(observer->events, c.events);
        observer->events.clear();
    }
}

// Holes: removal keeps the slot count, iconAtIndex hides holes, compaction removes them at once
// and tells once, and a page of only holes is empty and compacts to nothing.
TEST_F(HTIconListModelTest, HolesAndCompaction)
{
    auto list = page("A B C", 5);
    list->removeIconAtIndex(1);
    EXPECT_EQ(observer->events, std::vector<std::string>{"-B"});
    EXPECT_EQ(list->numberOfIcons(), 3u);
    EXPECT_FALSE(list->iconAtIndex(1));
    EXPECT_FALSE(list->iconAtIndex(9));
    EXPECT_TRUE(list->needsCompacting());
    list->removeIconAtIndex(9);
    EXPECT_EQ(list->numberOfIcons(), 3u);
    list->markIconStateClean();
    EXPECT_EQ(list->compactIcons(), 1u);
    EXPECT_EQ(row(*list), "A C");
    EXPECT_FALSE(list->isIconStateDirty()) << "compaction does not dirty the page";
    EXPECT_EQ(list->compactIcons(), kHTIconIndexNotFound);

    auto holes = page("A B", 5);
    holes->removeIconAtIndex(0);
    holes->removeIconAtIndex(1);
    EXPECT_TRUE(holes->isEmpty());
    observer->events.clear();
    EXPECT_EQ(holes->compactIcons(), 0u);
    EXPECT_EQ(holes->numberOfIcons(), 0u);
    EXPECT_EQ(observer->events, std::vector<std::string>{"-_"});
    EXPECT_TRUE(holes->isEmpty());
}

// Free slots: a placeholder standing for a dragged icon before later holes, full pages, and
// appends that never fill a hole.
TEST_F(HTIconListModelTest, FreeSlotsAndAppends)
{
    auto list = page("A B C _", 6);
    std::size_t at = 1;
    list->placeIconAtIndex(HTPlaceholderIcon::grabbedIconPlaceholder(), at);
    EXPECT_EQ(list->firstFreeSlotIndex(), 1u);
    EXPECT_EQ(page("A B C D", 4)->firstFreeSlotIndex(), kHTIconIndexNotFound);
    EXPECT_TRUE(page("A B C D", 4)->isFull());
    EXPECT_EQ(page("A B C", 4)->firstFreeSlotIndex(), 3u);

    auto full = page("A B C _", 4);
    EXPECT_FALSE(full->addIcon(icon("X")));
    EXPECT_EQ(row(*full), "A B C _");
    auto room = page("A", 4);
    EXPECT_TRUE(room->addIconAsDirty(icon("X"), false));
    EXPECT_FALSE(room->isIconStateDirty());
}

// A page that refuses an icon logs it and answers NO.
TEST_F(HTIconListModelTest, RefusedIconsAreLogged)
{
    FNLogCapture log;
    auto list = std::make_shared<RefusingListModel>(nullptr, 4);
    EXPECT_FALSE(list->addIcon(icon("F")));
    EXPECT_TRUE(log.contains("-[HTIconListModel addIcon:asDirty:] ERROR: icon of class HTLeafIcon cannot be added to this model: <"));
    EXPECT_TRUE(log.contains("RefusingListModel: 0x"));
    EXPECT_EQ(list->numberOfIcons(), 0u);
}

// The page as a node: its identifier, what it contains, the paths below it and its reports.
TEST_F(HTIconListModelTest, PageAsANode)
{
    auto list = page("A B", 4);
    auto nodeObserver = std::make_shared<HTRecordingNodeObserver>();
    list->addNodeObserver(nodeObserver);
    list->addNodeObserver(nodeObserver);
    EXPECT_TRUE(list->containsNodeIdentifier(list->nodeIdentifier()));
    EXPECT_TRUE(list->containsNodeIdentifier(HTIconNodeIdentifier("B")));
    EXPECT_EQ(list->containedNodeIdentifiers().size(), 3u);
    auto paths = list->indexPathsForContainedNodeIdentifierPrefixPath(HTIconNodeIdentifier("B"), FNIndexPath::indexPathWithIndex(3));
    ASSERT_TRUE(paths);
    EXPECT_EQ((*paths->begin())->indexes(), (std::vector<std::size_t>{3, 1}));

    list->addIcon(icon("C"));
    list->removeIconAtIndex(0);
    EXPECT_EQ(nodeObserver->added, (std::vector<std::vector<std::string>>{{"C"}, {"Placeholder: Empty"}}));
    EXPECT_EQ(nodeObserver->removed, (std::vector<std::vector<std::string>>{{"A"}}));
    // A second hole is already indexed: only the removed icon is reported.
    list->removeIconAtIndex(1);
    EXPECT_EQ(nodeObserver->added.size(), 2u);
    EXPECT_NE(list->nodeDescriptionWithPrefix("").find("   L C"), std::string::npos);
    EXPECT_EQ(list->indexForLeafIconWithIdentifier("C"), 2u);
    EXPECT_EQ(list->indexForIcon(icon("C")), 2u);
    EXPECT_TRUE(list->containsLeafIconWithIdentifier("C"));
}

// Dirty tracking follows the folders of folder icons in the page.
TEST_F(HTIconListModelTest, DirtyFlag)
{
    auto list = page("A", 4);
    EXPECT_FALSE(list->isIconStateDirty());
    list->removeIcon(icon("A"));
    EXPECT_TRUE(list->isIconStateDirty());
    list->markIconStateClean();
    list->sortUsingComparator([](const auto&, const auto&) { return false; });
    EXPECT_FALSE(list->isIconStateDirty());
    std::size_t at = 9;
    list->insertIconAtIndex(nullptr, at);
    EXPECT_TRUE(list->isIconStateDirty()) << "a nil insertion still marks the page";
}
