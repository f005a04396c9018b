/*
 * Chooses and caches what each deck card shows: a live application view, a snapshot, a service's
 * page, a remote alert or the home screen. pageViewForDisplayItemSynchronously picks the content
 * and wraps it in a page whose delegate is the provider. Live views and snapshots stay in maps
 * keyed by item, so later requests reuse them, until the update with the visible range or a direct
 * purge removes them. Sizes, orientation and the starting layout come from a weakly held delegate.
 * The provider must itself be owned by a shared_ptr, since it hands out pointers to itself through
 * shared_from_this.
 */
#include "switcher/HTDeckSwitcherPageViewProvider.h"

#include "applications/HTApplication.h"
#include "applications/HTDisplayItem.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "switcher/HTAppSwitcherService.h"
#include "alerts/HTAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "switcher/HTAppSwitcherRemoteAlertCellView.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"
#include "switcher/HTAppSwitcherPageServiceRemoteViewController.h"
#include "switcher/HTAppSwitcherServiceCellView.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTAppSwitcherServiceSet.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUICommon.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTSwitcherMetahostingHomePageContentView.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

bool deckProviderItemHasType(const HTDisplayItem& item, std::initializer_list<const char*> types)
{
    return std::any_of(types.begin(), types.end(), [&](const char* type) { return item.type() == type; });
}

// Null when the main display has no scene manager, so callers test the result before using it.
std::shared_ptr<HTSceneLayoutViewController> deckProviderMainLayoutController()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? manager->layoutController() : nullptr;
}

} // namespace

// The queue is concurrent, so several snapshots may load side by side and finish in a different
// order from the one they were asked for in.
HTDeckSwitcherPageViewProvider::HTDeckSwitcherPageViewProvider(const std::shared_ptr<HTDeckSwitcherPageViewProviderDelegate>& delegate)
    : delegate_(delegate), snapshotQueue_(FNQueue::concurrent(kSnapshotQueueLabel))
{
}

// The type is part of the key so that two items of different types with the same identifier do not
// share a cache entry.
HTDeckSwitcherPageViewProvider::ItemKey HTDeckSwitcherPageViewProvider::_keyForItem(const HTDisplayItem& item)
{
    return {item.type(), item.displayIdentifier()};
}

// Taller screens keep fewer snapshots. On a phone a height of 736 gives 7, exactly 667 gives 9 and
// exactly 568 gives 14, because both comparisons are strict; a missing screen counts as height 0
// and also gives 14.
std::size_t HTDeckSwitcherPageViewProvider::_totalItemsForWhichToKeepAroundSnapshots()
{
    if (HTDeviceIsTablet())
        return 6;
    if (HTDeviceIsPhone() || HTDeviceIsMediaPlayer()) {
        auto screen = PWScreen::mainScreen();
        const double height = screen ? screen->_referenceBounds().size.height : 0;
        return height > 667 ? 7 : height > 568 ? 9 : 14;
    }
    return 14;
}

// Decides only the display mode of an application that _liveContentForItem hosts; it does not move
// the item over to the snapshot cache.
bool HTDeckSwitcherPageViewProvider::_useSnapshotsWhenPossible()
{
    if (HTGraphicsQuality() == kHTUIGraphicsQualityLowest)
        return true;
    // The first models of the line cannot keep several live scenes moving with the cards.
    static constexpr std::array<std::string_view, 2> kSnapshotModels = {"DemoPhone0,1", "DemoTablet0,1"};
    const auto model = HTPlatformController::sharedInstance()->productType();
    // The model may be absent, so it is tested before being dereferenced, and an unknown model
    // counts as able to show live content. The whole name has to match, not just its beginning.
    return model && std::ranges::find(kSnapshotModels, std::string_view(*model)) != kSnapshotModels.end();
}

FNSize HTDeckSwitcherPageViewProvider::sizeForAppViewRepresenting(HTSwitcherAppViewWrapperPageContentView&,
                                                                 const std::shared_ptr<HTDisplayItem>& item)
{
    auto delegate = delegate_.lock();
    return delegate ? delegate->contentSizeForDisplayItemFromProvider(item, *this) : FNSize{};
}

// Choosing a card's content

bool HTDeckSwitcherPageViewProvider::_shouldHostItemLive(const std::shared_ptr<HTDisplayItem>& item)
{
    // Only these types can be hosted from the layout; the home screen and remote alerts have their
    // own paths in pageViewForDisplayItemSynchronously.
    if (!item || !deckProviderItemHasType(*item, {HTDisplayItemTypeApp, HTDisplayItemTypeWebApp, HTDisplayItemTypeSwitcherService}))
        return false;
    auto delegate = delegate_.lock();
    // The item the deck was opened from is live whatever the layout holds now, so this test comes
    // before the layout is consulted.
    if (auto initial = delegate ? delegate->initialDisplayItemForPageViewFromProvider(*this) : nullptr; initial && initial->isEqual(item.get()))
        return true;
    auto layout = deckProviderMainLayoutController();
    auto state = layout ? layout->layoutState() : nullptr;
    if (!state)
        return false;
    // Takes in both end roles and steps through the values between them, so it relies on those
    // being contiguous; an element in a role outside this span would not make its item live.
    for (HTLayoutRole role = HTLayoutRoleBreadcrumb; role <= HTLayoutRoleExternallyManagedSide; ++role)
        if (auto shown = HTMainSwitcherViewController::_displayItemFromLayoutElement(state->elementWithRole(role));
            shown && shown->isEqual(item.get()))
            return true;
    return false;
}

bool HTDeckSwitcherPageViewProvider::_isSnapshotItem(const std::shared_ptr<HTDisplayItem>& item)
{
    // Matches the branch that picks a snapshot in pageViewForDisplayItemSynchronously, so what the
    // cache update loads ahead is what a later request looks for. The two have to change together.
    return item && deckProviderItemHasType(*item, {HTDisplayItemTypeApp, HTDisplayItemTypeWebApp}) && !_shouldHostItemLive(item);
}

bool HTDeckSwitcherPageViewProvider::_prefersDownscaledSnapshotForItem(const std::shared_ptr<HTDisplayItem>& item)
{
    auto delegate = delegate_.lock();
    auto next = delegate ? delegate->nextDisplayItemForInteractiveTransitionForPageViewFromProvider(*this) : nullptr;
    // Only the item an interactive transition is heading for is wanted at full scale; with no such
    // item, or no delegate, every snapshot may be downscaled.
    return !(next && next->isEqual(item.get()));
}

std::shared_ptr<HTSwitcherAppViewWrapperPageContentView>
HTDeckSwitcherPageViewProvider::_liveContentForItem(const std::shared_ptr<HTDisplayItem>& item)
{
    const ItemKey key = _keyForItem(*item);
    // A cached view is returned without asking the layout again, so it keeps the layout state it
    // was made with until it is purged.
    if (auto found = hostedApps_.find(key); found != hostedApps_.end())
        return found->second;
    auto application = HTAppSwitcherSnapshotView::_applicationForDisplayItem(*item);
    auto delegate = delegate_.lock();
    auto layout = deckProviderMainLayoutController();
    auto state = delegate ? delegate->initialLayoutStateForPageViewFromProvider(*this) : nullptr;
    if (!application || !layout || !delegate)
        return nullptr;
    auto self = std::static_pointer_cast<HTDeckSwitcherPageViewProvider>(shared_from_this());
    auto appView = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(application, HTLayoutRolePrimary, state, self);
    // Failures return before anything is stored, so the next request tries afresh. The caller
    // falls back to the served page for a service; an application's page is left without content.
    if (!appView || !state)
        return nullptr;
    appView->setDisplayModeWithAnimationFactoryCompletion(
        _useSnapshotsWhenPossible() ? HTAppViewDisplayModeLiveSnapshot : HTAppViewDisplayModeLiveContent, nullptr, nullptr);
    appView->setForcesStatusBarHidden(true);
    // Uses the content size, whereas snapshots and pages are given the item's size;
    // sizeForAppViewRepresenting answers with the same content size.
    auto live = HTSwitcherAppViewWrapperPageContentView::make({{0, 0}, delegate->contentSizeForDisplayItemFromProvider(item, *this)},
                                                              appView, item, state, self);
    live->setContentMode(HTSwitcherAppViewWrapperPageContentView::kContentModeBottom);
    hostedApps_[key] = live;
    return live;
}

std::shared_ptr<HTAppSwitcherSnapshotView>
HTDeckSwitcherPageViewProvider::_snapshotViewForItem(const std::shared_ptr<HTDisplayItem>& item, bool preferDownscaled,
                                                     bool synchronously)
{
    const ItemKey key = _keyForItem(*item);
    // A cached snapshot is returned as it is: the scale, the loading mode, the orientation and the
    // size count only when the view is first made.
    if (auto found = appSnapshots_.find(key); found != appSnapshots_.end())
        return found->second;
    auto delegate = delegate_.lock();
    if (item->displayIdentifier().empty() || !delegate)
        return nullptr;
    // The parameter asks whether to load asynchronously, hence the negation.
    auto view = HTAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItemOrientationPreferringDownscaledSnapshotLoadAsyncWithQueue(
        item, delegate->orientationForPageViewFromProvider(*this), preferDownscaled, !synchronously, snapshotQueue_);
    view->setContentMode(HTAppSwitcherSnapshotView::kContentModeBottom);
    view->setFrame({{0, 0}, delegate->sizeForDisplayItemFromProvider(item, *this)});
    appSnapshots_[key] = view;
    return view;
}

std::shared_ptr<HTDeckSwitcherPageView> HTDeckSwitcherPageViewProvider::_newPageViewForItem(const std::shared_ptr<HTDisplayItem>& item)
{
    auto delegate = delegate_.lock();
    return HTDeckSwitcherPageView::withFrame({{0, 0}, delegate ? delegate->sizeForDisplayItemFromProvider(item, *this) : FNSize{}});
}

std::shared_ptr<HTDeckSwitcherPageView>
HTDeckSwitcherPageViewProvider::pageViewForDisplayItemSynchronously(const std::shared_ptr<HTDisplayItem>& item, bool synchronously)
{
    // The item is dereferenced straight away and by the helpers below, so null is a caller's error
    // here, unlike in purgePageViewForDisplayItem.
    FN_PARAMETER_ASSERT(item);
    auto delegate = delegate_.lock();
    auto self = std::static_pointer_cast<HTDeckSwitcherPageViewProvider>(shared_from_this());
    std::shared_ptr<HTDeckSwitcherPageView> page;
    std::shared_ptr<PWView> content;
    if (item->isHomeScreenDisplayItem()) {
        // Made once and then kept by the provider; purging does not touch it. The same page object
        // is returned to everyone who asks for the home screen.
        if (!homeScreenPageView_) {
            homeScreenPageView_ = _newPageViewForItem(item);
            homeScreenPageView_->setView(HTSwitcherMetahostingHomePageContentView::withFrame(homeScreenPageView_->bounds()));
        }
        page = homeScreenPageView_;
    } else {
        if (_shouldHostItemLive(item))
            content = _liveContentForItem(item);
        else if (deckProviderItemHasType(*item, {HTDisplayItemTypeApp, HTDisplayItemTypeWebApp}))
            content = _snapshotViewForItem(item, _prefersDownscaledSnapshotForItem(item), synchronously);
        // Reached by a service that is not hosted live or whose live view could not be had; a live
        // view, when there is one, wins over the served page.
        if (!content && deckProviderItemHasType(*item, {HTDisplayItemTypeSwitcherService}))
            content = _serviceViewForItem(item);
        if (deckProviderItemHasType(*item, {HTDisplayItemTypeRemoteAlert}))
            content = _remoteAlertViewForItem(item);
        // The page is new on each request even when its content comes from the cache, so a caller
        // that needs the same page again has to keep it.
        page = _newPageViewForItem(item);
    }
    // Content is null for the home screen, whose view was set when its page was made, and for an
    // item that yielded nothing; in both cases the page's view is left alone.
    if (content)
        page->setView(content);
    // Follows setView because the page forwards a change of orientation to the content it holds at
    // that moment; content put in afterwards would miss it.
    page->setOrientation(delegate ? delegate->orientationForPageViewFromProvider(*this) : 1);
    page->setDisplayItem(item);
    page->setDelegate(self);
    return page;
}

std::shared_ptr<HTAppSwitcherServiceCellView> HTDeckSwitcherPageViewProvider::_serviceViewForItem(const std::shared_ptr<HTDisplayItem>& item)
{
    auto services = HTAppSwitcherServiceManager::sharedInstance()->registeredServicesSnapshot();
    auto service = services ? services->serviceForBundleIdentifier(item->displayIdentifier()) : nullptr;
    // A service that is no longer registered gets no cell, and its page stays without content.
    if (!service)
        return nullptr;
    auto delegate = delegate_.lock();
    auto cell = std::make_shared<HTAppSwitcherServiceCellView>(
        FNRect{{0, 0}, delegate ? delegate->sizeForDisplayItemFromProvider(item, *this) : FNSize{}});
    cell->setOrientation(delegate ? delegate->orientationForPageViewFromProvider(*this) : 1);
    // The served page goes into the cell as it arrives, a child of the deck's container; a service
    // that cannot give one leaves the cell empty.
    std::weak_ptr<HTDeckSwitcherPageViewProvider> weakSelf = std::static_pointer_cast<HTDeckSwitcherPageViewProvider>(shared_from_this());
    // Both callbacks hold the provider weakly, so a page still on its way does not keep a closed
    // deck's provider alive.
    HTAppSwitcherPageServiceRemoteViewController::showPageOfServiceInCell(
        service->viewServiceClassName(), service->bundleIdentifier(), cell,
        [weakSelf]() -> std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController::Pages> {
            auto self = weakSelf.lock();
            // The aliasing constructor points at the map but shares ownership of the provider, so
            // the map cannot vanish while the receiver holds the pointer, and additions go into
            // the real map rather than a copy.
            return self ? std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController::Pages>(self, &self->serviceViewControllers_)
                        : nullptr;
        },
        [weakSelf](const std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>& controller, const std::shared_ptr<PWView>& cell) {
            auto self = weakSelf.lock();
            auto delegate = self ? self->delegate_.lock() : nullptr;
            // A non-null delegate implies a non-null self, so the dereference is sound; if either
            // is gone, the page is shown with a null parent.
            controller->showInCellAsChildOfViewController(
                cell, delegate ? delegate->containerViewControllerForPageViewFromProvider(*self) : nullptr);
        });
    return cell;
}

std::shared_ptr<HTAppSwitcherRemoteAlertCellView>
HTDeckSwitcherPageViewProvider::_remoteAlertViewForItem(const std::shared_ptr<HTDisplayItem>& item)
{
    auto alerts = HTAppSwitcherRemoteAlertManager::sharedInstance()->currentRemoteAlerts();
    auto alert = alerts ? alerts->alertForDisplayItem(item) : nullptr;
    bool placeholder = false;
    if (alerts)
        for (const auto& waiting : alerts->placeholderDisplayItems())
            placeholder = placeholder || waiting->isEqual(item.get());
    auto screen = PWScreen::mainScreen();
    // Takes the screen's bounds rather than the size the delegate gives for the item, as the other
    // kinds of content do.
    auto cell = HTAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(screen ? screen->bounds() : FNRect{}, alert, item);
    auto delegate = delegate_.lock();
    cell->setOrientation(delegate ? delegate->orientationForPageViewFromProvider(*this) : 1);
    // An item still waiting for its alert, or one with no alert, gets the cell with nothing hosted
    // in it.
    if (placeholder || !alert)
        return cell;
    // An alert that is up is shown through its scene, even while its view is between windows (as
    // the deck comes over it); only one that is down, in no window, is adopted by the deck.
    if (auto manager = alert->alertManager()) {
        cell->hostAlertWithManager(manager->contextHostManager());
    } else if (delegate && !(alert->isViewLoaded() && alert->view()->window())) {
        // The view is asked for only after isViewLoaded has said yes, so an alert whose view is
        // not loaded is adopted without that test touching the view.
        cell->installAlertInViewController(delegate->containerViewControllerForPageViewFromProvider(*this));
    }
    return cell;
}

// The cache

void HTDeckSwitcherPageViewProvider::purgePageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (!item)
        return;
    const ItemKey key = _keyForItem(*item);
    if (auto found = hostedApps_.find(key); found != hostedApps_.end()) {
        // Invalidated before the entry is erased, since the map may hold the last reference and
        // the iterator is dead afterwards.
        found->second->invalidate();
        hostedApps_.erase(found);
    }
    if (auto found = appSnapshots_.find(key); found != appSnapshots_.end()) {
        found->second->invalidate();
        appSnapshots_.erase(found);
    }
    // A service's card that goes takes its served page with it; the next card asks anew.
    if (item->type() == HTDisplayItemTypeSwitcherService)
        if (auto found = serviceViewControllers_.find(item->displayIdentifier()); found != serviceViewControllers_.end()) {
            // The local copy keeps the controller alive once its entry is gone. Erasing first
            // means that anything looking in the map while the controller leaves no longer finds
            // it.
            const auto controller = found->second;
            serviceViewControllers_.erase(found);
            controller->leaveCellAndParent();
        }
}

void HTDeckSwitcherPageViewProvider::updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(
    std::uint32_t location, std::uint32_t length, bool, const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    auto listed = [&](const ItemKey& key) {
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item && _keyForItem(*item) == key; });
    };
    // Gathered first and purged afterwards, because purging erases from the very maps being
    // walked. The copied pointers also keep the items alive once their views are gone. An item
    // found in both maps is listed twice, and its second purge finds nothing.
    std::vector<std::shared_ptr<HTDisplayItem>> vanished;
    for (const auto& [key, live] : hostedApps_)
        if (!listed(key))
            vanished.push_back(live->displayItem());
    for (const auto& [key, snapshot] : appSnapshots_)
        if (!listed(key))
            vanished.push_back(snapshot->displayItem());
    for (const auto& item : vanished)
        purgePageViewForDisplayItem(item);

    const std::size_t budget = _totalItemsForWhichToKeepAroundSnapshots();
    // Loading and trimming happen only when the visible range has changed; items that left the
    // list were purged above in any case.
    if (location != lastVisibleLocation_ || length != lastVisibleLength_) {
        std::size_t start = 0;
        // Spreads what the budget leaves over evenly around the visible cards. With a budget of 7
        // and 3 cards visible from index 10, the spare 4 give a start of 8 and an end of 15; from
        // index 1 the start is held at 0. The test on length keeps the unsigned subtraction from
        // wrapping.
        if (length <= budget)
            start = location > (budget - length) / 2 ? location - (budget - length) / 2 : 0;
        // Cut off at the end of the list without moving the start back: with 12 items, a start of
        // 8 covers only 8 to 11.
        const std::size_t end = std::min(start + budget, items.size());
        for (std::size_t index = 0; index < items.size(); ++index) {
            const auto& item = items[index];
            // Items that are hosted live or are no applications still take up a place in the
            // window, so it may hold fewer snapshots than the budget.
            if (!_isSnapshotItem(item))
                continue;
            // Purging also drops a live view left from when this item was on screen, since both
            // maps use the same key.
            if (index < start || index >= end)
                purgePageViewForDisplayItem(item);
            else if (!appSnapshots_.count(_keyForItem(*item)))
                _snapshotViewForItem(item, _prefersDownscaledSnapshotForItem(item), false);
        }
        lastVisibleLocation_ = location;
        lastVisibleLength_ = length;
    }
    // Only reports the excess; nothing is evicted here.
    if (appSnapshots_.size() > budget)
        FNLogDebug("%@: The total number of HTAppSwitcherSnapshotView instances (%d) exceeds the number allowed on this device "
                   "(%d). This shouldn't happen under normal conditions, and likley indicates that there is a bug",
                   "-[HTDeckSwitcherPageViewProvider updateCachedPageViewsWithVisibleItemRange:scrollDirection:allItems:]",
                   static_cast<int>(appSnapshots_.size()), static_cast<int>(budget));
}
