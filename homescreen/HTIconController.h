#pragma once

#include "foundation/FNObject.h"
#include "homescreen/HTFolderControllerDelegate.h"
#include "homescreen/HTIconViewMapDelegate.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "iconmodel/HTIconModel.h"
#include "compositing/LYAnimationDelegate.h"
#include "gestures/HTReachabilityManager.h"
#include "homescreen/root/HTSearchGesture.h"
#include "postwall/POObserver.h"
#include "shortcuts/HTApplicationShortcutMenu.h"
#include "toolkit/PWViewController.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class FNTimer;
class _PWLegibilitySettings;
class HTFolder;
class HTFolderController;
class HTFolderIcon;
class HTIconListView;
class HTIconPreviousLocationTracker;
class HTIconView;
class HTIconViewMap;
class HTIconVisibilityService;
class HTLeafIcon;
class MNProfileConnection;
class HTSApplicationShortcutItem;
class PWGestureRecognizer;
class PWTouch;

// Posted (no object) when a folder opened, or an open was refused.
inline constexpr const char* HTIconOpenFolderChangedNotification = "HTIconOpenFolderChangedNotification";
// Posted (no object) when editing starts or ends.
inline constexpr const char* HTIconEditingStateChangedNotification = "HTIconEditingStateChangedNotification";

// The one controller of the main display's home screen. It owns the home icon model, as its
// delegate and application data source (the store it loads from, capacities of the home screen's
// grids, the registry's applications), rebuilds the controller of the root folder's pages and dock
// around every layout of the model, places new icons, turns icon taps into queued launches and
// answers the home button. It is the delegate of the home screen's icon views (their touches reach
// it) and of its view maps (classes, locations and how many spare views wait). Main thread only.
// A tapped icon that does not launch says why, so a user's tap never goes nowhere unexplained.
void HTLogNotLaunchingIcon(const std::shared_ptr<HTIcon>& icon, const char* reason);

class HTIconController : public PWViewController,
                         public HTIconModelDelegate,
                         public HTIconModelApplicationDataSource,
                         public POObserverDelegate,
                         public HTIconViewDelegate,
                         public HTIconViewMapDelegate,
                         public HTFolderControllerDelegate,
                         public HTReachabilityObserver,
                         public HTSearchGestureObserver,
                         public HTApplicationShortcutMenuDelegate,
                         public LYAnimationDelegate {
public:
    // The controller, made (and initialised) on first call; none in the shared-device login
    // session. Calls made while it initialises reach the object being initialised.
    static std::shared_ptr<HTIconController> sharedInstance();
    // The controller when something made it already; never makes one.
    static std::shared_ptr<HTIconController> sharedInstanceIfExists();
    ~HTIconController() override;

    // The home icon model; laid out on first use when nothing laid it out yet.
    const std::shared_ptr<HTIconModel>& model();
    std::shared_ptr<HTRootFolder> rootFolder();
    // The visible leaf identifiers of the model, readable from any thread; nothing before the
    // model exists or its first update ran.
    std::optional<std::set<std::string>> visibleIconStateDisplayIdentifiers() const;
    // Where hidden icons lay, so they go back into their folders when they show again.
    const std::shared_ptr<HTIconPreviousLocationTracker>& previousLocationTracker();

    // Model selection: an enforced layout of managed configuration, else the layout files; the
    // model is rebuilt only when the store changes, and laid out when asked.
    void _selectIconModel(bool layout);
    bool hasRestrictedEnforcedLayout() const { return hasRestrictedEnforcedLayout_; }
    void setHasRestrictedEnforcedLayout(bool flag) { hasRestrictedEnforcedLayout_ = flag; }
    // Lays the icon model out again; answers whether the layout ran now. It waits while an icon
    // is grabbed, dropped icons settle or a folder animates.
    bool relayout();
    bool needsRelayout() const { return needsRelayout_; }
    // Applies a synced layout; the saves it causes post no system-wide notice.
    bool importIconState(const FNValue& state);
    // The layout files changed under the shell: everything is reloaded and laid out again.
    void noteIconStateChangedExternally();
    // The display name of the folder holding the leaf identifier, if any.
    std::optional<std::string> folderNameForDisplayID(const std::string& leafIdentifier);

    // The home screen's idle-mode text (nullopt clears it); it stays across rebuilds of the pages.
    void setIdleModeText(std::optional<std::string> text);
    const std::optional<std::string>& idleModeText() const { return idleModeText_; }

    // The root folder's pages and dock, rebuilt around every model layout; none before the first.
    const std::shared_ptr<HTFolderController>& _rootFolderController() const { return rootFolderController_; }
    // What the home screen's labels, dots and folders are drawn for: the home wallpaper's legibility.
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    // The open folder's controller, else the root one.
    std::shared_ptr<HTFolderController> _currentFolderController() const;
    long currentIconListIndex() const;
    // Whether the root pages are scrolling now.
    bool isScrolling() const;
    bool _iconListIndexIsValid(long index) const;
    void _prepareToResetRootIconLists();
    void _resetRootIconLists();
    // Sets the root folder's current page; answers whether it did.
    bool scrollToIconListAtIndexAnimate(long index, bool animate);
    // Scrolls the root pages to the icon's page; icons in the dock or a folder cause no scroll.
    void scrollToIconListContainingIconAnimate(const std::shared_ptr<HTIcon>& icon, bool animate);

    // Opening and closing run as workspace events, each holding the queue until its folder
    // animation ends; a close asked for while a folder still animates is dropped.
    void openFolderAnimated(const std::shared_ptr<HTFolder>& folder, bool animated);
    void closeFolderAnimated(bool animated);
    void closeFolderAnimatedWithCompletion(bool animated, std::function<void()> completion);
    // The folder performance tests the shell's test runner starts
    // (HTIconController+PerformanceTests.cpp).
    void _runFolderOpenTest();
    void _runFolderCloseTest();
    void _runScrollFolderTest(long page);
    // The innermost controller of the chain above the root, and its folder while open.
    std::shared_ptr<HTFolderController> _openFolderController() const;
    std::shared_ptr<HTFolder> openFolder() const;
    bool hasOpenFolder() const { return openFolder() != nullptr; }
    // Stops the jiggle and every other icon animation on the current page and the dock.
    void removeAllIconAnimations();
    // The rows fit a new status-bar height: the content view takes it and the root pages lay
    // out again over the duration (at once for 0).
    void updateNumberOfRowsWithDuration(double duration);
    // The view that holds the folder views, the controller's view: made on first ask (portrait,
    // standard status-bar height), then kept for the controller's life.
    const std::shared_ptr<PWView>& contentView();
    void loadView() override { contentView(); }
    // Icons fly in from beyond the viewer after the delay and editing ends. The completion hears
    // whether the fly-in ran to its end: a later unscatter cuts an earlier one short, whose caller
    // then hears it ended unfinished, once. Without animation, or with no root folder yet, the
    // icons are in place at once and the completion hears so.
    void unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay, std::function<void(bool)> completion);
    // From an unscatter's start until its completion: nothing scrolls to the icon to reveal then.
    bool isAnimatingForUnscatter() const { return animatingForUnscatter_; }
    // A folder opened to reveal an icon closes, at once.
    void closeOpenFolderIfRevealingIcon();

    // The home screen's map of icon views, made on first use and dropped with its model.
    const std::shared_ptr<HTIconViewMap>& homescreenIconViewMap();
    // The icon being dragged, if any; layout passes leave its view where the finger has it. Its
    // view is lifted; with none, the icon that was grabbed settles back into place.
    const std::shared_ptr<HTIcon>& grabbedIcon() const { return grabbedIcon_; }
    void setGrabbedIcon(std::shared_ptr<HTIcon> icon);
    // The icon the grabbed one hovers over, glowing as a drop target; an icon outside the root
    // folder counts as none.
    const std::shared_ptr<HTIcon>& recipientIcon() const { return recipientIcon_; }
    void setRecipientIconDuration(std::shared_ptr<HTIcon> icon, double duration);
    // The finger moved with an icon grabbed: the drop target follows, the pages learn of it.
    void noteGrabbedIconLocationChangedWithTouch(const std::shared_ptr<PWTouch>& touch);
    void setLastTouch(const std::shared_ptr<PWTouch>& touch) { lastTouch_ = touch; }
    // Hovering long enough over a recipient blinks its glow, then opens or makes its folder.
    bool isFolderSpringloadArmed() const { return folderSpringloadTimer_ != nullptr; }
    void _resetFolderSpringloadTimer();
    void _cancelFolderSpringloadTimer();
    void folderSpringloadTimerFired();
    // Something covers the home screen: the grabbed icon is dropped.
    void noteViewCovered() { setGrabbedIcon(nullptr); }
    // Whether a folder may hold a folder (a tunable folder setting, no by default).
    static bool allowsNestedFolders();
    // The window takes the device's orientation again once a drop let go of the icons.
    void restoreScrollingAndRotationAfterUngrab();
    // Folder creation: a folder in the recipient's place, named for what the two icons share.
    std::shared_ptr<HTFolder> createNewFolderFromRecipientIconGrabbedIcon(const std::shared_ptr<HTIcon>& recipient,
                                                                         const std::shared_ptr<HTIcon>& grabbed);
    static std::string _proposedFolderNameForGrabbedIconRecipientIcon(const std::shared_ptr<HTIcon>& grabbed,
                                                                      const std::shared_ptr<HTIcon>& recipient);
    // The icons fly into the folder icon's mini grid, one 0.2 s after the other, 0.5 s each.
    void addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(const std::vector<std::shared_ptr<HTIcon>>& icons,
                                                                  const std::shared_ptr<HTFolderIcon>& folderIcon,
                                                                  bool animated, bool openFolderOnFinish,
                                                                  std::function<void()> complete);
    bool isAnimatingFolderCreation() const { return animatingFolderCreation_; }
    // Dropped icons still animating into place hold a relayout back until the last settles.
    void noteDroppedIconWillSettle(const std::shared_ptr<HTIcon>& icon);
    void noteDroppedIconDidSettle(const std::shared_ptr<HTIcon>& icon);
    // A folder animation (open, close or a new folder's icons flying in) holds a relayout back as well.
    bool hasAnimatingFolder() const { return animatingFolder_ || animatingFolderCreation_; }
    bool isAnimatingSignificantly() const { return animatingSignificantly_; }

    // Taps and launch (the icon view delegate operations are below).
    void iconWasTapped(const std::shared_ptr<HTIcon>& icon);
    // Queues the workspace event "launchIcon"; without an icon, the one waiting for a retry.
    void _launchIcon(const std::shared_ptr<HTIcon>& icon);
    const std::shared_ptr<HTIcon>& launchingIcon() const { return launchingIcon_; }
    const std::shared_ptr<HTIcon>& lastTouchedIcon() const { return lastTouchedIcon_; }
    void setLastTouchedIcon(const std::shared_ptr<HTIcon>& icon);
    // The home button while the home screen is in front.
    void handleHomeButtonTap();
    // Whether the home screen is shifted down for reachability (or its shift is queued).
    bool isReachabilityModeActive() const { return reachabilityModeActive_; }
    bool _shouldRespondToReachability() const;
    bool _shouldCancelFailedReachability() const { return hasAnimatingFolder(); }
    // Queues the workspace event "Icons Reachability" that shifts the current folder's view; it
    // holds the queue until the shift ends. Nothing when the state does not change.
    void _performReachabilityTransactionForActivateImmediately(bool activate, bool immediately);
    void _disableReachabilityImmediately(bool immediately) { _performReachabilityTransactionForActivateImmediately(false, immediately); }
    // A swipe down in the band reachability uncovers, where the shell allows the gesture.
    void _presentNotificationCenterForReachability();
    void _folderControllerDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderController>& controller);

    // System search from the top edge (edge 1, the pull-down) or as the page left of the first
    // page (any other edge); each answers whether something was presented or dismissed.
    bool presentLumenFromEdgeFromBreadcrumbAnimated(std::uint32_t edge, bool fromBreadcrumb, bool animated);
    // Queues "Dismiss Lumen"; answers whether search showed when asked. It always animates.
    bool dismissLumenAnimated(bool animated);
    bool dismissLumenIfNecessary() { return dismissLumenAnimated(true); }
    bool isShowingSearch() const { return showingSearch_; }
    bool _presentTopEdgeLumen(bool animated);
    bool _dismissTopEdgeLumen(bool animated);
    bool _presentRightEdgeLumen(bool animated);
    bool _dismissRightEdgeLumen(bool animated);
    void _searchViewControllerIsPresentedFromBreadcrumb(bool presented, bool fromBreadcrumb);

    // The icon shown highlighted after a tap, until the launch has been asked for.
    const std::shared_ptr<HTIcon>& highlightedIcon() const { return highlightedIcon_; }
    void setHighlightedIconIdentifier(std::optional<std::string> identifier);
    std::optional<std::string> highlightedIconIdentifier() const;
    void clearHighlightedIcon();

    // What else keeps the home screen from rotating: a folder's pages scrolling and icons dropping
    // into or out of a folder.
    bool isFolderScrolling() const;
    // Icons dropped into the open folder whose placement waits for their flight or the folder's
    // animation.
    bool isDroppingIconsInOrOutOfFolder() const { return droppedIconsInToOrOutOfFolder_.has_value(); }
    // The icon is still flying to its slot after a drop.
    bool isDroppingIcon(const std::shared_ptr<HTIcon>& icon) const
    {
        return std::ranges::find(droppedIconsAnimatingIntoPlace_, icon) != droppedIconsAnimatingIntoPlace_.end();
    }

    // Icon editing (jiggling icons) and the shortcut menu of an icon, which a launch ends.
    // Editing reaches every page and icon view through the folder chain.
    bool isEditing() const { return editing_; }
    void setIsEditing(bool editing);
    bool isEditingAllowed() const;
    // A firm press on an application's icon opens its shortcut menu over the home screen.
    bool isPresentingShortcutMenu() const { return presentedShortcutMenu_ != nullptr; }
    const std::shared_ptr<HTApplicationShortcutMenu>& presentedShortcutMenu() const { return presentedShortcutMenu_; }
    // The completion runs once the menu is gone (at once without one); the menu leaves animated.
    void dismissShortcutMenuWithCompletion(std::function<void()> completion)
    {
        _dismissShortcutMenuAnimatedCompletionHandler(true, std::move(completion));
    }
    void _dismissShortcutMenuAnimatedCompletionHandler(bool animated, std::function<void()> completion);
    bool _canRevealShortcutMenu() const;
    // The action of every icon view's firm-press gesture.
    void _handleShortcutMenuPeek(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _revealMenuForIconView(const std::shared_ptr<HTIconView>& iconView);
    void _cleanupForDismissingShortcutMenu(const std::shared_ptr<HTApplicationShortcutMenu>& menu);
    // "thirdParty" for every application but the system's and the internal ones.
    static std::string _aggregateLoggingAppKeyForShortcutMenu(const std::shared_ptr<HTApplicationShortcutMenu>& menu);
    void _activateShortcutItemFromApplication(const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                              const std::shared_ptr<HTApplication>& application);

    // The home screen turns: the folder chain follows and the content view takes the orientation.
    void _willRotateToInterfaceOrientationDuration(long orientation, double duration);
    void _willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration);
    void _didRotateFromInterfaceOrientation(long fromOrientation);
    bool isRotating() const { return rotating_; }

    // Placement and list maintenance (on the model; folders hold no live page views yet).
    void addNewIconsToDesignatedLocationsSaveIconState(const std::vector<std::shared_ptr<HTIcon>>& icons, bool save);
    void addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(const std::shared_ptr<HTIcon>& icon,
                                                                        bool animate, bool scrollToList, bool save);
    const std::shared_ptr<HTLeafIcon>& iconToReveal() const { return iconToReveal_; }
    void setIconToRevealRevealingPrevious(const std::shared_ptr<HTLeafIcon>& icon, bool revealingPrevious);
    void scrollToIconToRevealAnimated(bool animated);
    void finishInstallingIconAnimated(bool animated);
    void replaceIconAtPathWithIconSaveState(const FNIndexPathRef& path, const std::shared_ptr<HTIcon>& icon, bool save);
    // Through the folder's live pages while it is open (moving the views now or at the next layout,
    // the placed icon popping in when asked), else in the folder model; answers the icon displaced.
    std::shared_ptr<HTIcon> placeIconAtIndexPathMoveNowLayoutNowPop(const std::shared_ptr<HTIcon>& icon,
                                                                    const FNIndexPathRef& path, bool moveNow,
                                                                    bool layoutNow, bool pop);
    std::shared_ptr<HTIcon> placeIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path)
    {
        return placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, true, false);
    }
    // Inserts, cascading what overflows a page onto the next; answers the icon left with no place.
    std::shared_ptr<HTIcon> insertIconAtIndexPathMoveNowPop(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path,
                                                            bool moveNow, bool pop);
    std::shared_ptr<HTIcon> insertIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path)
    {
        return insertIconAtIndexPathMoveNowPop(icon, path, true, false);
    }
    // Icons an insertion pushed onto later pages go back to the first free slot of the page they
    // were pushed off, from that page on; every page's record is cleared.
    void fixupBouncedIconsInFolderStartingWithIndex(const std::shared_ptr<HTFolder>& folder, long startIndex);
    void removeIconAndCompactFolderFolderRef(const std::shared_ptr<HTIcon>& icon, bool compact,
                                             std::shared_ptr<HTFolder>* folderRef);
    void removeIconCompactFolder(const std::shared_ptr<HTIcon>& icon, bool compact)
    {
        removeIconAndCompactFolderFolderRef(icon, compact, nullptr);
    }
    void compactFolders(const std::vector<std::shared_ptr<HTFolder>>& folders);
    void compactRootIconLists();
    bool isIconVisiblyRepresented(const std::shared_ptr<HTIcon>& icon);

    // Managed configuration: whether applications may be removed.
    bool allowsUninstall() const { return allowsUninstall_; }
    bool isUninstallSupportedForIcon(const std::shared_ptr<HTIcon>& icon) const;
    // Takes the icon off the home screen (its view shrinking away over 0.2 s when animated) and out
    // of the model, then completes its uninstall; a folder left empty goes the same way.
    void uninstallIcon(const std::shared_ptr<HTIcon>& icon) { uninstallIconAnimate(icon, true); }
    void uninstallIconAnimate(const std::shared_ptr<HTIcon>& icon, bool animate);
    void uninstallIconAnimationCompletedForIcon(const std::shared_ptr<HTIcon>& icon);
    // The one-time notices: how to rearrange icons (once a store application was downloaded,
    // or always), and the carrier-debugging notice once per system build.
    void showInfoAlertIfNeeded(bool always);
    void showCarrierDebuggingAlertIfNeeded();
    void profileConnectionDidReceiveEffectiveSettingsChanged(const std::shared_ptr<MNProfileConnection>& connection);
    void profileConnectionDidReceiveProfileListChanged();

    // Badges follow the bulletin sections' push settings: an icon without leaf identifier may
    // always show one, others only when their section allows badges.
    bool iconAllowsBadging(const std::shared_ptr<HTIcon>& icon) const;
    static bool _badgesAreEnabledForSectionInfo(const POSectionInfo& info);
    void _updateEnabledBadgesSetWithSections(const std::vector<std::shared_ptr<POSectionInfo>>& sections);
    // Restriction tags, kept for every model selected later.
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(const std::set<std::string>& visibleTags,
                                                                        const std::set<std::string>& hiddenTags);

    // POObserverDelegate
    void observerUpdateSectionInfo(POObserver& observer, const std::shared_ptr<POSectionInfo>& info) override;
    void observerNoteServerConnectionStateChanged(POObserver& observer, bool connected) override;

    // HTIconModelDelegate
    std::uint32_t maxListCountForFolders() override;
    std::uint32_t maxIconCountForListInFolderClass(bool rootFolderClass) override;
    std::uint32_t maxIconCountForDock() override;
    std::uint32_t maxRowCountForListInRootFolderWithInterfaceOrientation(long orientation) override;
    std::uint32_t maxColCountForListInRootFolderWithInterfaceOrientation(long orientation) override;
    bool supportsDock() override { return true; }
    bool canAddWebClip(const std::shared_ptr<PWWebClip>&) override { return true; }
    bool canAddDownloadingIconForApplication(const std::shared_ptr<HTApplication>&) override { return true; }
    std::shared_ptr<HTApplication> iconModelApplicationWithBundleIdentifier(HTIconModel& model,
                                                                            const std::string& bundleIdentifier) override;
    HTApplicationPlaceholdersByDisplayID placeholdersByDisplayIDForIconModel(HTIconModel& model) override;
    FNIndexPathRef iconModelCustomInsertionIndexPathForIconInRootFolder(HTIconModel& model, const std::shared_ptr<HTIcon>& icon,
                                                                        const std::shared_ptr<HTRootFolder>& rootFolder) override;
    bool canSaveIconState(HTIconModel& model) override;
    void didSaveIconState(HTIconModel& model) override;
    void didDeleteIconState(HTIconModel& model) override;

    // HTIconViewDelegate
    void iconTouchBegan(HTIconView& iconView) override;
    bool iconTouchMoved(HTIconView& iconView, const std::shared_ptr<PWTouch>& touch) override;
    void iconTouchEnded(HTIconView& iconView, bool cancelled) override;
    bool iconShouldAllowTap(HTIconView& iconView) override;
    void iconTapped(HTIconView& iconView) override;
    void iconHandleLongPress(HTIconView& iconView) override;
    // While a folder is open, only a folder that may hold folders takes a dropped icon.
    bool iconCanReceiveGrabbedIcon(HTIconView& iconView, HTIconView& grabbed) override;
    std::optional<bool> iconViewDisplaysBadges(HTIconView& iconView) override;
    // A tap on the close box asks whether to delete the application.
    void iconCloseBoxTapped(HTIconView& iconView) override;
    bool iconViewDisplaysCloseBox(HTIconView& iconView) override;

    // HTIconViewMapDelegate
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap& map, std::type_index viewClass) override;
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap& map) override;
    HTViewClass iconViewClassForIconLocation(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon,
                                             int location) override;
    int viewMapLocationForIcon(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon) override;
    std::optional<std::vector<HTViewClass>> viewMapShouldPrepareViewsOfClasses(HTIconViewMap& map) override;
    unsigned viewMapNumberOfViewsToPrepareOfClass(HTIconViewMap& map, std::type_index viewClass) override;
    // Every new icon view gets the firm press that opens the shortcut menu.
    void viewMapConfigureIconView(HTIconViewMap& map, const std::shared_ptr<HTIconView>& iconView) override;
    // The most icon views the home screen shows at once: a folder page, the dock and three pages.
    unsigned maxIconViewsInHierarchy() const { return maxIconViewsInHierarchy_; }

    // HTFolderControllerDelegate: the root folder controller's, so every call of the chain ends here.
    HTFolderControllerClass controllerClassForFolder(const std::shared_ptr<HTFolder>& folder) override;
    bool folderControllerDraggedIconDidPauseAtLocationInListView(const std::shared_ptr<HTFolderController>& controller,
                                                                 FNPoint location,
                                                                 const std::shared_ptr<HTIconListView>& listView) override;
    bool folderControllerDraggedIconDidMoveFromListViewToListView(const std::shared_ptr<HTFolderController>& controller,
                                                                  const std::shared_ptr<HTIconListView>& from,
                                                                  const std::shared_ptr<HTIconListView>& to) override;
    bool folderControllerDraggedIconMightDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                          const std::shared_ptr<HTIconListView>& listView) override;
    void folderControllerDraggedIconShouldDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                           const std::shared_ptr<HTIconListView>& listView) override;
    void folderControllerShouldClose(const std::shared_ptr<HTFolderController>& controller) override;
    void folderControllerShouldBeginEditing(const std::shared_ptr<HTFolderController>& controller) override;
    void folderControllerDidEndScrolling(const std::shared_ptr<HTFolderController>& controller) override;

    void folderControllerDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderController>& controller) override
    {
        _folderControllerDidReceiveCancelReachabilityAction(controller);
    }

    // HTReachabilityObserver
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    std::string reachabilityObserverClassName() const override { return "HTIconController"; }

    // HTApplicationShortcutMenuDelegate
    void applicationShortcutMenuActivateShortcutItemIndex(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                          const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                          long index) override;
    void applicationShortcutMenuStartEditingForIconView(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                        const std::shared_ptr<HTIconView>& iconView) override;
    void applicationShortcutMenuLaunchApplicationWithIconView(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                              const std::shared_ptr<HTIconView>& iconView) override;
    void applicationShortcutMenuDidPresent(const std::shared_ptr<HTApplicationShortcutMenu>& menu) override;
    void applicationShortcutMenuDidDismiss(const std::shared_ptr<HTApplicationShortcutMenu>& menu) override;

    // HTSearchGestureObserver
    void searchGestureChangedPercentComplete(const std::shared_ptr<HTSearchGesture>& gesture, float percent) override;

    // LYAnimationDelegate: the spring-load blink.
    void animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished) override;

    // HTIconModelApplicationDataSource
    std::vector<std::shared_ptr<HTApplication>> allApplications() override;
    FNValue defaultIconState() override;
    std::set<std::string> firstPageLeafIdentifiers() override;

private:
    std::shared_ptr<PWView> contentView_;
    void init();
    void observeModel(const std::shared_ptr<HTIconModel>& model);
    void _iconModelDidReloadIcons();
    void _iconModelWillLayout();
    void _iconModelDidLayout();
    void _installedAppsDidChange(const FNValue& userInfo);
    // Locking ends editing and takes the shortcut menu down.
    void _lockScreenUIWillLock();
    void _iconVisibilityChanged(const FNValue& userInfo);
    void runLaunchEvent(const std::shared_ptr<HTIcon>& icon);
    void performAfterDelay(std::shared_ptr<FNTimer>& timer, double delay, void (HTIconController::*operation)());
    void retryLaunch() { _launchIcon(nullptr); }
    bool layoutIfNeededForFirstUse();
    // The list view of the open chain (or the dock) that shows the icon.
    std::shared_ptr<HTIconListView> listViewShowingIcon(const std::shared_ptr<HTIcon>& icon) const;
    bool _shouldLockItemsInStoreDemoMode() const;
    void _dropGrabbedIcon(const std::shared_ptr<HTIcon>& icon);
    void _dropIconWithInsertionPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path);
    void _dropIconIntoOpenFolderWithInsertionPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path);
    // Let go over the pages while its folder closes: flies to its slot there (past the closing
    // folder's own slot, or on to the next page) and is placed once the folder has closed.
    void _dropIconOutOfClosingFolderWithInsertionPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path);
    void _noteDroppedIconLandedAtLocation(int location);
    // 0 the open folder, 1 the root folder.
    void _moveDroppedIconsToLocation(int location);
    void _cleanUpPageAfterDrop(const FNIndexPathRef& insertionPath);
    void _iconDropDidFinish(const std::shared_ptr<HTIcon>& icon);
    void _moveIconToContentView(const std::shared_ptr<HTIconView>& view);
    void moveIconFromWindowToIconList(const std::shared_ptr<HTIconView>& view, const std::shared_ptr<HTIconListView>& list);
    // Inserts into the page (moving later icons on); an icon pushed off a full page is recorded as
    // that page's bounced icon and goes on to the next page, or a new one; answers the icon that
    // found no place (its view gone).
    std::shared_ptr<HTIcon> insertIconIntoListViewIconIndexMoveNowPop(const std::shared_ptr<HTIcon>& icon,
                                                                      const std::shared_ptr<HTIconListView>& list,
                                                                      std::size_t index, bool moveNow, bool pop);
    std::shared_ptr<HTIcon> insertIconIntoListViewIconIndexMoveNow(const std::shared_ptr<HTIcon>& icon,
                                                                   const std::shared_ptr<HTIconListView>& list,
                                                                   std::size_t index, bool moveNow)
    {
        return insertIconIntoListViewIconIndexMoveNowPop(icon, list, index, moveNow, false);
    }
    // The open folder's page (or the root's dock) of the list index, made when asked and still
    // possible; none while the folder is closed.
    std::shared_ptr<HTIconListView> _liveIconListViewAtIndexInFolderCreateIfNecessary(const std::shared_ptr<HTFolder>& folder,
                                                                                      std::size_t listIndex, bool create);
    void removeGrabbedIconPlaceholder();
    void _moveGrabbedIconPlaceholderToListView(const std::shared_ptr<HTIconListView>& list);
    // The limit alone, else every page of the folder's controller (the root's dock with them).
    void compactIconsInIconListsInFolderMoveNowLimitToIconList(const std::shared_ptr<HTFolder>& folder, bool moveNow,
                                                             const std::shared_ptr<HTIconListView>& limit);
    void _setAnimatingFolderCreation(bool animating);
    void _animateFolderOpenAnimatedWithCompletion(const std::shared_ptr<HTFolder>& folder, bool open, bool animated,
                                                  std::function<void()> completion);
    void _folderDidFinishOpenCloseAnimated(bool open, bool animated);
    // Ends a running folder open or close test once the folder has finished moving.
    void _endFolderOpenCloseTest(bool open);
    void _cleanupForClosingFolderAnimated(bool animated);
    void _compactRootListsAfterFolderCloseWithAnimation(bool animated);
    // A folder made by a drop and closed with one icon left gives its place back to that icon.
    void replaceFolderIconByContainedIconAnimated(const std::shared_ptr<HTFolderIcon>& folderIcon,
                                                  const std::shared_ptr<HTIcon>& icon, bool animated);
    void _setHasAnimatingFolder(bool animating);
    void _noteFolderAnimationStateDidChange();
    // The folder of the model holding the root-folder path, and the path inside it.
    std::shared_ptr<HTFolder> folderContainingIndexPath(const FNIndexPathRef& path, FNIndexPathRef& relative);

    std::shared_ptr<std::set<std::string>> visibleTags_;
    std::shared_ptr<std::set<std::string>> hiddenTags_;
    std::shared_ptr<HTIconModel> model_;
    std::shared_ptr<POObserver> poObserver_;
    std::shared_ptr<std::set<std::string>> displayIDsWithBadgingEnabled_;
    bool needsRelayout_ = false;
    bool sendIconStateNotification_ = true;
    std::shared_ptr<HTFolderController> rootFolderController_;
    std::optional<std::string> idleModeText_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTFolder> closingFolder_;
    std::shared_ptr<HTIcon> launchingIcon_;
    std::shared_ptr<HTIcon> highlightedIcon_;
    std::optional<std::string> highlightedIdentifier_;
    std::shared_ptr<HTLeafIcon> iconToReveal_;
    bool animatingForUnscatter_ = false;
    // The caller of the unscatter on its way, and which unscatter that is.
    std::function<void(bool)> unscatterCompletion_;
    unsigned unscatterGeneration_ = 0;
    std::shared_ptr<HTIcon> grabbedIcon_;
    std::shared_ptr<HTIcon> recipientIcon_;
    std::shared_ptr<PWTouch> lastTouch_;
    std::shared_ptr<FNTimer> folderSpringloadTimer_;
    bool grabbedIconIsDraggedOutOfFolderView_ = false;
    std::shared_ptr<HTFolder> grabbedIconSourceFolder_;
    bool animatingFolderCreation_ = false;
    std::vector<std::shared_ptr<HTIcon>> droppedIconsAnimatingIntoPlace_;
    std::shared_ptr<HTIcon> lastTouchedIcon_;
    std::optional<std::vector<std::shared_ptr<HTIcon>>> droppedIconsInToOrOutOfFolder_;
    unsigned numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ = 0;
    bool editing_ = false;
    bool rotating_ = false;
    bool animatingFolder_ = false;
    bool animatingSignificantly_ = false;
    bool allowsUninstall_ = true;
    bool reachabilityModeActive_ = false;
    bool showingSearch_ = false;
    unsigned maxIconViewsInHierarchy_ = 0;
    std::shared_ptr<HTApplicationShortcutMenu> presentedShortcutMenu_;
    bool skipCancelTouchesAfterShortcutMenuDismiss_ = false;
    FNIndexPathRef indexPathToResetTo_;
    bool modelLaidOut_ = false;
    bool initialised_ = false;
    std::shared_ptr<HTIconViewMap> homescreenIconViewMap_;
    std::shared_ptr<HTIconVisibilityService> iconVisibilityService_;
    std::shared_ptr<HTIconPreviousLocationTracker> previousIconLocationTracker_;
    bool hasRestrictedEnforcedLayout_ = false;
    std::shared_ptr<FNTimer> launchRetryTimer_;
    std::shared_ptr<FNTimer> clearHighlightTimer_;
    FNValue enforcedLayout_;
};
