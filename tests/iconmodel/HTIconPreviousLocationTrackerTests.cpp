/*
 * Rebuilds a small home-screen layout into a live icon tree, then checks what the tracker
 * remembers about the folder an icon sat in. Each test captures a location first, changes the tree
 * after that, and reads the entry back through the same icon object. The fixture's model supplies
 * both the icons and the root folder, so captures and look-ups work on one tree.
 */
#include "iconmodel/HTIconPreviousLocationTracker.h"

#include "HTIconStateCheck.h"

#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"

#include <gtest/gtest.h>

namespace {

FNValue layoutWithFolder()
{
    return FNValue::dictionary(
        {{"iconLists", FNValue::array({FNValue::array(
                           {"a", FNValue::dictionary({{"listType", "folder"}, {"displayName", "Work"},
                                                      {"iconLists", FNValue::array({FNValue::array({"b", "c"})})}})})})},
         {"buttonBar", FNValue::array()}});
}

struct Fixture {
    // Initialised before the constructor body runs, because the rebuild there needs the three
    // leaves to be known already; an unknown leaf would be dropped from the layout.
    std::shared_ptr<HTIconModel> model = HTIconStateCheckDetail::modelKnowing({"a", "b", "c"});
    Fixture()
    {
        model->_setRootFolder(std::dynamic_pointer_cast<HTRootFolder>(
            HTIconStateArchiver::unarchiveWithIconSource(layoutWithFolder(), model)->node()));
    }
    std::shared_ptr<HTIcon> icon(const char* identifier) { return model->leafIconForIdentifier(identifier); }
    // Holds only while the folder is the second cell of the first page, after "a".
    std::shared_ptr<HTFolder> folder() { return model->rootFolder()->listAtIndex(0)->iconAtIndex(1)->folder(); }
};

} // namespace

// The captured folder keeps its name as it was; the folder itself is referenced, then forgotten when freed.
TEST(HTIconPreviousLocationTracker, RemembersTheFolderAndItsNameAtCapture)
{
    Fixture fixture;
    HTIconPreviousLocationTracker tracker;
    tracker.captureLocationInfoForIconInModel(fixture.icon("b"), fixture.model);
    std::shared_ptr<HTFolder> folder = fixture.folder();
    folder->setDisplayName("Renamed");
    auto info = tracker.previousLocationInfoForIcon(fixture.icon("b"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->folder(), folder);
    EXPECT_EQ(info->folderName(), "Work");

    // The folder leaves the tree and is freed.
    fixture.model->rootFolder()->removeIconAtIndexPath(FNIndexPath::indexPathWithIndexes({0, 1}));
    // The test's own reference has to go as well as the tree's, or the folder would live on and
    // the check for a null folder would fail.
    folder.reset();
    fixture.model->_setRootFolder(nullptr);
    EXPECT_FALSE(info->folder());
    EXPECT_EQ(info->folderName(), "Work");
}

// An icon straight on a page gives no entry and leaves an earlier one in place; nil is refused.
TEST(HTIconPreviousLocationTracker, PageIconsKeepTheirEarlierEntry)
{
    Fixture fixture;
    HTIconPreviousLocationTracker tracker;
    tracker.captureLocationInfoForIconInModel(fixture.icon("a"), fixture.model);
    EXPECT_FALSE(tracker.previousLocationInfoForIcon(fixture.icon("a")));

    tracker.captureLocationInfoForIconInModel(fixture.icon("c"), fixture.model);
    auto folder = fixture.folder();
    const auto c = fixture.icon("c");
    // The path reads page 0, cell 1 (the folder), the folder's page 0, cell 1, which is "c" after
    // "b".
    fixture.model->rootFolder()->removeIconAtIndexPath(FNIndexPath::indexPathWithIndexes({0, 1, 0, 1}));
    fixture.model->rootFolder()->addIcon(c);
    // This second capture finds "c" outside a folder, so the entry from the first capture must
    // survive it.
    tracker.captureLocationInfoForIconInModel(c, fixture.model);
    ASSERT_TRUE(tracker.previousLocationInfoForIcon(c));
    EXPECT_EQ(tracker.previousLocationInfoForIcon(c)->folder(), folder);
    EXPECT_ANY_THROW(tracker.captureLocationInfoForIconInModel(nullptr, fixture.model));
}
