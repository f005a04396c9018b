#pragma once

#include "homescreen/icons/HTIconViewDelegate.h"
#include "homescreen/lists/HTReusableViewMap.h"
#include "iconmodel/HTIconIndexNode.h"
#include "iconmodel/HTIconObserver.h"

#include <map>
#include <set>
#include <memory>
#include <vector>

class FNNotificationObservation;
class HTIcon;
class HTIconAccessoryImage;
class HTIconLabelImage;
class HTIconLabelLegibilityImage;
class HTIconModel;
class HTIconView;
class HTIconViewMapDelegate;
class PWScreen;
class _PWLegibilitySettings;

// The one icon view of each icon of one icon model on one screen, made and recycled through the
// pool of spare views. It keeps each icon's label image, its two shadow images and its badge
// images checked out from the icon's first view on (an icon that joins the model waits for its
// first view to be warmed up), current as the icons and the model change, and after every layout
// reload fills the spare views of the delegate's classes up to their targets. Main thread.
class HTIconViewMap : public HTReusableViewMap,
                      public HTIconObserver,
                      public HTIconIndexNodeObserver,
                      public HTIconViewObserver {
public:
    // Nothing without a delegate ("No delegate specified for an HTIconViewMap.").
    static std::shared_ptr<HTIconViewMap> withIconModelScreenDelegateViewDelegate(
        const std::shared_ptr<HTIconModel>& model, const std::shared_ptr<PWScreen>& screen,
        const std::shared_ptr<HTIconViewMapDelegate>& delegate, const std::shared_ptr<HTIconViewDelegate>& viewDelegate);
    // A map of no model whose views are plain (folder icons get folder icon views) at location 1;
    // for lists shown without an icon controller.
    HTIconViewMap();
    HTIconViewMap(std::shared_ptr<HTIconModel> model, std::shared_ptr<PWScreen> screen,
                  std::shared_ptr<HTIconViewMapDelegate> delegate, std::shared_ptr<HTIconViewDelegate> viewDelegate);
    ~HTIconViewMap() override;

    const std::shared_ptr<HTIconModel>& iconModel() const { return iconModel_; }
    const std::shared_ptr<PWScreen>& screen() const { return screen_; }
    // Held weakly: the owner of a map is normally its delegate.
    std::shared_ptr<HTIconViewMapDelegate> iconViewMapDelegate() const { return delegate_.lock(); }

    // Never makes a view.
    std::shared_ptr<HTIconView> mappedIconViewForIcon(const std::shared_ptr<HTIcon>& icon) const;
    // The mapped view, made and mapped when missing; none for no icon or a placeholder.
    std::shared_ptr<HTIconView> iconViewForIcon(const std::shared_ptr<HTIcon>& icon);
    // A view made like a mapped one but left out of the map; it goes back with recycleIconView.
    std::shared_ptr<HTIconView> extraIconViewForIcon(const std::shared_ptr<HTIcon>& icon);
    void recycleViewForIcon(const std::shared_ptr<HTIcon>& icon);
    void recycleIconView(const std::shared_ptr<HTIconView>& view);
    // Moves the old icon's view to the new icon when the new one needs a view of exactly the same
    // class; otherwise nothing changes. Answers whether it moved.
    bool tryToReplaceIconWithIcon(const std::shared_ptr<HTIcon>& oldIcon, const std::shared_ptr<HTIcon>& newIcon);
    // Stops observing the icon, unmaps its view without recycling it and gives its images back.
    void purgeIconFromMap(const std::shared_ptr<HTIcon>& icon);
    void recycleAndPurgeAll();
    void purgeRecycledIconViewsForClass(std::type_index viewClass) { purgeViewsForClass(viewClass); }
    void invalidate();

    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    std::size_t mappedViewCount() const { return iconViewsForIcons_.size(); }
    // The images kept for an icon (for tests and diagnostics).
    std::shared_ptr<HTIconLabelImage> cachedLabelImageForIcon(const std::shared_ptr<HTIcon>& icon) const;
    std::shared_ptr<HTIconLabelLegibilityImage> cachedLegibilityImageForIconStyle(const std::shared_ptr<HTIcon>& icon,
                                                                                long style) const;
    std::vector<std::shared_ptr<HTIconAccessoryImage>>
    cachedAccessoryImagesForIcon(const std::shared_ptr<HTIcon>& icon) const;

    // The layout reload: purge the icons that left, observe (and warm up) those shown, prepare views.
    void _modelReloadedState();

    // HTReusableViewMap
    std::shared_ptr<PWView> newViewOfClass(const HTViewClass& viewClass) override;
    // HTIconObserver
    void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon) override;
    // HTIconIndexNodeObserver
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                            const HTIconNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>&,
                                               const HTIconNodeIdentifierSet&) override
    {
    }
    // HTIconViewObserver
    void iconViewDidChangeLocation(HTIconView& view) override;

private:
    void startObserving();
    std::shared_ptr<HTIconView> _iconViewForIcon(const std::shared_ptr<HTIcon>& icon);
    void _addIconViewForIcon(const std::shared_ptr<PWView>& view, const std::shared_ptr<HTIcon>& icon);
    void _cacheImagesForIcon(const std::shared_ptr<HTIcon>& icon);
    void _cacheImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location);
    void _cacheLabelImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location);
    void _cacheAccessoryImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location);
    void _observeIconAndCacheIfNecessary(const std::shared_ptr<HTIcon>& icon);
    // Whether the icon object is in the model's layout now.
    bool _modelHoldsIcon(const std::shared_ptr<HTIcon>& icon) const;
    // Observes an icon of the model not observed yet; answers whether it did.
    bool _startObservingModelIcon(const std::shared_ptr<HTIcon>& icon);
    std::vector<std::shared_ptr<HTIcon>> iconsWithEntries() const;

    std::shared_ptr<HTIconModel> iconModel_;
    std::shared_ptr<PWScreen> screen_;
    // The plain answers of a map made without an owner; none otherwise.
    std::shared_ptr<HTIconViewMapDelegate> ownDelegate_;
    std::weak_ptr<HTIconViewMapDelegate> delegate_;
    std::weak_ptr<HTIconViewDelegate> viewDelegate_;
    std::map<std::shared_ptr<HTIcon>, std::shared_ptr<HTIconView>> iconViewsForIcons_;
    std::map<std::shared_ptr<HTIcon>, std::shared_ptr<HTIconLabelImage>> labelsForIcons_;
    std::map<std::shared_ptr<HTIcon>, std::shared_ptr<HTIconLabelLegibilityImage>> darkLegibilityImagesForIcons_;
    std::map<std::shared_ptr<HTIcon>, std::shared_ptr<HTIconLabelLegibilityImage>> lightLegibilityImagesForIcons_;
    std::map<std::shared_ptr<HTIcon>, std::vector<std::shared_ptr<HTIconAccessoryImage>>> accessoryImagesForIcons_;
    // The icons of the model that have had a view: observed from then on.
    std::set<std::shared_ptr<HTIcon>> observedIcons_;
    // Observed icons that want their images made ahead and have had no view yet.
    std::set<std::shared_ptr<HTIcon>> iconsToWarmUp_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTIconIndexNode> observedRootFolder_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    bool started_ = false;
};
