/*
 * Runs the main switcher's life on screen, from choosing the content style to tearing it down for
 * reuse. viewWillAppear builds a fresh content controller, feeds it the remembered items and takes
 * the system-wide holds on orientation, keyboard, status bar and app activity; prepareForReuse
 * gives most of them back and drops the content. In between, notifications add or quit cards, and
 * transition calls are forwarded to the content, with fallbacks for when there is none. The
 * remembered items survive from configuration to reuse, which is why the teardown order matters.
 */
#include "switcher/HTMainSwitcherViewController.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTAlertWindow.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTReachabilityManager.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutState.h"
#include "layout/HTPIPController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "support/SPDistributedNotificationCenter.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTReduceMotionDeckSwitcherViewController.h"
#include "switcher/HTAppSuggestionManager.h"
#include "switcher/HTBestAppSuggestion.h"
#include "switcher/HTCarryoverDisplayItem.h"
#include "switcher/HTSwitcherPerformanceTestHooks.h"
#include "switcher/HTMinimumViableSwitcherTableViewController.h"
#include "switcher/HTAppSwitcherController.h"
#include "toolkit/PWAccessibility.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>

namespace {

// Each string identifies a hold while it is in force, so the release has to pass the same one that
// was used to take it.
constexpr const char* kOrientationLockForSwitcher = "HTOrientationLockForSwitcher";
constexpr const char* kSuppressKeyboardForSwitcher = "HTSuppressKeyboardForMainAppSwitcher";
constexpr const char* kSwitcherKillRequester = "switcher kill";

// A container that gives its one content view its own bounds; the owner adds the view.
class HTSwitcherContainerView : public PWView {
public:
    using PWView::PWView;
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    // Changes which view gets sized, not the view hierarchy: the old view stays a subview until
    // its owner removes it.
    void setContentView(const std::shared_ptr<PWView>& view)
    {
        if (view == contentView_)
            return;
        contentView_ = view;
        setNeedsLayout();
    }
    void layoutSubviews() override
    {
        if (contentView_)
            contentView_->setFrame(bounds());
    }

private:
    std::shared_ptr<PWView> contentView_;
};

} // namespace

HTMainSwitcherViewController::HTMainSwitcherViewController(std::shared_ptr<SHSDisplay> display)
    : HTLayoutElementViewController(std::move(display)),
      settings_(HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()),
      appSwitcherResignActiveAssertion_(std::make_shared<SHUIApplicationSceneDeactivationAssertion>(3))
{
    SPDistributedNotificationCenter::centerNamed(HTSAppSwitcherNotificationCenterName)->runServer();
    _updateContentViewControllerClassFromSettings();
}

// Gives back the holds that would otherwise outlast the controller if it is destroyed while the
// switcher is up.
HTMainSwitcherViewController::~HTMainSwitcherViewController()
{
    // The settings hold their key observers weakly, so they forget this one by themselves.
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    if (showStatusBarForSwitcherAssertion_)
        showStatusBarForSwitcherAssertion_->invalidate();
    appSwitcherResignActiveAssertion_->relinquish();
}

// Needs a shared_ptr that already owns the controller, so it can't be used from the constructor;
// the observers that need it are registered in viewDidLoad.
std::shared_ptr<HTMainSwitcherViewController> HTMainSwitcherViewController::self()
{
    return std::static_pointer_cast<HTMainSwitcherViewController>(shared_from_this());
}

// Answers from the current layout state, not from visible_. The two can differ, since visible_ is
// set in viewWillAppear and stays true until prepareForReuse. A missing link anywhere in the chain
// counts as not visible.
bool HTMainSwitcherViewController::isVisible() const
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    auto primary = state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
    return primary && primary->identifier() == kHTPrimarySwitcherIdentifier;
}

// Records the choice by name and leaves a content controller already on screen alone; the new name
// is used when viewWillAppear next builds one. Without settings the style is 1, which leads to a
// deck, with the reduced-motion variant chosen by the accessibility setting.
void HTMainSwitcherViewController::_updateContentViewControllerClassFromSettings()
{
    const long long style = settings_ ? settings_->switcherStyle() : 1;
    if (style == 0)
        contentViewControllerClass_ = "HTAppSwitcherController";
    else if (style == 2)
        contentViewControllerClass_ = "HTMinimumViableSwitcherTableViewController";
    else
        contentViewControllerClass_ =
            PWAccessibilityIsReduceMotionEnabled() ? "HTReduceMotionDeckSwitcherViewController" : "HTDeckSwitcherViewController";
}

// Snapshots are scaled for the style that will show them, so a new style needs a branch both here
// and in _newContentViewController. A name neither knows ends up with HTAppSwitcherController in
// both.
float HTMainSwitcherViewController::scaleForDownscaledSnapshotGeneration() const
{
    // The reduced-motion deck shows the deck's cards.
    if (contentViewControllerClass_ == "HTDeckSwitcherViewController" ||
        contentViewControllerClass_ == "HTReduceMotionDeckSwitcherViewController")
        return float(HTDeckSwitcherViewController::snapshotScale());
    if (contentViewControllerClass_ == "HTMinimumViableSwitcherTableViewController")
        return HTMinimumViableSwitcherTableViewController::snapshotScale();
    return float(HTAppSwitcherController::snapshotScale());
}

std::shared_ptr<HTMainAppSwitcherContentViewControlling> HTMainSwitcherViewController::_newContentViewController() const
{
    if (contentViewControllerClass_ == "HTDeckSwitcherViewController")
        return std::make_shared<HTDeckSwitcherViewController>();
    if (contentViewControllerClass_ == "HTReduceMotionDeckSwitcherViewController")
        return std::make_shared<HTReduceMotionDeckSwitcherViewController>();
    if (contentViewControllerClass_ == "HTMinimumViableSwitcherTableViewController")
        return std::make_shared<HTMinimumViableSwitcherTableViewController>();
    return std::make_shared<HTAppSwitcherController>();
}

// Each remembered item is stored as a copy and handed on to the content, unless it is the very one held.
void HTMainSwitcherViewController::_storeItemAndTellContent(
    std::shared_ptr<HTDisplayItem>& field, const std::shared_ptr<HTDisplayItem>& item,
    void (HTMainAppSwitcherContentViewControlling::*tell)(const std::shared_ptr<HTDisplayItem>&))
{
    // Compares pointers, not contents. As the field holds a copy, passing the same original a
    // second time does not match and tells the content again; passing null twice does nothing.
    if (item == field)
        return;
    field = item ? item->copy() : nullptr;
    // The content receives the caller's object, not the stored copy. Before viewWillAppear there
    // is no content, and the field alone carries the item until then.
    if (contentViewController_)
        ((*contentViewController_).*tell)(item);
}

void HTMainSwitcherViewController::_setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    _storeItemAndTellContent(returnToDisplayItem_, item, &HTMainAppSwitcherContentViewControlling::_setReturnToDisplayItem);
}

void HTMainSwitcherViewController::_setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    _storeItemAndTellContent(returnToSideDisplayItem_, item, &HTMainAppSwitcherContentViewControlling::_setReturnToSideDisplayItem);
}

void HTMainSwitcherViewController::_setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    _storeItemAndTellContent(initialDisplayItem_, item, &HTMainAppSwitcherContentViewControlling::_setInitialDisplayItem);
}

void HTMainSwitcherViewController::_setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state)
{
    if (state == initialLayoutState_)
        return;
    // Unlike the display items, the layout state is shared with the caller, not copied.
    initialLayoutState_ = state;
    if (contentViewController_)
        contentViewController_->_setInitialLayoutState(state);
}

void HTMainSwitcherViewController::configureWithEntityForElementLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                                            const std::shared_ptr<HTLayoutElement>& element,
                                                                            const std::shared_ptr<HTLayoutState>& layoutState)
{
    // Built on the first configuration and kept for later ones, so reusing the controller does not
    // publish a second element. Without a display the type falls back to 0.
    if (!_displayLayoutElement()) {
        const int displayType = display() ? static_cast<int>(display()->type()) : 0;
        _setDisplayLayoutElement(
            std::make_shared<SHDisplayLayoutElement>(displayType, HTSDisplayLayoutElementAppSwitcherIdentifier, "HTSDisplayLayoutElement"));
    }
    HTLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, layoutState);
}

void HTMainSwitcherViewController::loadView()
{
    auto container = std::make_shared<HTLayoutElementContainerView>();
    container->setSideSwitcherGrabberStyle(2);
    setView(container);
}

void HTMainSwitcherViewController::viewDidLoad()
{
    HTLayoutElementViewController::viewDidLoad();
    auto container = containerView();
    contentView_ = std::make_shared<HTSwitcherContainerView>(container->bounds());
    container->setContentView(contentView_);
    _updateDisplayLayoutElementToVisible(false);

    std::weak_ptr<HTMainSwitcherViewController> weakSelf = self();
    auto center = FNNotificationCenter::defaultCenter();
    // The block held by the notification center captures the controller weakly, so registering
    // does not keep it alive; a notification arriving after its death does nothing.
    auto observe = [&](const char* name, std::function<void(HTMainSwitcherViewController&, const std::shared_ptr<FNNotification>&)> act) {
        center->addObserverForName(weakSelf, name, nullptr, nullptr, [weakSelf, act](const std::shared_ptr<FNNotification>& note) {
            if (auto strong = weakSelf.lock())
                act(*strong, note);
        });
    };
    observe(PWAccessibilityReduceMotionStatusDidChangeNotification,
            [](auto& switcher, const auto&) { switcher._updateContentViewControllerClassFromSettings(); });
    // The setting may have changed before anyone listened.
    _updateContentViewControllerClassFromSettings();
    // The two service handlers check visible_ themselves, because a removal while the switcher is
    // away is queued and not dropped.
    observe(HTAppSwitcherServiceAddedNotification, [](auto& switcher, const auto& note) { switcher._switcherServiceAdded(note->userInfo()); });
    observe(HTAppSwitcherServiceRemovedNotification,
            [](auto& switcher, const auto& note) { switcher._switcherServiceRemoved(note->userInfo()); });
    observe(HTApplicationActivationStateDidChange,
            [](auto& switcher, const auto& note) { switcher._appActivationStateDidChange(note->object()); });
    observe(HTAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification,
            [](auto& switcher, const auto& note) { switcher._switcherRemoteAlertRemoved(note->userInfo()); });
    // While the switcher is away the additions can be ignored: viewWillAppear rebuilds the list
    // and reads the suggestion again.
    observe(HTAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification, [](auto& switcher, const auto&) {
        if (switcher.visible_)
            switcher._rebuildAppListCache();
    });
    observe(HTSuggestedAppChangedNotification, [](auto& switcher, const auto&) {
        if (switcher.visible_)
            switcher._updateBestAppSuggestion();
    });
    // An application removed while its card is up can never be gone back to: its card goes, as one
    // the system took away, and the switcher returns home instead.
    observe(HTInstalledApplicationsDidChangeNotification, [](auto& switcher, const auto& note) {
        const auto* removed = note->userInfo()[HTInstalledApplicationsRemovedBundleIDs].asArray();
        if (!switcher.visible_ || !removed)
            return;
        for (const FNValue& identifier : *removed) {
            // An identifier that still resolves to an application keeps its card, even though it
            // was reported as removed.
            const auto name = identifier.asString();
            if (!name || HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(std::string(*name)))
                continue;
            auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, std::string(*name));
            const auto& items = switcher.displayItems_;
            // The search is over before the card is quit, so a change to the list while quitting
            // can't disturb the iteration; the next identifier starts again from the current list.
            if (std::any_of(items.begin(), items.end(), [&](const auto& listed) { return listed->isEqual(item.get()); }))
                switcher._quitAppRepresentedByDisplayItemForReason(item, 0);
        }
    });
}

void HTMainSwitcherViewController::_updateBestAppSuggestion()
{
    auto suggestion = HTAppSuggestionManager::sharedInstance()->currentSuggestedApp();
    const auto bundleIdentifier = suggestion ? suggestion->bundleIdentifier() : std::nullopt;
    const bool eligible = bundleIdentifier && !bundleIdentifier->empty();
    // HTVesperBundleIdentifier is accepted without an application lookup; any other suggestion
    // needs an installed application behind it. A suggestion with no identifier, or an empty one,
    // is treated as none.
    const bool usable = eligible && (*bundleIdentifier == HTVesperBundleIdentifier ||
                                     HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*bundleIdentifier));
    std::shared_ptr<HTBestAppSuggestion> held = usable ? suggestion : nullptr;
    // Equal suggestions in different objects count as unchanged, so the content is not refreshed
    // for nothing. Both being null also ends here.
    const bool same = held == bestAppSuggestion_ || (held && bestAppSuggestion_ && held->isEqual(bestAppSuggestion_.get()));
    if (same)
        return;
    bestAppSuggestion_ = std::move(held);
    if (contentViewController_)
        contentViewController_->setBestAppSuggestion(bestAppSuggestion_);
}

// Finds the alert the switcher was entered from, or null when it was entered from anything else.
std::shared_ptr<HTRemoteAlertAdapter> HTMainSwitcherViewController::_initialRemoteAlert() const
{
    if (!initialDisplayItem_ || initialDisplayItem_->type() != HTDisplayItemTypeRemoteAlert)
        return nullptr;
    // No snapshot of the remote alerts is taken before the first one is registered.
    auto alerts = HTAppSwitcherRemoteAlertManager::sharedInstance()->currentRemoteAlerts();
    return alerts ? alerts->alertForBundleIdentifier(initialDisplayItem_->displayIdentifier()) : nullptr;
}

// Depends on initialDisplayItem_, so the call that turns interaction back on has to come before
// prepareForReuse clears that item.
void HTMainSwitcherViewController::_setInitialRemoteAlertInteractionEnabled(bool enabled)
{
    auto alert = _initialRemoteAlert();
    auto manager = alert ? alert->alertManager() : nullptr;
    if (manager && manager->alertWindow())
        manager->alertWindow()->setUserInteractionEnabled(enabled);
}

// Brings the switcher up in a fixed order: list and suggestion first, then a check of the initial
// item against that list, then the content built from the results, and the system-wide holds last.
void HTMainSwitcherViewController::viewWillAppear(bool animated)
{
    HTLayoutElementViewController::viewWillAppear(animated);
    visible_ = true;
    _rebuildAppListCache();
    _updateBestAppSuggestion();

    // The switcher has to start from a card it can show. A null initial item, or one absent from
    // the rebuilt list, is replaced by the home screen, and so is the return item; the side item
    // is dropped.
    const bool listed = initialDisplayItem_ && std::any_of(displayItems_.begin(), displayItems_.end(), [&](const auto& item) {
                            return item->isEqual(initialDisplayItem_.get());
                        });
    if (!listed) {
        FNLog("Attempting to enter switcher with display item (%@) not in app list.", initialDisplayItem_);
        // No content exists yet at this point, so these calls change the fields only, and the new
        // content gets the corrected values below.
        _setInitialDisplayItem(HTDisplayItem::homeScreenDisplayItem());
        _setReturnToDisplayItem(HTDisplayItem::homeScreenDisplayItem());
        _setReturnToSideDisplayItem(nullptr);
    }

    // Building a second content controller over a live one would leave the first one's child view
    // controller attached; prepareForReuse must have run in between.
    FN_ASSERT(contentViewController_ == nullptr, "must be gone by now if the element is being reused");
    contentViewController_ = _newContentViewController();
    contentViewController_->setDelegate(self());
    contentViewController_->setLegibilitySettings(legibilitySettings_);
    // The setters ran while there was no content to tell, so everything they stored is handed over
    // here by hand. A new remembered value needs a line here as well as in its setter.
    contentViewController_->_setReturnToDisplayItem(returnToDisplayItem_);
    contentViewController_->_setInitialDisplayItem(initialDisplayItem_);
    contentViewController_->_setInitialLayoutState(initialLayoutState_);
    contentViewController_->_setReturnToSideDisplayItem(returnToSideDisplayItem_);
    contentViewController_->setBestAppSuggestion(bestAppSuggestion_);
    auto child = contentViewController_->contentViewController();
    // Usual containment order: the child is added, its view goes into the hierarchy, then it is
    // told that the move is done. The container is told separately because setContentView only
    // takes care of the frame.
    addChildViewController(child);
    contentView_->addSubview(child->view());
    child->didMoveToParentViewController(self());
    std::static_pointer_cast<HTSwitcherContainerView>(contentView_)->setContentView(child->view());
    contentView_->setNeedsLayout();
    // The cards come after the delegate, the remembered items and the view are in place, so
    // content that lays out at once has all it needs.
    contentViewController_->setDisplayItems(displayItems_);

    // The keyboard is suppressed when there is a side item to return to, while prepareForReuse
    // stops the suppression in either case.
    if (returnToSideDisplayItem_)
        HTKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(kSuppressKeyboardForSwitcher, nullptr);
    // An assertion still held from an earlier appearance is kept, so the same field never has to
    // track two.
    if (!showStatusBarForSwitcherAssertion_) {
        const bool hidden = settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifyStatusBars);
        showStatusBarForSwitcherAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(hidden, 7, "switcher appearing");
    }
    appSwitcherResignActiveAssertion_->acquire();
    _lockOrientationForSwitcher();
    if (HTPIPController::isPictureInPictureSupported())
        HTPIPController::sharedInstance()->setPictureInPictureWindowHiddenWithReason(true, HTAppSwitcherHidePictureInPictureReason);
    _setInitialRemoteAlertInteractionEnabled(false);
    if (HTReachabilityManager::reachabilitySupported())
        HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr);
}

void HTMainSwitcherViewController::viewDidAppear(bool animated)
{
    HTLayoutElementViewController::viewDidAppear(animated);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUIAppSwitcherRevealedNotification, shared_from_this());
}

void HTMainSwitcherViewController::viewWillDisappear(bool animated)
{
    HTLayoutElementViewController::viewWillDisappear(animated);
    // The status bar hold ends as the switcher starts to leave; the other holds last until
    // prepareForReuse.
    if (showStatusBarForSwitcherAssertion_) {
        showStatusBarForSwitcherAssertion_->invalidate();
        showStatusBarForSwitcherAssertion_ = nullptr;
    }
}

// Undoes viewWillAppear and leaves the controller ready for another one. Steps that read the
// remembered items come first, then the content is taken down, and the items themselves are
// cleared near the end.
void HTMainSwitcherViewController::prepareForReuse()
{
    HTLayoutElementViewController::prepareForReuse();
    visible_ = false;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUIAppSwitcherObscuredNotification, shared_from_this());
    HTKeyboardSuppressionManager::sharedInstance()->stopSuppressingKeyboardWithReason(kSuppressKeyboardForSwitcher);
    appSwitcherResignActiveAssertion_->relinquish();
    _releaseSwitcherOrientationLock();
    // Asks for an existing instance so that a teardown does not create the controller just to
    // unhide a window.
    if (auto pip = HTPIPController::sharedInstanceIfExists())
        pip->setPictureInPictureWindowHiddenWithReason(false, HTAppSwitcherHidePictureInPictureReason);
    _setInitialRemoteAlertInteractionEnabled(true);
    // Walks a copy, because ending the hosting may bring an activation change, and
    // _appActivationStateDidChange erases from the original set.
    for (const auto& application : std::set(appsHostedForTermination_))
        _disableContextHostingForApp(application);
    appsHostedForTermination_.clear();
    // Returning to a carryover item means the suggestion was taken up. With any other return item,
    // or none, a suggestion that was held is reported as not activated.
    const bool toCarryover = returnToDisplayItem_ && returnToDisplayItem_->type() == HTDisplayItemTypeCarryoverApp;
    if (!toCarryover && bestAppSuggestion_)
        HTAppSuggestionManager::sharedInstance()->noteNotActivatingForAppSuggestionFromSource(bestAppSuggestion_, HTAppSuggestionSourceSwitcher);
    if (contentViewController_) {
        // The member is emptied before the teardown begins, so calls back into this class
        // meanwhile find no content and take their fallback paths instead of reaching a
        // half-dismantled one.
        auto content = std::move(contentViewController_);
        contentViewController_ = nullptr;
        content->setDisplayItems({});
        auto child = content->contentViewController();
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
        // Asking for the view of a child that never loaded it would load it now, just to remove
        // it.
        if (child->isViewLoaded())
            child->viewIfLoaded()->removeFromSuperview();
        content->invalidate();
    }
    if (contentView_)
        std::static_pointer_cast<HTSwitcherContainerView>(contentView_)->setContentView(nullptr);
    // With the content already gone these calls reset the fields alone; made earlier, they would
    // push nulls into cards that are being taken down.
    _setReturnToDisplayItem(nullptr);
    _setInitialDisplayItem(nullptr);
    _setReturnToSideDisplayItem(nullptr);
    _setInitialLayoutState(nullptr);
    _destroyAppListCache();
    HTSwitcherPerformanceTestDismissalEnded();
}

// Orientation lock and icon rotation move together: locking for a reason also forbids icon
// rotation for it. Both are keyed by the reason, which lets the switcher and its gesture hold the
// lock side by side.
void HTSwitcherSetOrientationLockedForReason(bool locked, const std::string& reason)
{
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(locked, reason);
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->setAllowIconRotationForReason(!locked, reason);
}

void HTMainSwitcherViewController::_lockOrientationForSwitcher()
{
    HTSwitcherSetOrientationLockedForReason(true, kOrientationLockForSwitcher);
}

void HTMainSwitcherViewController::_releaseSwitcherOrientationLock()
{
    HTSwitcherSetOrientationLockedForReason(false, kOrientationLockForSwitcher);
}

// Keeps the scene of an app being quit hosted in a hidden view. An app enters the set only when a
// host view was obtained, so the set lists exactly those whose hosting has to be disabled again; a
// repeated call for the same app does nothing.
void HTMainSwitcherViewController::_temporarilyHostAppForQuitting(const std::shared_ptr<HTApplication>& application)
{
    if (!application || appsHostedForTermination_.contains(application))
        return;
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(application->mainSceneID());
    auto host = scene && scene->contextHostManager()
                    ? scene->contextHostManager()->hostViewForRequesterEnableAndOrderFront(kSwitcherKillRequester, true)
                    : nullptr;
    if (!host)
        return;
    host->setHidden(true);
    view()->addSubview(host);
    appsHostedForTermination_.insert(application);
}

void HTMainSwitcherViewController::_disableContextHostingForApp(const std::shared_ptr<HTApplication>& application)
{
    auto scene = application ? SHSceneManager::sharedInstance()->sceneWithIdentifier(application->mainSceneID()) : nullptr;
    if (scene && scene->contextHostManager())
        scene->contextHostManager()->disableHostingForRequester(kSwitcherKillRequester);
}

// Ends the hosting once the app reports activation state 0. Other objects, other states and apps
// that were never hosted here are ignored.
void HTMainSwitcherViewController::_appActivationStateDidChange(const std::shared_ptr<FNObject>& object)
{
    auto application = std::dynamic_pointer_cast<HTApplication>(object);
    if (!application || application->activationState() != 0 || !appsHostedForTermination_.contains(application))
        return;
    _disableContextHostingForApp(application);
    appsHostedForTermination_.erase(application);
}

void HTMainSwitcherViewController::_switcherServiceAdded(const FNValue& userInfo)
{
    if (!visible_)
        return;
    auto service = userInfo[HTAppSwitcherServiceKey].asObjectOf<HTAppSwitcherService>();
    if (!service)
        return;
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, service->bundleIdentifier());
    _rebuildAppListCache();
    // A deck puts the new card right after the home card, so home at 0 gives index 1. Other
    // styles, or a list without a home card, put it at the front.
    std::size_t index = 0;
    auto home = std::find_if(displayItems_.begin(), displayItems_.end(), [](const auto& listed) { return listed->isHomeScreenDisplayItem(); });
    if (_isDeckStyle() && home != displayItems_.end())
        index = static_cast<std::size_t>(home - displayItems_.begin()) + 1;
    _insertDisplayItemAtIndexUpdateScrollPositionCompletion(item, index, true, nullptr);
}

void HTMainSwitcherViewController::_switcherServiceRemoved(const FNValue& userInfo)
{
    auto service = userInfo[HTAppSwitcherServiceKey].asObjectOf<HTAppSwitcherService>();
    if (!service)
        return;
    if (visible_)
        _quitAppRepresentedByDisplayItemForReason(
            HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, service->bundleIdentifier()), 0);
    else
        servicesRemovedWhileAwayFromSwitcher_.push_back(service);
}

void HTMainSwitcherViewController::_switcherRemoteAlertRemoved(const FNValue& userInfo)
{
    // Unlike a removed service, an alert removed while the switcher is away is not queued.
    if (!visible_)
        return;
    auto alert = userInfo[HTAppSwitcherRemoteAlertManagerRemoteAlertKey].asObjectOf<HTRemoteAlertAdapter>();
    if (alert)
        _quitAppRepresentedByDisplayItemForReason(
            HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, alert->serviceBundleIdentifier()), 0);
}

// Without content nothing is inserted, but the completion still runs at once with false, so a
// caller waiting on it is not stuck. The removal below keeps the same rule.
void HTMainSwitcherViewController::_insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                           std::size_t index, bool updateScrollPosition,
                                                                                           std::function<void(bool)> completion)
{
    if (contentViewController_)
        contentViewController_->insertDisplayItemAtIndexUpdateScrollPositionCompletion(item, index, updateScrollPosition, std::move(completion));
    else if (completion)
        completion(false);
}

void HTMainSwitcherViewController::_removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                             bool updateScrollPosition, int reason,
                                                                                             std::function<void(bool)> completion)
{
    if (contentViewController_)
        contentViewController_->removeDisplayItemUpdateScrollPositionForReasonCompletion(item, updateScrollPosition, reason,
                                                                                         std::move(completion));
    else if (completion)
        completion(false);
}

void HTMainSwitcherViewController::performPresentationAnimationForTransitionRequestWithCompletion(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request, std::function<void()> completion)
{
    // Takes the queue and leaves it empty, so each service removed while away is dealt with by one
    // presentation.
    auto removed = std::exchange(servicesRemovedWhileAwayFromSwitcher_, {});
    std::weak_ptr<HTMainSwitcherViewController> weakSelf = self();
    auto finish = [weakSelf, removed, completion = std::move(completion)] {
        // The caller hears that the presentation is over before the stale cards are quit, and
        // hears it even if the switcher has died meanwhile; the quitting needs a living switcher.
        if (completion)
            completion();
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        for (const auto& service : removed)
            strong->_quitAppRepresentedByDisplayItemForReason(
                HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, service->bundleIdentifier()), 0);
    };
    if (contentViewController_)
        contentViewController_->animatePresentationForTransitionRequestWithCompletion(request, std::move(finish));
    else
        finish();
}

// Dismisses to a card, making sure first that the card exists. A missing item is worked out from
// the request's primary element, and an item not in the list is inserted before the animation
// starts.
void HTMainSwitcherViewController::performDismissAnimationForTransitionRequestToDisplayItemWithCompletion(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request, std::shared_ptr<HTDisplayItem> item, std::function<void()> completion)
{
    if (!item && request) {
        auto state = request->applicationContext() ? request->applicationContext()->layoutState() : nullptr;
        item = _displayItemFromLayoutElement(state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr);
    }
    // Stored before animating because the closure below reads its target from the field. A null
    // item clears the field, and the target then becomes the home screen.
    _setReturnToDisplayItem(item);
    FN_ASSERT(hasDisplayItems_, "if this doesn't exist then we're hosed - somebody likely called _destoryAppListCache too early");
    std::weak_ptr<HTMainSwitcherViewController> weakSelf = self();
    // Serves both as a direct call and as the insertion's completion. The flag is ignored, so a
    // failed insertion still leads to the dismissal and the caller's completion is not lost.
    auto animate = [weakSelf, request, completion = std::move(completion)](bool) {
        auto strong = weakSelf.lock();
        if (!strong || !strong->contentViewController_) {
            if (completion)
                completion();
            return;
        }
        auto target = strong->returnToDisplayItem_ ? strong->returnToDisplayItem_ : HTDisplayItem::homeScreenDisplayItem();
        strong->contentViewController_->animateDismissalToDisplayItemForTransitionRequestWithCompletion(target, request, [completion] {
            if (completion)
                completion();
            HTSwitcherPerformanceTestDismissalEnded();
        });
    };
    // A null item counts as listed because it stands for the home screen and there is nothing to
    // insert.
    const bool listed = !item || std::any_of(displayItems_.begin(), displayItems_.end(),
                                             [&](const auto& listedItem) { return listedItem->isEqual(item.get()); });
    if (listed) {
        animate(true);
        return;
    }
    auto home = std::find_if(displayItems_.begin(), displayItems_.end(), [](const auto& listedItem) { return listedItem->isHomeScreenDisplayItem(); });
    // The card goes just behind home: with home at 2 the index is 3, and without a home card it is
    // 0. The style is not consulted here, unlike in _switcherServiceAdded.
    const std::size_t index = home == displayItems_.end() ? 0 : static_cast<std::size_t>(home - displayItems_.begin()) + 1;
    _insertDisplayItemAtIndexUpdateScrollPositionCompletion(item, index, true, animate);
}

void HTMainSwitcherViewController::startTransitionPresentingWithRequest(bool presenting,
                                                                        const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // The first argument is fixed at true: transitions begun through this method are interactive.
    // Without content this and the next two methods do nothing.
    if (contentViewController_)
        contentViewController_->startInteractiveTransitionPresentingWithRequest(true, presenting, request);
}

void HTMainSwitcherViewController::endInteractionWithCommitment(bool commit)
{
    if (contentViewController_)
        contentViewController_->endInteractionWithCommitment(commit);
}

void HTMainSwitcherViewController::setTransitionParameters(HTSwitcherTransitionParameters parameters)
{
    if (contentViewController_)
        contentViewController_->setTransitionParameters(parameters);
}

std::shared_ptr<HTDisplayItem> HTMainSwitcherViewController::nextDisplayItem()
{
    return contentViewController_ ? contentViewController_->nextDisplayItem() : nullptr;
}

void HTMainSwitcherViewController::endTransitionWithSuccessCompletion(bool success, std::function<void(bool)> completion)
{
    if (contentViewController_)
        contentViewController_->endTransitionWithSuccessCompletion(success, std::move(completion));
    else if (completion)
        completion(false);
}

void HTMainSwitcherViewController::setTransitionParametersForRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                     HTSwitcherTransitionParameters parameters)
{
    // Parameters can keep arriving from a gesture after its transition was cut short. Dropping
    // them keeps an old gesture from moving cards that now belong to another transition.
    if (isTransitioningForRequest(request))
        setTransitionParameters(parameters);
}

void HTMainSwitcherViewController::endTransitionForRequestWithSuccessCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                                bool success, std::function<void(bool)> completion)
{
    // When the transition is no longer the request's own, the cards are left alone and the
    // completion gets the caller's own success value, not false, so the gesture can finish as it
    // meant to.
    if (isTransitioningForRequest(request))
        endTransitionWithSuccessCompletion(success, std::move(completion));
    else if (completion)
        completion(success);
}

std::shared_ptr<HTAppSwitcherPageView> HTMainSwitcherViewController::pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    // A style that offers no pages is treated like having no content, so callers must be ready for
    // null.
    if (!contentViewController_ || !contentViewController_->respondsToPageForDisplayItem())
        return nullptr;
    return contentViewController_->pageForDisplayItem(item);
}

void HTMainSwitcherViewController::switcherContentControllerSelectedItem(HTMainAppSwitcherContentViewControlling&,
                                                                         const std::shared_ptr<HTDisplayItem>& item)
{
    // The chosen card is stored, and passed to the content, before the dismissal is requested.
    _setReturnToDisplayItem(item);
    dismissSwitcherNoninteractively();
}

void HTMainSwitcherViewController::switcherContentControllerDeletedItem(HTMainAppSwitcherContentViewControlling&,
                                                                        const std::shared_ptr<HTDisplayItem>& item)
{
    // Deletions coming from the content pass reason 1; removed services, alerts and applications
    // elsewhere pass 0.
    _quitAppRepresentedByDisplayItemForReason(item, 1);
}

bool HTMainSwitcherViewController::switcherContentControllerCanDeleteItem(HTMainAppSwitcherContentViewControlling&,
                                                                          const std::shared_ptr<HTDisplayItem>& item)
{
    // Calls the overload that takes the item alone, so this does not recurse.
    return switcherContentControllerCanDeleteItem(item);
}

void HTMainSwitcherViewController::switcherContentControllerActivatedBestAppSuggestion(HTMainAppSwitcherContentViewControlling& controller,
                                                                                       const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    if (!suggestion)
        return;
    // The suggestion is wrapped as a card so it can follow the ordinary selection path. Its
    // carryover type is what prepareForReuse looks for when deciding whether the suggestion went
    // unused; a missing identifier becomes an empty one.
    auto item = std::make_shared<HTCarryoverDisplayItem>(HTDisplayItemTypeCarryoverApp, suggestion->bundleIdentifier().value_or(""), suggestion);
    switcherContentControllerSelectedItem(controller, item);
}
