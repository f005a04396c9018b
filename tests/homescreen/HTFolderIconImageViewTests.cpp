#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTFolderController.h"
#include "iconmodel/HTRootFolder.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconGridImage.h"
#include "homescreen/folders/HTFolderBackgroundView.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/icons/HTFolderIconImageView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconListModel.h"
#include "support/HTShellTestCase.h"
#include "support/SPMemoryPool.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWWindow.h"

#include "homescreen/HTIconImageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// An icon whose mini-grid cell is one solid colour a test can change.
class HTMiniGridColourIcon : public HTIcon {
public:
    explicit HTMiniGridColourIcon(std::uint32_t colour) : colour(colour) {}
    std::optional<std::string> displayNameForLocation(int) const override { return "Tile"; }
    std::shared_ptr<PWImage> gridCellImage() override
    {
        auto bitmap = TZBitmap::create(26, 26);
        bitmap->fillRect(FNRect::make(0, 0, 26, 26), colour);
        return PWBitmapImage::imageWithBitmap(bitmap, 2);
    }
    void recolour(std::uint32_t to)
    {
        colour = to;
        reloadIconImage();
    }

    std::uint32_t colour;
};

class HTFolderIconImageViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->setHidden(false);
    }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityEnhanceBackgroundContrastKey); }

    // A folder of pages of nine, filled with the given number of tiles, shown in a folder icon view.
    std::shared_ptr<HTFolderIconView> folderView(std::size_t tiles, int location = 1)
    {
        folder_ = HTFolder::create<HTFolder>(4, 9);
        for (std::size_t index = 0; index < tiles; ++index) {
            tiles_.push_back(std::make_shared<HTMiniGridColourIcon>(0x2060E0FFu + std::uint32_t(index) * 0x100000u));
            EXPECT_TRUE(folder_->addIcon(tiles_.back()));
        }
        auto view = std::make_shared<HTFolderIconView>();
        view->setLocation(location);
        view->setIcon(HTFolderIcon::withFolder(folder_));
        view->setFrame(FNRect{{40, 100}, view->bounds().size});
        window_->addSubview(view);
        view->layoutIfNeeded();
        runUntilIdle();
        return view;
    }
    static std::shared_ptr<HTFolderIconImageView> imageViewOf(const std::shared_ptr<HTFolderIconView>& view)
    {
        return std::dynamic_pointer_cast<HTFolderIconImageView>(view->iconImageView());
    }
    static void setContrast(bool on)
    {
        FNUserDefaults::globalDomain()->setBoolForKey(on, kPWAccessibilityEnhanceBackgroundContrastKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(
            PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<HTFolder> folder_;
    std::vector<std::shared_ptr<HTMiniGridColourIcon>> tiles_;
};

} // namespace

// A folder icon draws its first page's mini icons over its background: the image view has no
// picture of its own, one element per page and one for a page to come, the background at the bottom
// and the clipping grid container above it.
TEST_F(HTFolderIconImageViewTest, DrawsTheFirstPagesMiniGrid)
{
    const auto view = folderView(4);
    const auto image = imageViewOf(view);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->contentsImage());
    EXPECT_FALSE(image->snapshot());
    EXPECT_EQ(image->pageElements().size(), folder_->listCount() + 1);
    EXPECT_FALSE(image->pageElements().back()->gridImage);
    ASSERT_FALSE(image->subviews().empty());
    EXPECT_EQ(image->subviews().front(), image->backgroundView());
    EXPECT_TRUE(image->pageGridContainer()->clipsToBounds());
    EXPECT_EQ(image->leftWrapperView()->element(), image->pageElements().front());
    EXPECT_FALSE(image->rightWrapperView()->element());
    const FNSize grid = HTIconGridImage::sizeForNumberOfRows(3);
    EXPECT_EQ(image->pageGridContainer()->frame().size, grid);
    EXPECT_NEAR(image->pageGridContainer()->frame().midX(), image->bounds().midX(), 0.5);

    const auto picture = renderedForInspection(view, "folder-icon-four-tiles", 2);
    // The first tile's cell, seen through the container, has the tile's colour.
    const FNRect cell = view->frameForMiniIconAtIndex(0);
    const GXColor pixel = picture->pixelAt(int(cell.midX() * 2), int(cell.midY() * 2));
    EXPECT_NEAR(pixel.red, 0x20 / 255.0, 0.03);
    EXPECT_NEAR(pixel.blue, 0xE0 / 255.0, 0.03);
    // Grids live in the shared pool.
    EXPECT_GT(HTIconGridImage::gridImagesPool().slotsInUse(), 0u);
    EXPECT_EQ(HTIconGridImage::gridImagesPool().label(), "gridImages");
}

struct HTFolderIconScrollCase {
    std::string name;
    std::size_t tiles;
    std::function<void(HTFolderIconImageView&)> scroll;
    std::size_t page;
    bool movesSideways;
};

// Each scroll settles, 0.4 s later, on the page it names with the current page back in the left
// wrapper; a sideways slide meanwhile shows the right wrapper's page or the left's.
TEST_F(HTFolderIconImageViewTest, ScrollsSettleOnTheirPage)
{
    const std::vector<HTFolderIconScrollCase> cases = {
        {"top of page 1", 14, [](HTFolderIconImageView& v) { v.scrollToTopOfPageAnimated(1, true); }, 1, true},
        {"first gap on page 1", 14, [](HTFolderIconImageView& v) { v.scrollToFirstGapAnimated(true); }, 1, true},
        {"first gap on a full first page", 9, [](HTFolderIconImageView& v) { v.scrollToFirstGapAnimated(true); }, 1, true},
        {"gap or top of the gap's page", 14,
         [](HTFolderIconImageView& v) { v.scrollToGapOrTopIfFullOfPageAnimated(1, true); }, 1, true},
        {"current page at row 0 does nothing", 14, [](HTFolderIconImageView& v) { v.scrollToTopOfPageAnimated(0, true); }, 0,
         false},
        {"a page past the last does nothing", 4, [](HTFolderIconImageView& v) { v.scrollToTopOfPageAnimated(7, true); }, 0,
         false},
        {"gap on the current page does nothing", 4, [](HTFolderIconImageView& v) { v.scrollToFirstGapAnimated(true); }, 0,
         false},
    };
    for (const HTFolderIconScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        tiles_.clear();
        const auto image = imageViewOf(folderView(c.tiles));
        ASSERT_TRUE(image);
        c.scroll(*image);
        EXPECT_EQ(image->visibleMiniIconListIndex(), c.page);
        EXPECT_EQ(image->isAnimating(), c.movesSideways);
        if (c.movesSideways) {
            // Moving right: the target stands in the right wrapper, and the container slides to it.
            EXPECT_EQ(image->rightWrapperView()->element(), image->pageElements()[c.page]);
            EXPECT_DOUBLE_EQ(image->pageGridContainer()->bounds().minX(), image->rightWrapperView()->frame().minX());
        }
        advance(0.41);
        runUntilIdle();
        EXPECT_FALSE(image->isAnimating());
        ASSERT_TRUE(image->leftWrapperView()->element());
        EXPECT_EQ(image->leftWrapperView()->element(), image->pageElements()[c.page]);
        EXPECT_FALSE(image->rightWrapperView()->element());
        EXPECT_DOUBLE_EQ(image->pageGridContainer()->bounds().minX(), 0);
    }
}

// Not animated, a scroll lands at once, and going back left puts the target page on the left.
TEST_F(HTFolderIconImageViewTest, ScrollsBackAndAtOnce)
{
    const auto view = folderView(20);
    const auto image = imageViewOf(view);
    view->scrollToTopOfPageAnimated(2, false);
    EXPECT_EQ(view->visibleMiniIconListIndex(), 2u);
    EXPECT_FALSE(image->isAnimating());
    EXPECT_EQ(image->leftWrapperView()->element()->pageIndex, 2u);
    view->scrollToTopOfPageAnimated(0, true);
    EXPECT_EQ(image->leftWrapperView()->element()->pageIndex, 0u);
    EXPECT_EQ(image->rightWrapperView()->element()->pageIndex, 2u);
    EXPECT_DOUBLE_EQ(image->pageGridContainer()->bounds().minX(), 0);
    advance(0.41);
    runUntilIdle();
    EXPECT_EQ(image->leftWrapperView()->element()->pageIndex, 0u);
    EXPECT_FALSE(image->rightWrapperView()->element());
}

struct HTGapRowCase {
    std::string name;
    std::size_t cells;
    std::size_t gapIndex;
    std::size_t row;
};

// The row shown for a gap puts the gap's row last among the three visible rows; gaps the mini grid
// does not hold count as its last row.
TEST_F(HTFolderIconImageViewTest, FirstVisibleRowForGap)
{
    const std::vector<HTGapRowCase> cases = {
        {"gap in the first row", 9, 1, 0},
        {"gap in the third row", 9, 7, 0},
        {"fifteen cells, gap in the second row", 15, 5, 0},
        {"fifteen cells, gap past the grid's cells", 15, 13, 2},
        {"fifteen cells, gap in cell 10", 15, 10, 2},
    };
    for (const HTGapRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = HTFolder::create<HTFolder>(1, std::uint32_t(c.cells));
        for (std::size_t index = 0; index < c.gapIndex; ++index)
            ASSERT_TRUE(folder->addIcon(std::make_shared<HTMiniGridColourIcon>(0xFFFFFFFFu)));
        const FNIndexPathRef slot = folder->indexPathForFirstFreeSlotAvoidingFirstList(false);
        ASSERT_TRUE(slot);
        ASSERT_EQ(HTIconIndexPathIconIndex(slot), c.gapIndex);
        auto icon = HTFolderIcon::withFolder(folder);
        auto element = std::make_shared<_HTFolderPageElement>();
        element->folderIcon = icon;
        element->gridImage = HTIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(c.cells, nullptr);
        EXPECT_EQ(element->firstVisibleRowForGap(), c.row);
        element->visibleRow = c.row;
        EXPECT_EQ(element->firstVisibleMiniIconIndex(), c.row * 3);
    }
}

// A contained icon's new picture patches the page it lies on, not the first page's cell of the same
// index.
TEST_F(HTFolderIconImageViewTest, AChangedIconPatchesItsOwnPage)
{
    const auto view = folderView(11);
    const auto image = imageViewOf(view);
    const auto firstPage = image->pageElements()[0]->gridImage;
    const auto secondPage = image->pageElements()[1]->gridImage;
    ASSERT_TRUE(firstPage && secondPage);
    // The tile at index 1 of the second page.
    tiles_[10]->recolour(0xE02020FFu);
    runUntilIdle();
    EXPECT_EQ(HTIconIndexPathListIndex(folder_->indexPathForIcon(tiles_[10])), 1u);
    const auto patchedFirst = image->pageElements()[0]->gridImage;
    const auto patchedSecond = image->pageElements()[1]->gridImage;
    const auto cellOf = [](const std::shared_ptr<HTIconGridImage>& grid, std::size_t cell) {
        auto cut = grid->iconImageAtIndex(cell);
        auto bitmap = PWImageBitmap(cut);
        return bitmap ? bitmap->pixelAt(bitmap->width() / 2, bitmap->height() / 2) : 0u;
    };
    EXPECT_EQ(cellOf(patchedSecond, 1), 0xE02020FFu);
    EXPECT_EQ(cellOf(patchedFirst, 1), cellOf(firstPage, 1));
    EXPECT_EQ(cellOf(patchedFirst, 1), tiles_[1]->colour);
}

struct HTFolderContrastCase {
    std::string name;
    bool homeScreenDock;
    int ownLocation;
    std::shared_ptr<PWColor> plate;
};

// Increase contrast hides the blurred background behind a grey plate, lighter where the home
// screen shows the folder in its dock, whatever the location of this view of it; turning it off
// brings the background back.
TEST_F(HTFolderIconImageViewTest, IncreaseContrastShowsAGreyPlate)
{
    const auto dockGrey = PWColor::colorWithRedGreenBlueAlpha(169 / 255.0, 169 / 255.0, 174 / 255.0, 1);
    const std::vector<HTFolderContrastCase> cases = {
        {"on a page", false, 1, PWColor::systemGrayColor()},
        {"on a page, this view in a dock", false, 3, PWColor::systemGrayColor()},
        {"in the dock, this view elsewhere", true, 1, dockGrey},
    };
    const auto icons = HTIconController::sharedInstance();
    std::shared_ptr<HTFolderIcon> games;
    for (const auto& icon : icons->rootFolder()->allIcons())
        if (!games)
            games = std::dynamic_pointer_cast<HTFolderIcon>(icon);
    ASSERT_TRUE(games);
    for (const HTFolderContrastCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.homeScreenDock) {
            // The home screen in sight, its dock laid out.
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
            runTransitions();
            const auto dock = icons->_rootFolderController()->dockListView();
            ASSERT_FALSE(dock->icons().empty());
            const FNIndexPathRef first = icons->rootFolder()->indexPathForIcon(dock->icons().front());
            icons->removeIconCompactFolder(games, false);
            icons->insertIconAtIndexPathMoveNowPop(games, first, true, false);
            // The dock shows its icons' views.
            icons->homescreenIconViewMap()->iconViewForIcon(games);
            dock->layoutIconsNow();
            runUntilIdle();
            const auto shown = icons->homescreenIconViewMap()->mappedIconViewForIcon(games);
            ASSERT_TRUE(icons->rootFolder()->dock()->containsIcon(games));
            ASSERT_TRUE(shown);
            ASSERT_EQ(shown->location(), HTIconLocationDock);
        }
        auto view = std::make_shared<HTFolderIconView>();
        view->setLocation(c.ownLocation);
        view->setIcon(games);
        window_->addSubview(view);
        view->layoutIfNeeded();
        runUntilIdle();
        const auto image = imageViewOf(view);
        EXPECT_FALSE(image->accessibilityBackgroundView());
        setContrast(true);
        runUntilIdle();
        ASSERT_TRUE(image->accessibilityBackgroundView());
        EXPECT_TRUE(image->backgroundView()->isHidden());
        EXPECT_EQ(image->subviews()[1], image->accessibilityBackgroundView());
        ASSERT_TRUE(image->accessibilityBackgroundView()->backgroundColor());
        EXPECT_TRUE(image->accessibilityBackgroundView()->backgroundColor()->isEqual(c.plate.get()));
        setContrast(false);
        EXPECT_FALSE(image->accessibilityBackgroundView());
        EXPECT_FALSE(image->backgroundView()->isHidden());
        view->removeFromSuperview();
    }
}

// Under a held icon a folder grows its own background to 1.2 and keeps its picture whole; the glow
// goes back to 1.0 when shown off or removed.
TEST_F(HTFolderIconImageViewTest, TheDropGlowGrowsTheBackground)
{
    const auto view = folderView(3);
    const auto image = imageViewOf(view);
    EXPECT_EQ(view->dropGlow(), image->backgroundView());
    EXPECT_EQ(view->iconBackgroundView(), image->backgroundView());
    view->prepareDropGlow();
    EXPECT_EQ(window_->subviews().front(), view);
    const struct {
        std::function<void()> act;
        double scale;
    } steps[] = {
        {[&] { view->showDropGlow(true); }, 1.2},
        {[&] { view->showDropGlow(false); }, 1.0},
        {[&] { view->showDropGlow(true); }, 1.2},
        {[&] { view->removeDropGlow(); }, 1.0},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_DOUBLE_EQ(image->backgroundView()->transform().a, step.scale);
        EXPECT_DOUBLE_EQ(image->backgroundScale(), step.scale);
    }
    view->setIsOverlapping(true);
    EXPECT_DOUBLE_EQ(image->alpha(), 1);
    view->setIsOverlapping(false);
}

// The crossfade with the floating folder carries the folder's pages inside the icon, trades the
// icon's background for the folder's plate and fades the label; clean-up gives everything back.
TEST_F(HTFolderIconImageViewTest, CrossfadeTradesBackgroundForThePlate)
{
    const auto view = folderView(3);
    const auto image = imageViewOf(view);
    auto floaty = std::make_shared<HTFloatyFolderView>(folder_, 1, nullptr, FNRect::make(0, 0, 320, 568));
    floaty->layoutIfNeeded();
    view->prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(floaty, true);
    // The folder's pages ride inside the icon, shrunk to its picture, just above its background.
    ASSERT_TRUE(floaty->isScalingViewBorrowed());
    const auto scaling = floaty->scalingView();
    EXPECT_EQ(image->crossfadeScalingView(), scaling);
    EXPECT_EQ(scaling->superview(), image);
    const auto& subviews = image->subviews();
    const auto at = std::find(subviews.begin(), subviews.end(), scaling);
    ASSERT_NE(at, subviews.end());
    ASSERT_NE(at, subviews.begin());
    EXPECT_EQ(*(at - 1), image->accessibilityBackgroundView() ? image->accessibilityBackgroundView()
                                                             : std::static_pointer_cast<PWView>(image->backgroundView()));
    EXPECT_NEAR(scaling->transform().a, image->visibleBounds().size.width / scaling->bounds().size.width, 1e-9);
    EXPECT_NEAR(scaling->transform().d, image->visibleBounds().size.height / scaling->bounds().size.height, 1e-9);
    EXPECT_NEAR(scaling->center().x, image->bounds().midX(), 1e-9);
    EXPECT_TRUE(image->isAnimating());
    EXPECT_TRUE(view->allowsFolderInteraction());
    EXPECT_EQ(view->floatyFolderView(), floaty);
    for (const double fraction : {0.0, 0.25, 0.75, 1.0}) {
        view->setFloatyFolderCrossfadeFraction(fraction);
        EXPECT_NEAR(image->backgroundView()->alpha(), 1 - fraction, 1e-6);
        EXPECT_NEAR(floaty->backgroundView()->alpha(), fraction, 1e-6);
        EXPECT_NEAR(view->iconLabelAlpha(), 1 - fraction, 1e-6);
        EXPECT_NEAR(image->overlayAlpha(), 1 - fraction, 1e-6);
    }
    view->cleanupAfterFloatyFolderCrossfade();
    EXPECT_FALSE(floaty->isScalingViewBorrowed());
    EXPECT_EQ(scaling->superview(), floaty);
    EXPECT_TRUE(scaling->transform().isIdentity());
    EXPECT_FALSE(image->crossfadeScalingView());
    EXPECT_FALSE(image->isAnimating());
    EXPECT_FALSE(view->allowsFolderInteraction());
    EXPECT_FALSE(view->floatyFolderView());
    EXPECT_DOUBLE_EQ(image->backgroundView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(floaty->backgroundView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(view->iconLabelAlpha(), 1);
}

// A reused image view starts over: first page at its top, full alphas, unscaled background, no pages.
TEST_F(HTFolderIconImageViewTest, ReuseStartsOver)
{
    const auto view = folderView(12);
    const auto image = imageViewOf(view);
    view->scrollToTopOfPageAnimated(1, false);
    image->setBackgroundAndIconGridImageAlpha(0.3);
    image->setBackgroundScale(1.2);
    image->prepareForReuse();
    EXPECT_EQ(image->visibleMiniIconListIndex(), 0u);
    EXPECT_DOUBLE_EQ(image->backgroundView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(image->iconGridImageAlpha(), 1);
    EXPECT_DOUBLE_EQ(image->backgroundScale(), 1);
    EXPECT_TRUE(image->pageElements().empty());
    EXPECT_FALSE(image->icon());
}
