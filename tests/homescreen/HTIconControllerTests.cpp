#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "bulletins/HTSettingsDataProvider.h"
#include "core/HTDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNIndexPath.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "device/HTSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootIconListView.h"
#include "homescreen/icons/HTIconAccessoryViewMap.h"
#include "homescreen/icons/HTIconLabelAccessoryViewMap.h"
#include "iconmodel/HTIconListModel.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconModelMemoryStore.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "login/HTUserSessionController.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTDemoDevice.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The demo phone booted to its home screen, with the icon controller the boot made.
class HTIconControllerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        icons = HTIconController::sharedInstance();
        ASSERT_TRUE(icons);
        FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    }
    std::shared_ptr<HTLeafIcon> icon(const std::string& identifier) const
    {
        return icons->model()->leafIconForIdentifier(identifier);
    }
    // The icon's view in the home screen's map, whose delegate is the controller.
    std::shared_ptr<HTIconView> viewOf(const std::string& identifier) const
    {
        return icons->homescreenIconViewMap()->iconViewForIcon(icon(identifier));
    }
    // The view of the first icon of the page shown.
    std::shared_ptr<HTIconView> firstShownIconView() const
    {
        auto list = icons->_rootFolderController()->currentIconListView();
        return list && !list->icons().empty() ? list->viewMap()->mappedIconViewForIcon(list->icons().front()) : nullptr;
    }
    std::size_t pendingLaunches() const
    {
        std::size_t count = 0;
        for (const auto& event : SHWorkspaceEventQueue::sharedInstance()->pendingEvents())
            count += event->name() == "launchIcon";
        return count;
    }
    std::size_t iconStatePosts() const
    {
        std::size_t count = 0;
        for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
            count += post.name == "com.varnel.hearth.iconStateChanged";
        return count;
    }
    long pages() const { return long(icons->_rootFolderController()->contentView()->iconListViews().size()); }
    std::shared_ptr<HTIconController> icons;
};

// The boot makes the controller on the layout files, laid out, with the root pages built on it.
TEST_F(HTIconControllerTest, BootSelectsTheFileStoreAndBuildsTheRootPages)
{
    EXPECT_EQ(icons, HTIconController::sharedInstance());
    EXPECT_FALSE(icons->hasRestrictedEnforcedLayout());
    ASSERT_TRUE(icons->_rootFolderController());
    EXPECT_EQ(icons->_rootFolderController()->folder(), icons->model()->rootFolder());
    EXPECT_TRUE(icons->model()->rootFolder()->isOpen());
    EXPECT_TRUE(icon(kNotes));
}

// Every model layout tears the root pages down and builds new ones, back on the page shown.
TEST_F(HTIconControllerTest, RelayoutRebuildsTheRootPagesOnTheRecordedPage)
{
    ASSERT_GT(pages(), 1);
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    const auto before = icons->_rootFolderController();
    EXPECT_TRUE(icons->relayout());
    ASSERT_TRUE(icons->_rootFolderController());
    EXPECT_NE(icons->_rootFolderController(), before);
    EXPECT_EQ(icons->currentIconListIndex(), 1);
}

// A relayout asked for while an icon is grabbed or dropped icons settle waits, ends the drag and
// runs once the last dropped icon is in place.
TEST_F(HTIconControllerTest, RelayoutWaitsForDroppedIconsToSettle)
{
    const auto before = icons->_rootFolderController();
    icons->setGrabbedIcon(icon(kNotes));
    icons->noteDroppedIconWillSettle(icon(kMaps));
    EXPECT_FALSE(icons->relayout());
    EXPECT_TRUE(icons->needsRelayout());
    EXPECT_FALSE(icons->grabbedIcon());
    EXPECT_EQ(icons->_rootFolderController(), before);
    icons->noteDroppedIconDidSettle(icon(kMaps));
    // The icon that was grabbed settles back into its slot too.
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(icons->needsRelayout());
    EXPECT_NE(icons->_rootFolderController(), before);
}

// Saves post the system-wide layout notice, except those an import causes; during a restore no
// save happens at all.
TEST_F(HTIconControllerTest, SavesPostTheLayoutNoticeButNotDuringImportOrRestore)
{
    auto model = icons->model();
    EXPECT_TRUE(icons->canSaveIconState(*model));
    icons->didSaveIconState(*model);
    EXPECT_EQ(iconStatePosts(), 1u);

    const FNValue state = model->exportState(true);
    ASSERT_FALSE(state.isNull());
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    EXPECT_TRUE(icons->importIconState(state));
    icons->didSaveIconState(*model);
    EXPECT_EQ(iconStatePosts(), 1u) << "only the save after the import posts";

    FCNotifyCenter::sharedInstance()->post(HTBackupAgentRestoreStartedNotification);
    runUntilIdle();
    EXPECT_FALSE(icons->canSaveIconState(*model));
    EXPECT_TRUE(log_.contains("Icon state save prevented due to in progress restore"));
    FCNotifyCenter::sharedInstance()->post(HTBackupAgentRestoreEndedNotification);
    runUntilIdle();
    EXPECT_TRUE(icons->canSaveIconState(*model)) << "the restore has ended";
}

// An enforced layout of managed configuration replaces the model with one on a memory store,
// and its removal brings the layout files back.
TEST_F(HTIconControllerTest, EnforcedLayoutReplacesTheModelAndItsRemovalRestoresIt)
{
    const auto fileModel = icons->model();
    const FNValue enforced = FNValue::dictionary(
        {{"iconLists", FNValue::array({FNValue::array({FNValue(std::string(kMaps))})})},
         {"buttonBar", FNValue::array({FNValue(std::string(kNotes))})}});
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(enforced, MNSettingEnforcedHomeScreenLayout);
    runUntilIdle();
    EXPECT_TRUE(icons->hasRestrictedEnforcedLayout());
    EXPECT_NE(icons->model(), fileModel);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTIconModelMemoryStore>(icons->model()->store()));
    EXPECT_TRUE(icons->firstPageLeafIdentifiers().empty());
    EXPECT_TRUE(icons->_rootFolderController());

    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue(), MNSettingEnforcedHomeScreenLayout);
    runUntilIdle();
    EXPECT_FALSE(icons->hasRestrictedEnforcedLayout());
    EXPECT_FALSE(std::dynamic_pointer_cast<HTIconModelMemoryStore>(icons->model()->store()));
}

// Managed configuration that refuses removal turns uninstalling off.
TEST_F(HTIconControllerTest, AppRemovalRestrictionFollowsManagedConfiguration)
{
    EXPECT_TRUE(icons->allowsUninstall());
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue(false), MNFeatureAppRemovalAllowed);
    runUntilIdle();
    EXPECT_FALSE(icons->allowsUninstall());
}

// The folder-page limit never drops below 15, whatever the defaults hold.
TEST_F(HTIconControllerTest, FolderPageLimitIsAtLeastFifteen)
{
    EXPECT_EQ(icons->maxListCountForFolders(), 15u);
}

// A tap queues one "launchIcon" event; the launch runs through the workspace, and the highlight
// (of the icon and of its view) is cleared half a second after it was asked for.
TEST_F(HTIconControllerTest, TapLaunchesThroughTheWorkspaceAndClearsTheHighlightLater)
{
    auto view = viewOf(kPuzzler);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->delegate(), icons);
    icons->iconTouchBegan(*view);
    EXPECT_EQ(icons->lastTouchedIcon(), view->icon());
    EXPECT_TRUE(view->isHighlighted());
    ASSERT_TRUE(icons->iconShouldAllowTap(*view));
    icons->iconTapped(*view);
    EXPECT_EQ(icons->highlightedIcon(), view->icon());
    runUntilIdle();
    EXPECT_TRUE(app(kPuzzler)->isRunning());
    EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_EQ(icons->highlightedIcon(), view->icon());
    EXPECT_TRUE(view->isHighlighted());
    advance(0.5);
    EXPECT_FALSE(icons->highlightedIcon());
    EXPECT_FALSE(view->isHighlighted());
}

// A tap whose launch the workspace refuses when its turn comes (another application came in
// front meanwhile) says so in the log, so no tap goes nowhere unexplained.
TEST_F(HTIconControllerTest, RefusedLaunchSaysWhy)
{
    icons->iconTapped(*viewOf(kPuzzler));
    runUntilIdle();
    ASSERT_TRUE(workspace->currentTransaction());
    icons->iconTapped(*viewOf(kNotes));
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    EXPECT_TRUE(log_.contains(std::string("Not launching ") + kNotes +
                              " from its home-screen icon: the workspace cannot launch from an icon now"));
}

// A quick tap on an icon while the icons are edited launches nothing and says why.
TEST_F(HTIconControllerTest, TapWhileEditingSaysWhyItDoesNotLaunch)
{
    auto list = icons->_rootFolderController()->currentIconListView();
    ASSERT_TRUE(list && !list->icons().empty());
    auto icon = list->icons().front();
    auto view = list->viewMap()->mappedIconViewForIcon(icon);
    ASSERT_TRUE(view && view->window() && icon->isApplicationIcon());
    icons->setIsEditing(true);
    PWTouchInjector panel;
    panel.tapAtPoint(view->convertPointToView(view->iconImageCenter(), nullptr));
    runUntilIdle();
    EXPECT_EQ(pendingLaunches(), 0u);
    EXPECT_FALSE(HTWorkspaceCurrentApplication());
    EXPECT_TRUE(log_.contains("Not launching " + icon->application()->bundleIdentifier() +
                              " from its home-screen icon: the icons are being edited"));
}

// A finger held on an icon past the long press launches nothing on lift, even where the long
// press could not begin editing (the workspace was busy launching another application).
TEST_F(HTIconControllerTest, FingerHeldPastTheLongPressLaunchesNothing)
{
    auto list = icons->_rootFolderController()->currentIconListView();
    ASSERT_TRUE(list && !list->icons().empty());
    auto icon = list->icons().front();
    auto view = list->viewMap()->mappedIconViewForIcon(icon);
    ASSERT_TRUE(view && view->window() && icon->isApplicationIcon());
    SHProcessManager::sharedInstance()->setLaunchDelay(1.5);
    icons->iconTapped(*viewOf(kPuzzler));
    runUntilIdle();
    ASSERT_TRUE(HTWorkspaceIsBusy());
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint(view->convertPointToView(view->iconImageCenter(), nullptr));
    advance(1.0);
    runUntilIdle();
    EXPECT_FALSE(icons->isEditing());
    panel.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(pendingLaunches(), 0u);
    EXPECT_TRUE(log_.contains("Not launching " + icon->application()->bundleIdentifier() +
                              " from its home-screen icon: it was held down"));
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
}

// A real finger on a shown icon launches nothing when it slides off before lifting (the highlight
// goes as it leaves), nor when the model lays its icons out again under it (the touch is given up
// with the icon's view): no "launchIcon" event is queued.
TEST_F(HTIconControllerTest, AFingerThatLosesItsIconLaunchesNothing)
{
    const struct {
        const char* what;
        std::function<void(PWTouchInjector&, int finger, FNPoint centre)> loseIcon;
    } cases[] = {
        {"relayout", [this](PWTouchInjector&, int, FNPoint) {
             icons->model()->layout();
             runUntilIdle();
         }},
        {"slides off",
         [](PWTouchInjector& panel, int finger, FNPoint centre) { panel.moveTouchToPoint(finger, {centre.x, centre.y + 150}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = firstShownIconView();
        ASSERT_TRUE(view && view->window());
        const FNPoint centre = view->convertPointToView(view->iconImageCenter(), nullptr);
        auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("test");
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint(centre);
        EXPECT_TRUE(view->isHighlighted());
        ASSERT_TRUE(view->isTouchDownInIcon());
        c.loseIcon(panel, finger, centre);
        EXPECT_FALSE(view->isHighlighted());
        EXPECT_FALSE(view->isTouchDownInIcon());
        panel.liftTouch(finger);
        runUntilIdle();
        EXPECT_EQ(pendingLaunches(), 0u);
        EXPECT_FALSE(icons->highlightedIcon());
        lock->relinquish();
        advance(1.0);
        runUntilIdle();
    }
}

// While the finger moves the highlight follows whether it is still in the icon; a grabbed view is
// never highlighted by a touch.
TEST_F(HTIconControllerTest, HighlightFollowsTheFinger)
{
    auto view = viewOf(kPuzzler);
    ASSERT_TRUE(view);
    view->setTouchDownInIcon(true);
    icons->iconTouchBegan(*view);
    EXPECT_TRUE(view->isHighlighted());
    view->setTouchDownInIcon(false);
    EXPECT_TRUE(icons->iconTouchMoved(*view, nullptr));
    EXPECT_FALSE(view->isHighlighted());
    view->setTouchDownInIcon(true);
    icons->iconTouchMoved(*view, nullptr);
    EXPECT_TRUE(view->isHighlighted());

    view->setHighlighted(false);
    view->setIsGrabbed(true);
    icons->iconTouchBegan(*view);
    EXPECT_FALSE(view->isHighlighted());
}

// A tap on an icon of another page (an accessibility activation, a search result) scrolls there
// first and asks for the launch only once the page has come.
TEST_F(HTIconControllerTest, ATapOffThePageShownLaunchesAfterTheScroll)
{
    auto root = icons->_rootFolderController();
    ASSERT_EQ(root->currentPageIndex(), 0);
    ASSERT_GT(pages(), 1);
    std::shared_ptr<HTIcon> offPage;
    for (const auto& candidate : root->folder()->listAtIndex(1)->icons())
        if (!offPage && candidate->isApplicationIcon())
            offPage = candidate;
    ASSERT_TRUE(offPage);
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("test");
    icons->iconWasTapped(offPage);
    EXPECT_EQ(pendingLaunches(), 0u) << "the page is still on its way";
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(root->currentPageIndex(), 1);
    EXPECT_EQ(pendingLaunches(), 1u);
    lock->relinquish();
    runTransitions();
    EXPECT_TRUE(offPage->application()->isRunning());
}

// Two quick taps while the queue is held leave only the second launch queued.
TEST_F(HTIconControllerTest, SecondTapReplacesTheQueuedLaunch)
{
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("test");
    icons->iconWasTapped(icon(kPuzzler));
    icons->iconWasTapped(icon(kMaps));
    EXPECT_EQ(pendingLaunches(), 1u);
    lock->relinquish();
    runUntilIdle();
    EXPECT_TRUE(app(kMaps)->isRunning());
    EXPECT_FALSE(app(kPuzzler)->isRunning());
}

// An application still being terminated is launched once its assertions are gone, retried every
// second; a tap on another icon cancels the retry.
TEST_F(HTIconControllerTest, LaunchOfATerminatingApplicationIsRetriedEverySecond)
{
    app(kPuzzler)->_terminationAssertionAdded();
    icons->iconWasTapped(icon(kPuzzler));
    EXPECT_EQ(icons->launchingIcon(), icon(kPuzzler));
    advance(1.0);
    advance(1.0);
    EXPECT_FALSE(app(kPuzzler)->isRunning());
    EXPECT_EQ(icons->launchingIcon(), icon(kPuzzler));
    app(kPuzzler)->_terminationAssertionRemoved();
    advance(1.0);
    runUntilIdle();
    EXPECT_TRUE(app(kPuzzler)->isRunning());

    HTWorkspaceActivateHearth();
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    app(kMaps)->_terminationAssertionAdded();
    icons->iconWasTapped(icon(kMaps));
    icons->iconWasTapped(icon(kNotes));
    EXPECT_FALSE(icons->launchingIcon());
    app(kMaps)->_terminationAssertionRemoved();
    advance(2.0);
    runUntilIdle();
    EXPECT_FALSE(app(kMaps)->isRunning());
    EXPECT_TRUE(app(kNotes)->isRunning());
}

// A launch event that finds an application in front refuses, clearing the highlight at once.
TEST_F(HTIconControllerTest, LaunchEventRefusedAwayFromTheHomeScreen)
{
    launch(kNotes);
    icons->iconWasTapped(icon(kPuzzler));
    runUntilIdle();
    EXPECT_FALSE(app(kPuzzler)->isRunning());
    EXPECT_FALSE(icons->highlightedIcon());
}

// The home button closes an open folder without scrolling, and only then goes back to page 0.
TEST_F(HTIconControllerTest, HomeButtonClosesTheFolderThenScrollsToTheFirstPage)
{
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    auto folderIcon = icons->model()->rootFolder()->folderIcons();
    ASSERT_FALSE(folderIcon.empty());
    icons->openFolderAnimated((*folderIcon.begin())->folder(), false);
    ASSERT_TRUE(icons->hasOpenFolder());

    icons->handleHomeButtonTap();
    // The folder zooms shut, then the pages scroll back with animation.
    advance(3.0);
    runUntilIdle();
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_EQ(icons->currentIconListIndex(), 1);
    icons->handleHomeButtonTap();
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(icons->currentIconListIndex(), 0);
}

// A long press outside editing starts editing and picks the icon up in one gesture; one whose
// finger already left the icon does nothing.
TEST_F(HTIconControllerTest, LongPressEntersEditingAndGrabsTheIcon)
{
    auto view = viewOf(kNotes);
    icons->iconTouchBegan(*view);
    view->setTouchDownInIcon(false);
    icons->iconTouchEnded(*view, true);
    icons->iconHandleLongPress(*view);
    EXPECT_FALSE(icons->isEditing());

    view->setTouchDownInIcon(true);
    icons->iconTouchBegan(*view);
    icons->iconHandleLongPress(*view);
    EXPECT_TRUE(icons->isEditing());
    EXPECT_EQ(icons->grabbedIcon(), view->icon());
}

// The controller answers the home-screen map: folder icons get folder views, every icon is at
// location 1, and the map prepares views for the busiest three neighbouring pages, the dock and the
// fullest folder's first three pages, bounded by the most views the home screen shows at once.
TEST_F(HTIconControllerTest, ViewMapPreparesWhatTheBusiestPagesNeed)
{
    auto map = icons->homescreenIconViewMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->iconViewMapDelegate(), icons);
    auto folderIcon = *icons->model()->rootFolder()->folderIcons().begin();
    EXPECT_EQ(icons->iconViewClassForIconLocation(*map, folderIcon, 3).type, std::type_index(typeid(HTFolderIconView)));
    EXPECT_EQ(icons->iconViewClassForIconLocation(*map, icon(kNotes), 3).type, std::type_index(typeid(HTIconView)));
    EXPECT_EQ(icons->viewMapLocationForIcon(*map, icon(kNotes)), 1);

    auto root = icons->model()->rootFolder();
    std::vector<std::size_t> plain, folders;
    std::size_t largestFolder = 0;
    for (const auto& list : root->lists()) {
        plain.push_back(0);
        folders.push_back(0);
        for (const auto& each : list->icons()) {
            if (auto folder = each->isFolderIcon() ? each->folder() : nullptr) {
                ++folders.back();
                std::size_t inFolder = 0;
                for (std::size_t page = 0; page < std::min<std::size_t>(3, folder->listCount()); ++page)
                    inFolder += folder->listAtIndex(page)->numberOfIcons();
                largestFolder = std::max(largestFolder, inFolder);
            } else {
                ++plain.back();
            }
        }
    }
    const auto busiest = [](const std::vector<std::size_t>& pages) {
        std::size_t most = 0;
        for (std::size_t p = 0; p < pages.size(); ++p)
            most = std::max(most, pages[p] + (p ? pages[p - 1] : 0) + (p + 1 < pages.size() ? pages[p + 1] : 0));
        return most;
    };
    const std::size_t dock = root->dock()->numberOfIcons();
    EXPECT_EQ(icons->viewMapNumberOfViewsToPrepareOfClass(*map, typeid(HTIconView)),
              busiest(plain) + dock + largestFolder);
    EXPECT_EQ(icons->viewMapNumberOfViewsToPrepareOfClass(*map, typeid(HTFolderIconView)), busiest(folders));
    EXPECT_EQ(icons->viewMapNumberOfViewsToPrepareOfClass(*map, typeid(HTIconListView)), 0u);
    EXPECT_EQ(icons->viewMapMaxRecycledViewsOfClass(*map, typeid(HTIconView)),
              HTFolderIconListView::maxIcons() + HTDockIconListView::maxIcons() + 3 * HTRootIconListView::maxIcons());
    EXPECT_EQ(icons->viewMapMaxRecycledViewsOfClass(*HTIconAccessoryViewMap::homescreenMap(), typeid(HTIconView)),
              HTDockIconListView::maxIcons() + HTRootIconListView::maxIcons());
    EXPECT_EQ(HTIconAccessoryViewMap::homescreenMap()->delegate(), icons);
    EXPECT_EQ(HTIconLabelAccessoryViewMap::homescreenMap()->delegate(), icons);
    // After a layout the spare views wait, up to the target, in the home-screen window.
    EXPECT_GT(map->recycledViewCountOfClass(typeid(HTIconView)) + map->mappedViewCount(), 0u);
}

// The login session has no home screen.
class HTIconControllerLoginSessionTest : public HTShellTestCase {};

TEST_F(HTIconControllerLoginSessionTest, NoControllerInTheLoginSession)
{
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    ASSERT_TRUE(description);
    description->set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"LoginSession", true}}));
    writePlist("/device.plist", *description);
    DQReloadAnswersForTesting();
    boot();
    ASSERT_TRUE(hearth()->userSessionController()->isLoginSession());
    EXPECT_FALSE(HTIconController::sharedInstance());
    // Lists made there without a map of their own get a plain one and lay out.
    auto list = std::make_shared<HTRootIconListView>(std::make_shared<HTIconListModel>(), 1);
    EXPECT_TRUE(list->viewMap());
    list->layoutIconsNow();
}

} // namespace

namespace {

// Placement works on the model while folders show no live pages.
class HTIconPlacementTest : public HTIconControllerTest {};

// A hidden icon goes back to its designated place when shown again, and the change is saved
// in place without a full relayout.
TEST_F(HTIconPlacementTest, RemovedIconReturnsToItsDesignatedPlace)
{
    auto puzzler = icon(kPuzzler);
    const FNIndexPathRef path = icons->model()->rootFolder()->indexPathForIcon(puzzler);
    ASSERT_TRUE(path);
    icons->setLastTouchedIcon(puzzler);
    icons->removeIconCompactFolder(puzzler, true);
    EXPECT_FALSE(icons->model()->rootFolder()->indexPathForIcon(puzzler));
    EXPECT_FALSE(icons->isIconVisiblyRepresented(puzzler));
    EXPECT_FALSE(icons->lastTouchedIcon()) << "removal clears the last touched icon";

    icons->addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(puzzler, false, false, true);
    EXPECT_TRUE(icons->isIconVisiblyRepresented(puzzler));
}

// A removal from a page on screen goes through the page: the icons after it close up into their
// new slots at once, before any layout pass, so no view is left standing in a slot its model gave
// to another icon.
TEST_F(HTIconPlacementTest, RemovalClosesUpTheShownPageAtOnce)
{
    auto list = icons->_rootFolderController()->currentIconListView();
    ASSERT_TRUE(list);
    list->layoutIconsNow();
    ASSERT_GE(list->icons().size(), 3u);
    const auto removed = list->icons()[0];
    const auto next = list->icons()[1];
    const auto nextView = list->viewMap()->mappedIconViewForIcon(next);
    ASSERT_TRUE(nextView);
    const FNPoint firstSlot = list->originForIconAtIndex(0);
    ASSERT_NE(nextView->frame().origin, firstSlot);
    icons->removeIconCompactFolder(removed, true);
    ASSERT_EQ(list->icons().front(), next);
    EXPECT_EQ(nextView->frame().origin, firstSlot);
    EXPECT_FALSE(icons->model()->rootFolder()->indexPathForIcon(removed));
}

// An icon picked up by a long press counts as shown; one outside the layout is never picked up.
TEST_F(HTIconPlacementTest, GrabbedIconIsVisiblyRepresented)
{
    auto view = viewOf(kNotes);
    view->setTouchDownInIcon(true);
    icons->iconTouchBegan(*view);
    icons->iconHandleLongPress(*view);
    ASSERT_EQ(icons->grabbedIcon(), icon(kNotes));
    EXPECT_TRUE(icons->isIconVisiblyRepresented(icon(kNotes)));
    icons->iconTouchEnded(*view, false);

    auto puzzler = icon(kPuzzler);
    icons->removeIconCompactFolder(puzzler, false);
    icons->setGrabbedIcon(puzzler);
    EXPECT_FALSE(icons->grabbedIcon());
    EXPECT_FALSE(icons->isIconVisiblyRepresented(puzzler));
}

// Revealing an icon places it and forgets it; removing the icon to reveal clears it too.
TEST_F(HTIconPlacementTest, IconToRevealIsPlacedAndCleared)
{
    auto puzzler = icon(kPuzzler);
    icons->removeIconCompactFolder(puzzler, true);
    icons->setIconToRevealRevealingPrevious(puzzler, false);
    icons->scrollToIconToRevealAnimated(false);
    EXPECT_FALSE(icons->iconToReveal());
    EXPECT_TRUE(icons->model()->rootFolder()->indexPathForIcon(puzzler));

    icons->setIconToRevealRevealingPrevious(puzzler, false);
    icons->removeIconCompactFolder(puzzler, true);
    EXPECT_FALSE(icons->iconToReveal());
}

// Revealing an icon on another page scrolls there and places it only once the scroll has ended.
TEST_F(HTIconPlacementTest, RevealingOnAnotherPageWaitsForTheScroll)
{
    auto root = icons->model()->rootFolder();
    ASSERT_GT(root->lists().size(), 1u);
    std::shared_ptr<HTLeafIcon> target;
    for (const auto& icon : root->lists()[1]->icons())
        if (!target && icon->isLeafIcon())
            target = std::dynamic_pointer_cast<HTLeafIcon>(icon);
    ASSERT_TRUE(target);
    icons->removeIconCompactFolder(target, true);
    const auto path = icons->model()->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(target, nullptr, nullptr);
    ASSERT_TRUE(path);
    ASSERT_NE(long(path->indexAtPosition(0)), icons->currentIconListIndex()) << "the icon goes to another page";
    icons->setIconToRevealRevealingPrevious(target, false);
    icons->scrollToIconToRevealAnimated(true);
    EXPECT_EQ(icons->iconToReveal(), target) << "waiting for the scroll";
    EXPECT_FALSE(root->indexPathForIcon(target));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(icons->currentIconListIndex(), long(path->indexAtPosition(0)));
    EXPECT_FALSE(icons->iconToReveal());
    EXPECT_TRUE(root->indexPathForIcon(target));
}

// An unlock to the home screen reveals the icon to reveal once it has ended.
TEST_F(HTIconPlacementTest, AnUnlockHomeRevealsTheIconToReveal)
{
    auto puzzler = icon(kPuzzler);
    icons->removeIconCompactFolder(puzzler, true);
    icons->setIconToRevealRevealingPrevious(puzzler, false);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_TRUE(icons->iconToReveal());
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    // The pages scroll to the icon's page first.
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(icons->iconToReveal());
    EXPECT_TRUE(icons->model()->rootFolder()->indexPathForIcon(puzzler));
}

// The icons flying back in are animating for the unscatter until they land; one cut short by an
// unscatter at once hears it did not finish, and an unscatter at once never animates.
TEST_F(HTIconPlacementTest, UnscatterIsAnimatingUntilItLands)
{
    std::vector<bool> heard;
    const auto hear = [&](bool finished) { heard.push_back(finished); };
    icons->unscatterAnimatedAfterDelayWithCompletion(true, 0, hear);
    EXPECT_TRUE(icons->isAnimatingForUnscatter());
    advance(2);
    runUntilIdle();
    EXPECT_FALSE(icons->isAnimatingForUnscatter());
    EXPECT_EQ(heard, (std::vector<bool>{true}));

    icons->unscatterAnimatedAfterDelayWithCompletion(true, 0, hear);
    icons->unscatterAnimatedAfterDelayWithCompletion(false, 0, hear);
    EXPECT_FALSE(icons->isAnimatingForUnscatter());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    advance(2);
    runUntilIdle();
    EXPECT_EQ(heard.size(), 3u) << "the one cut short is heard once";
}

// The folder name of an identifier inside a folder, and none for one on a page.
TEST_F(HTIconPlacementTest, FolderNameForDisplayID)
{
    auto folders = icons->model()->rootFolder()->folderIcons();
    ASSERT_FALSE(folders.empty());
    auto folder = (*folders.begin())->folder();
    auto inside = folder->leafIcons();
    ASSERT_FALSE(inside.empty());
    EXPECT_EQ(icons->folderNameForDisplayID(*(*inside.begin())->leafIdentifier()), folder->displayName());
    EXPECT_FALSE(icons->folderNameForDisplayID(kNotes));
    EXPECT_FALSE(icons->folderNameForDisplayID("com.example.missing"));
}

} // namespace

namespace {

class HTIconBadgingTest : public HTIconControllerTest {
protected:
    static FNValue storedBadgingSet()
    {
        return HTDefaults::localDefaults()->notificationCenterDefaults()->displayIDsWithBadgingEnabled();
    }
};

// Enabling badges for one section lets its icon show badges and writes the set; disabling the
// last one leaves no set and writes an empty value.
TEST_F(HTIconBadgingTest, SectionSettingsDecideWhichIconsShowBadges)
{
    EXPECT_FALSE(icons->iconAllowsBadging(icon(kNotes)));
    POObserver::setSectionInfoForTesting(std::make_shared<POSectionInfo>(kNotes, POSectionPushSettingsBadges | 1));
    EXPECT_TRUE(icons->iconAllowsBadging(icon(kNotes)));
    EXPECT_EQ(icons->iconViewDisplaysBadges(*viewOf(kNotes)), true);
    EXPECT_FALSE(icons->iconAllowsBadging(icon(kMaps)));
    // Beside the settings application's own section, which the shell publishes with badges.
    const FNValue settings{std::string(HTSettingsDataProvider::kSectionIdentifier)};
    EXPECT_EQ(storedBadgingSet(), FNValue::array({settings, FNValue(std::string(kNotes))}));

    POObserver::setSectionInfoForTesting(std::make_shared<POSectionInfo>(kNotes, 1));
    EXPECT_FALSE(icons->iconAllowsBadging(icon(kNotes)));
    EXPECT_EQ(storedBadgingSet(), FNValue::array({settings}));
}

// An icon without leaf identifier (a folder icon) always may show badges.
TEST_F(HTIconBadgingTest, FolderIconsAlwaysMayShowBadges)
{
    auto folders = icons->model()->rootFolder()->folderIcons();
    ASSERT_FALSE(folders.empty());
    EXPECT_TRUE(icons->iconAllowsBadging(*folders.begin()));
}

// A reconnection of the bulletin server reads every section again; a disconnection changes nothing.
TEST_F(HTIconBadgingTest, ReconnectionRereadsAllSections)
{
    POObserver::setSectionInfoForTesting(std::make_shared<POSectionInfo>(kMaps, POSectionPushSettingsBadges));
    POObserver::noteServerConnectionStateChangedForTesting(false);
    EXPECT_TRUE(icons->iconAllowsBadging(icon(kMaps)));
    // The server changed while the shell was away from it.
    HTDefaults::localDefaults()->notificationCenterDefaults()->setDisplayIDsWithBadgingEnabled(FNValue());
    icons->_updateEnabledBadgesSetWithSections({std::make_shared<POSectionInfo>(kMaps, 0)});
    EXPECT_FALSE(icons->iconAllowsBadging(icon(kMaps)));
    POObserver::noteServerConnectionStateChangedForTesting(true);
    EXPECT_TRUE(icons->iconAllowsBadging(icon(kMaps)));
}

// The stored badge set is where the controller of the next boot starts from.
class HTIconBadgingBootTest : public HTShellTestCase {};

TEST_F(HTIconBadgingBootTest, StoredSetIsReadAtStart)
{
    HTDefaults::localDefaults()->notificationCenterDefaults()->setDisplayIDsWithBadgingEnabled(
        FNValue::array({FNValue(std::string(kMaps))}));
    boot();
    auto icons = HTIconController::sharedInstance();
    EXPECT_TRUE(icons->iconAllowsBadging(icons->model()->leafIconForIdentifier(kMaps)));
    EXPECT_FALSE(icons->iconAllowsBadging(icons->model()->leafIconForIdentifier(kNotes)));
}

// Showing one ordinary application icon again places it in place; showing a system application
// again lays the whole model out.
TEST_F(HTIconControllerTest, VisibilityChangesApplyInPlaceOrRelayout)
{
    const auto before = icons->_rootFolderController();
    icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {kPuzzler});
    runUntilIdle();
    EXPECT_FALSE(icons->model()->rootFolder()->indexPathForIcon(icon(kPuzzler)));
    EXPECT_EQ(icons->_rootFolderController(), before) << "one ordinary icon changes in place";
    icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {});
    runUntilIdle();
    EXPECT_TRUE(icons->model()->rootFolder()->indexPathForIcon(icon(kPuzzler)));
    EXPECT_EQ(icons->_rootFolderController(), before);

    icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {kNotes});
    runUntilIdle();
    EXPECT_EQ(icons->_rootFolderController(), before) << "hiding a system application changes in place";
    icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {});
    runUntilIdle();
    EXPECT_TRUE(icons->model()->rootFolder()->indexPathForIcon(icon(kNotes)));
    EXPECT_TRUE(log_.contains("Relaying out icon model due to visibility changes requiring a relayout."));
    EXPECT_NE(icons->_rootFolderController(), before);
}

} // namespace

namespace {

// Installed-application changes re-bind the icons: a removed application leaves its icon, a
// modified one is attached again as the registry has it now.
TEST_F(HTIconControllerTest, InstalledApplicationChangesRebindIcons)
{
    auto puzzler = icon(kPuzzler);
    auto post = [](const char* key) {
        FNValue::Dictionary info;
        info[key] = FNValue::array({FNValue(std::string(kPuzzler))});
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTInstalledApplicationsDidChangeNotification, HTApplicationController::sharedInstance(), FNValue(std::move(info)));
    };
    ASSERT_EQ(puzzler->activeDataSource(), app(kPuzzler));
    post(HTInstalledApplicationsRemovedBundleIDs);
    EXPECT_FALSE(puzzler->activeDataSource());
    post(HTInstalledApplicationsModifiedBundleIDs);
    EXPECT_EQ(puzzler->activeDataSource(), app(kPuzzler));
}

// A layout changed under the shell ends editing, closes the folder and goes back to page 0.
TEST_F(HTIconControllerTest, ExternalLayoutChangeResetsTheHomeScreen)
{
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    icons->setIsEditing(true);
    icons->openFolderAnimated((*icons->model()->rootFolder()->folderIcons().begin())->folder(), false);
    icons->noteIconStateChangedExternally();
    EXPECT_FALSE(icons->isEditing());
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_EQ(icons->currentIconListIndex(), 0);
    EXPECT_TRUE(icon(kNotes));
}

} // namespace

namespace {

// The folder-page limit comes from the icon defaults, raised to 15, and is read once.
class HTIconFolderLimitTest : public HTShellTestCase {};

TEST_F(HTIconFolderLimitTest, StoredLimitIsRaisedToFifteenAndReadOnce)
{
    HTDefaults::localDefaults()->iconDefaults()->setMaxIconListCount(20);
    boot();
    auto icons = HTIconController::sharedInstance();
    EXPECT_EQ(icons->maxListCountForFolders(), 20u);
    HTDefaults::localDefaults()->iconDefaults()->setMaxIconListCount(3);
    EXPECT_EQ(icons->maxListCountForFolders(), 20u);
}

// A stored limit that is no count of pages is not cut down to one (2^32 would become 0 pages and
// wipe the layout): the default limit holds, with a log line, and every application is laid out.
TEST_F(HTIconFolderLimitTest, StoredLimitOutOfRangeIsNotNarrowed)
{
    HTDefaults::localDefaults()->iconDefaults()->setMaxIconListCount(long(std::int64_t(1) << 32));
    boot();
    auto icons = HTIconController::sharedInstance();
    EXPECT_EQ(icons->maxListCountForFolders(), 15u);
    EXPECT_TRUE(log_.contains("The default HTMaxIconListCount holds 4294967296, which is not a number from 0 to 9999"));
    EXPECT_EQ(icons->model()->rootFolder()->leafIcons().size(), 20u);
}

} // namespace

namespace {

// Locking the interface ends editing, on every icon view too.
TEST_F(HTIconControllerTest, LockingEndsEditing)
{
    icons->setIsEditing(true);
    ASSERT_TRUE(viewOf(kNotes)->isEditing());
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    EXPECT_FALSE(icons->isEditing());
    EXPECT_FALSE(viewOf(kNotes)->isEditing());
    EXPECT_FALSE(icons->isPresentingShortcutMenu());
}

} // namespace
