#pragma once

#include "applications/HTApplicationRestrictionController.h"
#include "foundation/FNIndexPath.h"
#include "foundation/FNObject.h"
#include "foundation/FNGeometry.h"
#include "homescreen/HTFolderControllerDelegate.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconViewMapDelegate.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIconDataSource.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class GWUIAnimationFactory;
class HTAurigaFolderView;
class HTAurigaIconContentView;
class HTAurigaIconLayoutOverrideStrategy;
class HTAurigaRootFolderController;
class HTAurigaIconController;
class HTAurigaSessionConfiguring;
class HTIconContentView;
class HTIconViewMap;
class PWPress;
class PWEvent;
class PWWindow;

// The two launcher icons of the car home screen: leaf identifier and bundle identifier alike.
inline constexpr const char* kHTAurigaNowPlayingIconIdentifier = "com.varnel.cardisplay.nowplaying";
inline constexpr const char* kHTAurigaOEMIconIdentifier = "com.varnel.cardisplay.OEM";
// The car's back button, as a press.
inline constexpr long kHTAurigaBackPressType = 7;

// What the car home screen asks of the car screen controller.
class HTAurigaIconControllerDelegate {
public:
    virtual ~HTAurigaIconControllerDelegate() = default;
    virtual std::shared_ptr<PWWindow> animationWindowForIconController(HTAurigaIconController& controller) = 0;
    // The car's back press reached the home screen.
    virtual void handleBackPress() = 0;
};

// The launches of the car home screen's own icons, by their bundle identifier.
class HTAurigaFakeIconOperationController : public FNObject {
public:
    // Replaces an earlier operation of the identifier.
    void addLaunchOperationWithDisplayID(std::function<void()> operation, const std::string& displayID);
    // False when none is registered.
    bool performOperationForFakeIconWithDisplayID(const std::string& displayID);

private:
    std::map<std::string, std::function<void()>> launchOperationForDisplayIDMap_;
};

// One image a car offers for its own icon.
struct HTAurigaOEMIconCandidate {
    bool prerendered = false;
    FNSize pixelSize{};
};

// The home screen of one connected car screen: a private icon model of the applications that may
// run in the car (in the custom order when one is stored, 8 a page), its icon views in pages, and
// the two launcher icons; a tap launches on the car screen as a workspace event. It remembers
// which icon had the focus of the car's knob and touch pad, and gives it back. Made once the
// car's lock-out is lifted; invalidated when the car screen is torn down. Main thread.
class HTAurigaIconController : public PWViewController,
                               public HTIconModelDelegate,
                               public HTApplicationRestrictionObserver,
                               public HTFolderControllerDelegate,
                               public HTIconViewMapDelegate,
                               public HTIconViewDelegate,
                               public HTLeafIconDataSource,
                               public PWFocusEnvironment {
public:
    static constexpr const char* kStringTable = "CarDisplay";
    static constexpr const char* kLaunchIconEventName = "launchIcon";
    // A tapped application still being terminated launches this much later.
    static constexpr double kTerminationLaunchDelay = 1.0;
    static constexpr double kHighlightClearDelay = 1.5;
    static constexpr std::uint32_t kIconsPerPage = 8;

    // Takes the pressed look off the icon last tapped (the car shows its launcher again, e.g.
    // after that icon's launch failed, and an icon must not stay pressed until the timer).
    void _clearHighlightedIcon();

    // Call setUp once owned (it observes and builds the icons).
    HTAurigaIconController(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                           std::shared_ptr<HTAurigaIconControllerDelegate> delegate);
    static std::shared_ptr<HTAurigaIconController> withConfigurationDelegate(
        std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::shared_ptr<HTAurigaIconControllerDelegate> delegate);
    ~HTAurigaIconController() override;

    const std::shared_ptr<HTAurigaSessionConfiguring>& configuration() const { return configuration_; }
    std::shared_ptr<HTAurigaIconContentView> iconsView();
    // The accessors below assert that the first restriction update has built the icons.
    std::shared_ptr<HTRootFolder> rootFolder() const;
    std::shared_ptr<HTAurigaRootFolderController> rootFolderController() const;
    // The car opens no folders: the current one is always the root one.
    std::shared_ptr<HTAurigaRootFolderController> currentFolderController() const;
    std::shared_ptr<HTAurigaFolderView> rootFolderView() const;
    std::shared_ptr<HTLeafIcon> leafIconForIdentifier(const std::string& identifier) const;
    bool isLoaded() const { return loaded_; }
    const std::shared_ptr<HTIconModel>& iconModel() const { return iconModel_; }
    const std::shared_ptr<HTIconViewMap>& iconViewMap() const { return iconViewMap_; }

    // A car zoom's strategy for spreading the folder views over the whole screen; nil clears it.
    void setIconLayoutOverrideStrategy(std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> strategy);
    std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> iconLayoutOverrideStrategy() const;
    void relayout();
    // After the custom order changed: a new model that reads it again.
    void rebuildIconsAndLayout();
    void invalidate();
    bool isInvalidated() const { return invalidated_; }
    bool isHidden() const { return hidden_; }
    void setHiddenWithAnimationFactory(bool hidden, const std::shared_ptr<GWUIAnimationFactory>& factory);
    const std::shared_ptr<HTAurigaFakeIconOperationController>& fakeIconOperationController() const { return fakeIconOperations_; }
    void setFakeIconOperationController(std::shared_ptr<HTAurigaFakeIconOperationController> controller)
    {
        fakeIconOperations_ = std::move(controller);
    }
    const std::shared_ptr<HTIcon>& highlightedIcon() const { return highlightedIcon_; }
    const std::shared_ptr<HTIcon>& launchingIcon() const { return launchingIcon_; }
    FNIndexPathRef lastFocusedIndex() const { return lastFocusedIndex_; }

    // The car's buttons, as the icon window hands them on: the back press (type 7) goes to the
    // delegate and no further; answers the presses left for the default handling.
    std::vector<std::shared_ptr<PWPress>> pressesEnded(const std::vector<std::shared_ptr<PWPress>>& presses);

    // Which of a car's icon images comes closest to the expected pixel size: prerendered images
    // first, growing toward the expected size or shrinking toward it from above. Nothing for none.
    static std::optional<std::size_t> bestOEMIconIndex(const std::vector<HTAurigaOEMIconCandidate>& candidates,
                                                       FNSize expected);

    // PWViewController
    void loadView() override;

    // PWFocusEnvironment: the icon that last had the focus, or was tapped.
    std::shared_ptr<PWView> preferredFocusedView() override;
    void didUpdateFocusInContext(const PWFocusUpdateContext& context) override;

    // HTIconModelDelegate
    std::uint32_t maxListCountForFolders() override { return 5; }
    std::uint32_t maxIconCountForListInFolderClass(bool) override { return kIconsPerPage; }
    std::uint32_t maxIconCountForDock() override { return 0; }
    std::uint32_t maxRowCountForListInRootFolderWithInterfaceOrientation(long) override { return 2; }
    std::uint32_t maxColCountForListInRootFolderWithInterfaceOrientation(long) override { return 4; }
    bool supportsDock() override { return false; }
    bool canAddWebClip(const std::shared_ptr<PWWebClip>&) override { return false; }
    bool canAddDownloadingIconForApplication(const std::shared_ptr<HTApplication>&) override { return false; }
    std::shared_ptr<HTApplication> iconModelApplicationWithBundleIdentifier(HTIconModel& model,
                                                                            const std::string& bundleIdentifier) override;
    HTApplicationPlaceholdersByDisplayID placeholdersByDisplayIDForIconModel(HTIconModel& model) override;
    FNIndexPathRef iconModelCustomInsertionIndexPathForIconInRootFolder(HTIconModel&, const std::shared_ptr<HTIcon>&,
                                                                        const std::shared_ptr<HTRootFolder>&) override
    {
        return nullptr;
    }
    bool canSaveIconState(HTIconModel& model) override;

    // HTApplicationRestrictionObserver
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(HTApplicationRestrictionController& controller,
                                                                      const std::set<std::string>& visibleTags,
                                                                      const std::set<std::string>& hiddenTags) override;

    // HTFolderControllerDelegate: the car home screen is never edited, so no icon is dragged.
    HTFolderControllerClass controllerClassForFolder(const std::shared_ptr<HTFolder>& folder) override;
    bool folderControllerDraggedIconDidPauseAtLocationInListView(const std::shared_ptr<HTFolderController>&, FNPoint,
                                                                 const std::shared_ptr<HTIconListView>&) override
    {
        return false;
    }
    bool folderControllerDraggedIconDidMoveFromListViewToListView(const std::shared_ptr<HTFolderController>&,
                                                                  const std::shared_ptr<HTIconListView>&,
                                                                  const std::shared_ptr<HTIconListView>&) override
    {
        return false;
    }
    bool folderControllerDraggedIconMightDropFromListView(const std::shared_ptr<HTFolderController>&,
                                                          const std::shared_ptr<HTIconListView>&) override
    {
        return false;
    }
    void folderControllerDraggedIconShouldDropFromListView(const std::shared_ptr<HTFolderController>&,
                                                           const std::shared_ptr<HTIconListView>&) override
    {
    }
    void folderControllerShouldClose(const std::shared_ptr<HTFolderController>&) override {}
    void folderControllerShouldBeginEditing(const std::shared_ptr<HTFolderController>&) override {}
    void folderControllerDidEndScrolling(const std::shared_ptr<HTFolderController>& controller) override;

    // HTIconViewMapDelegate
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap&, std::type_index) override { return kIconsPerPage; }
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap&) override { return nullptr; }
    HTViewClass iconViewClassForIconLocation(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon, int location) override;
    int viewMapLocationForIcon(HTIconViewMap&, const std::shared_ptr<HTIcon>&) override { return 2; }

    // HTIconViewDelegate
    void iconTouchBegan(HTIconView& view) override;
    bool iconTouchMoved(HTIconView& view, const std::shared_ptr<PWTouch>& touch) override;
    bool iconShouldAllowTap(HTIconView&) override { return true; }
    void iconTapped(HTIconView& view) override;
    std::optional<bool> iconViewDisplaysBadges(HTIconView& view) override;
    std::optional<double> scale() const override;

    // HTLeafIconDataSource: the two launcher icons.
    unsigned iconPriority(const std::shared_ptr<HTLeafIcon>&) const override { return 1; }
    std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int) override { return nullptr; }
    std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon, int location) const override;
    bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    int iconProgressState(const std::shared_ptr<HTLeafIcon>&) const override { return 0; }
    float iconProgressPercent(const std::shared_ptr<HTLeafIcon>&) const override { return 0; }
    bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>&) const override { return {}; }
    std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>&) const override
    {
        return std::nullopt;
    }
    int iconAccessoryType(const std::shared_ptr<HTLeafIcon>&) const override { return 0; }
    bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconIsBeta(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>&) override { return true; }
    bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue& context) override;

private:
    void setUp();
    std::shared_ptr<HTAurigaIconController> sharedSelf();
    void _rebuildIconStore();
    void _addLauncherIcons();
    void _prepareToResetRootIconLists();
    void _resetRootIconLists();
    void _launchIcon(const std::shared_ptr<HTIcon>& icon);
    void _runLaunchEvent(const std::shared_ptr<HTIcon>& icon);
    void _installedAppsDidChange();
    FNIndexPathRef rootIndexPathOfIcon(const std::shared_ptr<HTIcon>& icon) const;
    void _setNeedsFocusUpdate();

    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    std::shared_ptr<HTAurigaIconControllerDelegate> delegate_;
    std::shared_ptr<HTIconModel> iconModel_;
    std::shared_ptr<HTIconViewMap> iconViewMap_;
    std::shared_ptr<HTAurigaRootFolderController> rootFolderController_;
    std::shared_ptr<HTIcon> highlightedIcon_;
    std::shared_ptr<HTIcon> launchingIcon_;
    long pageToResetTo_ = -1;
    std::shared_ptr<HTAurigaFakeIconOperationController> fakeIconOperations_;
    std::optional<std::set<std::string>> visibleTags_;
    std::optional<std::set<std::string>> hiddenTags_;
    bool loaded_ = false;
    bool invalidated_ = false;
    bool hidden_ = false;
    FNIndexPathRef lastFocusedIndex_;
    std::shared_ptr<FNCancellable> pendingLaunch_;
    std::shared_ptr<FNCancellable> pendingHighlightClear_;
    std::vector<std::shared_ptr<FNNotificationObservation>> modelObservations_;
    std::shared_ptr<FNNotificationObservation> installedObservation_;
};
