/*
 * Builds the home-screen preview beside a running shell and checks that the two share data but no
 * views. Both tests take the icon controller's live root folder controller as the baseline, then
 * ask for a preview and compare. The folder, icon model and icon controller must be the same
 * objects on both sides, while the view map and the icon views found through it must differ.
 * Cleaning up the preview reaches back into the live side, so the first test does it last. The
 * second test compares the search wiring of the two root views.
 */
#include "compositing/GXImage.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/root/HTHomeScreenPreviewView.h"
#include "homescreen/root/HTSearchGesture.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/root/HTSearchViewPresentationManager.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "wallpaper/HTViewSnapshotProvider.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

namespace {

using HTHomeScreenPreviewViewTest = HTUnlockedShellTestCase;

// The preview draws the home screen's first page and dock under a fake status bar with views of its
// own: the live home screen keeps every icon view it had.
TEST_F(HTHomeScreenPreviewViewTest, DrawsTheFirstPageWithViewsOfItsOwn)
{
    auto icons = HTIconController::sharedInstance();
    auto live = icons->_rootFolderController();
    ASSERT_NE(live, nullptr);
    // The live view is looked up before a preview exists, so the later lookup of the same icon can
    // show that building the preview did not replace it.
    auto firstIcon = icons->rootFolder()->listAtIndex(0)->icons().front();
    auto liveView = icons->homescreenIconViewMap()->mappedIconViewForIcon(firstIcon);

    auto preview = HTHomeScreenPreviewView::preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->frame(), PWScreen::mainScreen()->_referenceBounds());
    auto root = preview->folderContent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->folder(), icons->rootFolder());
    // The folder content begins where the fake bar ends: the bar covers y from 0 to kHeight, as
    // its frame is checked to do below.
    EXPECT_EQ(root->frame().origin.y, PWStatusBar::kHeight);
    EXPECT_EQ(root->currentPageIndex(), 0);
    ASSERT_EQ(root->iconListViewCount(), icons->rootFolder()->listCount());
    EXPECT_NE(preview->viewMap(), icons->homescreenIconViewMap());
    EXPECT_EQ(preview->viewMap()->iconViewMapDelegate(), icons) << "the icon controller chooses its views";
    EXPECT_EQ(preview->viewMap()->iconModel(), icons->model());
    EXPECT_EQ(root->viewMap(), preview->viewMap());
    ASSERT_NE(root->dockListView(), nullptr);
    EXPECT_EQ(root->dockListView()->icons().size(), icons->rootFolder()->dock()->icons().size());
    EXPECT_NE(preview->wallpaperView()->image(), nullptr) << "the home-screen wallpaper's thumbnail";
    ASSERT_NE(preview->statusBar(), nullptr);
    EXPECT_EQ(preview->statusBar()->frame(), FNRect::make(0, 0, preview->bounds().size.width, PWStatusBar::kHeight));

    // Layout runs from the outside in, the root view and then its first page, before the preview's
    // map is asked for the icon's view.
    root->layoutIfNeeded();
    root->iconListViewAtIndex(0)->layoutIconsNow();
    auto previewView = preview->viewMap()->mappedIconViewForIcon(firstIcon);
    ASSERT_NE(previewView, nullptr);
    // One icon is the key in two maps, and each map must answer with a view of its own.
    EXPECT_NE(previewView, liveView);
    EXPECT_EQ(icons->homescreenIconViewMap()->mappedIconViewForIcon(firstIcon), liveView);

    auto picture = HTViewSnapshotProvider(preview).snapshot();
    ASSERT_NE(picture, nullptr);
    EXPECT_DOUBLE_EQ(picture->size().width, preview->bounds().size.width);

    // A copy of the page list, since const auto drops any reference. The cleanup can change the
    // controller's list without touching this one, which leaves the old front page to compare
    // with. The count must stay the same while the page itself differs.
    const auto livePages = live->iconListViews();
    HTHomeScreenPreviewView::cleanupPreview();
    ASSERT_EQ(live->iconListViews().size(), livePages.size());
    EXPECT_NE(live->iconListViews().front(), livePages.front()) << "the live pages are built again";
}

} // namespace

namespace {

using HTRootFolderSearchSetUpTest = HTUnlockedShellTestCase;

// The live root folder view takes part in search: it observes the pull-down gesture and holds the
// shared search view in a hidden pull-down container; the preview's view, made for a snapshot,
// does neither.
TEST_F(HTRootFolderSearchSetUpTest, OnlyTheLiveRootFolderViewTakesPartInSearch)
{
    // The cast gives null if the content view is of another type, and the assertion then ends the
    // test before the pointer is used.
    auto live = std::dynamic_pointer_cast<HTRootFolderView>(HTIconController::sharedInstance()->_rootFolderController()->contentView());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->searchViewController(), HTSearchViewController::sharedInstance());
    ASSERT_NE(live->searchViewPresentationManager(), nullptr);
    EXPECT_EQ(live->searchViewPresentationManager()->state(), 3);
    ASSERT_NE(live->searchPulldownView(), nullptr);
    EXPECT_TRUE(live->searchPulldownView()->isHidden());
    // Two links of one chain: the shared search view sits in the pull-down container, which sits
    // in the live root view.
    EXPECT_EQ(live->searchPulldownView()->superview(), live);
    EXPECT_EQ(HTSearchViewController::sharedInstance()->view()->superview(), live->searchPulldownView());
    // Counted before the preview is made, because the gesture is shared and may have other
    // observers. Only an unchanged count afterwards shows that the preview added none.
    const std::size_t observers = HTSearchGesture::sharedInstance()->observerCount();
    EXPECT_GE(observers, 1u);

    auto preview = HTHomeScreenPreviewView::preview();
    EXPECT_EQ(preview->folderContent()->searchViewController(), nullptr);
    EXPECT_EQ(preview->folderContent()->searchPulldownView(), nullptr);
    EXPECT_EQ(HTSearchGesture::sharedInstance()->observerCount(), observers);
}

} // namespace
