#include "animations/HTIconZoomAnimator.h"

#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFLog.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndexNode.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTIconModel.h"
#include "settings/HTIconZoomSettings.h"

#include <algorithm>

// Watches the observed page for the animator, which the page holds only weakly through it.
class HTIconZoomAnimator::NodeObserver : public HTIconIndexNodeObserver {
public:
    explicit NodeObserver(HTIconZoomAnimator& animator) : animator_(animator) {}
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>&, const HTIconNodeIdentifierSet&) override {}
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>&,
                                               const HTIconNodeIdentifierSet& identifiers) override
    {
        animator_.nodeDidRemoveContainedNodeIdentifiers(identifiers);
    }

private:
    HTIconZoomAnimator& animator_;
};

HTIconZoomAnimator::HTIconZoomAnimator(std::shared_ptr<HTFolderController> folderController)
    : HTIconAnimator(std::move(folderController))
{
    // Both notices of the model in one observation: every zoom makes it anew.
    iconModelObservation_ = FNNotificationCenter::defaultCenter()->addObserverForNames(
        {HTIconModelDidLayoutIconStateNotification, HTIconModelDidReloadIconsNotification}, nullptr, nullptr,
        [this](const std::shared_ptr<FNNotification>& notification) {
            _invalidateAnimationForSignificantIconModelChangesForReason(
                notification->name() == HTIconModelDidLayoutIconStateNotification ? "Icon model relayout"
                                                                                 : "Icon model reloaded all icon instances");
        });
    if (auto list = this->folderController()->currentIconListView()) {
        iconListModel_ = list->model();
        nodeObserver_ = std::make_shared<NodeObserver>(*this);
        iconListModel_->addNodeObserver(nodeObserver_);
    }
}

HTIconZoomAnimator::~HTIconZoomAnimator() { _clearObservers(); }

void HTIconZoomAnimator::_clearObservers()
{
    iconModelObservation_.reset();
    if (iconListModel_ && nodeObserver_)
        iconListModel_->removeNodeObserver(nodeObserver_.get());
    nodeObserver_.reset();
}

std::shared_ptr<HTIconZoomSettings> HTIconZoomAnimator::zoomSettings() const
{
    // A zoom's owner gives it zoom settings; asked for at every step, so the class is not looked up.
    return std::static_pointer_cast<HTIconZoomSettings>(settings());
}

std::shared_ptr<HTIconView> HTIconZoomAnimator::iconViewForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    for (const auto* map : {&listIconToViewMap_, &dockIconToViewMap_})
        for (const auto& [mapped, view] : *map)
            if (mapped == icon)
                return view;
    return nullptr;
}

void HTIconZoomAnimator::enumerateIconsAndIconViewsWithHandler(
    const std::function<void(const std::shared_ptr<HTIcon>&, const std::shared_ptr<HTIconView>&, bool)>& handler) const
{
    for (const auto& [icon, view] : listIconToViewMap_)
        handler(icon, view, false);
    for (const auto& [icon, view] : dockIconToViewMap_)
        handler(icon, view, true);
}

void HTIconZoomAnimator::nodeDidRemoveContainedNodeIdentifiers(const HTIconNodeIdentifierSet& identifiers)
{
    if (!criticalIconNodeIdentifiers_)
        return;
    HTIconNodeIdentifierSet removed;
    for (const auto& identifier : identifiers)
        if (criticalIconNodeIdentifiers_->count(identifier))
            removed.insert(identifier);
    if (removed.empty())
        return;
    std::string list;
    for (const auto& identifier : removed)
        list += (list.empty() ? "" : ", ") + HTIconNodeIdentifierDescription(identifier);
    _invalidateAnimationForSignificantIconModelChangesForReason(FNFormat("Critical node identifier removed: %@", list));
}

void HTIconZoomAnimator::_invalidateAnimationForSignificantIconModelChangesForReason(const std::string& reason)
{
    if (invalidated())
        return;
    auto keepAlive = weak_from_this().lock();
    HTFLog("Invalidated icon zoom animation for reason: %@, stack=%@", reason, "()");
    setInvalidated(true);
}

void HTIconZoomAnimator::_prepareAnimation()
{
    HTIconAnimator::_prepareAnimation();
    iconListView_ = folderController()->currentIconListView();
    _mapIconViewsOfList(iconListView_, listIconToViewMap_);
    folderController()->prepareForZoomAnimation();
    dockListView_ = folderController()->dockListView();
    _mapIconViewsOfList(dockListView_, dockIconToViewMap_);
}

void HTIconZoomAnimator::_mapIconViewsOfList(const std::shared_ptr<HTIconListView>& list, std::vector<IconAndView>& map)
{
    if (!list)
        return;
    auto icons = list->visibleIcons();
    map.reserve(map.size() + icons.size());
    // A placeholder (the slot of an icon in the finger) has no view to zoom.
    for (auto& icon : icons)
        if (auto view = list->viewForIcon(icon))
            map.emplace_back(std::move(icon), std::move(view));
}

void HTIconZoomAnimator::_applyLabelAlphaFraction(float fraction)
{
    const double alpha = 1 - fraction;
    for (const auto* map : {&listIconToViewMap_, &dockIconToViewMap_})
        for (const auto& entry : *map)
            entry.second->setIconLabelAlpha(alpha);
}

void HTIconZoomAnimator::_setAnimationFraction(float fraction)
{
    HTIconAnimator::_setAnimationFraction(fraction);
    if (zoomSettings()->labelAlphaWithZoom())
        _applyLabelAlphaFraction(fraction);
}

unsigned HTIconZoomAnimator::_numberOfSignificantAnimations()
{
    return HTIconAnimator::_numberOfSignificantAnimations() + (zoomSettings()->labelAlphaWithZoom() ? 1 : 0);
}

void HTIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared)
{
    HTIconAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    if (!zoomSettings()->labelAlphaWithZoom())
        return;
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
        centralAnimationFactory(), delay, _weakStep(&HTIconZoomAnimator::_applyLabelAlphaFraction, fraction),
        std::move(shared));
}

void HTIconZoomAnimator::_cleanupAnimation()
{
    if (zoomSettings()->labelAlphaWithZoom())
        _applyLabelAlphaFraction(0);
    listIconToViewMap_.clear();
    dockIconToViewMap_.clear();
    if (invalidated())
        _clearObservers();
    folderController()->cleanUpAfterZoomAnimation();
    HTIconAnimator::_cleanupAnimation();
}
