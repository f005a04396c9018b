#pragma once

#include "animations/HTIconAnimator.h"
#include "iconmodel/HTIconNodeIdentifier.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FNNotificationObservation;
class HTIcon;
class HTIconListModel;
class HTIconListView;
class HTIconView;
class HTIconZoomSettings;

// The base of every zoom: the icon views of the folder's current page and of the dock, taken at
// preparation, their labels fading with the zoom, and the zoom's end when the icon model changes
// under it (a relayout, a reload, or a critical icon leaving the observed page).
class HTIconZoomAnimator : public HTIconAnimator {
public:
    using IconAndView = std::pair<std::shared_ptr<HTIcon>, std::shared_ptr<HTIconView>>;

    explicit HTIconZoomAnimator(std::shared_ptr<HTFolderController> folderController);
    ~HTIconZoomAnimator() override;

    std::shared_ptr<HTIconView> iconViewForIcon(const std::shared_ptr<HTIcon>& icon) const;
    // Every page entry with NO, then every dock entry with YES.
    void enumerateIconsAndIconViewsWithHandler(
        const std::function<void(const std::shared_ptr<HTIcon>&, const std::shared_ptr<HTIconView>&, bool inDock)>&
            handler) const;
    std::size_t listIconCount() const { return listIconToViewMap_.size(); }
    std::size_t dockIconCount() const { return dockIconToViewMap_.size(); }
    // For owners, once the zoomed application has taken over the screen, before clean-up.
    void cleanupZoom() { _cleanupZoom(); }

    const std::shared_ptr<HTIconListView>& iconListView() const { return iconListView_; }
    const std::shared_ptr<HTIconListView>& dockListView() const { return dockListView_; }
    const std::optional<HTIconNodeIdentifierSet>& criticalIconNodeIdentifiers() const { return criticalIconNodeIdentifiers_; }
    void setCriticalIconNodeIdentifiers(std::optional<HTIconNodeIdentifierSet> identifiers)
    {
        criticalIconNodeIdentifiers_ = std::move(identifiers);
    }

    void nodeDidRemoveContainedNodeIdentifiers(const HTIconNodeIdentifierSet& identifiers);

protected:
    std::shared_ptr<HTIconZoomSettings> zoomSettings() const;
    const std::vector<IconAndView>& listIconToViewMap() const { return listIconToViewMap_; }
    const std::vector<IconAndView>& dockIconToViewMap() const { return dockIconToViewMap_; }

    virtual void _cleanupZoom() {}
    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    class NodeObserver;

    static void _mapIconViewsOfList(const std::shared_ptr<HTIconListView>& list, std::vector<IconAndView>& map);
    void _applyLabelAlphaFraction(float fraction);
    void _invalidateAnimationForSignificantIconModelChangesForReason(const std::string& reason);
    void _clearObservers();

    std::vector<IconAndView> listIconToViewMap_;
    std::vector<IconAndView> dockIconToViewMap_;
    std::optional<HTIconNodeIdentifierSet> criticalIconNodeIdentifiers_;
    std::shared_ptr<HTIconListModel> iconListModel_;
    std::shared_ptr<HTIconListView> iconListView_;
    std::shared_ptr<HTIconListView> dockListView_;
    std::shared_ptr<NodeObserver> nodeObserver_;
    std::shared_ptr<FNNotificationObservation> iconModelObservation_;
};
