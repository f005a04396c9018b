/*
 * Runs the home screen's icons: it takes an icon model, builds a root folder controller over it,
 * and passes rotation, locking, legibility and scrolling on to that controller. sharedInstance()
 * makes the controller and init() hooks it up to notifications and observers. Asking for model()
 * or rootFolder() lays the model out on first use, while steps that must not set that off read
 * model_ directly. New pages need _prepareToResetRootIconLists() first and _resetRootIconLists()
 * after it; the index path, editing state, idle text and legibility cross between them in members.
 * Between the two rootFolderController_ is null, so most methods test it.
 */
#include "homescreen/HTIconController.h"

#include "applications/HTApplicationController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "core/HTLumenFeatureSwitches.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPluralRules.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "gestures/HTReachabilityManager.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "homescreen/HTRootIconListView.h"
#include "homescreen/icons/HTIconAccessoryViewMap.h"
#include "homescreen/icons/HTIconLabelAccessoryViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/root/HTIconContentView.h"
#include "foundation/FNLog.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTIconPreviousLocationTracker.h"
#include "iconmodel/HTIconVisibilityService.h"
#include "iconmodel/HTRootFolder.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "managedconfig/MNProfileConnection.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWStatusBar.h"
#include "wallpaper/HTWallpaperController.h"

#include <utility>

namespace {

// Hands the restriction controller's tags to the icon controller while it lives.
class HTIconControllerRestrictionTags : public HTApplicationRestrictionObserver {
public:
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(HTApplicationRestrictionController&,
                                                                      const std::set<std::string>& visibleTags,
                                                                      const std::set<std::string>& hiddenTags) override
    {
        if (auto icons = controller.lock())
            icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(visibleTags, hiddenTags);
    }
    // Weak, so that being registered as an observer does not keep the icon controller alive; once
    // it is gone, updates are dropped.
    std::weak_ptr<HTIconController> controller;
};

FNProcessWide<HTIconController>& sharedIconController()
{
    static FNProcessWide<HTIconController> shared;
    return shared;
}

// An application or session controller that doesn't exist yet counts as no login session, so early
// callers are not refused.
bool iconsHiddenByLoginSession()
{
    auto application = Hearth::sharedApplicationIfExists();
    auto sessions = application ? application->userSessionController() : nullptr;
    return sessions && sessions->isLoginSession();
}

} // namespace

std::shared_ptr<HTIconController> HTIconController::sharedInstance()
{
    // Asked on each call, not just the first, so a login session gets null even if the controller
    // was made before. Callers must be ready for null.
    if (iconsHiddenByLoginSession())
        return nullptr;
    std::shared_ptr<HTIconController> controller = sharedIconController().get();
    // Stored before it initialises, so what it sets up may ask for it already.
    if (!controller->initialised_) {
        controller->initialised_ = true;
        controller->init();
    }
    return controller;
}

// For callers that must not bring the home screen into being. As initialised_ is set before init()
// runs, a call made from within init() already gets the controller, though its setup is not
// finished.
std::shared_ptr<HTIconController> HTIconController::sharedInstanceIfExists()
{
    if (iconsHiddenByLoginSession())
        return nullptr;
    auto controller = sharedIconController().getIfMade();
    return controller && controller->initialised_ ? controller : nullptr;
}

// Weak pointers to the controller no longer lock by now, so a callback that still arrives finds
// nothing to call; what remains is to end the registration, the observer and the timers
// themselves.
HTIconController::~HTIconController()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    if (poObserver_)
        poObserver_->invalidate();
    if (launchRetryTimer_)
        launchRetryTimer_->invalidate();
    if (clearHighlightTimer_)
        clearHighlightTimer_->invalidate();
}

// Chooses the model, subscribes to what can change the icons, and reads once the settings whose
// later changes come by notification.
void HTIconController::init()
{
    // Comes first because later steps take model_ as they find it; the icon view map, for one, is
    // built around it.
    _selectIconModel(false);
    sendIconStateNotification_ = true;
    // The notification blocks outlive this call, so they hold the controller weakly and lock it
    // for the length of each call.
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, HTInstalledApplicationsDidChangeNotification, nullptr, nullptr,
        [weak](const std::shared_ptr<FNNotification>& notification) {
            if (auto controller = weak.lock())
                controller->_installedAppsDidChange(notification->userInfo());
        });
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, HTLockScreenUIWillLockNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto controller = weak.lock())
                controller->_lockScreenUIWillLock();
        });
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, MNEffectiveSettingsChangedNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            // One notification serves both profile handlers, as the restrictions and the list of
            // profiles are each brought up to date from it.
            if (auto controller = weak.lock()) {
                controller->profileConnectionDidReceiveEffectiveSettingsChanged(MNProfileConnection::sharedConnection());
                controller->profileConnectionDidReceiveProfileListChanged();
            }
        });
    // Entries that aren't strings are skipped and duplicates merge, so "a", 3, "b", "a" gives the
    // set a, b. If the value is no array or nothing usable is left, displayIDsWithBadgingEnabled_
    // is not touched, so an empty set is not stored here.
    const FNValue badging = HTDefaults::localDefaults()->notificationCenterDefaults()->displayIDsWithBadgingEnabled();
    if (const FNValue::Array* identifiers = badging.asArray()) {
        auto enabled = std::make_shared<std::set<std::string>>();
        for (const FNValue& identifier : *identifiers)
            if (const auto text = identifier.asString())
                enabled->insert(std::string(*text));
        if (!enabled->empty())
            displayIDsWithBadgingEnabled_ = std::move(enabled);
    }
    static FNProcessWide<HTIconControllerRestrictionTags> restrictionTags;
    const std::shared_ptr<HTIconControllerRestrictionTags> tags = restrictionTags.get();
    // Set before the tags object is registered, so an update sent during registration already
    // finds its controller.
    tags->controller = weak;
    HTApplicationController::sharedInstance()->restrictionController()->addObserver(tags);
    HTReachabilityManager::sharedInstance()->addObserver(std::static_pointer_cast<HTIconController>(shared_from_this()));
    // The same switch guards setTargetView in _resetRootIconLists; the two belong together, as the
    // gesture needs both someone to tell and pages to read.
    if (HTLumenHomeScreenGestureEnabled())
        HTSearchGesture::sharedInstance()->addObserver(std::static_pointer_cast<HTIconController>(shared_from_this()));
    poObserver_ = std::make_shared<POObserver>();
    poObserver_->setDelegate(std::static_pointer_cast<HTIconController>(shared_from_this()));
    poObserver_->setObserverFeed(POObserver::kFeedSectionInfo);
    // Room for a full open folder, a full dock and three full root pages. With limits of 9, 4 and
    // 24 icons that would be 9 + 4 + 3 * 24 = 85 views.
    maxIconViewsInHierarchy_ = unsigned(HTFolderIconListView::maxIcons() + HTDockIconListView::maxIcons() +
                                        3 * HTRootIconListView::maxIcons());
    // The shared badge and label-dot pools keep spare views up to what the home screen shows.
    HTIconAccessoryViewMap::homescreenMap()->setDelegate(std::static_pointer_cast<HTIconController>(shared_from_this()));
    HTIconLabelAccessoryViewMap::homescreenMap()->setDelegate(
        std::static_pointer_cast<HTIconController>(shared_from_this()));
    // The notification above reports only later changes, so the settings already in force are
    // applied here once.
    profileConnectionDidReceiveEffectiveSettingsChanged(MNProfileConnection::sharedConnection());
    // Made after the user-interface controller, the icons take its legibility now.
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->_updateLegibility();
}

// Asking for the model has a side effect: the first call lays it out. Code that runs as part of a
// layout, or only needs the object, reads model_ instead. The result is null if no model has been
// chosen.
const std::shared_ptr<HTIconModel>& HTIconController::model()
{
    layoutIfNeededForFirstUse();
    return model_;
}

// Returns true only if this call did the layout; no model, or one already laid out, gives false.
bool HTIconController::layoutIfNeededForFirstUse()
{
    // Nothing shows the home screen without a layout; whoever asks first gets one.
    if (!model_ || modelLaidOut_)
        return false;
    model_->layout();
    return true;
}

std::shared_ptr<HTRootFolder> HTIconController::rootFolder()
{
    // The call to model() is more than a null test: it makes sure the layout has happened before
    // the root folder is read.
    return model() ? model_->rootFolder() : nullptr;
}

std::optional<std::set<std::string>> HTIconController::visibleIconStateDisplayIdentifiers() const
{
    // Without a visibility service the answer is nullopt, which a caller can tell apart from a set
    // that is present but empty.
    return iconVisibilityService_ ? iconVisibilityService_->iconStateDisplayIdentifiers() : std::nullopt;
}

const std::shared_ptr<HTIconPreviousLocationTracker>& HTIconController::previousLocationTracker()
{
    if (!previousIconLocationTracker_)
        previousIconLocationTracker_ = std::make_shared<HTIconPreviousLocationTracker>();
    return previousIconLocationTracker_;
}

// Made at first need around the model_ of that moment, read directly so that making the map
// doesn't start a layout. The controller serves as both the map's delegate and the delegate of its
// icon views.
const std::shared_ptr<HTIconViewMap>& HTIconController::homescreenIconViewMap()
{
    if (!homescreenIconViewMap_) {
        const auto self = std::static_pointer_cast<HTIconController>(shared_from_this());
        homescreenIconViewMap_ = HTIconViewMap::withIconModelScreenDelegateViewDelegate(model_, PWScreen::mainScreen(),
                                                                                       self, self);
    }
    return homescreenIconViewMap_;
}

// The controller one level below the root if a folder is open, else the root itself; null while no
// root controller exists.
std::shared_ptr<HTFolderController> HTIconController::_currentFolderController() const
{
    if (rootFolderController_ && rootFolderController_->innerFolderController())
        return rootFolderController_->innerFolderController();
    return rootFolderController_;
}

long HTIconController::currentIconListIndex() const
{
    return rootFolderController_ ? rootFolderController_->currentPageIndex() : 0;
}

bool HTIconController::isScrolling() const
{
    // No root controller counts as not scrolling, so _canRevealShortcutMenu can ask at any time.
    return rootFolderController_ && rootFolderController_->contentView()->isScrolling();
}

bool HTIconController::isFolderScrolling() const
{
    const std::shared_ptr<HTFolderController> open = _openFolderController();
    return open && open->isScrolling();
}

// True also promises that rootFolderController_ is not null, which scrollToIconListAtIndexAnimate
// relies on. With three pages 0, 1 and 2 pass, while -1 and 3 fail.
bool HTIconController::_iconListIndexIsValid(long index) const
{
    return rootFolderController_ && index >= 0 &&
           std::size_t(index) < rootFolderController_->contentView()->iconListViews().size();
}

// First of three rotation steps, followed by _willAnimateRotationToInterfaceOrientationDuration
// and then _didRotateFromInterfaceOrientation; rotating_ is true from here to the end of the last.
// Reachability and the shortcut menu are given up before the folders prepare, since both depend on
// the old orientation.
void HTIconController::_willRotateToInterfaceOrientationDuration(long orientation, double duration)
{
    rotating_ = true;
    HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(this);
    dismissShortcutMenuWithCompletion(nullptr);
    if (rootFolderController_)
        rootFolderController_->willRotateToInterfaceOrientationDuration(orientation, duration);
    // A keyboard up for a folder's name or the search turns with the home screen; the keyboard
    // keeps the turn it was asked to prepare until it is finished.
    if ((hasOpenFolder() || showingSearch_) && PWKeyboardIsAutomaticAppearanceEnabled() && PWKeyboardIsOrderedIn())
        PWKeyboardPrepareForRotationToOrientation(int(orientation));
}

void HTIconController::_willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration)
{
    // The content view takes the new orientation before the folder controllers lay themselves out
    // within it.
    if (auto content = std::dynamic_pointer_cast<HTIconContentView>(contentView()))
        content->setOrientation(std::int32_t(orientation));
    if (rootFolderController_)
        rootFolderController_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Asks whether the keyboard is turning, and not again whether a folder or the search is open,
    // since either could have closed since the turn was prepared.
    if (PWKeyboardIsRotating())
        PWKeyboardRotateToOrientation(int(orientation), duration);
}

void HTIconController::_didRotateFromInterfaceOrientation(long fromOrientation)
{
    if (rootFolderController_)
        rootFolderController_->didRotateFromInterfaceOrientation(fromOrientation);
    if (PWKeyboardIsRotating())
        PWKeyboardFinishRotation();
    HTSearchGesture::sharedInstance()->updateForRotation();
    // Cleared last, so everything called above still sees a rotation under way.
    rotating_ = false;
}

// First half of rebuilding the pages: it notes where the user is, lets go of the old root
// controller and empties the content view. _resetRootIconLists builds the second half and asserts
// that this one has run.
void HTIconController::_prepareToResetRootIconLists()
{
    auto content = std::dynamic_pointer_cast<HTIconContentView>(contentView());
    if (rootFolderController_) {
        // Where the user is, to come back to once the new lists stand: the open folder's page under
        // its icon's path, else the root page.
        indexPathToResetTo_ = rootFolderController_->currentIndexPath();
        // A finger on an icon whose view is about to go would otherwise end on a view that no
        // longer shows: the touch is given up.
        if (auto touched = lastTouchedIcon_ ? homescreenIconViewMap()->mappedIconViewForIcon(lastTouchedIcon_) : nullptr;
            touched && touched->isTouchDownInIcon())
            if (auto application = PWApplication::sharedApplication())
                application->_cancelAllTouches();
        // The old chain gives its pages and their icon views back before the new one takes them.
        rootFolderController_->prepareToTearDown();
        // Reset only after prepareToTearDown() has returned, since the controller must still exist
        // to hand its views back.
        rootFolderController_.reset();
    }
    if (content)
        content->clearAllFolderContentViews();
}

void HTIconController::setIdleModeText(std::optional<std::string> text)
{
    // Kept even when there is no root controller to show it, so that _resetRootIconLists can give
    // it to the next one. An empty optional is passed on too and takes the text away.
    idleModeText_ = std::move(text);
    if (auto root = std::dynamic_pointer_cast<HTRootFolderController>(rootFolderController_))
        root->setIdleText(idleModeText_);
}

void HTIconController::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // The same object, two nulls or two equal settings change nothing, which spares redrawing
    // every label. Going from settings to null, or back, does pass.
    if (settings == legibilitySettings_ || (settings && legibilitySettings_ && settings->isEqual(legibilitySettings_.get())))
        return;
    legibilitySettings_ = settings;
    HTIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache()->setLegibilitySettings(settings);
    if (rootFolderController_)
        rootFolderController_->setLegibilitySettings(settings);
    homescreenIconViewMap()->setLegibilitySettings(settings);
}

// Second half of rebuilding the pages: makes a root controller for the model's root folder, gives
// it the state kept in members and returns to the place saved in indexPathToResetTo_.
void HTIconController::_resetRootIconLists()
{
    FN_ASSERT(rootFolderController_ == nullptr, "_rootFolderController == nil");
    // Reads model_ and not rootFolder(), so building the pages cannot itself start a first layout.
    std::shared_ptr<HTRootFolder> root = model_ ? model_->rootFolder() : nullptr;
    if (!root)
        return;
    // Both stay null if the user-interface controller doesn't exist yet, and the animation context
    // is then made with the screen alone.
    std::shared_ptr<PWWindow> window;
    std::shared_ptr<PWView> fallback;
    if (auto ui = HTUIController::sharedInstanceIfExists()) {
        window = ui->window();
        fallback = ui->contentView();
    }
    auto context = std::make_shared<HTFolderControllerAnimationContext>(PWScreen::mainScreen(), window, fallback);
    rootFolderController_ = HTFolderController::controllerForFolder(root, std::move(context));
    // Delegate and legibility are set before setOpen(true), so whatever opening sets off already
    // finds them.
    rootFolderController_->setDelegate(std::static_pointer_cast<HTIconController>(shared_from_this()));
    rootFolderController_->setLegibilitySettings(legibilitySettings_);
    rootFolderController_->setOpen(true);
    if (auto content = std::dynamic_pointer_cast<HTIconContentView>(contentView()))
        content->pushFolderContentView(rootFolderController_->contentView());
    // A new controller knows nothing of an edit in progress; passing editing_ on, without
    // animation, keeps the icons in edit mode across a new layout.
    rootFolderController_->setEditingAnimated(editing_, false);
    if (idleModeText_)
        if (auto root = std::dynamic_pointer_cast<HTRootFolderController>(rootFolderController_))
            root->setIdleText(idleModeText_);
    // The pull-down reads its drags on the new pages.
    if (HTLumenHomeScreenGestureEnabled())
        if (auto root = std::dynamic_pointer_cast<HTRootFolderController>(rootFolderController_))
            if (auto view = root->rootFolderView())
                HTSearchGesture::sharedInstance()->setTargetView(view->scrollView());
    // Counts the icons on the root pages only; the dock is reported by itself, and a folder counts
    // as a single icon.
    std::size_t onPages = 0;
    for (const std::shared_ptr<HTIconListModel>& list : root->lists())
        onPages += list->numberOfIcons();
    // The log is in English: "1 page", "2 pages".
    auto counted = [](std::size_t count, const char* one, const char* many) {
        return FNFormat("%u %s", unsigned(count), FNPluralCategoryForCount("en", count) == "one" ? one : many);
    };
    FNLog("Home screen laid out: %@ on %@, %u in the dock", counted(onPages, "icon", "icons"),
          counted(root->listCount(), "page", "pages"), unsigned(root->dock() ? root->dock()->numberOfIcons() : 0));
    // The saved path is taken and cleared in one step, so it serves this rebuild alone and a later
    // one can't jump to an outdated place.
    if (const FNIndexPathRef path = std::exchange(indexPathToResetTo_, nullptr)) {
        // A single index is a root page. A longer path leads through a folder's icon: 2, 5, 0
        // means page 2, icon 5 and the first page inside that folder.
        const bool folderWasOpen = path->length() > 1;
        // The new layout may have fewer pages. If the saved page is gone, the new controller stays
        // where it starts.
        if (_iconListIndexIsValid(long(path->indexAtPosition(0))))
            rootFolderController_->popToIndexPath(path);
        // A folder that is gone from the new layout leaves the wallpaper as the root pages want it.
        if (folderWasOpen && !hasOpenFolder())
            HTWallpaperController::sharedInstance()->setHomescreenWallpaperScale(
                HTFolderController::wallpaperScaleForDepth(rootFolderController_->_depth()));
    }
}

// Refuses an index without a page and says so with false, so callers may pass one they haven't
// checked.
bool HTIconController::scrollToIconListAtIndexAnimate(long index, bool animate)
{
    if (!_iconListIndexIsValid(index))
        return false;
    rootFolderController_->setCurrentPageIndexAnimated(index, animate);
    return true;
}

void HTIconController::scrollToIconListContainingIconAnimate(const std::shared_ptr<HTIcon>& icon, bool animate)
{
    std::shared_ptr<HTRootFolder> root = rootFolder();
    // A path of two indexes is a list and a place in it: 1, 7 is the eighth icon of the second
    // page and scrolls to page 1. Longer paths lead into folders.
    FNIndexPathRef path = root && icon ? root->indexPathForIcon(icon) : nullptr;
    // Only icons on a root page move the pages; the dock and folders stay where they are.
    if (!path || path->length() != 2 || path->indexAtPosition(0) == kHTIconListIndexDock)
        return;
    scrollToIconListAtIndexAnimate(long(path->indexAtPosition(0)), animate);
}

// Only the root folder gets the controller that knows about the dock, the idle text and the search
// pull-down; any other folder, and also null, gets the plain one.
HTFolderControllerClass HTIconController::controllerClassForFolder(const std::shared_ptr<HTFolder>& folder)
{
    if (std::dynamic_pointer_cast<HTRootFolder>(folder))
        return HTFolderControllerClass::of<HTRootFolderController>();
    return HTFolderControllerClass::of<HTFolderController>();
}

void HTIconController::folderControllerShouldClose(const std::shared_ptr<HTFolderController>&)
{
    closeFolderAnimated(true);
}

void HTIconController::folderControllerShouldBeginEditing(const std::shared_ptr<HTFolderController>&)
{
    // A folder may ask at any time, so permission is checked here, as it is for the menu's choice
    // to edit.
    if (isEditingAllowed())
        setIsEditing(true);
}

// A scroll towards an icon being revealed places the icon once the pages rest.
void HTIconController::folderControllerDidEndScrolling(const std::shared_ptr<HTFolderController>&)
{
    // Most scrolls end with no icon waiting and do nothing here; finishing the install sooner
    // would place the icon on pages still in motion.
    if (iconToReveal_)
        finishInstallingIconAnimated(true);
}

void HTIconController::_lockScreenUIWillLock()
{
    // Leaves neither edit mode nor an open menu, with its holds on the pages and rotation, waiting
    // behind the lock screen.
    setIsEditing(false);
    dismissShortcutMenuWithCompletion(nullptr);
}



void HTIconController::removeAllIconAnimations()
{
    // Only the page on show and the dock are dealt with; animations on the other pages are left
    // alone.
    if (!rootFolderController_)
        return;
    if (auto page = rootFolderController_->currentIconListView())
        page->removeAllIconAnimations();
    if (auto dock = rootFolderController_->dockListView())
        dock->layer()->removeAllAnimations();
}

void HTIconController::unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                 std::function<void(bool)> completion)
{
    // The completion of an unscatter still running is taken out first, because the new one is
    // about to fill the same member. It is called at the end, when the state already belongs to
    // the new run.
    auto cutShort = std::exchange(unscatterCompletion_, nullptr);
    // Marks this run. If run 1 is overtaken by run 2, a late callback from run 1 finds 2 in the
    // member and returns, leaving the flag and the completion of run 2 alone.
    const unsigned generation = ++unscatterGeneration_;
    const auto& root = _rootFolderController();
    setIsEditing(false);
    if (root && animated) {
        animatingForUnscatter_ = true;
        unscatterCompletion_ = std::move(completion);
        std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
        // The folder controller drops the completion of an unscatter a later one cuts short.
        root->unscatterAnimatedAfterDelayWithCompletion(true, delay, [weak, generation](bool finished) {
            auto self = weak.lock();
            if (!self || self->unscatterGeneration_ != generation)
                return;
            // Flag and completion are both cleared before the caller's code runs, so that code may
            // start another unscatter straight away.
            self->animatingForUnscatter_ = false;
            if (auto done = std::exchange(self->unscatterCompletion_, nullptr))
                done(finished);
        });
    } else {
        animatingForUnscatter_ = false;
        if (root)
            root->unscatterAnimatedAfterDelayWithCompletion(false, delay, nullptr);
    }
    // An overtaken caller is told false here, as its own animation will not report back. So with A
    // cut short by B, A hears false now and B hears its own result later.
    if (cutShort)
        cutShort(false);
    // Without a root controller or without animation there is nothing to wait for, and the caller
    // hears true before this method returns. In the animated case the completion has been moved
    // away and must not be used here.
    if (!(root && animated) && completion)
        completion(true);
}

void HTIconController::updateNumberOfRowsWithDuration(double duration)
{
    auto content = std::dynamic_pointer_cast<HTIconContentView>(contentView());
    if (!content)
        return;
    // Before the application exists the default style is used, and without a toolkit application
    // the orientation is taken as 1, so a height can be worked out even early in startup.
    const auto application = Hearth::sharedApplicationIfExists();
    const std::int64_t style = application ? application->currentHomescreenStatusBarStyleWithoutConsideringAlerts()
                                           : HTDefaultStatusBarStyle();
    const auto toolkit = PWApplication::sharedApplication();
    content->setStatusBarHeight(PWStatusBar::heightForStyleOrientation(style, toolkit ? toolkit->statusBarOrientation() : 1));
    // A copy for the closure, so the controller stays alive through the animation even if the
    // pages are rebuilt meanwhile.
    const auto root = rootFolderController_;
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, PWViewAnimationOptionAllowUserInteraction,
        [root, content] {
            // Layout is forced inside the animation block so that the moves take the given
            // duration; left for later, the rows would jump. The content view goes first because
            // the lists take their room from it.
            content->layoutIfNeeded();
            if (root)
                for (const std::shared_ptr<HTIconListView>& list : root->iconListViews())
                    list->layoutIfNeeded();
        },
        nullptr);
}


// Makes the view at first request and hands it to setView() just that once. Callers here treat it
// as present, so it is null for none of them.
const std::shared_ptr<PWView>& HTIconController::contentView()
{
    if (!contentView_) {
        contentView_ = std::make_shared<HTIconContentView>(1, PWStatusBar::kHeight);
        setView(contentView_);
    }
    return contentView_;
}

void HTIconController::closeOpenFolderIfRevealingIcon()
{
    // Both must hold: a folder is left open when no icon waits to be revealed. It closes without
    // animation, so the pages beneath are on show at once.
    if (iconToReveal() && hasOpenFolder())
        closeFolderAnimated(false);
}
