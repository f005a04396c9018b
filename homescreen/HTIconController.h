#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTIconModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTFolder;
class HTFolderController;
class HTIconPreviousLocationTracker;
class HTIconViewMap;
class HTIconVisibilityService;

// The home screen's icon controller. So far the owner of the main display's icon model, as its
// delegate (capacities of the home screen's grids) and application data source (the registry's
// applications), which folder the home screen shows open, and the icon shown highlighted (touched
// down, by leaf identifier), which a transition clears when it ends. Main thread only.
class HTIconController : public FNObject, public HTIconModelDelegate, public HTIconModelApplicationDataSource {
public:
    static std::shared_ptr<HTIconController> sharedInstance();

    // Made on first use on the shared layout files, with every icon loaded and laid out.
    const std::shared_ptr<HTIconModel>& model();
    // The visible leaf identifiers of the model, readable from any thread; nothing before the
    // model exists or its first update ran.
    std::optional<std::set<std::string>> visibleIconStateDisplayIdentifiers() const;
    // Where hidden icons lay, so they go back into their folders when they show again.
    const std::shared_ptr<HTIconPreviousLocationTracker>& previousLocationTracker() const { return previousLocationTracker_; }

    // Lays the icon model out again (nothing to do before it exists); answers whether the layout
    // ran now. It never waits yet: nothing drags, drops or animates a folder on this home screen.
    bool relayout();

    // Opens the folder, closing another open one first.
    void openFolderAnimated(const std::shared_ptr<HTFolder>& folder, bool animated);
    void closeFolderAnimated(bool animated);
    std::shared_ptr<HTFolder> openFolder() const { return openFolder_; }
    // The controller of the folder the home screen shows: the open folder's, else the root
    // folder's; made on first ask, in the home screen's icon view, for the icon animators.
    std::shared_ptr<HTFolderController> _currentFolderController();

    // The home screen's map of icon views, made on first use.
    const std::shared_ptr<HTIconViewMap>& homescreenIconViewMap();
    // The icon being dragged, if any; layout passes leave its view where the finger has it.
    const std::shared_ptr<HTIcon>& grabbedIcon() const { return grabbedIcon_; }
    void setGrabbedIcon(std::shared_ptr<HTIcon> icon) { grabbedIcon_ = std::move(icon); }

    // What keeps the home screen from rotating: pages or a folder scrolling, a folder opening or
    // closing, icons dropping into or out of a folder, and the icon touched last.
    bool isScrolling() const { return scrolling_; }
    bool isFolderScrolling() const { return folderScrolling_; }
    bool hasAnimatingFolder() const { return animatingFolder_; }
    bool isDroppingIconsInOrOutOfFolder() const { return droppingIconsInOrOutOfFolder_; }
    const std::shared_ptr<HTIcon>& lastTouchedIcon() const { return lastTouchedIcon_; }
    void setLastTouchedIcon(std::shared_ptr<HTIcon> icon) { lastTouchedIcon_ = std::move(icon); }
    void setScrollingForTesting(bool flag) { scrolling_ = flag; }
    void setFolderScrollingForTesting(bool flag) { folderScrolling_ = flag; }
    void setHasAnimatingFolderForTesting(bool flag) { animatingFolder_ = flag; }
    void setDroppingIconsInOrOutOfFolderForTesting(bool flag) { droppingIconsInOrOutOfFolder_ = flag; }

    void setHighlightedIconIdentifier(std::optional<std::string> identifier) { highlighted_ = std::move(identifier); }
    const std::optional<std::string>& highlightedIconIdentifier() const { return highlighted_; }
    void clearHighlightedIcon() { highlighted_.reset(); }
    // Icon editing (jiggling icons) and the shortcut menu of an icon, which a launch ends.
    bool isEditing() const { return editing_; }
    void setIsEditing(bool editing) { editing_ = editing; }
    bool isPresentingShortcutMenu() const { return presentingShortcutMenu_; }
    void setPresentingShortcutMenuForTesting(bool presenting) { presentingShortcutMenu_ = presenting; }
    // The completion runs once the menu is gone (at once: the menu leaves without animation).
    void dismissShortcutMenuWithCompletion(std::function<void()> completion)
    {
        presentingShortcutMenu_ = false;
        if (completion)
            completion();
    }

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

    // HTIconModelApplicationDataSource
    std::vector<std::shared_ptr<HTApplication>> allApplications() override;
    FNValue defaultIconState() override;
    std::set<std::string> firstPageLeafIdentifiers() override;

private:
    // Takes hidden icons out of the layout and puts icons that show again back in place.
    void iconVisibilityChanged(const FNValue& userInfo);
    void restoreIcon(const std::shared_ptr<HTIcon>& icon);

    std::shared_ptr<HTIconModel> model_;
    std::shared_ptr<HTIconPreviousLocationTracker> previousLocationTracker_;
    std::shared_ptr<HTIconVisibilityService> visibilityService_;
    std::shared_ptr<HTFolder> openFolder_;
    std::shared_ptr<HTFolderController> rootFolderController_;
    std::shared_ptr<HTFolderController> openFolderController_;
    std::shared_ptr<HTIconViewMap> homescreenIconViewMap_;
    std::shared_ptr<HTIcon> grabbedIcon_;
    std::shared_ptr<HTIcon> lastTouchedIcon_;
    bool scrolling_ = false;
    bool folderScrolling_ = false;
    bool animatingFolder_ = false;
    bool droppingIconsInOrOutOfFolder_ = false;
    std::optional<std::string> highlighted_;
    bool editing_ = false;
    bool presentingShortcutMenu_ = false;
};
