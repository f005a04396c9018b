/*
 * Checks that icon pictures are made lazily: at boot for what is on screen, and for a neighbouring
 * page only once it is drawn. Each test starts from a booted, unlocked shell with enough
 * applications to fill several pages, and reads the icon cache to see which pictures exist. The
 * second test follows one waiting icon through a render and compares the resulting layer contents
 * with the icon's own image.
 */
#include "support/HTShellTestCase.h"

#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/icons/HTIconImageView.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A phone with three pages of applications more than the demo's, unlocked at rest on the first page.
class HTIconImageMakingTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        const std::string applications = FNDevice::applicationsDirectory();
        const std::string notes = FNPathByAppendingComponent(applications, "Notes.app");
        // The bundles are put in place before boot() so that the shell starts with them installed.
        // Each copy gets its own Info.plist, because otherwise all 60 would carry the identifier
        // of the bundle they were copied from.
        for (int index = 0; index < 60; ++index) {
            const std::string bundle = FNPathByAppendingComponent(applications, FNFormat("Extra%d.app", index));
            ASSERT_TRUE(FNFileManager::defaultManager()->copyItemAtPath(notes, bundle));
            writePlist(FNPathByAppendingComponent(bundle, "Info.plist"),
                       FNValue::dictionary({{"FCBundleIdentifier", FNFormat("com.example.extra%d", index)},
                                            {"FCBundleDisplayName", FNFormat("Extra %d", index)},
                                            {"FCBundleExecutable", "Extra"},
                                            {"FCBundleIconFiles", FNValue::array({"Icon-60@2x.png", "Icon-120@2x.png"})}}));
        }
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        // Pending work from the unlock is finished before layout, and layout is done before the
        // lists are read, so the tests see a settled first page.
        runUntilIdle();
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        root = HTIconController::sharedInstance()->_rootFolderController();
        ASSERT_TRUE(root);
        // The tests read pages up to index 2, so at least three must exist.
        ASSERT_GE(root->iconListViews().size(), 3u);
        ASSERT_EQ(root->currentPageIndex(), 0);
    }
    // Looks only in the cache. A lookup that made the missing picture would change the very state
    // being tested. The location selects the image format, so it must be that of the list showing
    // the icon.
    static bool imageMade(const std::shared_ptr<HTIcon>& icon, int location)
    {
        return icon->getCachedIconImage(icon->iconFormatForLocation(location)) != nullptr;
    }
    std::shared_ptr<HTFolderController> root;
};

// At boot only what is on screen is drawn: the current page's and the dock's icons have their
// images; a neighbouring page has views whose pictures wait, and pages further on have neither.
TEST_F(HTIconImageMakingTest, BootDrawsOnlyWhatIsOnScreen)
{
    struct Case {
        const char* name;
        std::shared_ptr<HTIconListView> page;
        bool made;
    };
    const Case cases[] = {
        {"current page", root->iconListViewAtIndex(0), true},
        {"dock", root->dockListView(), true},
        {"next page", root->iconListViewAtIndex(1), false},
        {"page after it", root->iconListViewAtIndex(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.page);
        // An empty page would pass the loop below without checking anything.
        ASSERT_FALSE(c.page->model()->icons().empty());
        for (const auto& icon : c.page->model()->icons())
            EXPECT_EQ(imageMade(icon, c.page->iconLocation()), c.made);
    }
}

// A waiting icon picture is made when its view is first drawn, and shows the icon's own image.
TEST_F(HTIconImageMakingTest, WaitingPictureIsMadeWhenFirstDrawn)
{
    const auto page = root->iconListViewAtIndex(1);
    // An application's icon (a folder's picture is its grid, made apart).
    const auto icons = page->model()->icons();
    const auto found = std::find_if(icons.begin(), icons.end(), [](const auto& icon) { return !icon->isFolderIcon(); });
    ASSERT_NE(found, icons.end());
    const auto icon = *found;
    // Finding a mapped view here shows that the neighbouring page has its views already, though
    // their pictures are still waiting.
    const auto view = HTIconController::sharedInstance()->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    ASSERT_TRUE(view);
    const auto& layer = view->iconImageView()->layer();
    // Both checks must come before the render: the layer still holds its maker, and the cache has
    // no picture yet.
    EXPECT_TRUE(layer->hasContentsMaker());
    EXPECT_FALSE(imageMade(icon, page->iconLocation()));

    // Rendering the page draws its layers, which runs the maker. Afterwards the maker is gone and
    // the picture is in the cache.
    ASSERT_TRUE(PWViewRenderImage(page, 2));
    EXPECT_FALSE(layer->hasContentsMaker());
    ASSERT_TRUE(imageMade(icon, page->iconLocation()));
    const auto shown = layer->contents();
    // Requested only after the cache check above, so this call cannot be what filled the cache.
    const auto own = PWImageDisplayBitmap(icon->getIconImage(icon->iconFormatForLocation(page->iconLocation())));
    ASSERT_TRUE(shown && own);
    // Sizes must match first, since the loops use the icon's own dimensions to read both bitmaps.
    ASSERT_EQ(shown->pixelWidth(), own->pixelWidth());
    ASSERT_EQ(shown->pixelHeight(), own->pixelHeight());
    // Every seventh pixel each way is a sample, not a full comparison: a 120-pixel side gives 18
    // positions, 0 to 119.
    for (int y = 0; y < own->pixelHeight(); y += 7)
        for (int x = 0; x < own->pixelWidth(); x += 7)
            EXPECT_EQ(shown->pixelAt(x, y), own->pixelAt(x, y)) << x << "," << y;
}

} // namespace
