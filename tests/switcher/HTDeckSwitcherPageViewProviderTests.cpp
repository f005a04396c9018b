/*
 * Drives the deck's page view provider against a booted shell and checks which content each card
 * gets: a snapshot, a live app view, a service cell or nothing. A stub delegate answers the
 * provider's questions from plain fields, so a test sets those fields before it asks for a page or
 * updates the visible range. Range updates fill and purge the snapshot map, while direct page
 * requests make content on demand and purges drop it. Service pages arrive through the run loop,
 * so those tests look at the cell both before and after running it until idle.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTDisplayItem.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceCellView.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTDeckSwitcherPageViewProvider.h"
#include "switcher/HTSwitcherAppViewWrapperPageContentView.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include "hearthservices/HTSUIRemoteViewService.h"
#include "toolkit/PWViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kProviderNotes = "com.varnel.notes";
constexpr const char* kProviderMaps = "com.varnel.Maps";

// The deck as the provider sees it.
class HTDeckProviderTestDelegate : public HTDeckSwitcherPageViewProviderDelegate {
public:
    // Null unless a test sets it, in which case no card counts as the one the deck was entered
    // from.
    std::shared_ptr<HTDisplayItem> initial;
    std::shared_ptr<HTDisplayItem> next;

    int orientationForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override { return 1; }
    std::shared_ptr<HTDisplayItem> initialDisplayItemForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override { return initial; }
    std::shared_ptr<HTDisplayItem> nextDisplayItemForInteractiveTransitionForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override
    {
        return next;
    }
    // The real layout state of the booted shell, so what the provider learns about applications on
    // screen follows what the test has shown. Null when there is no scene manager or layout
    // controller.
    std::shared_ptr<HTLayoutState> initialLayoutStateForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override
    {
        auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
        return manager && manager->layoutController() ? manager->layoutController()->layoutState() : nullptr;
    }
    // Both size methods give the same portrait size for every item. The service cell test relies
    // on it, and on its swap to 1366 by 1024 when the cell is turned.
    FNSize sizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>&, HTDeckSwitcherPageViewProvider&) override
    {
        return {1024, 1366};
    }
    FNSize contentSizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>&, HTDeckSwitcherPageViewProvider&) override
    {
        return {1024, 1366};
    }
    std::shared_ptr<PWViewController> containerViewControllerForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override
    {
        return container;
    }
    // Stays null until a test needs a parent for served pages.
    std::shared_ptr<PWViewController> container;
};

std::shared_ptr<HTDisplayItem> providerApp(const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
}

// The index is part of the identifier, so each item has a key of its own and a position in the
// list can be matched to one snapshot.
std::vector<std::shared_ptr<HTDisplayItem>> providerApps(std::size_t count)
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (std::size_t index = 0; index < count; ++index)
        items.push_back(providerApp("com.example.card" + std::to_string(index)));
    return items;
}

// Walks the items rather than the snapshot map, so the indices come out ascending whatever the
// map's order and can be compared with a literal list. The key is type and identifier together.
std::vector<std::size_t> providerSnapshotIndices(const HTDeckSwitcherPageViewProvider& provider,
                                                 const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::size_t> indices;
    for (std::size_t index = 0; index < items.size(); ++index)
        if (provider._appSnapshots().count({items[index]->type(), items[index]->displayIdentifier()}))
            indices.push_back(index);
    return indices;
}

} // namespace

// The provider on the booted demo tablet, which keeps six snapshots around the visible cards.
class HTDeckSwitcherPageViewProviderTest : public HTSplitScreenTestCase {
protected:
    // Declared before the provider because members are initialised in declaration order and the
    // provider's constructor takes the delegate.
    std::shared_ptr<HTDeckProviderTestDelegate> delegate = std::make_shared<HTDeckProviderTestDelegate>();
    std::shared_ptr<HTDeckSwitcherPageViewProvider> provider = std::make_shared<HTDeckSwitcherPageViewProvider>(delegate);
};

// The snapshot window is centred on the visible cards and holds the budget; an unchanged range
// changes nothing, and the first update at 0, 0 computes no window.
TEST_F(HTDeckSwitcherPageViewProviderTest, SnapshotWindowTable)
{
    EXPECT_EQ(HTDeckSwitcherPageViewProvider::_totalItemsForWhichToKeepAroundSnapshots(), 6u);
    struct Case {
        std::uint32_t location, length;
        std::vector<std::size_t> kept;
    };
    // With a budget of six, 10+3 leaves three spare places: one goes before the visible cards and
    // two after, giving 9 to 14. For 1+2 the window would start at -1, so it starts at 0 and still
    // holds six. For 17+3 it would run 16 to 21, but the list ends at 19, so only four are kept
    // and the window is not moved back. A range longer than the budget, 4+8, keeps the first six
    // items.
    const Case cases[] = {
        {0, 0, {}},
        {10, 3, {9, 10, 11, 12, 13, 14}},
        {10, 3, {9, 10, 11, 12, 13, 14}},
        {1, 2, {0, 1, 2, 3, 4, 5}},
        {17, 3, {16, 17, 18, 19}},
        {4, 8, {0, 1, 2, 3, 4, 5}},
    };
    const auto items = providerApps(20);
    for (const Case& c : cases) {
        // One provider serves all rows in order, so each row also checks that the snapshots of the
        // row before it are purged.
        provider->updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(c.location, c.length, true, items);
        EXPECT_EQ(providerSnapshotIndices(*provider, items), c.kept) << c.location << "+" << c.length;
    }
    // An item that leaves the list is purged, whatever the range.
    const auto fewer = std::vector<std::shared_ptr<HTDisplayItem>>(items.begin() + 1, items.end());
    // The range equals the last row's, so the window is not computed again: card 0 goes and no
    // card 6 takes its place. The indices below are still looked up in the full list, which is why
    // they start at 1.
    provider->updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(4, 8, true, fewer);
    EXPECT_EQ(providerSnapshotIndices(*provider, items), (std::vector<std::size_t>{1, 2, 3, 4, 5}));
}

// The next card of an interactive transition gets a full-size snapshot; all others prefer the
// downscaled one.
TEST_F(HTDeckSwitcherPageViewProviderTest, NextItemIsFullSize)
{
    const auto items = providerApps(4);
    delegate->next = items[2];
    // The delegate's next item is set before this call, which makes the snapshots. Four visible
    // cards fit the budget of six, so each item has an entry for the lookup below.
    provider->updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(0, 4, true, items);
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto snapshot = provider->_appSnapshots().at({HTDisplayItemTypeApp, items[index]->displayIdentifier()});
        EXPECT_EQ(snapshot->preferDownscaledSnapshot(), index != 2) << index;
    }
}

// The application entered from and one beside it on screen are live, never snapshots, and the
// window never purges them; the home card is one page view, an application's page views share
// its cached content.
TEST_F(HTDeckSwitcherPageViewProviderTest, LiveItemsAndSharedPages)
{
    show(kProviderNotes, kProviderMaps);
    // Only the notes application is named as the initial item; Maps has to be found live without
    // that.
    delegate->initial = providerApp(kProviderNotes);
    auto items = providerApps(12);
    items.push_back(providerApp(kProviderMaps));
    // The list is now notes at 0, the twelve cards at 1 to 12 and Maps at 13, so the first range,
    // 0+2, covers notes but leaves Maps far outside its window.
    items.insert(items.begin(), providerApp(kProviderNotes));
    provider->updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(0, 2, true, items);
    for (const char* live : {kProviderNotes, kProviderMaps}) {
        SCOPED_TRACE(live);
        auto page = provider->pageViewForDisplayItemSynchronously(providerApp(live), false);
        EXPECT_TRUE(std::dynamic_pointer_cast<HTSwitcherAppViewWrapperPageContentView>(page->view()));
        EXPECT_TRUE(provider->currentlyHostedDisplayItems().count({HTDisplayItemTypeApp, live}));
        EXPECT_FALSE(provider->_appSnapshots().count({HTDisplayItemTypeApp, live}));
        EXPECT_EQ(page->orientation(), 1);
        EXPECT_EQ(page->displayItem()->displayIdentifier(), live);
    }
    // The window for 5+3 is 4 to 9, which holds neither live item, yet Maps must stay hosted.
    provider->updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(5, 3, true, items);
    EXPECT_TRUE(provider->currentlyHostedDisplayItems().count({HTDisplayItemTypeApp, kProviderMaps}));

    auto home = provider->pageViewForDisplayItemSynchronously(HTDisplayItem::homeScreenDisplayItem(), false);
    // The same page object comes back for home, whereas an application gets a new page each time
    // around one shared view.
    EXPECT_EQ(provider->pageViewForDisplayItemSynchronously(HTDisplayItem::homeScreenDisplayItem(), false), home);
    EXPECT_TRUE(home->view());
    // Item 3 lies outside the window of 4 to 9, so its snapshot is made by this request and not by
    // the range update.
    auto first = provider->pageViewForDisplayItemSynchronously(items[3], true);
    auto second = provider->pageViewForDisplayItemSynchronously(items[3], false);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->view(), second->view());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTAppSwitcherSnapshotView>(first->view()));

    // Purging invalidates and drops the content.
    auto snapshot = std::dynamic_pointer_cast<HTAppSwitcherSnapshotView>(first->view());
    provider->purgePageViewForDisplayItem(items[3]);
    EXPECT_TRUE(snapshot->isInvalidated());
    EXPECT_NE(provider->pageViewForDisplayItemSynchronously(items[3], false)->view(), first->view());
}

// The live card shows live content, or a live snapshot at the lowest graphics quality and on the
// first models of the line, whose compositing cannot keep live scenes moving with the cards.
TEST_F(HTDeckSwitcherPageViewProviderTest, LiveCardsAreSnapshotsOnLowQualityAndFirstModels)
{
    struct Case {
        const char* name;
        FNValue quality;
        const char* model;
        int displayMode;
    };
    // Each later row differs from the first in one thing, the quality or the model, so a live
    // snapshot can be put down to that alone.
    const Case cases[] = {
        {"FullQuality", FNValue(), "DemoTablet1,1", HTAppViewDisplayModeLiveContent},
        {"LowestQuality", FNValue(10), "DemoTablet1,1", HTAppViewDisplayModeLiveSnapshot},
        {"FirstTablet", FNValue(), "DemoTablet0,1", HTAppViewDisplayModeLiveSnapshot},
        {"FirstPhone", FNValue(), "DemoPhone0,1", HTAppViewDisplayModeLiveSnapshot},
    };
    show(kProviderNotes, kProviderMaps);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setDeviceAnswer("ProductType", FNValue(c.model));
        // A null quality removes the key instead of skipping the step; otherwise the 10 from the
        // second row would remain and the model rows would pass because of it.
        if (c.quality.isNull())
            HTUIServicesDefaults()->removeObjectForKey(kHTUIGraphicsQualityKey);
        else
            HTUIServicesDefaults()->setObjectForKey(c.quality, kHTUIGraphicsQualityKey);
        // A new provider for each row, made after the model and quality are set, so no page cached
        // under the previous row's settings is returned. The delegate's initial item is null here,
        // so the card is live merely by being on screen.
        auto fresh = std::make_shared<HTDeckSwitcherPageViewProvider>(delegate);
        auto page = fresh->pageViewForDisplayItemSynchronously(providerApp(kProviderNotes), false);
        auto live = std::dynamic_pointer_cast<HTSwitcherAppViewWrapperPageContentView>(page->view());
        ASSERT_TRUE(live && live->appView());
        EXPECT_EQ(live->appView()->displayMode(), c.displayMode);
        const auto holds = FNHoldRegistry::holds();
        EXPECT_TRUE(std::ranges::any_of(holds, [](const FNHold& hold) {
            // Only the start of the reason is compared, since what follows the colon differs
            // between requesters.
            return hold.kind == "scene hosting requested" && hold.reason.starts_with("HTDeckSwitcherRequester:");
        })) << "hosted for the deck: " << FNHoldRegistry::describe(holds);
        // The search above would also accept a hold left by an earlier row, so each row purges its
        // card before the next begins.
        fresh->purgePageViewForDisplayItem(providerApp(kProviderNotes));
    }
}

// Cards of other kinds get an empty page.
TEST_F(HTDeckSwitcherPageViewProviderTest, OtherItemsHaveNoContent)
{
    for (const char* type : {HTDisplayItemTypeSideSwitcher, HTDisplayItemTypeCarryoverApp}) {
        // The page itself must exist even for these kinds; only its view is null.
        auto page = provider->pageViewForDisplayItemSynchronously(HTDisplayItem::displayItemWithTypeDisplayIdentifier(type, "x"), false);
        EXPECT_FALSE(page->view()) << type;
    }
}

// The demo phone (667 points high) keeps nine.
class HTDeckSwitcherPageViewProviderPhoneTest : public HTUnlockedShellTestCase {};

TEST_F(HTDeckSwitcherPageViewProviderPhoneTest, PhoneBudget)
{
    // The same static call gives six on the tablet, so the budget depends on the device that is
    // booted.
    EXPECT_EQ(HTDeckSwitcherPageViewProvider::_totalItemsForWhichToKeepAroundSnapshots(), 9u);
}

// A switcher service's card is a service cell of the page's size turned to the provider's
// orientation; a service that serves no page of its class leaves the cell empty, logged.
TEST_F(HTDeckSwitcherPageViewProviderTest, FailingServiceLeavesItsCellEmpty)
{
    // No view controller class is offered for this service, so it is registered but its page
    // request must fail.
    auto service = HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.remote", "RemoteSwitcherView");
    HTAppSwitcherServiceManager::sharedInstance()->registerService(service);
    // Cleared before the page is requested, so the message found later comes from this request.
    log_.clear();
    auto page = provider->pageViewForDisplayItemSynchronously(
        HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, "com.example.remote"), false);
    auto cell = std::dynamic_pointer_cast<HTAppSwitcherServiceCellView>(page->view());
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->subviews().empty());
    EXPECT_EQ(cell->frame().size, (FNSize{1024, 1366}));
    EXPECT_EQ(cell->sizeThatFits({}), (FNSize{1024, 1366}));
    cell->setOrientation(3);
    // The proposed size is ignored: the cell answers with the page's size, width and height
    // swapped for orientation 3.
    EXPECT_EQ(cell->sizeThatFits({}), (FNSize{1366, 1024}));
    // The failure is reported only once the run loop turns, so the cell is checked for subviews
    // before and after it.
    runUntilIdle();
    EXPECT_TRUE(cell->subviews().empty());
    EXPECT_TRUE(log_.contains(
        "Failed to load remote view service: com.example.remote. the service offers no view controller of class RemoteSwitcherView"));
    // Registration decides whether there is a cell at all: a registered service that fails still
    // has one, an unknown one has a page with a null view.
    EXPECT_FALSE(provider->pageViewForDisplayItemSynchronously(
                             HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, "com.example.gone"), false)
                     ->view())
        << "an unregistered service has no cell";
    // The manager is shared by the whole process, so a service left registered would be seen by
    // later tests.
    HTAppSwitcherServiceManager::sharedInstance()->unregisterService(service);
}

// A service that serves its page: the page comes into the cell when the service answers, as a
// child of the deck's container; a later card of the same service takes the same page, until the
// card is purged, which takes the page with it.
TEST_F(HTDeckSwitcherPageViewProviderTest, AServedPageJoinsItsCellAsAChildOfTheDeck)
{
    auto drawn = std::make_shared<PWView>();
    // Offered before the card is requested, so the service has a page to answer with. The lambda
    // holds its own reference to the drawn view, whose place in the hierarchy is checked below.
    HTSUIRemoteViewService::sharedInstance()->offerViewControllerClassServing(
        "com.example.radio", "RadioPage", [drawn](const auto& controller) { controller->setContentView(drawn); });
    auto service = HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.radio", "RadioPage");
    HTAppSwitcherServiceManager::sharedInstance()->registerService(service);
    // Set before the page is requested, since the served controller is to become this container's
    // child.
    delegate->container = std::make_shared<PWViewController>();
    const auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, "com.example.radio");
    auto cell = std::dynamic_pointer_cast<HTAppSwitcherServiceCellView>(provider->pageViewForDisplayItemSynchronously(item, false)->view());
    ASSERT_TRUE(cell);
    runUntilIdle();
    ASSERT_EQ(delegate->container->childViewControllers().size(), 1u);
    auto served = delegate->container->childViewControllers().front();
    EXPECT_EQ(served->view()->superview(), cell);
    EXPECT_EQ(served->view()->frame(), cell->bounds());
    // Completes the chain from the drawn view through the served controller's view to the cell.
    EXPECT_EQ(drawn->superview(), served->view());

    // The run loop is not turned after this request. A view has one superview, so the kept page
    // moves from the first cell to this one.
    auto again = std::dynamic_pointer_cast<HTAppSwitcherServiceCellView>(provider->pageViewForDisplayItemSynchronously(item, false)->view());
    ASSERT_TRUE(again);
    EXPECT_NE(again, cell);
    EXPECT_EQ(served->view()->superview(), again) << "at once, from the page kept";
    EXPECT_EQ(delegate->container->childViewControllers().size(), 1u);
    // Counts afresh at each call, so it can show one request for the first two cells and a second
    // after the purge.
    const auto requests = [] {
        return std::ranges::count(HTSUIRemoteViewService::sharedInstance()->requests(),
                                  std::pair<std::string, std::string>{"com.example.radio", "RadioPage"});
    };
    EXPECT_EQ(requests(), 1);

    provider->purgePageViewForDisplayItem(item);
    EXPECT_TRUE(delegate->container->childViewControllers().empty());
    // Purging undoes both links, the controller's to the container and its view's to the cell.
    EXPECT_FALSE(served->view()->superview());
    auto fresh = std::dynamic_pointer_cast<HTAppSwitcherServiceCellView>(provider->pageViewForDisplayItemSynchronously(item, false)->view());
    ASSERT_TRUE(fresh);
    // Needed again because the kept page is gone and the service has to answer a new request.
    runUntilIdle();
    EXPECT_EQ(requests(), 2) << "the purged card's page went with it";
    ASSERT_EQ(delegate->container->childViewControllers().size(), 1u);
    // The old controller is still held by the local variable, so a different pointer does mean a
    // new controller.
    EXPECT_NE(delegate->container->childViewControllers().front(), served);
    EXPECT_EQ(delegate->container->childViewControllers().front()->view()->superview(), fresh);
    HTAppSwitcherServiceManager::sharedInstance()->unregisterService(service);
}
