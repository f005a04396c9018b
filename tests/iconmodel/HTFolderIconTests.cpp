#include "iconmodel/HTFolderIcon.h"

#include "HTIconTestSupport.h"

#include "applications/HTApplicationPlaceholder.h"
#include "support/HTPlaceholderSupport.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconGridImage.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconSupport.h"
#include "iconmodel/HTRootFolder.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Records the grid updates a folder icon reports.
class GridObserver : public HTFolderIconObserver {
public:
    void folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(const std::shared_ptr<HTFolderIcon>&,
                                                                            const std::shared_ptr<HTIconGridImage>& grid,
                                                                            std::size_t listIndex,
                                                                            const std::shared_ptr<HTIcon>&) override
    {
        grids.push_back(grid);
        lists.push_back(listIndex);
    }
    std::vector<std::shared_ptr<HTIconGridImage>> grids;
    std::vector<std::size_t> lists;
};

// The booted demo phone, whose layout has the "Games" folder.
class HTFolderIconHomeScreenTest : public HTUnlockedShellTestCase {};

class HTFolderIconTest : public HTIconTestCase {
protected:
    // A leaf icon whose test source answers the badge.
    std::shared_ptr<HTLeafIcon> badged(const std::string& name, FNValue badge)
    {
        auto icon = HTLeafIcon::withLeafIdentifierApplicationBundleID(name, name);
        auto source = std::make_shared<HTTestIconDataSource>(1, name);
        source->badge = std::move(badge);
        icon->addIconDataSource(source);
        sources.push_back(source);
        return icon;
    }
    std::shared_ptr<HTFolder> folder = HTFolder::create(3, 16);
    std::shared_ptr<HTFolderIcon> folderIcon = HTFolderIcon::withFolder(folder);
    std::vector<std::shared_ptr<HTTestIconDataSource>> sources;
};

} // namespace

// The folder's badge from its icons' badges.
TEST_F(HTFolderIconTest, AggregatedBadgeTable)
{
    struct Case {
        std::vector<FNValue> badges;
        FNValue result;
    };
    const std::string largest = HTIconFormattedDecimalString(double(std::numeric_limits<std::int64_t>::max()));
    const Case cases[] = {
        {{3, "5", FNValue()}, "8"},
        {{3, "2+"}, "5+"},
        {{"+"}, "+"},
        {{4, "!", 2}, "!"},
        {{"", ""}, ""},
        {{}, FNValue()},
        {{0, -3}, FNValue()},
        {{600, 700}, "1,300"},
        // Badges an application sets may be as large as it likes: the sum stops at the largest.
        {{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()}, largest},
        {{"9223372036854775807", "9223372036854775807", 5}, largest},
    };
    for (const Case& c : cases) {
        auto caseFolder = HTFolder::create(3, 16);
        auto caseIcon = HTFolderIcon::withFolder(caseFolder);
        int index = 0;
        for (const FNValue& badge : c.badges)
            caseFolder->addIcon(badged("icon" + std::to_string(index++), badge));
        EXPECT_EQ(caseIcon->badgeNumberOrString(), c.result) << c.result.description();
    }
}

// Badges of icons in nested folders count; a badge change inside reaches the folder icon.
TEST_F(HTFolderIconTest, BadgesFollowChanges)
{
    auto observer = std::make_shared<HTRecordingIconObserver>();
    folderIcon->addObserver(observer);
    auto inner = HTFolder::create(3, 9);
    auto innerIcon = HTFolderIcon::withFolder(inner);
    folder->addIcon(innerIcon);
    auto leaf = badged("a", 2);
    inner->addIcon(leaf);
    EXPECT_EQ(innerIcon->badgeNumberOrString(), FNValue("2"));
    EXPECT_EQ(folderIcon->badgeNumberOrString(), FNValue("2"));
    sources.back()->badge = 7;
    sources.back()->postChange();
    EXPECT_EQ(folderIcon->badgeNumberOrString(), FNValue("7"));
    EXPECT_GE(observer->count("accessories"), 1u);
}

// A download at 40 % beside an application whose download just finished shows 70 %; when the
// last download finishes the progress ends and the finished set empties. A waiting download alone
// shows nothing.
TEST_F(HTFolderIconTest, AggregatedDownloadProgress)
{
    auto downloading = placeholderFor("com.example.a", "A");
    setProgress(downloading, 0.4);
    auto downloadIcon = HTDownloadingIcon::withApplicationPlaceholder(downloading);
    folder->addIcon(downloadIcon);
    auto finished = placeholderFor("com.example.b", "B");
    folder->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID("com.example.b", "com.example.b"));
    EXPECT_EQ(folderIcon->progressState(), HTIconProgressStateProgressing);
    EXPECT_FLOAT_EQ(folderIcon->progressPercent(), 0.4f);

    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTApplicationPlaceholdersDidChangeNotification, nullptr,
        FNValue::dictionary({{HTApplicationPlaceholdersRemovedKey, FNValue::array({FNValue(finished)})}}));
    EXPECT_EQ(folderIcon->finishedDownloadIdentifiers(), std::set<std::string>{"com.example.b"});
    EXPECT_FLOAT_EQ(folderIcon->progressPercent(), 0.7f);

    folder->removeIconAtIndexPath(folder->indexPathForIcon(downloadIcon));
    EXPECT_EQ(folderIcon->progressState(), HTIconProgressStateNone);
    EXPECT_TRUE(folderIcon->finishedDownloadIdentifiers().empty());

    auto waitingFolder = HTFolder::create(3, 16);
    auto waitingIcon = HTFolderIcon::withFolder(waitingFolder);
    waitingFolder->addIcon(HTDownloadingIcon::withApplicationPlaceholder(
        placeholderFor("com.example.c", "C")));
    EXPECT_EQ(waitingIcon->progressState(), HTIconProgressStateNone);
}

// Mini grids: one per page with a phone's 9 cells; an image change inside the grid patches it, one
// beyond the grid reports the grid unchanged.
TEST_F(HTFolderIconTest, MiniGrids)
{
    std::vector<std::shared_ptr<HTLeafIcon>> leaves;
    for (int index = 0; index < 10; ++index) {
        leaves.push_back(HTLeafIcon::withLeafIdentifierApplicationBundleID("m" + std::to_string(index), std::nullopt));
        folder->addIcon(leaves.back());
    }
    auto observer = std::make_shared<GridObserver>();
    folderIcon->addFolderIconObserver(observer);
    const auto& grids = folderIcon->gridImages();
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->numberOfCells(), 9u);
    ASSERT_TRUE(grids[0]->iconImageAtIndex(0));
    EXPECT_FALSE(folderIcon->getIconImage(2)) << "a folder icon has no image of its own";

    auto before = folderIcon->gridImages()[0];
    leaves[9]->reloadIconImage();
    ASSERT_EQ(observer->grids.size(), 1u);
    EXPECT_EQ(observer->grids[0], before);
    leaves[0]->reloadIconImage();
    ASSERT_EQ(observer->grids.size(), 2u);
    EXPECT_EQ(observer->lists[1], 0u);
    EXPECT_NE(observer->grids[1], before);
    EXPECT_EQ(folderIcon->gridImages()[0], observer->grids[1]);
    ASSERT_TRUE(folderIcon->miniGridCellImageForIcon(leaves[0]));
}

// A grid keeps its cells at the size it draws them, not the pictures it was given, and a patch
// leaves the other cells' pixels as they were.
TEST_F(HTFolderIconTest, MiniGridsKeepCellSizedPictures)
{
    auto picture = [](std::uint32_t rgba) {
        auto bitmap = TZBitmap::create(120, 120);
        bitmap->fillRect(FNRect::make(0, 0, 120, 120), rgba);
        return PWBitmapImage::imageWithBitmap(bitmap, 2);
    };
    std::weak_ptr<PWImage> given;
    auto grid = HTIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(
        9, [&](std::size_t cell) -> std::shared_ptr<PWImage> {
            if (cell > 1)
                return nullptr;
            auto image = picture(cell == 0 ? 0xFF0000FFu : 0x00FF00FFu);
            given = image;
            return image;
        });
    EXPECT_TRUE(given.expired()) << "the grid holds the full-size picture";
    auto cell = std::dynamic_pointer_cast<PWBitmapImage>(grid->iconImageAtIndex(0));
    ASSERT_TRUE(cell);
    const double scale = grid->image()->scale();
    EXPECT_EQ(cell->bitmap()->width(), std::size_t(std::lround(HTIconGridImage::cellSize().width * scale)));

    auto patched = grid->gridImageByPatchingWithCellImageProviderBlock(
        [&](std::size_t index) { return index == 1 ? picture(0x0000FFFFu) : nullptr; });
    auto untouched = std::dynamic_pointer_cast<PWBitmapImage>(patched->iconImageAtIndex(0));
    ASSERT_TRUE(untouched);
    auto pixels = [](const std::shared_ptr<PWBitmapImage>& image) {
        const TZBitmap& bitmap = *image->bitmap();
        return std::vector<std::uint8_t>(bitmap.data(), bitmap.data() + bitmap.byteCount());
    };
    EXPECT_EQ(pixels(untouched), pixels(cell));
    EXPECT_NE(pixels(patched->image()), pixels(grid->image()));
}

// A page added at index 0 reloads the folder icon's image; one added behind does not.
TEST_F(HTFolderIconTest, PagesAtTheFrontReload)
{
    auto observer = std::make_shared<HTRecordingIconObserver>();
    folderIcon->addObserver(observer);
    folder->addEmptyList();
    EXPECT_EQ(observer->count("image"), 0u);
    folder->_removeLists({folder->listAtIndex(0)});
    EXPECT_EQ(observer->count("image"), 1u);
}

// On the booted home screen, launching a folder's icon opens the folder, launching it again
// closes it; an open folder's icon does not animate progress.
TEST_F(HTFolderIconHomeScreenTest, TapOpensAndCloses)
{
    auto icons = HTIconController::sharedInstance();
    std::shared_ptr<HTFolderIcon> games;
    for (const auto& icon : icons->model()->rootFolder()->folderIcons())
        games = std::dynamic_pointer_cast<HTFolderIcon>(icon);
    ASSERT_TRUE(games);
    const FNIndexPathRef path = icons->rootFolder()->indexPathForIcon(games);
    ASSERT_TRUE(path);
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(long(path->indexAtPosition(0)), false));
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    games->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    EXPECT_TRUE(games->folder()->isOpen());
    EXPECT_EQ(icons->openFolder(), games->folder());
    EXPECT_FALSE(games->shouldAnimateProgress());
    for (int step = 0; step < 20; ++step) {
        advance(0.25);
        runUntilIdle();
    }
    games->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    for (int step = 0; step < 20; ++step) {
        advance(0.25);
        runUntilIdle();
    }
    EXPECT_FALSE(games->folder()->isOpen());
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_TRUE(games->shouldAnimateProgress());
}

// The folder icon is the folder's node: same identifier, and it relays the folder's reports.
TEST_F(HTFolderIconTest, StandsForTheFolderAsANode)
{
    auto observer = std::make_shared<HTRecordingNodeObserver>();
    folderIcon->addNodeObserver(observer);
    EXPECT_EQ(folderIcon->nodeIdentifier().object(), std::static_pointer_cast<FNObject>(std::static_pointer_cast<HTIcon>(folderIcon)));
    EXPECT_EQ(folder->nodeIdentifier(), folderIcon->nodeIdentifier());
    folder->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID("n", "n"));
    EXPECT_EQ(observer->added, (std::vector<std::vector<std::string>>{{"n"}}));
    folder->setDisplayName("Work");
    EXPECT_EQ(folderIcon->displayName(), "Work");
    EXPECT_NE(folderIcon->description().find(" Folder: <HTFolder: "), std::string::npos);
}
