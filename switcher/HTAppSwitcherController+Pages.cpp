// What each classic card shows, and the caches it is filled from: live views of the applications
// really on screen, snapshots of the others within a window of cards, the home card.
#include "switcher/HTAppSwitcherController.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTDisplayItem.h"
#include "core/HTDeviceClass.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "homescreen/HTIconController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutWindow.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "switcher/HTAppSwitcherPageServiceRemoteViewController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTAppSwitcherContextHostWrapperView.h"
#include "switcher/HTAppSwitcherHomePageCellView.h"
#include "switcher/HTAppSwitcherRemoteAlertCellView.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceCellView.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTAppSwitcherServiceSet.h"
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "switcher/HTMainAppSwitcherPageView.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>

namespace {

bool classicPagesItemHasType(const HTDisplayItem& item, std::initializer_list<const char*> types)
{
    return std::any_of(types.begin(), types.end(), [&](const char* type) { return item.type() == type; });
}

// Walks the map instead of looking up the key, because the same item can come in as another
// object: the pointer is tried first, then isEqual. Returns the map's end when nothing matches.
template <typename Map> auto classicPagesFind(Map& map, const std::shared_ptr<HTDisplayItem>& item)
{
    return std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == item || entry.first->isEqual(item.get()); });
}

FNRect classicPagesScreenBounds()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->bounds() : FNRect{};
}

} // namespace

// How many cards keep a snapshot, the two visible ones counted in. A height of 568 gives 30, 667
// gives 19 and 736 gives 7, while a tablet keeps 6. _updateSnapshotsForce subtracts 3 from this
// unsigned number, so a value under 3 would wrap round to a huge window.
std::size_t HTAppSwitcherController::_totalItemsForWhichToKeepAroundSnapshots()
{
    if (HTDeviceIsTablet())
        return 6;
    auto screen = PWScreen::mainScreen();
    const double height = screen ? screen->_referenceBounds().size.height : 0;
    if (height > 667)
        return 7;
    if (height > 568)
        return 19;
    return 30;
}

// True for an application, web application or switcher service that is the initial item or that
// the current layout holds in some role. _generateCellViewForDisplayItem gives such a card the
// live scene. Without a layout state only the initial item qualifies.
bool HTAppSwitcherController::shouldHostAppDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    if (!item || !classicPagesItemHasType(*item, {HTDisplayItemTypeApp, HTDisplayItemTypeWebApp, HTDisplayItemTypeSwitcherService}))
        return false;
    if (initialDisplayItem_ && initialDisplayItem_->isEqual(item.get()))
        return true;
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    if (!state)
        return false;
    bool shown = false;
    HTLayoutRoleEnumerateAllRoles([&](HTLayoutRole role) {
        auto listed = HTMainSwitcherViewController::_displayItemFromLayoutElement(state->elementWithRole(role));
        shown = shown || (listed && listed->isEqual(item.get()));
    });
    return shown;
}

// An application already hosted live needs no snapshot, so an entry in hostedApps_ takes it out of
// the snapshot window. A null item answers false.
bool HTAppSwitcherController::_isSnapshotDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    return item && classicPagesItemHasType(*item, {HTDisplayItemTypeApp, HTDisplayItemTypeWebApp}) &&
           classicPagesFind(hostedApps_, item) == hostedApps_.end();
}

// Cards with live or remote content ask to stay. A hosted scene is given back when its view leaves
// its superview, so taking such a card out would stop its live content. The item to return to
// stays as well, since the presentation zoom anchors on its card.
bool HTAppSwitcherController::switcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(HTAppSwitcherPageViewController&,
                                                                                     const std::shared_ptr<HTDisplayItem>& item)
{
    if (classicPagesItemHasType(*item, {HTDisplayItemTypeSwitcherService, HTDisplayItemTypeRemoteAlert, HTDisplayItemTypeHomeScreen}))
        return true;
    if (classicPagesItemHasType(*item, {HTDisplayItemTypeApp, HTDisplayItemTypeWebApp}) && returnToDisplayItem_ &&
        returnToDisplayItem_->isEqual(item.get()))
        return true;
    return classicPagesFind(hostedApps_, item) != hostedApps_.end();
}

// Finds or makes the live view of an item and keeps it in hostedApps_, so that later cards for the
// same item reuse it. An item with no application gives null and leaves no entry.
std::shared_ptr<HTAppSwitcherContextHostWrapperView>
HTAppSwitcherController::_contextHostViewForDisplayItemWithSideItem(const std::shared_ptr<HTDisplayItem>& item,
                                                                    const std::shared_ptr<HTDisplayItem>& side)
{
    if (auto found = classicPagesFind(hostedApps_, item); found != hostedApps_.end())
        return found->second;
    auto application = HTAppSwitcherSnapshotView::_applicationForDisplayItem(*item);
    if (!application)
        return nullptr;
    auto sideApplication = side ? HTAppSwitcherSnapshotView::_applicationForDisplayItem(*side) : nullptr;
    auto hosted = HTAppSwitcherContextHostWrapperView::make(classicPagesScreenBounds(), application, sideApplication);
    hosted->setOrientation(layoutOrientation_);
    hostedApps_[item] = hosted;
    return hosted;
}

// Finds or makes the snapshot view of an item. A failure is not stored, so the next call tries
// again.
std::shared_ptr<HTAppSwitcherSnapshotView> HTAppSwitcherController::_snapshotViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (auto found = classicPagesFind(appSnapshots_, item); found != appSnapshots_.end())
        return found->second;
    if (item->displayIdentifier().empty())
        return nullptr;
    // The cards the zoom reveals load at once.
    auto snapshot = HTAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItemOrientationPreferringDownscaledSnapshotLoadAsyncWithQueue(
        item, startingOrientation_, true, mode_ != Presenting, snapshotQueue_);
    if (!snapshot)
        return nullptr;
    // The snapshot was asked for in the orientation the switcher opened in. If the switcher has
    // turned since, say from 1 to 3, the view is turned here, before sizeToFit takes its size.
    if (layoutOrientation_ != startingOrientation_)
        snapshot->setOrientationOrientationBehaviorPreferringDownscaledSnapshot(layoutOrientation_, 0, true);
    snapshot->sizeToFit();
    appSnapshots_[item] = snapshot;
    return snapshot;
}

// Builds the home card once and keeps it until _dropHomePageCell. On the way it takes three things
// that are given back there: the requirement for home content, the hosting of the home window's
// layers and the window's hidden state. Anything more taken here needs its counterpart in that
// method.
std::shared_ptr<HTAppSwitcherHomePageCellView> HTAppSwitcherController::_homePageCell()
{
    if (homePageCell_)
        return homePageCell_;
    homePageCell_ = HTAppSwitcherHomePageCellView::withFrameStatusBarCache({}, nullptr);
    homePageCell_->sizeToFit();
    auto ui = HTUIController::sharedInstanceIfExists();
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto homeWindow = ui ? ui->window() : nullptr;
    // The card shows the home screen as it stands: its icons are loaded first.
    if (ui && !requiringHomeContent_) {
        ui->beginRequiringContentForReason(kHomePageCellRequiringContentReason);
        requiringHomeContent_ = true;
    }
    if (homeWindow && scenes)
        homeScreenHost_ = HTWindowSelfHostWrapperShowingWindowLayers(homeWindow, scenes->window(),
                                                                     FNFormat("AppSwitcherHomePageCell-%p", static_cast<const void*>(this)));
    auto hostView = homeScreenHost_ ? homeScreenHost_->contextHostView() : nullptr;
    // A still picture is added only when no application scene is in the foreground and the device
    // has the lowest graphics quality without motion effects. If the rendering gives nothing, the
    // card goes on with the live view alone.
    if (hostView && scenes && scenes->foregroundApplicationScenes().empty() && shouldProvideHomeSnapshotIfPossible())
        if (auto picture = PWViewRenderImage(hostView, PWScreen::mainScreen()->scale()))
            homePageCell_->setHomeSnapshotInOrientation(std::make_shared<PWImageView>(PWImage::imageWithBitmap(picture)),
                                                        layoutOrientation_ ? layoutOrientation_ : 1);
    // The home screen is the card's while it shows there, not its own window's controller's.
    if (auto icons = HTIconController::sharedInstanceIfExists()) {
        icons->willMoveToParentViewController(nullptr);
        icons->removeFromParentViewController();
    }
    homePageCell_->setHomeScreenView(hostView);
    homePageCell_->setLegibilitySettings(legibilitySettings_);
    // Shown in the card, the home screen leaves its own place: the switcher's cards lie over the
    // wallpaper alone.
    if (hostView) {
        // The earlier state is noted before the window is hidden, so that _dropHomePageCell does
        // not show a window that was hidden already. homeWindow needs no check: there is a host
        // view only if there was a window to host.
        homeWindowWasHidden_ = homeWindow->isHidden();
        homeWindow->setHidden(true);
    }
    return homePageCell_;
}

// Undoes _homePageCell. Each part is guarded by its own pointer or flag, so the call can be
// repeated, as happens when _invalidate is followed by the destructor.
void HTAppSwitcherController::_dropHomePageCell()
{
    if (homeScreenHost_) {
        homeScreenHost_->stopHosting();
        // Unless someone else has shown it meanwhile.
        if (homeScreenHost_->window()->isHidden())
            homeScreenHost_->window()->setHidden(homeWindowWasHidden_);
        homeScreenHost_ = nullptr;
    }
    if (requiringHomeContent_)
        if (auto ui = HTUIController::sharedInstanceIfExists())
            ui->endRequiringContentForReason(kHomePageCellRequiringContentReason);
    requiringHomeContent_ = false;
    homePageCell_ = nullptr;
}

// The service may answer after the switcher has been dismissed or destroyed, so both callbacks
// hold the controller weakly and check it again when they run.
std::shared_ptr<HTAppSwitcherServiceCellView> HTAppSwitcherController::_viewForService(const std::shared_ptr<HTAppSwitcherService>& service)
{
    auto cell = std::make_shared<HTAppSwitcherServiceCellView>(classicPagesScreenBounds());
    // The card comes at once; the remote content joins it when the service answers.
    std::weak_ptr<HTAppSwitcherController> weakSelf = self();
    HTAppSwitcherPageServiceRemoteViewController::showPageOfServiceInCell(
        service->viewServiceClassName(), service->bundleIdentifier(), cell,
        [weakSelf]() -> std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController::Pages> {
            auto me = weakSelf.lock();
            if (!me || me->invalidated_)
                return nullptr;
            // The result points at the controller's map but shares ownership of the controller, so
            // the map stays alive for as long as the caller holds the pointer.
            return {me, &me->switcherServiceViewControllers_};
        },
        [weakSelf](const std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>& controller, const std::shared_ptr<PWView>& cell) {
            if (auto me = weakSelf.lock())
                // The page strip holds the served page as its child while a card shows it.
                controller->showInCellAsChildOfViewController(cell, me->pageController_);
        });
    return cell;
}

// Picks the content of a card; the order of the cases matters. Cached views come first, so a
// rebuilt card shows the same view and a snapshot is not swapped for a live scene. Live hosting is
// tried before the service case, and a new snapshot is the last resort. A case may end without
// content, for instance for a service that is no longer registered; the page is still made, sized
// and given its item.
std::shared_ptr<HTMainAppSwitcherPageView> HTAppSwitcherController::_generateCellViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    std::shared_ptr<PWView> content;
    int shadowStyle = HTAppSwitcherPageShadowStyleLayerOutline;
    const int orientation = layoutOrientation_ ? layoutOrientation_ : 1;
    if (auto found = classicPagesFind(appSnapshots_, item); found != appSnapshots_.end()) {
        found->second->setOrientationOrientationBehaviorPreferringDownscaledSnapshot(orientation, 0, true);
        content = found->second;
    } else if (auto hosted = classicPagesFind(hostedApps_, item); hosted != hostedApps_.end()) {
        hosted->second->setOrientation(orientation);
        content = hosted->second;
    } else if (item->isHomeScreenDisplayItem()) {
        auto home = _homePageCell();
        home->setOrientation(orientation);
        content = home;
        shadowStyle = HTAppSwitcherPageShadowStyleNone;
    } else if (shouldHostAppDisplayItem(item)) {
        content = _contextHostViewForDisplayItemWithSideItem(item, initialDisplayItem_);
    } else if (item->type() == HTDisplayItemTypeSwitcherService) {
        auto services = HTAppSwitcherServiceManager::sharedInstance()->registeredServicesSnapshot();
        if (auto service = services ? services->serviceForBundleIdentifier(item->displayIdentifier()) : nullptr) {
            auto cell = _viewForService(service);
            cell->setOrientation(orientation);
            content = cell;
        }
    } else if (item->type() == HTDisplayItemTypeRemoteAlert) {
        auto alerts = HTAppSwitcherRemoteAlertManager::sharedInstance()->currentRemoteAlerts();
        auto alert = alerts ? alerts->alertForDisplayItem(item) : nullptr;
        bool placeholder = false;
        if (alerts)
            for (const auto& waiting : alerts->placeholderDisplayItems())
                placeholder = placeholder || waiting->isEqual(item.get());
        auto cell = HTAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(classicPagesScreenBounds(), alert, item);
        cell->setOrientation(orientation);
        if (!placeholder && alert) {
            // An alert whose view is already in a window stays there and is shown through its
            // manager's context host. One not yet on screen is installed under the page
            // controller.
            if (alert->isViewLoaded() && alert->view()->window()) {
                if (auto manager = alert->alertManager())
                    cell->hostAlertWithManager(manager->contextHostManager());
            } else {
                cell->installAlertInViewController(pageController_);
            }
        }
        content = cell;
    } else {
        content = _snapshotViewForDisplayItem(item);
    }

    auto page = HTAppSwitcherPageView::make<HTMainAppSwitcherPageView>();
    if (content) {
        content->setAlpha(1);
        page->setView(content);
        page->setShadowStyle(shadowStyle);
    }
    page->setOrientation(orientation);
    page->setDisplayItem(item);
    page->setFrame({{0, 0}, page->sizeThatFits({})});
    page->setShadowAlpha(1);
    page->layoutIfNeeded();
    return page;
}

std::shared_ptr<HTMainAppSwitcherPageView> HTAppSwitcherController::switcherScrollerViewForDisplayItem(HTAppSwitcherPageViewController&,
                                                                                                     const std::shared_ptr<HTDisplayItem>& item)
{
    return _generateCellViewForDisplayItem(item);
}

// Prefers the page the strip already has. A page made here is not added to the strip.
std::shared_ptr<HTAppSwitcherPageView> HTAppSwitcherController::pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (auto page = pageController_->pageViewForDisplayItem(item))
        return page;
    return _generateCellViewForDisplayItem(item);
}

// Keeps snapshots for a window of cards: those outside it are invalidated and dropped, missing
// ones inside it are made. Web applications are passed over, so a snapshot made for one of their
// cards stays until the item is removed or the switcher is invalidated.
void HTAppSwitcherController::_updateSnapshotsForce(bool force)
{
    if (mode_ == Idle) {
        FNLog("Attempting to update snapshots when switcher isn't presented.");
        return;
    }
    const auto visible = pageController_->visibleItems();
    const std::size_t first = visible.location == HTAppSwitcherIndexRange::kNotFound ? 0 : visible.location;
    // The work is skipped while the first visible card stays the same. Presentation sets the range
    // to {0, 0}; its length is not 2, so the first pass after that runs even when the first
    // visible card is 0.
    if (!force && first == lastVisibleRange_.location && lastVisibleRange_.length == 2)
        return;
    const std::size_t total = _totalItemsForWhichToKeepAroundSnapshots();
    const std::size_t count = displayItems_.size();
    // Fewer cards are kept before the visible two than after them. With a total of 7 and the first
    // visible card at 5, before is 2, start is 3 and end is 9, so cards 3 to 9 are kept. Near the
    // front start stops at 0: with the first visible card at 1 the window is 0 to 6.
    const std::size_t before = (total - 3) / 2;
    const std::size_t start = first > before ? first - before : 0;
    const std::size_t end = count == 0 ? 0 : std::min(start + total - 1, count - 1);
    for (std::size_t index = 0; index < count; ++index) {
        const auto& item = displayItems_[index];
        if (item->type() != HTDisplayItemTypeApp || !_isSnapshotDisplayItem(item))
            continue;
        if (index < start || index > end) {
            if (auto found = classicPagesFind(appSnapshots_, item); found != appSnapshots_.end()) {
                // Invalidated before it is erased, because a card may still hold the view after
                // the cache has let go of it.
                found->second->invalidate();
                appSnapshots_.erase(found);
            }
        } else if (classicPagesFind(appSnapshots_, item) == appSnapshots_.end()) {
            _snapshotViewForDisplayItem(item);
        }
    }
    lastVisibleRange_ = {first, 2};
}
