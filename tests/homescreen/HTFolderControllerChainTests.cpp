#include "toolkit/PWScrollView.h"
#include "core/HTIconLogger.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWAccessibility.h"
#include "workspace/HTWorkspaceHome.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/folders/HTRootFolderDockAnimationViewController.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/HTFolderContext.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderControllerDelegate.h"
#include "layout/HTPIPController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/root/HTIconContentView.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/root/HTSearchViewPresentationManager.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;

class HTChainMockDelegate : public HTFolderControllerDelegate {
public:
    HTChainMockDelegate()
    {
        ON_CALL(*this, controllerClassForFolder(_)).WillByDefault(Return(HTFolderControllerClass::of<HTFolderController>()));
    }
    MOCK_METHOD(HTFolderControllerClass, controllerClassForFolder, (const std::shared_ptr<HTFolder>&), (override));
    MOCK_METHOD(bool, folderControllerDraggedIconDidPauseAtLocationInListView,
                (const std::shared_ptr<HTFolderController>&, FNPoint, const std::shared_ptr<HTIconListView>&), (override));
    MOCK_METHOD(bool, folderControllerDraggedIconDidMoveFromListViewToListView,
                (const std::shared_ptr<HTFolderController>&, const std::shared_ptr<HTIconListView>&,
                 const std::shared_ptr<HTIconListView>&),
                (override));
    MOCK_METHOD(bool, folderControllerDraggedIconMightDropFromListView,
                (const std::shared_ptr<HTFolderController>&, const std::shared_ptr<HTIconListView>&), (override));
    MOCK_METHOD(void, folderControllerDraggedIconShouldDropFromListView,
                (const std::shared_ptr<HTFolderController>&, const std::shared_ptr<HTIconListView>&), (override));
    MOCK_METHOD(void, folderControllerShouldClose, (const std::shared_ptr<HTFolderController>&), (override));
    MOCK_METHOD(void, folderControllerShouldBeginEditing, (const std::shared_ptr<HTFolderController>&), (override));
    MOCK_METHOD(void, folderControllerDidEndScrolling, (const std::shared_ptr<HTFolderController>&), (override));
};

// The booted phone on its home screen: the icon controller's root folder controller shown in the
// icon content view and open, with a delegate that records what the chain asks. The demo layout
// has the "Games" folder first on the second page.
class HTFolderChainTest : public HTUnlockedShellTestCase {
public:
    explicit HTFolderChainTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTIconLogger::sharedInstance()->_setEnabled(true);
        root = std::dynamic_pointer_cast<HTRootFolderController>(HTIconController::sharedInstance()->_rootFolderController());
        ASSERT_NE(root, nullptr);
        content = std::dynamic_pointer_cast<HTIconContentView>(HTIconController::sharedInstance()->contentView());
        ASSERT_NE(content, nullptr);
        if (content->_folderViews().empty())
            content->pushFolderContentView(root->contentView());
        root->setOpen(true);
        root->setDelegate(delegate);
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        games = gamesFolder();
        ASSERT_NE(games, nullptr);
    }
    // The first folder of the page (the second, where the phone keeps "Games"); any page of a
    // device with fewer.
    std::shared_ptr<HTFolder> gamesFolder()
    {
        const auto lists = root->folder()->lists();
        for (std::size_t page = lists.size() > 1 ? 1 : 0; page < lists.size(); ++page)
            for (const auto& icon : lists[page]->icons())
                if (icon->isFolderIcon()) {
                    gamesPage = long(page);
                    return icon->folder();
                }
        return nullptr;
    }
    void showPage(long page)
    {
        root->setCurrentPageIndexAnimated(page, false);
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        for (const auto& list : root->iconListViews())
            list->layoutIconsNow();
    }
    // Lets every animation the chain started run to its end.
    void settle()
    {
        runUntilIdle();
        for (int step = 0; step < 40; ++step) {
            advance(0.25);
            runUntilIdle();
        }
    }
    std::shared_ptr<PWTouch> touchInWindowAt(FNPoint point) const
    {
        return std::make_shared<PWTouch>(HTUIController::sharedInstance()->window(), point, 0);
    }
    // A finger at a point of a view.
    std::shared_ptr<PWTouch> touchIn(const std::shared_ptr<PWView>& view, FNPoint point) const
    {
        auto window = HTUIController::sharedInstance()->window();
        return touchInWindowAt(view->convertPointToView(point, window.get()));
    }

    std::shared_ptr<NiceMock<HTChainMockDelegate>> delegate = std::make_shared<NiceMock<HTChainMockDelegate>>();
    std::shared_ptr<HTRootFolderController> root;
    std::shared_ptr<HTIconContentView> content;
    std::shared_ptr<HTFolder> games;
    long gamesPage = 1;
};

// Each refusal leaves the chain as it was, runs no completion and says why in the icon log.
TEST_F(HTFolderChainTest, RefusedOpensChangeNothingAndSayWhy)
{
    struct Case {
        const char* name;
        std::function<void(HTFolderChainTest&)> arrange;
        const char* line;
    };
    const Case cases[] = {
        {"closed", [](HTFolderChainTest& t) { t.showPage(1), t.root->setOpen(false); },
         "because we aren't actually open!"},
        {"other page", [](HTFolderChainTest& t) { t.showPage(0); },
         "cannot be opened because it does not exist on the current page."},
        {"no view",
         [](HTFolderChainTest& t) {
             t.showPage(1);
             t.root->viewMap()->purgeIconFromMap(t.games->icon());
         },
         "pushFolderAnimatedCompletion No folder icon view for <"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        c.arrange(*this);
        bool ran = false;
        EXPECT_FALSE(root->pushFolderAnimatedCompletion(games, true, [&](bool) { ran = true; }));
        settle();
        EXPECT_FALSE(ran);
        EXPECT_EQ(root->innerFolderController(), nullptr);
        EXPECT_EQ(content->_folderViews().size(), 1u);
        EXPECT_FALSE(games->isOpen());
        EXPECT_TRUE(log_.contains(c.line)) << testing::PrintToString(log_.lines());
        EXPECT_TRUE(log_.contains("pushFolderAnimatedCompletion ")) << "the line names its operation";
        root->setOpen(true);
    }
}

// An animated open puts the folder's controller on top of the chain at once and its view on top of
// the content view; when the zoom ends the wallpaper is zoomed in for one level and the completion
// hears yes. The close lets the controller go at once and gives everything back when it ends.
TEST_F(HTFolderChainTest, AnimatedOpenAndCloseWalkTheChain)
{
    showPage(1);
    std::optional<bool> opened;
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, true, [&](bool animated) { opened = animated; }));
    auto inner = root->innerFolderController();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->outerFolderController(), root);
    EXPECT_EQ(inner->delegate(), root);
    EXPECT_EQ(inner->folder(), games);
    EXPECT_TRUE(games->isOpen());
    EXPECT_TRUE(root->isAnimating());
    EXPECT_TRUE(inner->isAnimating());
    ASSERT_EQ(content->_folderViews().size(), 2u);
    EXPECT_EQ(content->_folderViews().back(), inner->contentView());
    EXPECT_FALSE(opened);
    settle();
    EXPECT_EQ(opened, true);
    EXPECT_FALSE(root->isAnimating());
    EXPECT_FALSE(inner->isAnimating());
    EXPECT_FLOAT_EQ(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.2f);
    EXPECT_EQ(root->folderControllers(), (std::vector<std::shared_ptr<HTFolderController>>{root, inner}));
    EXPECT_EQ(root->deepestFolderController(), inner);
    EXPECT_EQ(root->folderControllerForFolder(games), inner);
    const auto gamesPath = root->folder()->indexPathForIcon(games->icon());
    EXPECT_EQ(root->currentIndexPath()->indexes(),
              (std::vector<std::size_t>{1, gamesPath->indexAtPosition(1), 0}));

    std::optional<bool> closed;
    ASSERT_TRUE(root->popFolderAnimatedCompletion(true, [&](bool animated) { closed = animated; }));
    EXPECT_EQ(root->innerFolderController(), nullptr);
    EXPECT_EQ(inner->outerFolderController(), nullptr);
    EXPECT_EQ(inner->delegate(), nullptr);
    EXPECT_FALSE(closed);
    settle();
    EXPECT_EQ(closed, true);
    EXPECT_EQ(content->_folderViews().size(), 1u);
    EXPECT_EQ(inner->folder(), nullptr) << "the closed controller lets its folder go";
    EXPECT_FALSE(games->isOpen());
    EXPECT_FLOAT_EQ(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.0f);
    EXPECT_FALSE(root->popFolderAnimatedCompletion(true, nullptr)) << "nothing left to close";
}

// With reduce motion the folder fades in and out instead of zooming, and the chain ends the same.
TEST_F(HTFolderChainTest, ReduceMotionFadesTheFolderInAndOut)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    showPage(1);
    std::optional<bool> opened, closed;
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, true, [&](bool animated) { opened = animated; }));
    EXPECT_TRUE(root->isAnimating());
    settle();
    EXPECT_EQ(opened, true);
    EXPECT_FALSE(root->isAnimating());
    EXPECT_FLOAT_EQ(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.0f) << "no zoom with less motion";
    ASSERT_TRUE(root->popFolderAnimatedCompletion(true, [&](bool animated) { closed = animated; }));
    settle();
    EXPECT_EQ(closed, true);
    EXPECT_EQ(content->_folderViews().size(), 1u);
    EXPECT_FALSE(games->isOpen());
}

// Without animation the completion runs before the call returns and hears no; a second open goes
// to the folder already open (the deepest one), which refuses a folder it does not show.
TEST_F(HTFolderChainTest, UnanimatedOpenFinishesAtOnceAndLaterOpensGoDeeper)
{
    showPage(1);
    std::optional<bool> opened;
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, [&](bool animated) { opened = animated; }));
    EXPECT_EQ(opened, false);
    auto inner = root->innerFolderController();
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(root->isAnimating());
    log_.clear();
    EXPECT_FALSE(root->pushFolderAnimatedCompletion(games, false, nullptr));
    EXPECT_EQ(root->innerFolderController(), inner);
    EXPECT_EQ(inner->innerFolderController(), nullptr);
    EXPECT_TRUE(log_.contains("does not exist on the current page.")) << "asked of the open folder";

    std::optional<bool> closed;
    ASSERT_TRUE(root->popFolderAnimatedCompletion(false, [&](bool animated) { closed = animated; }));
    EXPECT_EQ(closed, false);
    EXPECT_EQ(content->_folderViews().size(), 1u);
}

// While editing, a folder closed and reopened without animation comes back on the page it was left
// on, and the saved page is used once; an animated open starts on the page its icon shows; leaving
// editing forgets what was saved.
TEST_F(HTFolderChainTest, EditingContextsBringAFolderBackOnItsPage)
{
    showPage(1);
    root->setEditingAnimated(true, false);
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, nullptr));
    auto inner = root->innerFolderController();
    EXPECT_TRUE(inner->isEditing());
    ASSERT_GE(inner->iconListViewCount(), 2u) << "editing adds an empty page at the end";
    inner->setCurrentPageIndexAnimated(1, false);
    log_.clear();
    ASSERT_TRUE(root->popFolderAnimatedCompletion(false, nullptr));
    ASSERT_EQ(root->editingContextsByFolder().count(games), 1u);
    EXPECT_EQ(root->editingContextsByFolder().at(games)->currentPageIndex(), 1u);
    EXPECT_TRUE(log_.contains("Saving context for previous folder: <HTFolderContext: "));
    EXPECT_TRUE(log_.contains("; pageIndex: 1>"));

    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, nullptr));
    EXPECT_EQ(root->innerFolderController()->currentPageIndex(), 1);
    EXPECT_TRUE(log_.contains("Opening folder with previous context: <HTFolderContext: "));
    EXPECT_TRUE(root->editingContextsByFolder().empty());

    root->innerFolderController()->setCurrentPageIndexAnimated(1, false);
    ASSERT_TRUE(root->popFolderAnimatedCompletion(false, nullptr));
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, true, nullptr));
    settle();
    EXPECT_EQ(root->innerFolderController()->currentPageIndex(), 0) << "the animated open shows the icon's page";
    ASSERT_TRUE(root->popFolderAnimatedCompletion(false, nullptr));
    ASSERT_EQ(root->editingContextsByFolder().size(), 1u);
    root->setEditingAnimated(false, false);
    EXPECT_TRUE(root->editingContextsByFolder().empty());
}

// Editing adds an empty page at the end unless the last is empty; grabbing an icon on the last
// page adds one more, on an earlier page none; leaving editing compacts the empty pages away.
TEST_F(HTFolderChainTest, EditingAndGrabbingAddEmptyPages)
{
    const std::size_t pages = root->iconListViewCount();
    root->setEditingAnimated(true, false);
    ASSERT_EQ(root->iconListViewCount(), pages + 1);
    EXPECT_TRUE(root->iconListViews().back()->isEmpty());
    showPage(0);
    root->noteGrabbedIconDidChange(root->folder()->listAtIndex(0)->icons().front());
    EXPECT_EQ(root->iconListViewCount(), pages + 1);
    root->noteGrabbedIconDidChange(nullptr);
    showPage(long(root->iconListViewCount()) - 1);
    root->noteGrabbedIconDidChange(root->folder()->listAtIndex(0)->icons().front());
    EXPECT_EQ(root->iconListViewCount(), pages + 2);
    EXPECT_TRUE(root->folder()->isCoalescingContentChanges());
    root->noteGrabbedIconDidChange(nullptr);
    EXPECT_FALSE(root->folder()->isCoalescingContentChanges());
    root->setEditingAnimated(false, false);
    EXPECT_EQ(root->iconListViewCount(), pages);
}

// A finger resting over a page for 0.04 s tells the delegate where; moving 3 points or less keeps
// the wait going, moving further starts it again. A yes lays the lists out again.
TEST_F(HTFolderChainTest, DragPauseWaitsForTheFingerToRest)
{
    showPage(0);
    auto page = root->currentIconListView();
    root->noteGrabbedIconDidChange(root->folder()->listAtIndex(0)->icons().front());
    const FNPoint start{100, 100};
    auto pausedAt = [&](FNPoint point) {
        return [this, page, point](const std::shared_ptr<HTFolderController>& controller, FNPoint where,
                                   const std::shared_ptr<HTIconListView>& list) {
            EXPECT_EQ(controller, root);
            EXPECT_EQ(where, point);
            EXPECT_EQ(list, page);
            return false;
        };
    };
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchIn(page, start));
    EXPECT_TRUE(root->isDragPauseArmed());
    EXPECT_CALL(*delegate, folderControllerDraggedIconDidPauseAtLocationInListView(_, _, _)).Times(0);
    advance(0.03);
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchIn(page, {102, 102}));
    testing::Mock::VerifyAndClearExpectations(delegate.get());
    EXPECT_CALL(*delegate, folderControllerDraggedIconDidPauseAtLocationInListView(_, _, _)).WillOnce(pausedAt(start));
    advance(0.015);
    testing::Mock::VerifyAndClearExpectations(delegate.get());
    EXPECT_FALSE(root->isDragPauseArmed());

    EXPECT_CALL(*delegate, folderControllerDraggedIconDidPauseAtLocationInListView(_, _, _)).Times(0);
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchIn(page, {110, 100}));
    advance(0.03);
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchIn(page, {120, 100}));
    advance(0.03);
    testing::Mock::VerifyAndClearExpectations(delegate.get());
    EXPECT_CALL(*delegate, folderControllerDraggedIconDidPauseAtLocationInListView(_, _, _))
        .WillOnce(pausedAt(FNPoint{120, 100}));
    advance(0.015);
    testing::Mock::VerifyAndClearExpectations(delegate.get());

    // Over no page at all there is nothing to wait for.
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchInWindowAt({-20, -20}));
    EXPECT_FALSE(root->isDragPauseArmed());
}

// The drop goes to the page under the finger, counted among the pages; off every page, the first.
TEST_F(HTFolderChainTest, DropDestinationIsThePageUnderTheFinger)
{
    showPage(1);
    root->noteGrabbedIconDidChange(root->folder()->listAtIndex(1)->icons().back());
    EXPECT_EQ(root->dropDestinationPageIndex(), 1) << "the page shown when the icon was grabbed";
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchInWindowAt({-20, -20}));
    EXPECT_EQ(root->dropDestinationPageIndex(), 0);
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchIn(root->currentIconListView(), {150, 150}));
    EXPECT_EQ(root->dropDestinationPageIndex(), 1);
}

// Touch updates while the pages scroll, a folder animates or the screen turns only cancel the
// timers.
TEST_F(HTFolderChainTest, NoTimersWhileTheChainIsBusy)
{
    showPage(1);
    root->noteGrabbedIconDidChange(root->folder()->listAtIndex(1)->icons().back());
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchIn(root->currentIconListView(), {100, 100}));
    ASSERT_TRUE(root->isDragPauseArmed());
    root->willRotateToInterfaceOrientationDuration(1, 0);
    root->noteGrabbedIconLocationDidChangeWithTouch(root->grabbedIcon(), touchIn(root->currentIconListView(), {200, 200}));
    EXPECT_FALSE(root->isDragPauseArmed());
    EXPECT_FALSE(root->isAutoScrollArmed());
    root->didRotateFromInterfaceOrientation(1);
}

// An icon dragged inside an open folder and then out of it lets the folder go after 0.25 s; one
// that never was inside only asks whether it might drop.
TEST_F(HTFolderChainTest, CloseFolderTimerNeedsTheIconToHaveBeenInside)
{
    showPage(1);
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, nullptr));
    auto inner = root->innerFolderController();
    auto icon = games->listAtIndex(0)->icons().front();
    root->noteGrabbedIconDidChange(icon);
    EXPECT_EQ(inner->grabbedIcon(), icon) << "the open folder carries the grabbed icon";
    const auto outside = touchInWindowAt({-20, -20});
    EXPECT_CALL(*delegate, folderControllerDraggedIconMightDropFromListView(inner, _)).WillRepeatedly(Return(false));
    EXPECT_CALL(*delegate, folderControllerDraggedIconShouldDropFromListView(_, _)).Times(0);
    root->noteGrabbedIconLocationDidChangeWithTouch(icon, outside);
    EXPECT_FALSE(inner->isCloseFolderArmed());
    advance(0.5);
    testing::Mock::VerifyAndClearExpectations(delegate.get());

    root->noteGrabbedIconLocationDidChangeWithTouch(icon, touchIn(inner->contentView(), {150, 300}));
    EXPECT_CALL(*delegate, folderControllerDraggedIconMightDropFromListView(inner, _)).WillRepeatedly(Return(false));
    root->noteGrabbedIconLocationDidChangeWithTouch(icon, outside);
    EXPECT_TRUE(inner->isCloseFolderArmed());
    EXPECT_CALL(*delegate, folderControllerDraggedIconShouldDropFromListView(inner, inner->currentIconListView())).Times(1);
    advance(0.2);
    root->noteGrabbedIconLocationDidChangeWithTouch(icon, outside);
    advance(0.06);
    EXPECT_FALSE(inner->isCloseFolderArmed());
}

// The root folder keeps its icons: a finger off its view never lets one leave it.
TEST_F(HTFolderChainTest, TheRootFolderNeverLetsAnIconGo)
{
    showPage(0);
    auto icon = root->folder()->listAtIndex(0)->icons().front();
    root->noteGrabbedIconDidChange(icon);
    root->noteGrabbedIconLocationDidChangeWithTouch(icon, touchIn(root->currentIconListView(), {100, 100}));
    EXPECT_CALL(*delegate, folderControllerDraggedIconMightDropFromListView(_, _)).Times(0);
    root->noteGrabbedIconLocationDidChangeWithTouch(icon, touchInWindowAt({-20, -20}));
    EXPECT_FALSE(root->isCloseFolderArmed());
}

// The open folder's requests reach the root's delegate with the open folder as the asker; a close
// request counts only while nothing scrolls or animates.
TEST_F(HTFolderChainTest, RequestsOfTheOpenFolderReachTheRootsDelegate)
{
    showPage(1);
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, nullptr));
    auto inner = root->innerFolderController();
    EXPECT_CALL(*delegate, folderControllerShouldClose(inner)).Times(1);
    EXPECT_CALL(*delegate, folderControllerShouldBeginEditing(inner)).Times(1);
    inner->folderViewShouldClose(inner->contentView());
    inner->folderViewShouldBeginEditing(inner->contentView());
    testing::Mock::VerifyAndClearExpectations(delegate.get());

    EXPECT_CALL(*delegate, folderControllerShouldClose(_)).Times(0);
    inner->willRotateToInterfaceOrientationDuration(1, 0);
    inner->folderViewShouldClose(inner->contentView());
    inner->didRotateFromInterfaceOrientation(1);
}

// A launch of an icon on another page waits for the scroll to its page; one on the page shown (or
// in the dock) runs at once.
TEST_F(HTFolderChainTest, LaunchWaitsForTheScrollToTheIconsPage)
{
    showPage(0);
    int launched = 0;
    root->prepareToLaunchTappedIconCompletionHandler(root->folder()->listAtIndex(0)->icons().front(), [&] { ++launched; });
    EXPECT_EQ(launched, 1);
    root->prepareToLaunchTappedIconCompletionHandler(std::static_pointer_cast<HTRootFolder>(root->folder())->dock()->icons().front(), [&] { ++launched; });
    EXPECT_EQ(launched, 2);
    root->prepareToLaunchTappedIconCompletionHandler(root->folder()->listAtIndex(1)->icons().back(), [&] { ++launched; });
    EXPECT_EQ(launched, 2);
    settle();
    EXPECT_EQ(launched, 3);
    EXPECT_EQ(root->currentPageIndex(), 1);
}

// An index path of the chain restores it: into a folder on another page it scrolls there and opens
// it; into the folder already open on the same page it keeps the chain and only sets the inner page;
// a path of the root alone closes every folder.
TEST_F(HTFolderChainTest, PopToIndexPathRestoresTheChain)
{
    showPage(0);
    const auto gamesPath = root->folder()->indexPathForIcon(games->icon());
    root->popToIndexPath(FNIndexPath::indexPathWithIndexes({1, gamesPath->indexAtPosition(1), 0}));
    EXPECT_EQ(root->currentPageIndex(), 1);
    auto inner = root->innerFolderController();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->folder(), games);

    root->setEditingAnimated(true, false);
    ASSERT_GE(inner->iconListViewCount(), 2u);
    root->popToIndexPath(FNIndexPath::indexPathWithIndexes({1, gamesPath->indexAtPosition(1), 1}));
    EXPECT_EQ(root->innerFolderController(), inner) << "the same folder stays open";
    EXPECT_EQ(inner->currentPageIndex(), 1);

    root->popToIndexPath(FNIndexPath::indexPathWithIndexes({0}));
    EXPECT_EQ(root->innerFolderController(), nullptr);
    EXPECT_EQ(root->currentPageIndex(), 0);
    EXPECT_EQ(content->_folderViews().size(), 1u);
}

// Unscatter tells everyone it begins; animated, the icons fly back in and the completion hears the
// end; without animation nothing runs.
TEST_F(HTFolderChainTest, UnscatterPostsAndRunsItsCompletionOnlyWhenAnimated)
{
    showPage(0);
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTUnscatterAnimationWillBeginNotification, nullptr, nullptr, [&](const auto&) { ++posted; });
    std::optional<bool> finished;
    root->unscatterAnimatedAfterDelayWithCompletion(false, 0, [&](bool done) { finished = done; });
    EXPECT_EQ(posted, 1);
    settle();
    EXPECT_FALSE(finished);
    root->unscatterAnimatedAfterDelayWithCompletion(true, 0.1, [&](bool done) { finished = done; });
    EXPECT_EQ(posted, 2);
    EXPECT_NE(root->iconAnimator(), nullptr);
    settle();
    EXPECT_EQ(finished, true);
    EXPECT_EQ(root->iconAnimator(), nullptr);
}

// The demo tablet, where video floats over the home screen.
class HTTabletFolderChainTest : public HTFolderChainTest {
public:
    HTTabletFolderChainTest() : HTFolderChainTest("demo-tablet") {}
};

// Opening and closing a folder keeps floating video clear: nothing for an open folder, the dock's
// height at the bottom once it closes, which is the floating video's margin on the home screen.
TEST_F(HTTabletFolderChainTest, PictureInPictureInsetsFollowTheFolder)
{
    auto manager = HTMainDisplaySceneManager::sharedInstance();
    showPage(gamesPage);
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, nullptr));
    EXPECT_EQ(manager->windowOverlayInsetsForSource(HTWindowOverlayInsetsSourceHomeScreen), FNEdgeInsets{});
    EXPECT_EQ(HTPIPController::sharedInstance()->pictureInPictureWindowMargin(), FNEdgeInsets{});
    ASSERT_TRUE(root->popFolderAnimatedCompletion(false, nullptr));
    const auto closed = manager->windowOverlayInsetsForSource(HTWindowOverlayInsetsSourceHomeScreen);
    ASSERT_TRUE(closed);
    EXPECT_GT(closed->bottom, 0);
    EXPECT_EQ(HTPIPController::sharedInstance()->pictureInPictureWindowMargin().bottom, float(closed->bottom));
}

} // namespace

namespace {

// The root folder asks its controller about badges, which answers as the icon controller does; a
// new root folder takes the question over from the old one.
TEST_F(HTFolderChainTest, TheRootFolderAsksItsControllerAboutBadges)
{
    auto folder = std::static_pointer_cast<HTRootFolder>(root->folder());
    EXPECT_EQ(folder->delegate(), root);
    auto icon = folder->listAtIndex(0)->icons().front();
    EXPECT_EQ(root->rootFolderShouldAllowBadgingForIcon(folder, icon), HTIconController::sharedInstance()->iconAllowsBadging(icon));
    auto other = HTFolder::create<HTRootFolder>(2, 24);
    root->setFolder(other);
    EXPECT_EQ(folder->delegate(), nullptr);
    EXPECT_EQ(other->delegate(), root);
    EXPECT_EQ(root->iconListViewCount(), 1u) << "a folder without pages gets an empty one";
    root->setFolder(folder);
}

// On a phone of style 0 the dock stays at the bottom through every turn and no window holds it.
TEST_F(HTFolderChainTest, ASmallPhoneNeverMovesItsDock)
{
    for (long to : {3, 4, 2, 1}) {
        SCOPED_TRACE(to);
        const long from = root->orientation();
        root->willRotateToInterfaceOrientationDuration(to, 0.4);
        EXPECT_EQ(root->dockAnimationWindow(), nullptr);
        root->willAnimateRotationToInterfaceOrientationDuration(to, 0.4);
        root->didRotateFromInterfaceOrientation(from);
        EXPECT_EQ(root->dockEdge(), 4u);
        EXPECT_EQ(root->orientation(), to);
    }
}

// A large phone (a 736-point-high screen, rotation style 2) on its home screen.
class HTDockRotationTest : public HTFolderChainTest {
protected:
    void SetUp() override
    {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(description && description->isDictionary());
        FNValue screens = (*description)["Screens"];
        FNValue::Array list = *screens.asArray();
        FNValue main = list.front();
        main.set("Width", 414);
        main.set("Height", 736);
        list.front() = main;
        description->set("Screens", FNValue(list));
        writePlist("/device.plist", *description);
        HTFolderChainTest::SetUp();
        ASSERT_EQ(hearth()->homeScreenRotationStyle(), 2);
        root->dockListView()->layoutIconsNow();
    }
    std::vector<std::shared_ptr<HTIconView>> dockIconViews() const
    {
        std::vector<std::shared_ptr<HTIconView>> views;
        for (const auto& icon : root->dockListView()->icons())
            if (auto view = root->dockListView()->viewForIcon(icon))
                views.push_back(view);
        return views;
    }
    static double thickness() { return HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current()); }
    static FNEdgeInsets statusBarInsets() { return HTAppStatusBarManager::sharedInstance()->statusBarEdgeInsets(); }
};

// From portrait to landscape right the dock stays in its own window at the bottom, drawn as it was,
// while its icons turn a quarter in place; at the end it is back in the root view on the right edge,
// reversed, its icons upright again, and the status bar keeps clear of it.
TEST_F(HTDockRotationTest, AQuarterTurnTurnsTheDockIconsInPlace)
{
    EXPECT_TRUE(root->managesStatusBarWidth());
    const unsigned synchronized = PWWindow::_synchronizeDrawingCountForTesting();
    root->willRotateToInterfaceOrientationDuration(3, 0.4);
    auto window = root->dockAnimationWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PWWindow::_synchronizeDrawingCountForTesting(), synchronized + 1) << "drawn in the window before the turn";
    EXPECT_EQ(window->frame(), FNRect::make(0, 736 - thickness(), 414, thickness()));
    EXPECT_TRUE(root->rootFolderView()->isDockViewBorrowed());
    EXPECT_EQ(root->rootFolderView()->dockView()->window(), window);
    auto holder = std::dynamic_pointer_cast<HTRootFolderDockAnimationViewController>(window->rootViewController());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->forcedInterfaceOrientation(), 1);
    EXPECT_EQ(root->dockEdge(), 8u);

    root->willAnimateRotationToInterfaceOrientationDuration(3, 0.4);
    EXPECT_FALSE(window->isHidden());
    const auto views = dockIconViews();
    ASSERT_FALSE(views.empty());
    for (const auto& view : views)
        EXPECT_EQ(view->transform(), FNAffineTransform::rotation(std::numbers::pi / 2));
    runUntilIdle();
    advance(0.5);
    root->didRotateFromInterfaceOrientation(1);
    EXPECT_EQ(root->dockAnimationWindow(), nullptr);
    EXPECT_FALSE(root->rootFolderView()->isDockViewBorrowed());
    EXPECT_EQ(root->rootFolderView()->dockView()->superview(), root->rootFolderView()->scalingView());
    for (const auto& view : views)
        EXPECT_EQ(view->transform(), FNAffineTransform::identity());
    EXPECT_TRUE(root->rootFolderView()->dockListView()->isLayoutReversed());
    EXPECT_EQ(HTAppStatusBarManager::sharedInstance()->topmostActiveLayoutLayer(), 0);
    EXPECT_DOUBLE_EQ(statusBarInsets().right, thickness());
}

// With the dock on the right the search page lies a dock's width left of the scroll view's
// origin; the pages' scroll view rests a finger's paging there, where the first page would rest.
TEST_F(HTDockRotationTest, ASideDocksSearchPageIsThePagingsFirstRest)
{
    root->willRotateToInterfaceOrientationDuration(3, 0);
    root->willAnimateRotationToInterfaceOrientationDuration(3, 0);
    root->didRotateFromInterfaceOrientation(1);
    runUntilIdle();
    ASSERT_EQ(root->dockEdge(), 8u);
    const auto view = root->rootFolderView();
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->_scrollOffsetForPageAtIndex(-1), -thickness());
    EXPECT_EQ(view->scrollView()->_firstPageOffset(), (FNPoint{-thickness(), 0}));
}

// From portrait to landscape left the dock window slides down out of sight over half the turn,
// then the dock comes back in at the right edge.
TEST_F(HTDockRotationTest, ATurnToTheSwitchedSideSlidesTheDock)
{
    root->willRotateToInterfaceOrientationDuration(4, 0.4);
    auto window = root->dockAnimationWindow();
    ASSERT_NE(window, nullptr);
    root->willAnimateRotationToInterfaceOrientationDuration(4, 0.4);
    EXPECT_EQ(window->transform(), FNAffineTransform::identity()) << "the slide starts on the next turn of the main queue";
    runUntilIdle();
    EXPECT_EQ(window->transform(), FNAffineTransform::translation(0, thickness()));
    EXPECT_TRUE(root->rootFolderView()->isDockViewBorrowed());
    advance(0.25);
    runUntilIdle();
    EXPECT_FALSE(root->rootFolderView()->isDockViewBorrowed()) << "given back half-way";
    EXPECT_TRUE(window->isHidden());
    EXPECT_DOUBLE_EQ(root->rootFolderView()->dockOffscreenFraction(), 0);
    advance(0.25);
    root->didRotateFromInterfaceOrientation(1);
    EXPECT_EQ(root->dockAnimationWindow(), nullptr);
    EXPECT_EQ(root->dockEdge(), 8u);
}

// A turn without time, with a folder open or with search showing moves the dock at once, with no
// window of its own.
TEST_F(HTDockRotationTest, SomeTurnsPlaceTheDockAtOnce)
{
    struct Case {
        const char* name;
        double duration;
        bool folderOpen;
        bool searchShown;
    };
    for (const Case& c : {Case{"no time", 0, false, false}, Case{"folder open", 0.4, true, false},
                          Case{"search", 0.4, false, true}}) {
        SCOPED_TRACE(c.name);
        HTSearchViewPresentationManager search{HTSearchViewController::sharedInstance()};
        search.updateStateWithProgressFromBreadcrumbAnimated(c.searchShown ? 1 : 0, false, false);
        ASSERT_EQ(HTSearchViewController::isVisible(), c.searchShown);
        if (c.folderOpen) {
            showPage(1);
            ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, nullptr));
        }
        root->willRotateToInterfaceOrientationDuration(3, c.duration);
        EXPECT_EQ(root->dockAnimationWindow(), nullptr);
        root->willAnimateRotationToInterfaceOrientationDuration(3, c.duration);
        EXPECT_EQ(root->dockEdge(), 8u);
        EXPECT_FALSE(root->rootFolderView()->isDockViewBorrowed());
        root->didRotateFromInterfaceOrientation(1);
        root->willRotateToInterfaceOrientationDuration(1, 0);
        root->willAnimateRotationToInterfaceOrientationDuration(1, 0);
        root->didRotateFromInterfaceOrientation(3);
        EXPECT_EQ(root->dockEdge(), 4u);
        root->popFolderAnimatedCompletion(false, nullptr);
        HTSearchViewController::sharedInstance()->dismissAnimatedCompletionBlock(false, nullptr);
    }
}

// With an application in front the home screen turns under it: the dock is placed at once.
TEST_F(HTDockRotationTest, AnApplicationInFrontPlacesTheDockAtOnce)
{
    launch("com.varnel.notes");
    ASSERT_TRUE(HTWorkspaceHasForegroundApplicationScenes());
    root->willRotateToInterfaceOrientationDuration(3, 0.4);
    EXPECT_EQ(root->dockAnimationWindow(), nullptr);
    root->willAnimateRotationToInterfaceOrientationDuration(3, 0.4);
    EXPECT_EQ(root->dockEdge(), 8u);
    root->didRotateFromInterfaceOrientation(1);
}

// While a folder covers the home screen the status bar takes the open folder's (zero) insets; once
// it closes the dock's again.
TEST_F(HTDockRotationTest, TheStatusBarFollowsTheDockOnlyWhileTheRootShows)
{
    root->willRotateToInterfaceOrientationDuration(3, 0);
    root->willAnimateRotationToInterfaceOrientationDuration(3, 0);
    root->didRotateFromInterfaceOrientation(1);
    ASSERT_DOUBLE_EQ(statusBarInsets().right, thickness());
    showPage(1);
    ASSERT_TRUE(root->pushFolderAnimatedCompletion(games, false, nullptr));
    EXPECT_FALSE(root->managesStatusBarWidth());
    EXPECT_EQ(statusBarInsets(), FNEdgeInsets{});
    ASSERT_TRUE(root->popFolderAnimatedCompletion(false, nullptr));
    EXPECT_TRUE(root->managesStatusBarWidth());
    EXPECT_DOUBLE_EQ(statusBarInsets().right, thickness());
}

} // namespace

// With the icon controller as the chain's delegate, a tap on a folder icon opens the folder on
// screen and the home button closes it again; a second press goes back to the first page.
TEST_F(HTFolderChainTest, TapOpensTheFolderAndHomeClosesIt)
{
    auto icons = HTIconController::sharedInstance();
    root->setDelegate(icons);
    showPage(1);
    icons->iconWasTapped(games->icon());
    settle();
    ASSERT_NE(root->innerFolderController(), nullptr);
    EXPECT_EQ(root->innerFolderController()->folder(), games);
    EXPECT_EQ(icons->openFolder(), games);
    EXPECT_TRUE(games->isOpen());

    icons->handleHomeButtonTap();
    settle();
    EXPECT_EQ(root->innerFolderController(), nullptr);
    EXPECT_EQ(icons->openFolder(), nullptr);
    EXPECT_FALSE(games->isOpen());
    EXPECT_EQ(icons->currentIconListIndex(), 1);
    icons->handleHomeButtonTap();
    settle();
    EXPECT_EQ(icons->currentIconListIndex(), 0);
}
