#include "HTHomeScreenInHandTestCase.h"

#include "support/HTTestImages.h"

#include "alerts/HTAlertTestItem.h"
#include "compositing/LYAnimation.h"
#include "compositing/LYLayer.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTIconModel.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconGridImage.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/folders/HTFolderBackgroundView.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "homescreen/icons/HTFolderIconImageView.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTPlaceholderIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "managedconfig/MNProfileConnection.h"
#include "homescreen/HTFloatyFolderView.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWModalView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/PWTouchInjector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A finger that picks an icon up on the demo phone's first page and carries it about.
class HTHomeScreenDragTest : public HTHomeScreenInHandTest {
protected:
    explicit HTHomeScreenDragTest(const std::string& device = "demo-phone") : HTHomeScreenInHandTest(device) {}
    std::shared_ptr<HTIconView> pageView(const std::string& bundleIdentifier) const
    {
        for (const auto& view : applicationViews(root()->currentIconListView()))
            if (view->icon()->applicationBundleID() == bundleIdentifier)
                return view;
        return nullptr;
    }
    // Down on the icon and held until it is lifted out of its page.
    void pickUp(const std::shared_ptr<HTIconView>& view)
    {
        ASSERT_TRUE(view);
        finger = hand.touchDownAtPoint(screenPointOf(view));
        runUntilIdle();
        advance(0.8);
        runUntilIdle();
        ASSERT_EQ(icons->grabbedIcon(), view->icon());
    }
    // To the point in a few steps, then held still long enough for the pages to notice.
    void carryTo(FNPoint to, double rest = 0.1)
    {
        const FNPoint from = hand.touchForFinger(finger)->locationInView(nullptr);
        for (int step = 1; step <= 4; ++step) {
            hand.moveTouchToPoint(finger, {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
            runUntilIdle();
        }
        advance(rest);
        runUntilIdle();
    }
    void letGo()
    {
        hand.liftTouch(finger);
        runUntilIdle();
    }
    static std::size_t pageIndexOf(const std::shared_ptr<HTIconListView>& list, const std::string& bundleIdentifier)
    {
        const auto shown = list->model()->icons();
        for (std::size_t index = 0; index < shown.size(); ++index)
            if (shown[index]->applicationBundleID() == bundleIdentifier)
                return index;
        return kHTIconIndexNotFound;
    }
    static std::size_t placeholderIndex(const std::shared_ptr<HTIconListView>& list)
    {
        return list->model()->indexForIcon(HTPlaceholderIcon::grabbedIconPlaceholder());
    }
    // The slot's point on the screen, a little off its centre towards a side.
    FNPoint screenPointOfSlot(const std::shared_ptr<HTIconListView>& list, std::size_t index, double dx = 0) const
    {
        const FNPoint centre = list->centerForIconCoordinate(list->iconCoordinateForIndexForOrientation(index, list->orientation()));
        const FNPoint inWindow = list->convertPointToView({centre.x + dx, centre.y}, nullptr);
        const FNRect window = list->window()->frame();
        return {window.minX() + inWindow.x, window.minY() + inWindow.y};
    }
    // The page's first application picked up and held beside the third slot: its identifier and
    // the slot its placeholder moved to.
    std::pair<std::string, std::size_t> holdFirstIconBesideTheThirdSlot()
    {
        const auto page = root()->currentIconListView();
        const std::string moved = page->model()->icons()[0]->applicationBundleID().value_or("");
        pickUp(pageView(moved));
        carryTo(screenPointOfSlot(page, 2, 24));
        return {moved, placeholderIndex(page)};
    }
    // The saved layout's first page and its folders' names.
    static FNValue savedFirstPage()
    {
        const auto state = FNPropertyListSerialization::propertyListWithContentsOfFile("/home/Library/Hearth/IconState.plist");
        return state ? (*state)["iconLists"][0] : FNValue();
    }

    // Notes carried onto Reminders and let go there: the folder they make, open.
    std::shared_ptr<HTFolder> dropNotesOnReminders()
    {
        const auto notes = pageView("com.varnel.notes");
        const auto reminders = pageView("com.varnel.reminders");
        if (!notes || !reminders)
            return nullptr;
        pickUp(notes);
        carryTo(screenPointOf(reminders));
        letGo();
        settle();
        return icons->openFolder();
    }
    // The second page, where the demo phone keeps its Games folder, and the folder's icon view.
    std::shared_ptr<HTIconView> showGamesFolderIcon()
    {
        if (!icons->scrollToIconListAtIndexAnimate(1, false))
            return nullptr;
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        for (const auto& icon : root()->iconListViewAtIndex(1)->icons())
            if (icon->isFolderIcon())
                return icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        return nullptr;
    }

    PWTouchInjector hand;
    int finger = 0;
};

} // namespace

// The grabbed icon lifts (fading to three quarters) over 0.225 s after waiting 0.06 s.
TEST_F(HTHomeScreenDragTest, TheLiftWaitsThenRuns)
{
    const auto notes = pageView("com.varnel.notes");
    ASSERT_TRUE(notes);
    finger = hand.touchDownAtPoint(screenPointOf(notes));
    runUntilIdle();
    for (int step = 0; step < 200 && !icons->grabbedIcon(); ++step) {
        advance(0.005);
        runUntilIdle();
    }
    ASSERT_EQ(icons->grabbedIcon(), notes->icon());
    const auto opacity = [&] { return notes->layer()->presentationValueForKeyPath(kLYLayerOpacityKeyPath); };
    // The long press fires within 5 ms of the grab; these times hold either way.
    advance(0.05);
    EXPECT_NEAR(opacity(), 1.0, 1e-6);
    advance(0.12);
    EXPECT_GT(opacity(), 0.76);
    EXPECT_LT(opacity(), 0.99);
    advance(0.125);
    EXPECT_NEAR(opacity(), 0.75, 1e-6);
    letGo();
}

// A download's icon let go just before its application is installed flies to its slot first; its
// application's icon takes the slot only once it has landed.
TEST_F(HTHomeScreenDragTest, AnInstallWaitsForADroppedDownloadToLand)
{
    const std::string identifier = "com.example.fetched";
    auto library = SHApplicationLibrary::sharedInstance();
    library->addPlaceholder(identifier, "Fetched", SHApplicationPlaceholderInstallTypeStoreNew);
    runUntilIdle();
    const auto downloading = icons->model()->downloadingIconForBundleIdentifier(identifier);
    ASSERT_TRUE(downloading);
    icons->scrollToIconListContainingIconAnimate(downloading, false);
    runUntilIdle();
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    const auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(downloading);
    pickUp(view);
    const FNPoint start = screenPointOf(view);
    carryTo({start.x + 12, start.y + 40});
    letGo();
    ASSERT_TRUE(icons->isDroppingIcon(downloading));

    FNLogCapture log;
    library->finishPlaceholder(identifier, "Fetched",
                               FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                                    {"FCBundleDisplayName", "Fetched"},
                                                    {"FCBundleExecutable", "Fetched"},
                                                    {"HTApplicationType", "User"}}));
    runUntilIdle();
    EXPECT_TRUE(log.contains("Waiting to perform block until icon"));
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(downloading)) << "still flying";
    settle();
    EXPECT_FALSE(icons->isDroppingIcon(downloading));
    EXPECT_TRUE(log.contains("finished dropping - performing completion block now."));
    EXPECT_FALSE(icons->rootFolder()->indexPathForIcon(downloading));
    const auto installed = icons->model()->applicationIconForBundleIdentifier(identifier);
    ASSERT_TRUE(installed);
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(installed));
}

// A finger drops one application on another: the two fly into a new folder named for what they
// share, which opens; closed and out of editing, the page and the saved layout hold the folder.
TEST_F(HTHomeScreenDragTest, DropOnAnIconMakesANamedFolder)
{
    const auto notes = pageView("com.varnel.notes");
    const auto reminders = pageView("com.varnel.reminders");
    ASSERT_TRUE(notes && reminders);
    const auto page = root()->currentIconListView();
    const std::size_t recipientSlot = pageIndexOf(page, "com.varnel.reminders");
    pickUp(notes);
    carryTo(screenPointOf(reminders));
    EXPECT_EQ(icons->recipientIcon(), reminders->icon());
    EXPECT_TRUE(icons->isFolderSpringloadArmed());
    letGo();
    EXPECT_FALSE(icons->grabbedIcon());
    EXPECT_TRUE(icons->hasAnimatingFolder());
    settle();
    ASSERT_TRUE(icons->hasOpenFolder());
    const auto folder = icons->openFolder();
    EXPECT_EQ(folder->displayName(), "Productivity");
    const auto held = folder->listAtIndex(0)->icons();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0]->applicationBundleID(), "com.varnel.reminders");
    EXPECT_EQ(held[1]->applicationBundleID(), "com.varnel.notes");
    HTRenderScreenToTestImage("drag-new-folder-open", 1);

    // The first press closes the folder, the second ends editing.
    pressHome();
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_TRUE(icons->isEditing());
    // Editing ends as the home button ends it on the home screen.
    icons->setIsEditing(false);
    settle();
    // The gap the dragged icon left has closed: the folder stands in the slot before the
    // recipient's.
    const auto onPage = root()->currentIconListView()->model()->icons();
    ASSERT_GE(onPage.size(), recipientSlot);
    EXPECT_EQ(onPage[recipientSlot - 1]->folder(), folder);
    EXPECT_EQ(pageIndexOf(root()->currentIconListView(), "com.varnel.notes"), kHTIconIndexNotFound);
    const FNValue saved = savedFirstPage();
    FNValue savedFolder;
    for (std::size_t index = 0; index < saved.count(); ++index)
        if (saved[index]["displayName"].asString().value_or("") == "Productivity")
            savedFolder = saved[index];
    EXPECT_EQ(savedFolder["iconLists"][0].count(), 2u);
    HTRenderScreenToTestImage("drag-new-folder-closed", 1);
}

// Held over an application for the spring-load time, the recipient's glow blinks twice; then a
// folder holding that application opens with the dragged icon still in the finger, and letting
// go drops it in.
TEST_F(HTHomeScreenDragTest, HoveringSpringLoadsANewFolder)
{
    const auto notes = pageView("com.varnel.notes");
    const auto reminders = pageView("com.varnel.reminders");
    pickUp(notes);
    carryTo(screenPointOf(reminders));
    ASSERT_EQ(icons->recipientIcon(), reminders->icon());
    // The pause was noticed 0.04 s into the 0.1 s rest, and the timer started with it.
    advance(0.7);
    runUntilIdle();
    EXPECT_FALSE(reminders->dropGlow() && reminders->dropGlow()->layer()->animationForKey("springloadBlink"));
    advance(0.05);
    runUntilIdle();
    ASSERT_TRUE(reminders->dropGlow());
    const auto blink = reminders->dropGlow()->layer()->animationForKey("springloadBlink");
    ASSERT_TRUE(blink);
    EXPECT_DOUBLE_EQ(blink->duration(), 0.1);
    EXPECT_DOUBLE_EQ(blink->repeatCount(), 2);
    EXPECT_TRUE(blink->autoreverses());
    EXPECT_FALSE(icons->hasOpenFolder());
    settle();
    ASSERT_TRUE(icons->hasOpenFolder());
    EXPECT_EQ(icons->grabbedIcon(), notes->icon());
    EXPECT_EQ(icons->openFolder()->listAtIndex(0)->icons().front()->applicationBundleID(), "com.varnel.reminders");
    letGo();
    settle();
    EXPECT_NE(icons->openFolder()->indexPathForIcon(notes->icon()), nullptr);
}

// A pause beside another icon moves the placeholder: "after" the icon in the third or in the last
// column of a four-column page, from the placeholder at slot 5, both put it at slot 3.
TEST_F(HTHomeScreenDragTest, PausesMoveThePlaceholder)
{
    const auto page = root()->currentIconListView();
    ASSERT_EQ(page->iconColumnsForCurrentOrientation(), 4);
    struct Case {
        std::size_t over;
        std::size_t expected;
    } cases[] = {{2, 3}, {3, 3}};
    for (const Case& c : cases) {
        const std::string grabbed = page->model()->icons()[5]->applicationBundleID().value_or("");
        pickUp(pageView(grabbed));
        EXPECT_EQ(placeholderIndex(page), 5u) << c.over;
        // Right of the icon's middle square, still on its slot.
        carryTo(screenPointOfSlot(page, c.over, 24));
        EXPECT_EQ(placeholderIndex(page), c.expected) << c.over;
        letGo();
        settle();
        EXPECT_EQ(pageIndexOf(page, grabbed), c.expected) << c.over;
        EXPECT_EQ(placeholderIndex(page), kHTIconIndexNotFound) << c.over;
    }
}

// Ending editing in the middle of a drag drops the icon where its placeholder stood, compacts the
// page and saves the new order.
TEST_F(HTHomeScreenDragTest, EndingEditingMidDragDropsAndSaves)
{
    const auto page = root()->currentIconListView();
    const auto [moved, slot] = holdFirstIconBesideTheThirdSlot();
    ASSERT_NE(slot, kHTIconIndexNotFound);
    icons->setIsEditing(false);
    settle();
    EXPECT_FALSE(icons->grabbedIcon());
    EXPECT_EQ(pageIndexOf(page, moved), slot);
    for (const auto& icon : page->model()->icons())
        EXPECT_FALSE(icon->isPlaceholder());
    const FNValue saved = savedFirstPage();
    ASSERT_GT(saved.count(), slot);
    EXPECT_EQ(saved[slot].asString().value_or(""), moved);
    letGo();
}

// An alert sheet that comes over the home screen while an icon is held lets the icon go into the
// slot its placeholder kept; the finger carrying on and lifting under the sheet moves nothing.
TEST_F(HTHomeScreenDragTest, AnAlertSheetLetsTheHeldIconGo)
{
    const auto page = root()->currentIconListView();
    const auto [moved, slot] = holdFirstIconBesideTheThirdSlot();
    ASSERT_NE(slot, kHTIconIndexNotFound);
    auto journal = std::make_shared<std::vector<std::string>>();
    auto alert = std::make_shared<HTFlagAlertItem>("covering", journal, HTFlagAlertItem::Flags());
    HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
    settle();
    EXPECT_FALSE(icons->grabbedIcon());
    EXPECT_EQ(pageIndexOf(page, moved), slot);
    EXPECT_EQ(placeholderIndex(page), kHTIconIndexNotFound);
    const auto order = page->model()->icons();
    carryTo(screenPointOfSlot(page, 6, 24));
    letGo();
    settle();
    EXPECT_EQ(page->model()->icons(), order);
    EXPECT_FALSE(icons->grabbedIcon());
    EXPECT_EQ(PWModalView::visibleAlert(), alert->alertSheet());
}

// Held at the right edge, a carried icon turns the pages; its placeholder follows to the new
// page's first free slot, and letting go puts the icon there.
TEST_F(HTHomeScreenDragTest, HeldAtTheEdgeTheIconMovesToTheNextPage)
{
    const auto page = root()->currentIconListView();
    const std::string moved = page->model()->icons()[4]->applicationBundleID().value_or("");
    const auto next = root()->iconListViewAtIndex(1);
    ASSERT_TRUE(next);
    const std::size_t freeSlot = next->firstFreeSlotIndex();
    pickUp(pageView(moved));
    const FNRect screen = root()->contentView()->window()->frame();
    const double rowY = screenPointOf(pageView("com.varnel.Maps")).y;
    carryTo({screen.maxX() - 4, rowY}, 0.8);
    // Back over the middle of the new page before the pages would turn again.
    carryTo({screen.midX(), rowY});
    settle();
    EXPECT_EQ(root()->currentPageIndex(), 1);
    EXPECT_EQ(placeholderIndex(next), freeSlot);
    EXPECT_EQ(placeholderIndex(page), kHTIconIndexNotFound);
    letGo();
    settle();
    EXPECT_EQ(pageIndexOf(next, moved), freeSlot);
}

// A folder made by a drop shows its two icons in its mini grid once closed; a third icon held over
// it grows the folder's own background (its picture stays whole), and dropped there goes in and
// shows in the grid.
TEST_F(HTHomeScreenDragTest, AFolderIconShowsItsIconsAndGlowsUnderAHeldIcon)
{
    const auto folder = dropNotesOnReminders();
    ASSERT_TRUE(folder);
    pressHome();
    settle();
    ASSERT_FALSE(icons->hasOpenFolder());
    const auto folderView =
        std::dynamic_pointer_cast<HTFolderIconView>(icons->homescreenIconViewMap()->mappedIconViewForIcon(folder->icon()));
    ASSERT_TRUE(folderView);
    const auto image = std::dynamic_pointer_cast<HTFolderIconImageView>(folderView->iconImageView());
    ASSERT_TRUE(image);
    const auto shownGrid = [&] {
        const auto& element = image->leftWrapperView()->element();
        return element ? element->gridImage : nullptr;
    };
    ASSERT_TRUE(shownGrid());
    EXPECT_TRUE(shownGrid()->iconImageAtIndex(0));
    EXPECT_TRUE(shownGrid()->iconImageAtIndex(1));
    EXPECT_FALSE(shownGrid()->iconImageAtIndex(2));
    HTRenderScreenToTestImage("drag-folder-icon-closed", 1);

    std::shared_ptr<HTIconView> third;
    for (const auto& view : applicationViews(root()->currentIconListView()))
        if (!third && view->icon()->folder() == nullptr && !folder->indexPathForIcon(view->icon()))
            third = view;
    ASSERT_TRUE(third);
    const auto thirdIcon = third->icon();
    pickUp(third);
    carryTo(screenPointOf(folderView), 0.3);
    ASSERT_EQ(icons->recipientIcon(), folder->icon());
    EXPECT_DOUBLE_EQ(image->backgroundScale(), 1.2);
    EXPECT_DOUBLE_EQ(image->alpha(), 1);
    HTRenderScreenToTestImage("drag-over-folder-icon", 1);
    letGo();
    settle();
    EXPECT_NE(folder->indexPathForIcon(thirdIcon), nullptr);
    EXPECT_DOUBLE_EQ(image->backgroundScale(), 1);
    icons->setIsEditing(false);
    settle();
    ASSERT_TRUE(shownGrid());
    EXPECT_TRUE(shownGrid()->iconImageAtIndex(2));
    HTRenderScreenToTestImage("drag-folder-icon-three", 1);
}

// Three icons added to a folder at once fly one after the other, each 0.5 s and 0.2 s apart: all
// are in after 0.9 s, not before.
TEST_F(HTHomeScreenDragTest, ThreeIconsFlyIntoAFolderInNineTenths)
{
    std::shared_ptr<HTFolderIcon> games;
    for (const auto& icon : icons->rootFolder()->listAtIndex(1)->icons())
        if (auto folder = std::dynamic_pointer_cast<HTFolderIcon>(icon))
            games = folder;
    ASSERT_TRUE(games);
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    std::vector<std::shared_ptr<HTIcon>> flying;
    for (const auto& view : applicationViews(root()->currentIconListView()))
        flying.push_back(view->icon());
    for (const auto& view : applicationViews(dock()))
        if (flying.size() < 3)
            flying.push_back(view->icon());
    ASSERT_EQ(flying.size(), 3u);
    bool done = false;
    icons->addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(flying, games, true, false, [&] { done = true; });
    for (const auto& icon : flying)
        EXPECT_NE(games->folder()->indexPathForIcon(icon), nullptr);
    advance(0.85);
    runUntilIdle();
    EXPECT_FALSE(done);
    advance(0.1);
    runUntilIdle();
    EXPECT_TRUE(done);
}

// Each icon added flies into its own cell of the folder's mini grid, from the folder's first gap
// on: its picture fades out as the cell's small picture fades in, each flight waiting its turn.
TEST_F(HTHomeScreenDragTest, EachAddedIconFliesIntoItsMiniGridCell)
{
    const auto folderView = std::dynamic_pointer_cast<HTFolderIconView>(showGamesFolderIcon());
    ASSERT_TRUE(folderView);
    const auto games = std::static_pointer_cast<HTFolderIcon>(folderView->icon());
    const FNIndexPathRef gap = games->folder()->indexPathForFirstFreeSlotAvoidingFirstList(false);
    ASSERT_TRUE(gap);
    const std::size_t firstCell = HTIconIndexPathIconIndex(gap);
    std::vector<std::shared_ptr<HTIcon>> flying;
    for (const auto& view : applicationViews(dock()))
        if (flying.size() < 2)
            flying.push_back(view->icon());
    ASSERT_EQ(flying.size(), 2u);
    const auto before = folderView->subviews();
    bool done = false;
    icons->addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(flying, games, true, false, [&] { done = true; });
    std::vector<std::shared_ptr<PWView>> added;
    for (const auto& subview : folderView->subviews())
        if (std::find(before.begin(), before.end(), subview) == before.end())
            added.push_back(subview);
    // A small picture and a snapshot above it for each icon, in order.
    ASSERT_EQ(added.size(), 4u);
    for (std::size_t i = 0; i < 2; ++i) {
        const FNRect cell = folderView->frameForMiniIconAtIndex(firstCell + i);
        EXPECT_EQ(added[2 * i]->frame(), cell) << i;
        EXPECT_EQ(added[2 * i + 1]->frame(), cell) << i;
        EXPECT_EQ(added[2 * i]->alpha(), 1) << "the small picture ends shown";
        EXPECT_EQ(added[2 * i + 1]->alpha(), 0) << "the snapshot ends gone";
    }
    const auto opacity = [](const std::shared_ptr<PWView>& view) {
        return view->layer()->presentationValueForKeyPath(kLYLayerOpacityKeyPath);
    };
    advance(0.15);
    HTRenderScreenToTestImage("folder-flights-under-way", 1);
    EXPECT_LT(opacity(added[1]), 0.99) << "the first snapshot fades from the start";
    EXPECT_NEAR(opacity(added[3]), 1, 0.01) << "the second waits 0.2 s";
    advance(0.3);
    EXPECT_LT(opacity(added[3]), 0.99);
    EXPECT_FALSE(done);
    advance(0.26);
    runUntilIdle();
    EXPECT_TRUE(done);
    for (const auto& view : added)
        EXPECT_FALSE(view->superview()) << "the flights leave nothing behind";
}

// Carried out of an open folder, past the band beside its panel, an icon closes the folder and
// lands in the first free slot of the root page shown; the folder it emptied goes.
TEST_F(HTHomeScreenDragTest, DraggingOutOfAFolderClosesItAndDropsOnThePage)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    const auto games = gamesView->icon()->folder();
    HTRenderScreenToTestImage("drag-folder-page", 1);
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    ASSERT_EQ(icons->openFolder(), games);
    const auto inside = icons->_openFolderController()->currentIconListView();
    const auto puzzler = applicationViews(inside).front();
    const auto moved = puzzler->icon();
    pickUp(puzzler);
    HTRenderScreenToTestImage("drag-in-open-folder", 1);
    // Up above the panel and its title, where nothing of the folder is.
    carryTo({screenPointOf(puzzler).x, 60}, 0.3);
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_EQ(icons->grabbedIcon(), moved);
    letGo();
    settle();
    const FNIndexPathRef path = icons->rootFolder()->indexPathForIcon(moved);
    ASSERT_TRUE(path);
    ASSERT_EQ(path->length(), 2u);
    EXPECT_EQ(path->indexAtPosition(0), 1u);
    EXPECT_EQ(icons->rootFolder()->indexPathForIcon(games->icon()), nullptr);
}

// Let go over the page while the folder it came out of still closes, an icon flies to the slot its
// placeholder held there, the slot kept for it; it is placed once the folder has closed, and the
// folder it emptied goes.
TEST_F(HTHomeScreenDragTest, AnIconLetGoWhileItsFolderClosesFliesToItsSlot)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    const auto games = gamesView->icon()->folder();
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    ASSERT_EQ(icons->openFolder(), games);
    const auto puzzler = applicationViews(icons->_openFolderController()->currentIconListView()).front();
    const auto moved = puzzler->icon();
    pickUp(puzzler);
    carryTo({screenPointOf(puzzler).x, 60}, 0.3);
    ASSERT_FALSE(icons->hasOpenFolder());
    ASSERT_TRUE(icons->hasAnimatingFolder()) << "the folder is still closing";
    const auto page = root()->iconListViewAtIndex(1);
    const std::size_t slot = placeholderIndex(page);
    ASSERT_NE(slot, kHTIconIndexNotFound);
    const FNPoint from = puzzler->layer()->position();
    letGo();
    const FNPoint to = puzzler->layer()->position();
    const auto kept = HTPlaceholderIcon::placeholderNodeIdentifierForIcon(moved);
    EXPECT_TRUE(icons->isDroppingIconsInOrOutOfFolder());
    const FNIndexPathRef keptAt = icons->rootFolder()->indexPathForNodeIdentifier(kept);
    ASSERT_TRUE(keptAt) << "its slot is kept while it flies";
    EXPECT_EQ(keptAt->indexAtPosition(0), 1u);
    EXPECT_EQ(keptAt->indexAtPosition(1), slot);
    EXPECT_NE(puzzler->superview(), page);
    advance(0.2);
    HTRenderScreenToTestImage("icon-flying-out-of-closing-folder", 1);
    const FNPoint midway = puzzler->layer()->presentationPosition();
    const auto apart = [](FNPoint a, FNPoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_GT(apart(from, to), 20);
    EXPECT_GT(apart(midway, from), 1) << "it is on its way";
    EXPECT_GT(apart(midway, to), 1) << "it has not landed";
    settle();
    EXPECT_FALSE(icons->isDroppingIconsInOrOutOfFolder());
    EXPECT_FALSE(icons->rootFolder()->indexPathForNodeIdentifier(kept));
    EXPECT_EQ(puzzler->superview(), page);
    EXPECT_EQ(icons->rootFolder()->indexPathForIcon(games->icon()), nullptr) << "the emptied folder goes";
    const FNIndexPathRef path = icons->rootFolder()->indexPathForIcon(moved);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->indexAtPosition(0), 1u);
    EXPECT_EQ(pageIndexOf(page, *moved->applicationBundleID()), slot - 1) << "closed up after the folder went";
    HTRenderScreenToTestImage("icon-landed-out-of-closing-folder", 1);
    // Out of editing the editing page goes and the layout is saved with the icon in its place.
    icons->setIsEditing(false);
    settle();
    EXPECT_EQ(icons->rootFolder()->listCount(), 2u);
    const auto state = FNPropertyListSerialization::propertyListWithContentsOfFile("/home/Library/Hearth/IconState.plist");
    ASSERT_TRUE(state);
    EXPECT_EQ((*state)["iconLists"][1][slot - 1].asString().value_or(""), *moved->applicationBundleID());
}

// A download that starts while an icon flies out of the closing folder waits for it: its icon
// joins the pages only once the flying icon has landed and been placed.
TEST_F(HTHomeScreenDragTest, ADownloadWaitsForAnIconFlyingOutOfTheClosingFolder)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    const auto puzzler = applicationViews(icons->_openFolderController()->currentIconListView()).front();
    pickUp(puzzler);
    carryTo({screenPointOf(puzzler).x, 60}, 0.3);
    ASSERT_TRUE(icons->hasAnimatingFolder()) << "the folder is still closing";
    letGo();
    ASSERT_TRUE(icons->isDroppingIconsInOrOutOfFolder());

    const std::string identifier = "com.example.fetched";
    SHApplicationLibrary::sharedInstance()->addPlaceholder(identifier, "Fetched", SHApplicationPlaceholderInstallTypeStoreNew);
    runUntilIdle();
    EXPECT_FALSE(icons->model()->downloadingIconForBundleIdentifier(identifier)) << "not while the icon flies";
    settle();
    EXPECT_FALSE(icons->isDroppingIconsInOrOutOfFolder());
    const auto downloading = icons->model()->downloadingIconForBundleIdentifier(identifier);
    ASSERT_TRUE(downloading);
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(downloading));
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(puzzler->icon()));
}

// While a folder opens, search is not pulled down over the pages; once it is open it may be again.
TEST_F(HTHomeScreenDragTest, NoSearchPullDownWhileAFolderOpens)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    const std::string reason = "HTRootFolderSignificantAnimationReason";
    EXPECT_FALSE(HTSearchGesture::sharedInstance()->disabledReasons().count(reason));
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    runUntilIdle();
    ASSERT_TRUE(icons->hasAnimatingFolder());
    EXPECT_TRUE(HTSearchGesture::sharedInstance()->disabledReasons().count(reason));
    settle();
    ASSERT_TRUE(icons->hasOpenFolder());
    EXPECT_FALSE(HTSearchGesture::sharedInstance()->disabledReasons().count(reason));
}

// Legibility handed to the home screen's folder controllers reaches the open folder's plate.
TEST_F(HTHomeScreenDragTest, TheOpenFoldersPlateFollowsItsLegibility)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    const auto floaty = std::dynamic_pointer_cast<HTFloatyFolderView>(icons->_openFolderController()->contentView());
    ASSERT_TRUE(floaty);
    const auto dark = _PWLegibilitySettings::sharedInstanceForStyle(2);
    root()->setLegibilitySettings(dark);
    EXPECT_EQ(floaty->legibilitySettings(), dark);
    EXPECT_EQ(floaty->backgroundView()->legibilitySettings(), dark);
}

namespace {

// What keeps editing from starting: the store's locked demonstration icons, or a
// managed layout that forbids home-screen editing.
struct HTEditingRefusalCase {
    const char* name;
    bool storeDemo;
    bool lockIcons;
    bool enforcedLayout;
    bool edits;
};

class HTEditingRefusalTest : public HTShellTestCase, public testing::WithParamInterface<HTEditingRefusalCase> {};

} // namespace

// Refused editing changes nothing and posts nothing; allowed, it posts once.
TEST_P(HTEditingRefusalTest, EditsOnlyWhenAllowed)
{
    const HTEditingRefusalCase& c = GetParam();
    if (c.storeDemo) {
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(plist.has_value());
        FNValue answers = (*plist)["Answers"];
        answers.set("store-demo-mode", true);
        plist->set("Answers", answers);
        writePlist("/device.plist", *plist);
    }
    if (c.lockIcons) {
        auto demo = FNUserDefaults::withDomain("com.varnel.demo-settings");
        demo->setBoolForKey(true, "LockIcons");
        ASSERT_TRUE(demo->synchronize());
    }
    boot();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runUntilIdle();
    if (c.enforcedLayout) {
        MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(
            HTIconController::sharedInstance()->model()->exportState(true), MNSettingEnforcedHomeScreenLayout);
        runUntilIdle();
    }
    auto icons = HTIconController::sharedInstance();
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTIconEditingStateChangedNotification, nullptr, nullptr, [&](const auto&) { ++posted; });
    icons->setIsEditing(true);
    EXPECT_EQ(icons->isEditing(), c.edits) << c.name;
    EXPECT_EQ(posted, c.edits ? 1 : 0) << c.name;
    icons->setIsEditing(icons->isEditing());
    EXPECT_EQ(posted, c.edits ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HTEditingRefusalTest,
                         testing::Values(HTEditingRefusalCase{"plain", false, false, false, true},
                                         HTEditingRefusalCase{"demo", true, false, false, true},
                                         HTEditingRefusalCase{"locked icons only", false, true, false, true},
                                         HTEditingRefusalCase{"locked demo", true, true, false, false},
                                         HTEditingRefusalCase{"managed layout", false, false, true, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

namespace {

struct HTOutsideTapCase {
    std::string name;
    bool editing;
    // The tap's point, from the panel's frame on the screen.
    std::function<FNPoint(const FNRect& panel)> point;
    bool closes;
};

} // namespace

// With the Games folder open, a tap on empty space outside its panel closes it; a tap on the panel
// does not, nor, while editing, one above the panel where the title is.
TEST_F(HTHomeScreenDragTest, AnOutsideTapClosesTheOpenFolder)
{
    const std::vector<HTOutsideTapCase> cases = {
        {"below the panel", false, [](const FNRect& p) { return FNPoint{p.midX(), p.maxY() + 60}; }, true},
        {"beside the panel", false, [](const FNRect& p) { return FNPoint{p.minX() / 2, p.midY()}; }, true},
        {"above the panel", false, [](const FNRect& p) { return FNPoint{p.midX(), p.minY() - 40}; }, true},
        {"on the panel's empty corner", false, [](const FNRect& p) { return FNPoint{p.maxX() - 4, p.maxY() - 4}; }, false},
        {"above the panel while editing", true, [](const FNRect& p) { return FNPoint{p.midX(), p.minY() - 40}; }, false},
        {"below the panel while editing", true, [](const FNRect& p) { return FNPoint{p.midX(), p.maxY() + 60}; }, true},
    };
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    const auto games = gamesView->icon()->folder();
    for (const HTOutsideTapCase& c : cases) {
        SCOPED_TRACE(c.name);
        icons->setIsEditing(c.editing);
        settle();
        PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
        settle();
        ASSERT_EQ(icons->openFolder(), games);
        const auto floaty = icons->_openFolderController()->contentView();
        const FNRect panel = floaty->convertRectToView(floaty->scalingViewFrame(), nullptr);
        if (c.name == "below the panel")
            HTRenderScreenToTestImage("folder-open-before-outside-tap", 1);
        PWTouchInjector().tapAtPoint(c.point(panel));
        settle();
        EXPECT_EQ(icons->hasOpenFolder(), !c.closes);
        if (icons->hasOpenFolder()) {
            pressHome();
            settle();
        }
        ASSERT_FALSE(icons->hasOpenFolder());
    }
    icons->setIsEditing(false);
    settle();
}

namespace {

// The same finger on the demo tablet.
class HTTabletHomeScreenDragTest : public HTHomeScreenDragTest {
protected:
    HTTabletHomeScreenDragTest() : HTHomeScreenDragTest("demo-tablet") {}
};

} // namespace

// On the tablet a folder made by a drop closes on a tap below its panel and shows its icons in a
// grid of four columns and four rows.
TEST_F(HTTabletHomeScreenDragTest, AFolderMadeByADropShowsItsGridAndClosesOnAnOutsideTap)
{
    const auto folder = dropNotesOnReminders();
    ASSERT_TRUE(folder);
    const auto floaty = icons->_openFolderController()->contentView();
    const FNRect panel = floaty->convertRectToView(floaty->scalingViewFrame(), nullptr);
    HTRenderScreenToTestImage("tablet-new-folder-open", 1);
    PWTouchInjector().tapAtPoint({panel.midX(), panel.maxY() + 80});
    settle();
    ASSERT_FALSE(icons->hasOpenFolder());
    icons->setIsEditing(false);
    settle();
    const auto folderView =
        std::dynamic_pointer_cast<HTFolderIconView>(icons->homescreenIconViewMap()->mappedIconViewForIcon(folder->icon()));
    ASSERT_TRUE(folderView);
    const auto image = std::dynamic_pointer_cast<HTFolderIconImageView>(folderView->iconImageView());
    ASSERT_TRUE(image);
    EXPECT_EQ(HTIconGridImage::numberOfColumns(), 4u);
    EXPECT_EQ(folderView->visibleMiniIconCount(), 16u);
    EXPECT_EQ(image->pageGridContainer()->frame().size, HTIconGridImage::sizeForNumberOfRows(4));
    const auto& element = image->leftWrapperView()->element();
    ASSERT_TRUE(element && element->gridImage);
    EXPECT_TRUE(element->gridImage->iconImageAtIndex(0));
    EXPECT_TRUE(element->gridImage->iconImageAtIndex(1));
    EXPECT_FALSE(element->gridImage->iconImageAtIndex(2));
    HTRenderScreenToTestImage("tablet-folder-icon-closed", 1);
}

// Let go over the open folder's page, an icon flies to its slot there while a placeholder keeps the
// slot; until it lands the folder takes no close, and landed it stands in that slot of the page.
TEST_F(HTHomeScreenDragTest, AnIconLetGoInTheOpenFolderFliesToItsSlot)
{
    const auto folder = dropNotesOnReminders();
    ASSERT_TRUE(folder);
    const auto list = icons->_openFolderController()->currentIconListView();
    const auto views = applicationViews(list);
    ASSERT_EQ(views.size(), 2u);
    const auto reminders = views[0]->icon()->applicationBundleID() == "com.varnel.reminders" ? views[0] : views[1];
    ASSERT_EQ(pageIndexOf(list, "com.varnel.reminders"), 0u);
    pickUp(reminders);
    const FNPoint at = screenPointOf(reminders);
    carryTo({at.x + 4, at.y + 4});
    letGo();
    EXPECT_TRUE(icons->isDroppingIconsInOrOutOfFolder());
    EXPECT_TRUE(folder->indexPathForNodeIdentifier(HTPlaceholderIcon::placeholderNodeIdentifierForIcon(reminders->icon())))
        << "its slot is kept while it flies";
    EXPECT_NE(reminders->superview(), list);
    icons->closeFolderAnimated(true);
    runUntilIdle();
    EXPECT_EQ(icons->openFolder(), folder) << "a close while it flies is ignored";
    advance(0.25);
    runUntilIdle();
    EXPECT_FALSE(icons->isDroppingIconsInOrOutOfFolder());
    EXPECT_EQ(pageIndexOf(list, "com.varnel.reminders"), 0u);
    EXPECT_EQ(reminders->superview(), list);
    EXPECT_FALSE(folder->indexPathForNodeIdentifier(HTPlaceholderIcon::placeholderNodeIdentifierForIcon(reminders->icon())));
    settle();
    HTRenderScreenToTestImage("folder-icon-landed", 1);
    icons->closeFolderAnimated(true);
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
}

// A folder just made by a drop, left with one icon when the other is dragged out, dissolves into
// that icon as it closes: the folder's background shrinks away while the icon's mini image grows
// into its picture over 0.5 s, and its label comes back over the last 0.15 s.
TEST_F(HTHomeScreenDragTest, AFolderLeftWithOneIconDissolvesIntoIt)
{
    const auto folder = dropNotesOnReminders();
    ASSERT_TRUE(folder);
    const auto folderIcon = folder->icon();
    std::shared_ptr<HTIconView> notesInside;
    std::shared_ptr<HTIcon> remindersIcon;
    for (const auto& view : applicationViews(icons->_openFolderController()->currentIconListView())) {
        if (view->icon()->applicationBundleID() == "com.varnel.notes")
            notesInside = view;
        else
            remindersIcon = view->icon();
    }
    ASSERT_TRUE(notesInside && remindersIcon);
    const FNPoint start = screenPointOf(notesInside);
    pickUp(notesInside);
    carryTo({start.x, 60}, 0.05);
    for (int step = 0; step < 200 && icons->rootFolder()->indexPathForIcon(folderIcon); ++step) {
        advance(0.01);
        runUntilIdle();
    }
    ASSERT_FALSE(icons->rootFolder()->indexPathForIcon(folderIcon));
    const auto reminders = icons->homescreenIconViewMap()->mappedIconViewForIcon(remindersIcon);
    ASSERT_TRUE(reminders);
    const auto dissolving = [&] {
        for (const auto& subview : reminders->subviews())
            if (std::dynamic_pointer_cast<HTFolderIconBackgroundView>(subview))
                return true;
        return false;
    };
    const auto labelOpacity = [&] { return reminders->labelView()->layer()->presentationValueForKeyPath(kLYLayerOpacityKeyPath); };
    EXPECT_TRUE(dissolving());
    EXPECT_DOUBLE_EQ(reminders->iconImageAlpha(), 0);
    HTRenderScreenToTestImage("folder-dissolving", 1);
    const struct {
        double at;
        bool dissolving;
        double labelLow, labelHigh;
    } steps[] = {
        {0.3, true, 0, 0.01},
        {0.45, true, 0.2, 0.95},
        {0.55, false, 0.99, 1},
    };
    double now = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        advance(step.at - now);
        runUntilIdle();
        now = step.at;
        EXPECT_EQ(dissolving(), step.dissolving);
        EXPECT_GE(labelOpacity(), step.labelLow);
        EXPECT_LE(labelOpacity(), step.labelHigh);
    }
    EXPECT_DOUBLE_EQ(reminders->iconImageAlpha(), 1);
    letGo();
    settle();
    const FNIndexPathRef path = icons->rootFolder()->indexPathForIcon(remindersIcon);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->length(), 2u);
}

// The open folder's name stands above its panel, drawn; while editing a tap on it edits the name,
// which the folder keeps and saves once closed by a tap outside; outside editing, holding the name
// for 0.75 s starts editing.
TEST_F(HTHomeScreenDragTest, TheOpenFolderIsRenamedByItsTitle)
{
    const auto folder = dropNotesOnReminders();
    ASSERT_TRUE(folder);
    ASSERT_TRUE(icons->isEditing());
    auto floaty = icons->_openFolderController()->contentView();
    floaty->layoutIfNeeded();
    const auto title = floaty->titleTextField();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->superview(), floaty);
    EXPECT_EQ(title->text(), "Productivity");
    EXPECT_DOUBLE_EQ(title->fontSize(), 36);
    EXPECT_DOUBLE_EQ(title->frame().minY(), 91.5);
    EXPECT_LT(title->frame().maxY(), floaty->scalingViewFrame().minY());
    const auto titleCentre = [&] {
        const FNRect frame = title->convertRectToView(title->bounds(), nullptr);
        return FNPoint{frame.midX(), frame.midY()};
    };
    PWTouchInjector().tapAtPoint(titleCentre());
    runUntilIdle();
    ASSERT_TRUE(title->isEditing());
    HTRenderScreenToTestImage("folder-title-editing", 1);
    for (std::size_t count = title->text().size(); count > 0; --count)
        title->deleteBackward();
    title->insertText("Work");
    title->insertText("\n");
    runUntilIdle();
    EXPECT_FALSE(title->isEditing());
    EXPECT_EQ(folder->displayName(), "Work");
    HTRenderScreenToTestImage("folder-renamed", 1);
    const FNRect panel = floaty->convertRectToView(floaty->scalingViewFrame(), nullptr);
    PWTouchInjector().tapAtPoint({panel.midX(), panel.maxY() + 60});
    settle();
    ASSERT_FALSE(icons->hasOpenFolder());
    icons->setIsEditing(false);
    settle();
    bool saved = false;
    const FNValue page = savedFirstPage();
    for (std::size_t index = 0; index < page.count(); ++index)
        saved = saved || page[index]["displayName"].asString().value_or("") == "Work";
    EXPECT_TRUE(saved);

    // Outside editing, a press on the title starts editing after 0.75 s, not before.
    const auto folderView = icons->homescreenIconViewMap()->mappedIconViewForIcon(folder->icon());
    ASSERT_TRUE(folderView);
    PWTouchInjector().tapAtPoint(screenPointOf(folderView));
    settle();
    ASSERT_EQ(icons->openFolder(), folder);
    floaty = icons->_openFolderController()->contentView();
    floaty->layoutIfNeeded();
    ASSERT_FALSE(icons->isEditing());
    const int press = hand.touchDownAtPoint(titleCentre());
    runUntilIdle();
    advance(0.7);
    runUntilIdle();
    EXPECT_FALSE(icons->isEditing());
    advance(0.1);
    runUntilIdle();
    EXPECT_TRUE(icons->isEditing());
    hand.liftTouch(press);
    runUntilIdle();
    EXPECT_TRUE(icons->hasOpenFolder());
}

// A name typed past the folder's bound is cut to it, in whole characters; the title shows what the
// folder kept and the saved layout holds no more.
TEST_F(HTHomeScreenDragTest, ATypedFolderNameIsBounded)
{
    const auto folder = dropNotesOnReminders();
    ASSERT_TRUE(folder);
    auto floaty = icons->_openFolderController()->contentView();
    floaty->layoutIfNeeded();
    const auto title = floaty->titleTextField();
    ASSERT_TRUE(title);
    const FNRect frame = title->convertRectToView(title->bounds(), nullptr);
    PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
    runUntilIdle();
    ASSERT_TRUE(title->isEditing());
    for (std::size_t count = title->text().size(); count > 0; --count)
        title->deleteBackward();
    std::string typed;
    for (std::size_t i = 0; i < 3 * HTFolder::kDisplayNameMaxLength; ++i)
        typed += "\xE2\x82\xAC"; // the euro sign, three bytes
    title->insertText(typed);
    title->insertText("\n");
    runUntilIdle();
    const std::string kept = typed.substr(0, 3 * HTFolder::kDisplayNameMaxLength);
    EXPECT_EQ(folder->displayName(), kept);
    EXPECT_EQ(title->text(), kept);
    icons->closeFolderAnimated(true);
    settle();
    icons->setIsEditing(false);
    settle();
    bool saved = false;
    const FNValue page = savedFirstPage();
    for (std::size_t index = 0; index < page.count(); ++index)
        saved = saved || page[index]["displayName"].asString().value_or("") == kept;
    EXPECT_TRUE(saved);
}

// Turning the folder tunable "pinchToClose" on while a folder is open adds a pinch that closes it;
// turning it off takes the pinch away again.
TEST_F(HTHomeScreenDragTest, APinchClosesTheFolderWhileTheTunableIsOn)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    ASSERT_TRUE(icons->hasOpenFolder());
    const auto floaty = std::dynamic_pointer_cast<HTFloatyFolderView>(icons->_openFolderController()->contentView());
    ASSERT_TRUE(floaty);
    floaty->layoutIfNeeded();
    EXPECT_FALSE(floaty->pinchGesture());
    const auto settings = HTPrototypeController::sharedInstance()->rootSettings()->folderSettings();
    settings->setPinchToClose(true);
    ASSERT_TRUE(floaty->pinchGesture());
    const FNRect panel = floaty->convertRectToView(floaty->scalingViewFrame(), nullptr);
    // Under the panel, where nothing else takes fingers.
    const double y = panel.maxY() + 80;
    const int one = hand.touchDownAtPoint({panel.minX() + 30, y});
    const int two = hand.touchDownAtPoint({panel.maxX() - 30, y});
    runUntilIdle();
    for (int step = 1; step <= 5; ++step) {
        hand.moveTouchToPoint(one, {panel.minX() + 30 + 15 * step, y});
        hand.moveTouchToPoint(two, {panel.maxX() - 30 - 15 * step, y});
        runUntilIdle();
    }
    hand.liftTouch(one);
    hand.liftTouch(two);
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
    settings->setPinchToClose(false);
    EXPECT_FALSE(floaty->pinchGesture());
}

namespace {

// An icon offering folder names of its own, for the name a folder made from it gets.
class HTDragTestNamingIcon : public HTLeafIcon {
public:
    HTDragTestNamingIcon(std::vector<std::string> options, std::optional<std::string> fallback)
        : HTLeafIcon("com.example.naming", std::nullopt), options_(std::move(options)), fallback_(std::move(fallback))
    {
    }
    std::optional<std::vector<std::string>> folderTitleOptions() const override { return options_; }
    std::optional<std::string> folderFallbackTitle() const override { return fallback_; }

private:
    std::vector<std::string> options_;
    std::optional<std::string> fallback_;
};

struct HTFolderNamingCase {
    const char* name;
    std::vector<std::string> grabbed;
    std::vector<std::string> recipient;
    std::optional<std::string> grabbedFallback;
    std::optional<std::string> recipientFallback;
    std::string expected;
};

} // namespace

// A new folder takes the name both icons offer at the best ranks together, the grabbed icon's on a
// tie; without one, the grabbed icon's fallback, then the recipient's, then the shell's "Folder".
TEST_F(HTHomeScreenDragTest, NewFoldersAreNamedForWhatTheIconsShare)
{
    const std::vector<HTFolderNamingCase> cases = {
        {"crossed ranks", {"x", "y"}, {"y", "x"}, "G", "R", "x"},
        {"crossed ranks the other way", {"y", "x"}, {"x", "y"}, std::nullopt, std::nullopt, "y"},
        {"best sum of ranks", {"a", "b", "c"}, {"c", "d", "b"}, std::nullopt, std::nullopt, "c"},
        {"nothing shared", {"a"}, {"b"}, "G", "R", "G"},
        {"only the recipient's fallback", {"a"}, {}, std::nullopt, "R", "R"},
        {"no names at all", {}, {}, std::nullopt, std::nullopt, "Folder"},
    };
    for (const HTFolderNamingCase& c : cases) {
        const auto grabbed = std::make_shared<HTDragTestNamingIcon>(c.grabbed, c.grabbedFallback);
        const auto recipient = std::make_shared<HTDragTestNamingIcon>(c.recipient, c.recipientFallback);
        EXPECT_EQ(HTIconController::_proposedFolderNameForGrabbedIconRecipientIcon(grabbed, recipient), c.expected) << c.name;
    }
}

// A finger down on a folder's icon as the folder opens over it (a tap's opening that waited its
// turn) and held on: the folder's icon beneath the open folder is not picked up, and the lift
// leaves the folder open.
TEST_F(HTHomeScreenDragTest, AFingerHeldOnAFolderOpeningOverItPicksNothingUp)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    auto busy = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("busy");
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    runUntilIdle();
    finger = hand.touchDownAtPoint(screenPointOf(gamesView));
    runUntilIdle();
    busy->relinquish();
    advance(1.2);
    runUntilIdle();
    EXPECT_TRUE(icons->hasOpenFolder());
    EXPECT_FALSE(icons->grabbedIcon());
    letGo();
    settle();
    EXPECT_TRUE(icons->hasOpenFolder());
}

// Opening and closing a folder each hold the workspace queue until the folder's animation ends, so
// an event queued meanwhile waits; an open the folders refuse gives the queue back at once and
// still tells of it.
TEST_F(HTHomeScreenDragTest, FolderAnimationsHoldTheWorkspaceQueue)
{
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    const auto queue = SHWorkspaceEventQueue::sharedInstance();
    const auto held = [&](const std::string& reason) {
        const auto reasons = queue->lockReasons();
        return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
    };
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        if (opening)
            PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
        else
            pressHome();
        advance(0.05);
        runUntilIdle();
        ASSERT_TRUE(icons->hasAnimatingFolder());
        EXPECT_TRUE(held("FolderOpenClose"));
        EXPECT_TRUE(held(opening ? "Open Folder" : "Close Folder"));
        bool ran = false;
        queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("after the folder", [&ran] { ran = true; }));
        runUntilIdle();
        EXPECT_FALSE(ran);
        settle();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(icons->hasAnimatingFolder());
        EXPECT_TRUE(queue->lockReasons().empty());
        EXPECT_EQ(icons->hasOpenFolder(), opening);
    }

    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTIconOpenFolderChangedNotification, nullptr, nullptr, [&](const auto&) { ++posted; });
    // A folder on no page of the home screen.
    const auto stray = HTFolder::create<HTFolder>(icons->maxListCountForFolders(), icons->maxIconCountForListInFolderClass(false));
    icons->openFolderAnimated(stray, true);
    runUntilIdle();
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_FALSE(icons->hasAnimatingFolder());
    EXPECT_TRUE(queue->lockReasons().empty());
}

// While editing a folder icon is taken up 0.15 s after the finger comes down and opens on a tap;
// its view takes folder icons only.
TEST_F(HTHomeScreenDragTest, AFolderIconIsGrabbedSoonAndOpensWhileEditing)
{
    const auto gamesView = std::dynamic_pointer_cast<HTFolderIconView>(showGamesFolderIcon());
    ASSERT_TRUE(gamesView);
    const auto games = gamesView->folderIcon();
    icons->setIsEditing(true);
    settle();
    finger = hand.touchDownAtPoint(screenPointOf(gamesView));
    runUntilIdle();
    advance(0.14);
    runUntilIdle();
    EXPECT_FALSE(icons->grabbedIcon());
    advance(0.02);
    runUntilIdle();
    EXPECT_EQ(icons->grabbedIcon(), games);
    letGo();
    settle();
    ASSERT_FALSE(icons->grabbedIcon());

    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    EXPECT_EQ(icons->openFolder(), games->folder());
    pressHome();
    settle();
    ASSERT_FALSE(icons->hasOpenFolder());

    const auto application = applicationViews(root()->currentIconListView()).front()->icon();
    EXPECT_THROW(gamesView->setIcon(application), std::invalid_argument);
    EXPECT_EQ(gamesView->icon(), games);
}

namespace {

// A page's worth of the first page's applications put into the Games folder: its first page full,
// its second holding one.
class HTFullFolderPageDragTest : public HTHomeScreenDragTest {
protected:
    void SetUp() override
    {
        HTHomeScreenDragTest::SetUp();
        if (HasFatalFailure())
            return;
        std::vector<std::shared_ptr<HTIcon>> moving;
        for (const auto& view : applicationViews(root()->currentIconListView()))
            if (moving.size() < icons->maxIconCountForListInFolderClass(false))
                moving.push_back(view->icon());
        gamesView = std::dynamic_pointer_cast<HTFolderIconView>(showGamesFolderIcon());
        ASSERT_TRUE(gamesView);
        icons->addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(moving, gamesView->folderIcon(), false, false, nullptr);
        settle();
        games = gamesView->folder();
        ASSERT_EQ(games->listCount(), 2u);
        ASSERT_TRUE(games->listAtIndex(0)->isFull());
    }
    std::shared_ptr<HTFolderIconView> gamesView;
    std::shared_ptr<HTFolder> games;
};

} // namespace

// Entering editing shows the folder icon's first gap, on its second page; leaving it shows the
// top of the first page again.
TEST_F(HTFullFolderPageDragTest, EditingShowsTheFolderIconsFirstGap)
{
    for (const bool editing : {true, false, true}) {
        icons->setIsEditing(editing);
        settle();
        EXPECT_EQ(gamesView->visibleMiniIconListIndex(), editing ? 1u : 0u) << editing;
        if (editing)
            HTRenderScreenToTestImage("folder-icon-first-gap", 1);
    }
}

// Carried from the folder's second page onto its full first page, an icon's placeholder takes that
// page's last slot, and the icon lands there.
TEST_F(HTFullFolderPageDragTest, AFullPageTakesTheIconInItsLastSlot)
{
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    ASSERT_EQ(icons->openFolder(), games);
    const auto folder = icons->_openFolderController();
    const auto floaty = folder->contentView();
    const FNRect panel = floaty->convertRectToView(floaty->scalingViewFrame(), nullptr);
    // A finger across the panel turns it to the second page.
    const int swipe = hand.touchDownAtPoint({panel.maxX() - 20, panel.midY()});
    for (const double x : {panel.maxX() - 80, panel.midX(), panel.minX() + 20}) {
        advance(0.03);
        runUntilIdle();
        hand.moveTouchToPoint(swipe, {x, panel.midY()});
    }
    hand.liftTouch(swipe);
    settle();
    ASSERT_EQ(folder->currentPageIndex(), 1);
    const auto second = folder->currentIconListView();
    const auto moving = applicationViews(second).front();
    const auto movedIcon = moving->icon();
    const std::size_t last = icons->maxIconCountForListInFolderClass(false) - 1;
    const auto lastOfFirst = games->listAtIndex(0)->iconAtIndex(last);
    pickUp(moving);
    HTRenderScreenToTestImage("folder-second-page-drag", 1);
    carryTo({panel.minX() + 4, screenPointOf(moving).y}, 0.8);
    runUntilIdle();
    ASSERT_EQ(folder->currentPageIndex(), 0);
    const auto first = folder->currentIconListView();
    EXPECT_EQ(placeholderIndex(first), last);
    // The full page bounced its last icon onto the next page, and keeps a record of it.
    EXPECT_EQ(first->bouncedIcon(), lastOfFirst);
    EXPECT_EQ(games->listAtIndex(1)->iconAtIndex(0), lastOfFirst);
    letGo();
    settle();
    EXPECT_EQ(games->listAtIndex(0)->indexForIcon(movedIcon), last);
    EXPECT_EQ(games->listAtIndex(1)->icons().size(), 1u);
}

// A full folder under a carried icon glows as a recipient but never blinks or opens; let go, the
// icon stays out of it, back in its own slot.
TEST_F(HTHomeScreenDragTest, AFullFolderNeverSpringLoads)
{
    const std::size_t perPage = icons->maxIconCountForListInFolderClass(false);
    std::vector<std::shared_ptr<HTIcon>> inside;
    for (const auto& view : applicationViews(root()->currentIconListView()))
        inside.push_back(view->icon());
    ASSERT_GT(inside.size(), perPage) << "a page to fill and an icon to carry";
    const auto carried = inside.back();
    inside.resize(perPage);
    // A folder of one page, filled, in the first application's slot.
    const auto filler = HTFolder::create<HTFolder>(1u, perPage);
    filler->setDisplayName("Full");
    const auto fullIcon = HTFolderIcon::withFolder(filler);
    icons->placeIconAtIndexPath(fullIcon, icons->rootFolder()->indexPathForIcon(inside.front()));
    icons->addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(inside, fullIcon, false, false, nullptr);
    settle();
    ASSERT_TRUE(filler->isFull());
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    const auto fullView = icons->homescreenIconViewMap()->mappedIconViewForIcon(fullIcon);
    const auto carriedView = icons->homescreenIconViewMap()->mappedIconViewForIcon(carried);
    ASSERT_TRUE(fullView && carriedView);
    const FNIndexPathRef carriedPath = icons->rootFolder()->indexPathForIcon(carried);
    pickUp(carriedView);
    carryTo(screenPointOf(fullView), 0.3);
    EXPECT_EQ(icons->recipientIcon(), fullIcon);
    EXPECT_FALSE(icons->isFolderSpringloadArmed());
    advance(1.5);
    runUntilIdle();
    EXPECT_FALSE(fullView->dropGlow() && fullView->dropGlow()->layer()->animationForKey("springloadBlink"));
    EXPECT_FALSE(icons->hasOpenFolder());
    HTRenderScreenToTestImage("drag-over-full-folder", 1);
    letGo();
    settle();
    EXPECT_FALSE(filler->indexPathForIcon(carried));
    // Back on its page, which closes up behind it.
    const FNIndexPathRef landed = icons->rootFolder()->indexPathForIcon(carried);
    ASSERT_TRUE(landed && carriedPath);
    EXPECT_EQ(landed->length(), carriedPath->length());
    EXPECT_EQ(landed->indexAtPosition(0), carriedPath->indexAtPosition(0));
    EXPECT_FALSE(icons->recipientIcon());
}

namespace {

// The open folder's title on a device with the demo screen made another size (none keeps it).
struct HTFloatyFolderTitleCase {
    const char* name;
    const char* device;
    FNSize screen;
    double scale;
    long orientation;
    double fontSize;
    double top;
    double inset;
};

// Moves a folder page's worth of the root's first page into the folder, so that it has two pages.
void giveASecondPage(const std::shared_ptr<HTIconController>& icons, const std::shared_ptr<HTFolderIcon>& folder)
{
    std::vector<std::shared_ptr<HTIcon>> moving;
    for (const auto& icon : icons->rootFolder()->listAtIndex(0)->icons())
        if (icon->isApplicationIcon() && moving.size() < icons->maxIconCountForListInFolderClass(false))
            moving.push_back(icon);
    icons->addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(moving, folder, false, false, nullptr);
}

// A demo device whose main screen is given another size before it boots; the Games folder.
class HTResizedScreenFolderTest : public HTShellTestCase {
protected:
    explicit HTResizedScreenFolderTest(const std::string& device) : HTShellTestCase(device) {}
    void bootWithScreen(FNSize size, double scale)
    {
        if (size.width > 0)
            setMainScreenSize(size, scale);
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        icons = HTIconController::sharedInstance();
        ASSERT_TRUE(icons);
        for (const auto& list : icons->rootFolder()->lists())
            for (const auto& icon : list->icons())
                if (auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(icon))
                    games = folderIcon;
        ASSERT_TRUE(games);
    }
    // A floating folder view of the Games folder filling the screen in the orientation.
    std::shared_ptr<HTFloatyFolderView> floatyFolderView(long orientation) const
    {
        const FNRect screen = PWScreen::mainScreen()->bounds();
        const double shortSide = std::min(screen.size.width, screen.size.height);
        const double longSide = std::max(screen.size.width, screen.size.height);
        const bool portrait = orientation == 1 || orientation == 2;
        return std::make_shared<HTFloatyFolderView>(games->folder(), orientation, icons->homescreenIconViewMap(),
                                                    FNRect::make(0, 0, portrait ? shortSide : longSide, portrait ? longSide : shortSide));
    }
    std::shared_ptr<HTIconController> icons;
    std::shared_ptr<HTFolderIcon> games;
};

class HTFloatyFolderTitleTest : public HTResizedScreenFolderTest, public testing::WithParamInterface<HTFloatyFolderTitleCase> {
protected:
    HTFloatyFolderTitleTest() : HTResizedScreenFolderTest(GetParam().device) {}
};

} // namespace

// The title's size and top follow the kind of device; it spans the panel less an inset, except on a
// large phone in landscape, where a field of its own size stands centred.
TEST_P(HTFloatyFolderTitleTest, TitleFollowsTheDevice)
{
    const HTFloatyFolderTitleCase& c = GetParam();
    bootWithScreen(c.screen, c.scale);
    if (HasFatalFailure())
        return;
    const auto floaty = floatyFolderView(c.orientation);
    floaty->layoutIfNeeded();
    const auto title = floaty->titleTextField();
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->fontSize(), c.fontSize);
    EXPECT_DOUBLE_EQ(title->frame().minY(), c.top);
    const FNRect panel = floaty->scalingViewFrame();
    if (c.inset > 0) {
        EXPECT_DOUBLE_EQ(title->frame().minX(), panel.minX() + c.inset);
        EXPECT_DOUBLE_EQ(title->frame().size.width, panel.size.width - 2 * c.inset);
    } else {
        EXPECT_NEAR(title->frame().size.width, 866.0 / 3, 1e-9);
        EXPECT_NEAR(title->frame().size.height, 118.0 / 3, 1e-9);
        EXPECT_NEAR(title->frame().midX(), floaty->bounds().midX(), 1.0 / 3);
    }
    EXPECT_LT(title->frame().maxY(), panel.minY() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HTFloatyFolderTitleTest,
    testing::Values(HTFloatyFolderTitleCase{"phone", "demo-phone", {}, 0, 1, 36, 91.5, 7},
                    HTFloatyFolderTitleCase{"short_phone", "demo-phone", {320, 568}, 2, 1, 32, 46, 7},
                    HTFloatyFolderTitleCase{"small_phone", "demo-phone", {320, 480}, 2, 1, 32, 42, 7},
                    HTFloatyFolderTitleCase{"large_phone", "demo-phone", {414, 736}, 3, 1, 36, 89, 7},
                    HTFloatyFolderTitleCase{"large_phone_landscape", "demo-phone", {414, 736}, 3, 3, 24, 20, 0},
                    HTFloatyFolderTitleCase{"tablet", "demo-tablet", {}, 0, 1, 48, 95.5, 15},
                    HTFloatyFolderTitleCase{"tablet_landscape", "demo-tablet", {}, 0, 3, 48, 30, 15}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Makes the pages as the folder controller does and counts the requests to close.
class HTDragTestFolderViewDelegate : public HTFolderViewDelegate {
public:
    HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>&) override
    {
        return HTIconListViewClass::of<HTFolderIconListView>();
    }
    void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>&, long) override {}
    void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldClose(const std::shared_ptr<HTFolderView>&) override { ++closes; }
    void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>&) override {}
    int closes = 0;
};

// A phone of 414 by 736 points, its Games folder given a second page.
class HTLargePhoneFolderTest : public HTResizedScreenFolderTest {
protected:
    HTLargePhoneFolderTest() : HTResizedScreenFolderTest("demo-phone") {}
    void SetUp() override
    {
        bootWithScreen({414, 736}, 3);
        if (HasFatalFailure())
            return;
        giveASecondPage(icons, games);
        runUntilIdle();
        ASSERT_EQ(games->folder()->listCount(), 2u);
    }
};

} // namespace

namespace {

// The demo phone as a large phone (414 by 736 points), whose home screen turns with the device.
class HTLargePhoneHomeScreenDragTest : public HTHomeScreenDragTest {
protected:
    HTLargePhoneHomeScreenDragTest() { setMainScreenSize({414, 736}, 3); }
};

} // namespace

// Turned to landscape, a large phone opens a folder of two pages side by side; an icon held at the
// edge of the page waits 1.4 s there, not the single page's 0.7 s, before the folder turns to the
// page beside it.
TEST_F(HTLargePhoneHomeScreenDragTest, SideBySidePagesTurnAfterALongerHold)
{
    ASSERT_EQ(hearth()->homeScreenRotationStyle(), 2);
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    settle();
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 3);
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    const auto games = std::static_pointer_cast<HTFolderIcon>(gamesView->icon());
    giveASecondPage(icons, games);
    settle();
    ASSERT_EQ(games->folder()->listCount(), 2u);
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    const auto open = icons->_openFolderController();
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->contentView()->isDisplayingMultipleIconLists());
    HTRenderScreenToTestImage("large-phone-folder-side-by-side", 1);

    // It opens on the page its icon showed last: the second, where the last icon went.
    ASSERT_EQ(open->currentPageIndex(), 1);
    const auto page = open->currentIconListView();
    pickUp(applicationViews(page).front());
    const FNPoint edge = page->convertPointToView({page->bounds().minX() + 8, page->bounds().midY()}, nullptr);
    const FNRect window = page->window()->frame();
    carryTo({window.minX() + edge.x, window.minY() + edge.y});
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(open->currentPageIndex(), 1) << "held past the single page's delay";
    advance(0.4);
    runUntilIdle();
    EXPECT_EQ(open->currentPageIndex(), 0);
    letGo();
    settle();
}

// In landscape the pages stand side by side, each on a panel of its own, the current page's in the
// scaling view; a tap on a neighbour turns to it, one beside the pages closes the folder; turned to
// portrait the folder has one panel again.
TEST_F(HTLargePhoneFolderTest, LandscapeShowsThePagesSideBySide)
{
    const auto floaty = floatyFolderView(3);
    const auto delegate = std::make_shared<HTDragTestFolderViewDelegate>();
    floaty->setDelegate(delegate);
    floaty->resetIconListViews();
    floaty->layoutIfNeeded();
    ASSERT_TRUE(floaty->isDisplayingMultipleIconLists());
    const auto panels = floaty->pageBackgroundViews();
    const auto lists = floaty->iconListViews();
    ASSERT_EQ(panels.size(), 2u);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->superview(), panels[0]);
    EXPECT_EQ(lists[1]->superview(), panels[1]);
    EXPECT_EQ(panels[0]->superview(), floaty->scalingView());
    EXPECT_EQ(floaty->scalingView()->superview(), floaty->scrollView());
    EXPECT_EQ(panels[1]->superview(), floaty->scrollView());
    EXPECT_EQ(floaty->scalingViewPageIndex(), 0);
    EXPECT_EQ(floaty->scrollClipView(), nullptr) << "the single page's panel is out of the tree";
    EXPECT_EQ(floaty->backgroundView()->superview()->superview(), nullptr);
    const double pageWidth = 736 - 2 * 551.0 / 3;
    EXPECT_NEAR(floaty->scrollView()->frame().size.width, pageWidth, 1e-9);
    const auto onScreen = [&](const std::shared_ptr<HTFloatyFolderBackgroundClipView>& panel) {
        return floaty->convertRectFromView(panel->bounds(), panel.get());
    };
    const FNRect first = onScreen(panels[0]);
    const FNRect second = onScreen(panels[1]);
    EXPECT_NEAR(first.midX(), 368, 0.5);
    EXPECT_NEAR(second.minX() - first.minX(), pageWidth, 0.5);
    EXPECT_LT(second.minX(), 736);
    HTRenderViewToTestImage(floaty, "folder-side-by-side", 1);
    EXPECT_TRUE(floaty->locationCountsAsInsideFolder({5, first.midY()}));
    EXPECT_FALSE(floaty->locationCountsAsInsideFolder({first.midX(), first.minY() - 5}));
    EXPECT_EQ(floaty->iconListViewAtPoint({second.midX(), second.midY()}), lists[1]);
    const auto dark = _PWLegibilitySettings::sharedInstanceForStyle(2);
    floaty->setLegibilitySettings(dark);
    for (const auto& panel : panels)
        EXPECT_EQ(panel->backgroundView()->legibilitySettings(), dark);

    // Turned to the second page, its panel holds the scaling view and the first lies half off the
    // left edge, where a tap (in the band under its grid, clear of its icons) turns back to it.
    ASSERT_TRUE(floaty->setCurrentPageIndexAnimated(1, false));
    floaty->layoutIfNeeded();
    EXPECT_EQ(floaty->scalingViewPageIndex(), 1);
    EXPECT_EQ(panels[1]->superview(), floaty->scalingView());
    EXPECT_EQ(panels[0]->superview(), floaty->scrollView());
    const auto window = HTUIController::sharedInstance()->window();
    window->addSubview(floaty);
    const FNRect back = onScreen(panels[0]);
    ASSERT_GT(back.maxX(), 40);
    PWTouchInjector().tapAtPoint({back.maxX() - 30, back.maxY() - 8});
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(floaty->currentPageIndex(), 0);
    EXPECT_EQ(delegate->closes, 0);
    PWTouchInjector().tapAtPoint({5, first.minY() - 20});
    runUntilIdle();
    EXPECT_EQ(delegate->closes, 1);
    floaty->removeFromSuperview();

    floaty->setFrame(FNRect::make(0, 0, 414, 736));
    floaty->setOrientation(1);
    EXPECT_FALSE(floaty->isDisplayingMultipleIconLists());
    EXPECT_TRUE(floaty->pageBackgroundViews().empty());
    EXPECT_EQ(lists[0]->superview(), floaty->scrollView());
    ASSERT_NE(floaty->scrollClipView(), nullptr);
    EXPECT_EQ(floaty->scrollView()->superview(), floaty->scrollClipView());
    EXPECT_EQ(floaty->scrollClipView()->superview(), floaty->scalingView());
    EXPECT_EQ(floaty->backgroundView()->superview(), floaty->scrollClipView());
    EXPECT_DOUBLE_EQ(floaty->titleTextField()->fontSize(), 36);
}

// While its folder closes the pages take no pauses, so an icon carried over the dock then keeps
// the slot its placeholder holds on the page shown: let go there, it flies to that slot and waits
// for the close, as every drop out of a closing folder does, and the dock stays as it was.
TEST_F(HTHomeScreenDragTest, AnIconLetGoOverTheDockWhileItsFolderClosesFliesToItsPageSlot)
{
    const FNRect band = dock()->convertRectToView(dock()->bounds(), nullptr);
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // Room in the dock: its last icon goes onto the first page.
    pickUp(applicationViews(dock()).back());
    carryTo({screen.midX(), screen.minY() + screen.size.height * 0.6}, 0.3);
    letGo();
    settle();
    icons->setIsEditing(false);
    settle();
    ASSERT_EQ(icons->rootFolder()->dock()->numberOfIcons(), 3u);
    const auto gamesView = showGamesFolderIcon();
    ASSERT_TRUE(gamesView);
    PWTouchInjector().tapAtPoint(screenPointOf(gamesView));
    settle();
    ASSERT_TRUE(icons->hasOpenFolder());
    const auto puzzler = applicationViews(icons->_openFolderController()->currentIconListView()).front();
    const auto moved = puzzler->icon();
    pickUp(puzzler);
    carryTo({screenPointOf(puzzler).x, 60}, 0.3);
    carryTo({band.midX(), band.midY()}, 0.1);
    ASSERT_TRUE(icons->hasAnimatingFolder()) << "the folder is still closing";
    EXPECT_EQ(placeholderIndex(dock()), kHTIconIndexNotFound);
    const auto page = root()->iconListViewAtIndex(1);
    const std::size_t slot = placeholderIndex(page);
    ASSERT_NE(slot, kHTIconIndexNotFound);
    letGo();
    EXPECT_TRUE(icons->isDroppingIconsInOrOutOfFolder()) << "it flies and waits for the close";
    const FNIndexPathRef keptAt =
        icons->rootFolder()->indexPathForNodeIdentifier(HTPlaceholderIcon::placeholderNodeIdentifierForIcon(moved));
    ASSERT_TRUE(keptAt);
    EXPECT_EQ(keptAt->indexAtPosition(0), 1u);
    settle();
    EXPECT_FALSE(icons->isDroppingIconsInOrOutOfFolder());
    EXPECT_EQ(puzzler->superview(), page);
    EXPECT_EQ(icons->rootFolder()->dock()->numberOfIcons(), 3u);
    EXPECT_EQ(icons->rootFolder()->dock()->indexForIcon(moved), kHTIconIndexNotFound);
}
