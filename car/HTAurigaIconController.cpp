/*
 * Runs the car home screen's icons: it keeps an icon model of its own, shows the root folder in
 * the content view and turns taps into launches. The first answer of the restriction controller
 * builds the model; from then on the model's notifications take the folder controller down before
 * a layout and make a new one after it. Focus, page and highlight are remembered as indexes and
 * icons, since the views do not outlive a layout. Timers, queued events and notification handlers
 * hold the controller weakly, and invalidate() ends the cycle.
 */
#include "car/HTAurigaIconController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "car/HTAurigaIconModelApplicationDataSource.h"
#include "car/HTAurigaIconViews.h"
#include "car/HTAurigaSessionConfiguring.h"
#include "caraccessory/AQExternalDevice.h"
#include "core/HTUIController.h"
#include "device/HTSyncController.h"
#include "compositing/GXImage.h"
#include "compositing/GXContext.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "car/HTAurigaFolderController.h"
#include "car/HTAurigaIconContentView.h"
#include "homescreen/root/HTIconContentView.h"
#include "iconmodel/HTIconModelMemoryStore.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceActivation.h"

#include <algorithm>

void HTAurigaFakeIconOperationController::addLaunchOperationWithDisplayID(std::function<void()> operation,
                                                                         const std::string& displayID)
{
    launchOperationForDisplayIDMap_[displayID] = std::move(operation);
}

// False tells the caller that nothing ran, be it an unknown identifier or an empty function stored
// under it.
bool HTAurigaFakeIconOperationController::performOperationForFakeIconWithDisplayID(const std::string& displayID)
{
    auto found = launchOperationForDisplayIDMap_.find(displayID);
    if (found == launchOperationForDisplayIDMap_.end() || !found->second)
        return false;
    // A copy: the operation may replace itself.
    auto operation = found->second;
    operation();
    return true;
}

HTAurigaIconController::HTAurigaIconController(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                               std::shared_ptr<HTAurigaIconControllerDelegate> delegate)
    : configuration_(std::move(configuration)), delegate_(std::move(delegate))
{
    // The configuration is used without a null test from here on, so it is checked once; the
    // delegate may be null.
    FN_PARAMETER_ASSERT(configuration_ != nullptr);
}

// Set-up is separate from the constructor because it takes shared_from_this(), which works once a
// shared_ptr owns the object. A controller made with the constructor alone has no observers and no
// icons.
std::shared_ptr<HTAurigaIconController> HTAurigaIconController::withConfigurationDelegate(
    std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::shared_ptr<HTAurigaIconControllerDelegate> delegate)
{
    auto controller = std::make_shared<HTAurigaIconController>(std::move(configuration), std::move(delegate));
    controller->setUp();
    return controller;
}

HTAurigaIconController::~HTAurigaIconController()
{
    if (pendingLaunch_)
        pendingLaunch_->cancel();
    if (pendingHighlightClear_)
        pendingHighlightClear_->cancel();
    // The observer is removed by raw pointer: no new owning pointer can be made while the object
    // is being destroyed.
    if (auto applications = HTApplicationController::sharedInstanceIfExists())
        if (applications->restrictionController())
            applications->restrictionController()->removeObserver(this);
    if (iconViewMap_)
        iconViewMap_->invalidate();
}

std::shared_ptr<HTAurigaIconController> HTAurigaIconController::sharedSelf()
{
    return std::static_pointer_cast<HTAurigaIconController>(shared_from_this());
}

void HTAurigaIconController::setUp()
{
    const std::weak_ptr<HTAurigaIconController> weak = sharedSelf();
    installedObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTInstalledApplicationsDidChangeNotification, nullptr, FNQueue::main(), [weak](const auto&) {
            if (auto self = weak.lock())
                self->_installedAppsDidChange();
        });
    view();
    // The restriction controller answers at once with the current tags, which builds the icons.
    if (auto applications = HTApplicationController::sharedInstanceIfExists())
        if (applications->restrictionController())
            applications->restrictionController()->addObserver(sharedSelf());
}

void HTAurigaIconController::loadView()
{
    auto content = std::make_shared<HTAurigaIconContentView>(1, 0);
    content->setClipsToBounds(false);
    // Visibility set before the view was loaded takes effect here.
    content->setAlpha(hidden_ ? 0 : 1);
    if (auto screen = configuration_->screen())
        content->setFrame(screen->bounds());
    setView(content);
}

std::shared_ptr<HTAurigaIconContentView> HTAurigaIconController::iconsView()
{
    // The static cast holds because loadView() makes the view of this class. Calling this loads
    // the view if needed, which is why the strategy accessors test isViewLoaded() first.
    return std::static_pointer_cast<HTAurigaIconContentView>(view());
}

void HTAurigaIconController::setIconLayoutOverrideStrategy(std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> strategy)
{
    // Without a view there are no folder views to move; a strategy for none is dropped.
    if (isViewLoaded())
        iconsView()->setIconLayoutOverrideStrategy(std::move(strategy));
}

std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> HTAurigaIconController::iconLayoutOverrideStrategy() const
{
    auto content = isViewLoaded() ? std::static_pointer_cast<HTAurigaIconContentView>(viewIfLoaded()) : nullptr;
    return content ? content->iconLayoutOverrideStrategy() : nullptr;
}

std::shared_ptr<HTRootFolder> HTAurigaIconController::rootFolder() const
{
    // Null after invalidate(): the model is dropped while loaded_ stays true, so the assertion
    // alone does not promise a folder.
    FN_ASSERT(loaded_, "called %s before we've been fully setup", "-[HTAurigaIconController rootFolder]");
    return iconModel_ ? iconModel_->rootFolder() : nullptr;
}

std::shared_ptr<HTAurigaRootFolderController> HTAurigaIconController::rootFolderController() const
{
    FN_ASSERT(loaded_, "called %s before we've been fully setup", "-[HTAurigaIconController rootFolderController]");
    return rootFolderController_;
}

std::shared_ptr<HTAurigaRootFolderController> HTAurigaIconController::currentFolderController() const
{
    FN_ASSERT(loaded_, "called %s before we've been fully setup", "-[HTAurigaIconController currentFolderController]");
    return rootFolderController_;
}

std::shared_ptr<HTAurigaFolderView> HTAurigaIconController::rootFolderView() const
{
    auto controller = rootFolderController();
    return controller ? controller->aurigaContentView() : nullptr;
}

std::shared_ptr<HTLeafIcon> HTAurigaIconController::leafIconForIdentifier(const std::string& identifier) const
{
    FN_ASSERT(loaded_, "called %s before we've been fully setup", "-[HTAurigaIconController leafIconForIdentifier:]");
    return iconModel_ ? iconModel_->leafIconForIdentifier(identifier) : nullptr;
}

std::optional<double> HTAurigaIconController::scale() const
{
    return static_cast<double>(configuration_->screenScale());
}

void HTAurigaIconController::relayout()
{
    // The views are not touched here; they follow through the will-layout and did-layout handlers
    // registered in _rebuildIconStore.
    if (loaded_ && !invalidated_ && iconModel_)
        iconModel_->layout();
}

// The old folder controller goes first, while its current page can still be read, and
// _resetRootIconLists requires it gone. The closing relayout passes through both steps again by
// way of the model's notifications, with the page carried over.
void HTAurigaIconController::rebuildIconsAndLayout()
{
    if (!loaded_ || invalidated_)
        return;
    _prepareToResetRootIconLists();
    _rebuildIconStore();
    _resetRootIconLists();
    relayout();
}

void HTAurigaIconController::invalidate()
{
    // Set before the teardown, so that callbacks arriving during it or later find the controller
    // closed.
    invalidated_ = true;
    delegate_ = nullptr;
    if (pendingLaunch_)
        pendingLaunch_->cancel();
    pendingLaunch_ = nullptr;
    launchingIcon_ = nullptr;
    // The highlighted icon may be one of the launcher icons, whose data source is this controller:
    // kept, it would keep this controller and its session alive after the car screen goes.
    _clearHighlightedIcon();
    _prepareToResetRootIconLists();
    // Goes after the highlight has been cleared, because _clearHighlightedIcon finds the view
    // through this map.
    if (iconViewMap_)
        iconViewMap_->invalidate();
    iconViewMap_ = nullptr;
    modelObservations_.clear();
    if (iconModel_)
        iconModel_->setDelegate(nullptr);
    iconModel_ = nullptr;
}

void HTAurigaIconController::setHiddenWithAnimationFactory(bool hidden, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    auto content = viewIfLoaded();
    if (!content)
        return;
    GWUIAnimationFactory::animateWithFactoryActions(factory, [content, hidden] { content->setAlpha(hidden ? 0 : 1); });
}

void HTAurigaIconController::_rebuildIconStore()
{
    // The outgoing model is detached before the new one is made, so a late notification from it
    // cannot rebuild lists around icons being replaced.
    if (iconModel_) {
        modelObservations_.clear();
        iconModel_->setDelegate(nullptr);
    }
    auto self = sharedSelf();
    iconModel_ = HTIconModel::withStoreApplicationDataSource(std::make_shared<HTIconModelMemoryStore>(),
                                                           std::make_shared<HTAurigaIconModelApplicationDataSource>(configuration_));
    iconModel_->setDelegate(self);
    // Tags remembered from an earlier answer are applied before the icons load; if just one set is
    // known, the other counts as empty.
    if (visibleTags_ || hiddenTags_)
        iconModel_->setVisibilityOfIconsWithVisibleTagsHiddenTags(visibleTags_.value_or(std::set<std::string>()),
                                                                 hiddenTags_.value_or(std::set<std::string>()));
    const std::weak_ptr<HTAurigaIconController> weak = self;
    auto center = FNNotificationCenter::defaultCenter();
    // Handlers are plain function pointers and so cannot capture the controller; they get it from
    // the weak pointer when it is still alive. Observing with iconModel_ as the object keeps out
    // notifications of other icon models.
    auto observe = [&](const char* name, void (*handler)(HTAurigaIconController&)) {
        modelObservations_.push_back(center->addObserverForName(name, iconModel_, nullptr, [weak, handler](const auto&) {
            if (auto controller = weak.lock())
                handler(*controller);
        }));
    };
    observe(HTIconModelVisibilityDidChangeNotification, [](HTAurigaIconController& controller) { controller.relayout(); });
    observe(HTIconModelDidReloadIconsNotification, [](HTAurigaIconController& controller) { controller._addLauncherIcons(); });
    // During the first build loaded_ is still false and the two layout handlers do nothing; the
    // first lists come from the relayout() that follows it.
    observe(HTIconModelWillLayoutIconStateNotification, [](HTAurigaIconController& controller) {
        if (controller.loaded_ && !controller.invalidated_)
            controller._prepareToResetRootIconLists();
    });
    observe(HTIconModelDidLayoutIconStateNotification, [](HTAurigaIconController& controller) {
        if (controller.loaded_ && !controller.invalidated_)
            controller._resetRootIconLists();
    });
    // Loaded after the observers are in place, since the launcher icons are added in answer to the
    // reload notification.
    iconModel_->loadAllIcons();
    if (iconViewMap_)
        iconViewMap_->invalidate();
    iconViewMap_ = std::make_shared<HTIconViewMap>(iconModel_, configuration_->screen(), self, self);
    if (auto root = iconModel_->rootFolder())
        root->setOpen(true);
}

// Answers the model's reloads and may run many times, so icons already in the model are skipped
// and not added twice.
void HTAurigaIconController::_addLauncherIcons()
{
    if (!iconModel_)
        return;
    auto self = sharedSelf();
    std::vector<std::string> identifiers = {kHTAurigaNowPlayingIconIdentifier};
    if (configuration_->isOEMIconVisible())
        identifiers.push_back(kHTAurigaOEMIconIdentifier);
    for (const std::string& identifier : identifiers) {
        if (iconModel_->leafIconForIdentifier(identifier))
            continue;
        // The identifier doubles as the bundle identifier; iconLaunchFromLocationContext later
        // finds the launch operation by the latter. As the icon's data source, this controller
        // supplies its image and name.
        auto icon = HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, identifier);
        icon->addIconDataSource(self);
        iconModel_->addIcon(icon);
    }
}

void HTAurigaIconController::_prepareToResetRootIconLists()
{
    // The page is saved only while a controller exists, so calling this twice in a row keeps the
    // first value. Cutting the delegate before letting go stops callbacks from a controller that
    // is no longer current.
    if (rootFolderController_) {
        if (auto folderView = rootFolderController_->contentView())
            pageToResetTo_ = folderView->currentPageIndex();
        rootFolderController_->setDelegate(nullptr);
        rootFolderController_ = nullptr;
    }
    if (auto content = std::dynamic_pointer_cast<HTIconContentView>(viewIfLoaded()))
        content->clearAllFolderContentViews();
}

void HTAurigaIconController::_resetRootIconLists()
{
    // Must follow _prepareToResetRootIconLists, which leaves no root folder controller; otherwise
    // a second one would be pushed over the first.
    FN_ASSERT(!invalidated_, "can't reset if already invalidated");
    FN_PARAMETER_ASSERT(rootFolderController_ == nullptr);
    auto root = iconModel_ ? iconModel_->rootFolder() : nullptr;
    if (!root)
        return;
    root->setOpen(true);
    auto context = std::dynamic_pointer_cast<FNObject>(configuration_);
    rootFolderController_ = HTAurigaFolderController::makeWithContext<HTAurigaRootFolderController>(root, 1, iconViewMap_, context);
    rootFolderController_->setDelegate(sharedSelf());
    auto folderView = rootFolderController_->aurigaContentView();
    // The folder's animations run on the car screen, in the window the car screen gives them.
    rootFolderController_->setAnimationContext(std::make_shared<HTFolderControllerAnimationContext>(
        configuration_->screen(), delegate_ ? delegate_->animationWindowForIconController(*this) : nullptr, folderView));
    auto content = iconsView();
    folderView->setFrame(content->bounds());
    folderView->resetIconListViews();
    rootFolderController_->setInteractionAffordances(configuration_->interactionAffordances());
    content->pushFolderContentView(rootFolderController_);
    // A strategy set earlier reached the folder views of that time; this view is new and has to be
    // given it.
    folderView->setIconLayoutOverrideStrategy(content->iconLayoutOverrideStrategy());
    // Page 3 saved with 2 lists left gives min(3, 1) = 1. Without a saved page the value is -1 and
    // page 0 is shown; with no lists min gives -1, which the clamp below turns into 0.
    const long page = pageToResetTo_ >= 0 ? std::min<long>(pageToResetTo_, long(folderView->iconListViewCount()) - 1) : 0;
    pageToResetTo_ = -1;
    folderView->setCurrentPageIndexAnimated(std::max<long>(page, 0), false);
    folderView->setNeedsLayout();
    // The icon views are new: the focus goes back to the remembered icon's.
    _setNeedsFocusUpdate();
}

void HTAurigaIconController::applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
    HTApplicationRestrictionController&, const std::set<std::string>& visibleTags, const std::set<std::string>& hiddenTags)
{
    if (invalidated_)
        return;
    // Stored before the first build, because _rebuildIconStore reads both members.
    visibleTags_ = visibleTags;
    hiddenTags_ = hiddenTags;
    if (!loaded_) {
        _rebuildIconStore();
        // Has to come between the two calls: relayout() and the layout handlers return early while
        // loaded_ is false, so the first layout would produce no lists.
        loaded_ = true;
        relayout();
    }
    if (iconModel_)
        iconModel_->setVisibilityOfIconsWithVisibleTagsHiddenTags(visibleTags, hiddenTags);
}

void HTAurigaIconController::_installedAppsDidChange()
{
    if (!loaded_ || invalidated_ || !iconModel_)
        return;
    iconModel_->loadAllIcons();
    relayout();
}

std::shared_ptr<HTApplication> HTAurigaIconController::iconModelApplicationWithBundleIdentifier(HTIconModel&,
                                                                                              const std::string& bundleIdentifier)
{
    auto applications = HTApplicationController::sharedInstanceIfExists();
    return applications ? applications->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

HTApplicationPlaceholdersByDisplayID HTAurigaIconController::placeholdersByDisplayIDForIconModel(HTIconModel&)
{
    auto placeholders = HTApplicationPlaceholderController::sharedInstanceIfExists();
    return placeholders ? placeholders->placeholdersByDisplayID() : HTApplicationPlaceholdersByDisplayID();
}

bool HTAurigaIconController::canSaveIconState(HTIconModel&)
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    if (sync && sync->restoreState() == HTSyncController::Restoring) {
        FNLog("Icon state save prevented due to in progress restore");
        return false;
    }
    return true;
}

HTFolderControllerClass HTAurigaIconController::controllerClassForFolder(const std::shared_ptr<HTFolder>&)
{
    // The class object may outlive the session, so it holds the configuration weakly; a folder
    // opened after the configuration is gone gets a null context.
    const std::weak_ptr<HTAurigaSessionConfiguring> weakConfiguration = configuration_;
    return {[weakConfiguration](std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap) {
        return std::static_pointer_cast<HTFolderController>(HTAurigaFolderController::makeWithContext(
            std::move(folder), orientation, std::move(viewMap), std::dynamic_pointer_cast<FNObject>(weakConfiguration.lock())));
    }};
}

void HTAurigaIconController::folderControllerDidEndScrolling(const std::shared_ptr<HTFolderController>& controller)
{
    auto folderView = controller ? controller->contentView() : nullptr;
    if (!folderView)
        return;
    auto listView = folderView->currentIconListView();
    if (!listView)
        return;
    // Focus left on a page scrolled away moves to the first icon of the page now shown.
    auto focus = PWFocusSystem::focusSystemForView(*listView);
    auto focused = focus ? focus->focusedView() : nullptr;
    // Focus already inside the page shown is left alone, so scrolling does not reset it to the
    // first icon.
    if (focused && focused->isDescendantOfView(listView.get()))
        return;
    // Scrolled to page 2, the path becomes {2, 0}; a negative page is raised to 0 before the cast,
    // where it would otherwise become a huge index.
    lastFocusedIndex_ = FNIndexPath::indexPathWithIndexes({std::size_t(std::max<long>(folderView->currentPageIndex(), 0)), 0});
    _setNeedsFocusUpdate();
}

// Looks the icon up anew from the remembered path, which works after the views have been replaced.
// Null when nothing is remembered or the path has no icon any more.
std::shared_ptr<PWView> HTAurigaIconController::preferredFocusedView()
{
    auto folder = rootFolderController_ ? rootFolderController_->folder() : nullptr;
    auto icon = folder && lastFocusedIndex_ ? folder->iconAtIndexPath(lastFocusedIndex_) : nullptr;
    if (!icon || !iconViewMap_)
        return nullptr;
    return iconViewMap_->mappedIconViewForIcon(icon);
}

void HTAurigaIconController::didUpdateFocusInContext(const PWFocusUpdateContext& context)
{
    // Focus moving to something other than an icon view leaves the remembered path alone, so it
    // can return to the last icon.
    if (auto next = std::dynamic_pointer_cast<HTAurigaIconView>(context.nextFocusedView()))
        lastFocusedIndex_ = rootIndexPathOfIcon(next->icon());
}

void HTAurigaIconController::_setNeedsFocusUpdate()
{
    auto view = isViewLoaded() ? this->view() : nullptr;
    if (auto focus = view ? PWFocusSystem::focusSystemForView(*view) : nullptr)
        focus->setNeedsFocusUpdateInEnvironment(view);
}

HTViewClass HTAurigaIconController::iconViewClassForIconLocation(HTIconViewMap&, const std::shared_ptr<HTIcon>&, int)
{
    return HTViewClass::of<HTAurigaIconView>();
}

FNIndexPathRef HTAurigaIconController::rootIndexPathOfIcon(const std::shared_ptr<HTIcon>& icon) const
{
    auto root = iconModel_ ? iconModel_->rootFolder() : nullptr;
    return root && icon ? root->indexPathForIcon(icon) : nullptr;
}

void HTAurigaIconController::iconTouchBegan(HTIconView& view)
{
    view.setHighlighted(true);
    _setNeedsFocusUpdate();
}

bool HTAurigaIconController::iconTouchMoved(HTIconView&, const std::shared_ptr<PWTouch>&)
{
    // Unhandled: the view stays highlighted only while the finger is inside it.
    return false;
}

void HTAurigaIconController::iconTapped(HTIconView& view)
{
    // A tap supersedes the one before: its highlight goes first, then its waiting launch. The new
    // icon is recorded as highlighted even when it cannot launch, so that _clearHighlightedIcon
    // also undoes the highlight set by iconTouchBegan.
    _clearHighlightedIcon();
    highlightedIcon_ = view.icon();
    if (pendingLaunch_)
        pendingLaunch_->cancel();
    pendingLaunch_ = nullptr;
    launchingIcon_ = nullptr;
    auto icon = highlightedIcon_;
    lastFocusedIndex_ = rootIndexPathOfIcon(icon);
    if (!icon || !icon->launchEnabled()) {
        _clearHighlightedIcon();
        return;
    }
    auto application = icon->isApplicationIcon() ? icon->application() : nullptr;
    if (application && application->isAnyTerminationAssertionHeld()) {
        // The application is still going: its launch waits, and a new tap replaces it.
        launchingIcon_ = icon;
        const std::weak_ptr<HTAurigaIconController> weak = sharedSelf();
        // Passes null so that _launchIcon takes the icon from launchingIcon_, the member a later
        // tap resets.
        pendingLaunch_ = FNQueue::main()->asyncAfter(kTerminationLaunchDelay, [weak] {
            if (auto self = weak.lock())
                self->_launchIcon(nullptr);
        });
        return;
    }
    _launchIcon(icon);
}

void HTAurigaIconController::_launchIcon(const std::shared_ptr<HTIcon>& argument)
{
    if (pendingLaunch_)
        pendingLaunch_->cancel();
    pendingLaunch_ = nullptr;
    auto icon = argument ? argument : launchingIcon_;
    launchingIcon_ = nullptr;
    // Checked again because a delayed launch may find the icon disabled or the controller
    // invalidated since the tap.
    if (!icon || !icon->launchEnabled() || invalidated_) {
        _clearHighlightedIcon();
        return;
    }
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    // Two quick taps leave one event: an earlier launch still queued under this name is dropped in
    // favour of the new one.
    queue->cancelEventsWithName(kLaunchIconEventName);
    const std::weak_ptr<HTAurigaIconController> weak = sharedSelf();
    queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(kLaunchIconEventName, [weak, icon] {
        if (auto self = weak.lock())
            self->_runLaunchEvent(icon);
    }));
}

void HTAurigaIconController::_runLaunchEvent(const std::shared_ptr<HTIcon>& icon)
{
    // Asked when the event runs and not at the tap, since the answer may change while the event
    // waits.
    if (!HTWorkspaceCanUserLaunchIcon(true)) {
        _clearHighlightedIcon();
        return;
    }
    FNLog("Launching %@ from its car icon", icon->leafIdentifier().value_or(""));
    HTUIController::sharedInstance()->launchIconFromLocationContext(icon, 2, FNValue(std::dynamic_pointer_cast<FNObject>(configuration_)));
    if (pendingHighlightClear_)
        pendingHighlightClear_->cancel();
    const std::weak_ptr<HTAurigaIconController> weak = sharedSelf();
    // The highlight stays on after the launch request and goes when this timer fires; a further
    // launch restarts the timer.
    pendingHighlightClear_ = FNQueue::main()->asyncAfter(kHighlightClearDelay, [weak] {
        if (auto self = weak.lock())
            self->_clearHighlightedIcon();
    });
}

void HTAurigaIconController::_clearHighlightedIcon()
{
    // Cancelled first, or the timer of an earlier launch could take the highlight off a later
    // icon.
    if (pendingHighlightClear_)
        pendingHighlightClear_->cancel();
    pendingHighlightClear_ = nullptr;
    if (highlightedIcon_ && iconViewMap_)
        if (auto view = iconViewMap_->mappedIconViewForIcon(highlightedIcon_))
            view->setHighlighted(false);
    highlightedIcon_ = nullptr;
}

std::optional<bool> HTAurigaIconController::iconViewDisplaysBadges(HTIconView& view)
{
    auto icon = view.icon();
    auto applications = HTApplicationController::sharedInstanceIfExists();
    const auto bundle = icon ? icon->applicationBundleID() : std::nullopt;
    auto application = applications && bundle ? applications->applicationWithBundleIdentifier(*bundle) : nullptr;
    // False also covers an icon whose bundle identifier is missing or unknown to the application
    // controller.
    if (!application || !application->supportsAurigaFullScreenForConfiguration(configuration_.get()))
        return false;
    // The home screen's icon controller decides, as for its own icons.
    return std::nullopt;
}

std::vector<std::shared_ptr<PWPress>> HTAurigaIconController::pressesEnded(const std::vector<std::shared_ptr<PWPress>>& presses)
{
    std::vector<std::shared_ptr<PWPress>> rest;
    bool back = false;
    for (const auto& press : presses) {
        // Back presses are taken out of the result even without a delegate, and several in one
        // batch lead to a single handleBackPress(). For [back, select, back] the caller gets
        // [select].
        if (press && press->type() == kHTAurigaBackPressType)
            back = true;
        else
            rest.push_back(press);
    }
    if (back && delegate_)
        delegate_->handleBackPress();
    return rest;
}

// Picks in one pass. Plain images of 60, 180, 120 and 90 pixels square against an expected 120: 60
// is taken as larger than nothing, 180 because 60 was too small, 120 because it is smaller than
// 180 and still big enough; 90 does neither, so index 2 wins. An empty list gives no index.
std::optional<std::size_t> HTAurigaIconController::bestOEMIconIndex(const std::vector<HTAurigaOEMIconCandidate>& candidates,
                                                                    FNSize expected)
{
    std::optional<std::size_t> best;
    FNSize size{0, 0};
    bool bestPrerendered = false;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const HTAurigaOEMIconCandidate& candidate = candidates[index];
        if (!candidate.prerendered && bestPrerendered)
            continue;
        const FNSize pixels = candidate.pixelSize;
        // The first prerendered image replaces a plain one whatever its size, so a prerendered 60
        // beats a plain 120; after that prerendered images compete among themselves.
        const bool morePrerendered = candidate.prerendered && !bestPrerendered;
        // Both sides must exceed the current best, and growth stops once either side has reached
        // the expected size.
        const bool grows = pixels.width > size.width && pixels.height > size.height && size.width < expected.width &&
                           size.height < expected.height;
        const bool shrinks = pixels.width < size.width && pixels.height < size.height && pixels.width >= expected.width &&
                             pixels.height >= expected.height;
        if (!morePrerendered && !grows && !shrinks)
            continue;
        best = index;
        size = pixels;
        bestPrerendered = candidate.prerendered;
        // A plain image of the exact size does not end the search, because a prerendered one may
        // still follow.
        if (pixels == expected && candidate.prerendered)
            break;
    }
    return best;
}

namespace {

// A vehicle's own glyph goes over the canvas at most this large, in points.
constexpr double kHTAurigaOEMOverlayMaximumSide = 52;

std::shared_ptr<PWImage> aurigaCanvasImage(const std::string& identifier)
{
    return PWImage::imageNamedInBundle("CarDisplayCanvasIcon-" + identifier, FNBundle::mainBundle());
}

// The base drawn over the variant's whole square, the overlay centred on it at its own size (no
// larger than the cap), then cut to the icon shape of the variant.
std::shared_ptr<PWImage> aurigaShapedIcon(const std::shared_ptr<GXImage>& base, const std::shared_ptr<GXImage>& overlay,
                                         TZIconVariant variant)
{
    auto square = base ? TZBitmap::create(variant.pixelSize(), variant.pixelSize()) : nullptr;
    if (!square)
        return nullptr;
    {
        // The context draws straight into the square's memory; the enclosing block ends it before
        // the bitmap is cut to shape.
        GXContext context(square->sharedImage(variant.scale), GXContext::InPlace{});
        const FNSize size = context.size();
        context.drawImage(*base, FNRect::make(0, 0, size.width, size.height), GXBlendMode::Copy);
        if (overlay) {
            const FNSize own = overlay->size();
            // On a 60 point canvas a 64 by 64 overlay is limited to 52 by 52 and placed at (4, 4),
            // while one of 40 by 40 keeps its size at (10, 10).
            const double width = std::min(own.width, kHTAurigaOEMOverlayMaximumSide);
            const double height = std::min(own.height, kHTAurigaOEMOverlayMaximumSide);
            context.drawImage(*overlay, FNRect::make((size.width - width) / 2, (size.height - height) / 2, width, height));
        }
    }
    return PWBitmapImage::imageWithBitmap(TZCreateIconFromImageForVariant(square, variant, 0), variant.scale);
}

} // namespace

std::shared_ptr<PWImage> HTAurigaIconController::iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format)
{
    if (!icon)
        return nullptr;
    double scale = configuration_->screenScale();
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    if (variant.pixelSize() == 0)
        return nullptr;
    const std::string identifier = icon->leafIdentifier().value_or("");
    std::shared_ptr<GXImage> base;
    std::shared_ptr<GXImage> overlay;
    auto device = configuration_->device();
    if (identifier == kHTAurigaOEMIconIdentifier && device && !device->OEMIcons().empty()) {
        const auto& offered = device->OEMIcons();
        std::vector<HTAurigaOEMIconCandidate> candidates;
        for (const auto& image : offered)
            candidates.push_back({image.isPrerendered, image.pixelSize});
        // Sizes are compared in pixels, as the candidates give theirs; a size in points would pick
        // too small an image on a 2x screen.
        const double expected = double(variant.pixelSize());
        if (auto best = bestOEMIconIndex(candidates, FNSize{expected, expected})) {
            std::string error;
            if (auto bitmap = GXImage::imageWithData(offered[*best].imageData, scale, &error)) {
                // A finished picture is used as it is; a plain glyph is drawn in white over the canvas.
                if (offered[*best].isPrerendered)
                    base = bitmap;
                else if (auto white = PWImage::imageWithBitmap(bitmap)->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)))
                    overlay = PWImageDisplayBitmap(white);
            } else {
                FNLogError("The car's own icon image cannot be read (%@); its canvas is used", error);
            }
        }
    }
    // Still null for the other launcher icons, for a plain glyph, and when no offered image is
    // chosen or can be read. The canvas then serves as base, with the glyph over it if there is
    // one.
    if (!base)
        base = PWImageDisplayBitmap(aurigaCanvasImage(identifier));
    return aurigaShapedIcon(base, overlay, variant);
}

std::optional<std::string> HTAurigaIconController::iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon,
                                                                             int) const
{
    if (!icon)
        return std::nullopt;
    const std::string identifier = icon->leafIdentifier().value_or("");
    // The car's own label wins when it has one; otherwise the name is looked up as LAUNCHER_NAME-
    // followed by the identifier. Without a main bundle the result is an empty name, not nullopt.
    if (identifier == kHTAurigaOEMIconIdentifier)
        if (auto device = configuration_->device(); device && !device->OEMIconLabel().empty())
            return device->OEMIconLabel();
    auto bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable("LAUNCHER_NAME-" + identifier, std::nullopt, kStringTable) : std::string();
}

bool HTAurigaIconController::iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int, const FNValue&)
{
    // False means that the launch was not handled here, for instance because no set of operations
    // was handed over.
    if (!icon || !fakeIconOperations_)
        return false;
    return fakeIconOperations_->performOperationForFakeIconWithDisplayID(icon->applicationBundleID().value_or(""));
}
