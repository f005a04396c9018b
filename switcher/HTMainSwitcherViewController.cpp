/*
 * Builds the ordered list of switcher cards and takes one out again when its application is quit.
 * The list and the service and remote alert sets it was made from form one cache, filled by
 * _cacheAppList, cleared by _destroyAppListCache and remade by _rebuildAppListCache only while the
 * switcher is shown. Quitting resolves a card to its application, updates the recents, notifies
 * observers, takes the card from the content, corrects the return-to items and ends the process.
 * The rebuild comes last because it reads the recents and return-to items that the earlier steps
 * change.
 */
#include "switcher/HTMainSwitcherViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTWebApplication.h"
#include "applications/HTDisplayItem.h"
#include "core/HTDefaults.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTIconModel.h"
#include "layout/HTSideAppState.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTAppSwitcherServiceSet.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSystemService.h"
#include "support/SPDistributedNotificationCenter.h"
#include "switcher/HTAppSwitcherService.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>

namespace {

using Items = std::vector<std::shared_ptr<HTDisplayItem>>;

// Compares with isEqual rather than by pointer, so two objects for the same card match. A null
// item is never listed, but the entries themselves must not be null.
bool listsItem(const Items& items, const std::shared_ptr<HTDisplayItem>& item)
{
    return item && std::any_of(items.begin(), items.end(), [&](const auto& listed) { return listed->isEqual(item.get()); });
}

// Two null items do not count as the same, so an unset return-to item matches nothing.
bool sameItem(const std::shared_ptr<HTDisplayItem>& a, const std::shared_ptr<HTDisplayItem>& b)
{
    return a && b && a->isEqual(b.get());
}

} // namespace

std::shared_ptr<HTMainSwitcherViewController> HTMainSwitcherViewController::sharedInstance()
{
    // Observation starts after make_shared has returned because it registers a shared pointer to
    // the controller, which needs an owner to exist first.
    static FNProcessWide<HTMainSwitcherViewController> shared([] {
        auto made = std::make_shared<HTMainSwitcherViewController>(SHDisplayManager::mainDisplay());
        made->_observeSettings();
        return made;
    });
    return shared.get();
}

// Styles 0 and 2 are the ones that are not deck; any other value, or no settings at all, counts as
// deck. The answer decides on which side of the home card _cacheAppList puts the services.
bool HTMainSwitcherViewController::_isDeckStyle() const
{
    return !settings_ || (settings_->switcherStyle() != 0 && settings_->switcherStyle() != 2);
}

void HTMainSwitcherViewController::_observeSettings()
{
    if (settings_)
        settings_->addKeyObserver(self());
}

// Only the class for the content is recomputed here; the cached cards stay as they are, even
// though their order depends on the style.
void HTMainSwitcherViewController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    if (key == "switcherStyle")
        _updateContentViewControllerClassFromSettings();
}

void HTMainSwitcherViewController::_cacheAppList()
{
    // The flag, not an empty list, tells whether the cache is built. A caller that wants fresh
    // cards has to destroy the cache first, as _rebuildAppListCache does.
    if (hasDisplayItems_)
        return;
    const Items recents = HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems();
    // Both sets are kept in members, so quitting can later look up a remote alert in the same set
    // the cards were built from.
    switcherServices_ = HTAppSwitcherServiceManager::sharedInstance()->registeredServicesSnapshot();
    switcherRemoteAlerts_ = HTAppSwitcherRemoteAlertManager::sharedInstance()->currentRemoteAlerts();

    // Applications that are gone or hidden from the home screen get no card, nor does the side
    // application returned to beside the chosen one.
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    // Only items of the app type need a visible icon; other types pass unless they are the side
    // item. Without an icon model every app item is left out, and just the return-to item can come
    // back through the check further down.
    auto excluded = [&](const std::shared_ptr<HTDisplayItem>& item) {
        if (sameItem(item, returnToSideDisplayItem_))
            return true;
        if (item->type() != HTDisplayItemTypeApp)
            return false;
        auto icon = model ? model->expectedIconForDisplayIdentifier(item->displayIdentifier()) : nullptr;
        return !icon || !model->isIconVisible(icon);
    };
    Items items;
    for (const auto& item : recents)
        if (!excluded(item))
            items.push_back(item);

    auto home = HTDisplayItem::homeScreenDisplayItem();
    // The services, alerts and placeholders are gathered before the return-to item is placed. Were
    // it one of them and put in early, the duplicate check in insertAfterHome would leave it there
    // instead of in its own group.
    const Items services = switcherServices_ ? switcherServices_->displayItems() : Items();
    const Items alerts = switcherRemoteAlerts_ ? switcherRemoteAlerts_->displayItems() : Items();
    const Items placeholders = switcherRemoteAlerts_ ? switcherRemoteAlerts_->placeholderDisplayItems() : Items();
    // The item the switcher was entered from always has a card.
    if (returnToDisplayItem_ && !listsItem(items, returnToDisplayItem_) && !sameItem(returnToDisplayItem_, home) &&
        !listsItem(services, returnToDisplayItem_) && !listsItem(alerts, returnToDisplayItem_) &&
        !listsItem(placeholders, returnToDisplayItem_))
        items.insert(items.begin(), returnToDisplayItem_);
    // Home goes in front of the return-to item, and has to be present before insertAfterHome runs,
    // which searches for it and steps one past it.
    items.insert(items.begin(), home);

    // Each card is listed once, though a process may register a service twice: cards are known by
    // their item.
    const bool deck = _isDeckStyle();
    auto insertAfterHome = [&](const std::shared_ptr<HTDisplayItem>& item, bool beforeHome) {
        if (listsItem(items, item))
            return;
        // The position is looked up anew for each item, since an insertion moves the home card or
        // invalidates iterators. Inserting right after home reverses the source order, while
        // inserting before it keeps the order. With services S1, S2, alert A and recent R, deck
        // style gives home, A, S2, S1, R; otherwise it is S1, S2, home, A, R.
        auto homeAt = std::find_if(items.begin(), items.end(), [&](const auto& listed) { return listed->isEqual(home.get()); });
        items.insert(beforeHome ? homeAt : homeAt + 1, item);
    };
    for (const auto& item : services)
        insertAfterHome(item, !deck);
    for (const auto& item : alerts)
        insertAfterHome(item, false);
    for (const auto& item : placeholders)
        insertAfterHome(item, false);
    displayItems_ = std::move(items);
    hasDisplayItems_ = true;
}

// While the switcher is not shown this does nothing, so an existing cache is neither cleared nor
// refreshed.
void HTMainSwitcherViewController::_rebuildAppListCache()
{
    if (!visible_)
        return;
    _destroyAppListCache();
    _cacheAppList();
}

void HTMainSwitcherViewController::_destroyAppListCache()
{
    displayItems_.clear();
    hasDisplayItems_ = false;
    switcherServices_ = nullptr;
    switcherRemoteAlerts_ = nullptr;
}

// Services, remote alerts and carried-over applications can't be deleted, and the home card only
// when the defaults allow the shell to be killed. Remaining types, such as applications and web
// applications, can.
bool HTMainSwitcherViewController::switcherContentControllerCanDeleteItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    if (!item)
        return false;
    const std::string& type = item->type();
    if (type == HTDisplayItemTypeSwitcherService || type == HTDisplayItemTypeRemoteAlert || type == HTDisplayItemTypeCarryoverApp)
        return false;
    if (type == HTDisplayItemTypeHomeScreen)
        return HTDefaults::localDefaults()->appSwitcherDefaults()->isHearthKillable();
    return true;
}

// Works for items without a running application too: the recents, card and return-to items are
// still updated. The reason is only passed on to the content's removal and does not affect whether
// the process is ended.
void HTMainSwitcherViewController::_quitAppRepresentedByDisplayItemForReason(const std::shared_ptr<HTDisplayItem>& item, int reason)
{
    if (!item)
        return;
    // Deleting the home card restarts the shell where that is allowed; the rest still runs, so
    // nothing is left half done should the restart not come.
    if (item->isHomeScreenDisplayItem() && HTDefaults::localDefaults()->appSwitcherDefaults()->isHearthKillable())
        SHSystemService::sharedInstance()->exitAndRelaunch(true);
    // Looked up by identifier whatever the item's type, and before the rebuild at the end replaces
    // the set. A match prevents both the temporary hosting and the termination below.
    auto alert = switcherRemoteAlerts_ ? switcherRemoteAlerts_->alertForBundleIdentifier(item->displayIdentifier()) : nullptr;
    std::shared_ptr<HTApplication> application;
    if (item->type() == HTDisplayItemTypeApp) {
        application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier());
    } else if (item->type() == HTDisplayItemTypeWebApp) {
        // A web application is found through its bookmark icon. If the icon controller, model or
        // bookmark is missing, application stays null, so no notification is sent and nothing is
        // terminated.
        auto icons = HTIconController::sharedInstance();
        auto bookmark = icons && icons->model() ? icons->model()->bookmarkIconForWebClipIdentifier(item->displayIdentifier()) : nullptr;
        application = bookmark ? std::static_pointer_cast<HTApplication>(bookmark->matchedWebApplication()) : nullptr;
    }

    // This has to be tested before the return-to items are reset below, after which the item would
    // no longer match either of them.
    if (!alert && application && application->isRunning() &&
        (sameItem(item, returnToDisplayItem_) || sameItem(item, returnToSideDisplayItem_)))
        _temporarilyHostAppForQuitting(application);

    // A pinned side application stays in the recents for command-tab, out of the switcher's list.
    auto sideState = HTSceneManagerCoordinator::mainDisplaySceneManager()
                         ? HTSceneManagerCoordinator::mainDisplaySceneManager()->sideAppState()
                         : nullptr;
    // Without a scene manager or side state this is false, and the item is removed from the
    // recents like any other.
    const bool pinnedSide = application && sideState && sideState->isPinned() &&
                            sideState->sideAppIdentifier() == application->bundleIdentifier();
    if (pinnedSide)
        HTAppSwitcherModel::sharedInstance()->addToFrontRole(item, 5);
    else
        HTAppSwitcherModel::sharedInstance()->remove(item);

    // The notifications go out before termination is requested, so an observer may still find the
    // application running. The distributed one carries the bare identifier, the local one a
    // dictionary holding it under a key. An empty identifier sends neither.
    if (application && !application->bundleIdentifier().empty()) {
        auto others = SPDistributedNotificationCenter::centerNamed(HTSAppSwitcherNotificationCenterName);
        others->postNotificationNameUserInfo(HTSAppSwitcherQuitAppNotification, FNValue(application->bundleIdentifier()));
        FNValue userInfo;
        userInfo.set(HTAppSwitcherQuitAppBundleIdentifierKey, application->bundleIdentifier());
        FNNotificationCenter::defaultCenter()->postNotificationName(HTAppSwitcherQuitAppNotification, nullptr, userInfo);
    }
    // The content is told while the item is still in displayItems_, and the entry is erased
    // afterwards. Items without a card skip the content call.
    if (listsItem(displayItems_, item)) {
        _removeDisplayItemUpdateScrollPositionForReasonCompletion(item, true, reason, nullptr);
        std::erase_if(displayItems_, [&](const auto& listed) { return listed->isEqual(item.get()); });
    }
    // With A returned to and B beside it, quitting A leaves home and no side item, while quitting
    // B keeps A and clears only the side. This must precede the rebuild, because _cacheAppList
    // gives the return-to item a card even when the recents no longer list it, which would bring
    // the quit card back.
    if (sameItem(item, returnToDisplayItem_)) {
        _setReturnToDisplayItem(HTDisplayItem::homeScreenDisplayItem());
        _setReturnToSideDisplayItem(nullptr);
    } else if (sameItem(item, returnToSideDisplayItem_)) {
        _setReturnToSideDisplayItem(nullptr);
    }
    // A remote alert's card only goes; the alert itself stays.
    if (!alert && application && application->isRunning()) {
        // The flag is set first so that it is already on the application when termination is
        // requested.
        application->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAppForceQuitFromSwitcher);
        HTWorkspaceTerminateApplicationByUser(application, true, "killed from app switcher");
    }
    _rebuildAppListCache();
}
